// The generator writes the same bytes on every run, so the build can regenerate freely.
#include "art/sound/sound_manifest.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

int runGenerator(const fs::path& dir) {
    const std::string cmd = std::string("\"") + SOUND_GENERATOR + "\" \"" + dir.string() + "\" > /dev/null";
    return std::system(cmd.c_str());
}

}  // namespace

TEST(SoundGenerator, TwoRunsWriteIdenticalFiles) {
    TempDir first("clinic_sounds_a"), second("clinic_sounds_b");
    ASSERT_EQ(runGenerator(first.path), 0);
    ASSERT_EQ(runGenerator(second.path), 0);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(first.path)) {
        ++files;
        const fs::path other = second.path / entry.path().filename();
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_TRUE(readAll(entry.path()) == readAll(other)) << entry.path().filename() << " differs between runs";
    }
    EXPECT_EQ(files, art::sound::soundManifest().size()) << "the generator wrote a different set of files";
}

TEST(SoundGenerator, FailsClearlyWhenTheFolderCannotBeMade) {
    TempDir dir("clinic_sounds_blocked");
    std::ofstream(dir.path) << "a file where the folder should go";
    EXPECT_NE(runGenerator(dir.path / "sounds"), 0);
}
