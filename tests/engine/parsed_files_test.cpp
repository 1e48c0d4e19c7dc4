// Particle files and skeletons are parsed once and shared: building a scene again parses
// nothing; a file written anew is parsed anew; a bad file is parsed (and told) once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core_support.hpp"
#include "engine/assets/asset_files.hpp"
#include "engine/assets/asset_preload.hpp"
#include "engine/assets/format_readers.hpp"
#include "engine/assets/native_readers.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "render_support.hpp"

using namespace engine;

namespace {

// Shared by both counting readers, so a test sets it to zero before each kind it looks at.
int parses = 0;

// Wraps the real reader. The count goes up before the text is read, so a parse that fails is
// counted as well, which the bad file test needs.
std::optional<ParticleConfig> countedParticles(std::string_view text, const std::string& name) {
    ++parses;
    return readParticleConfig(text, name);
}
std::optional<SkeletonData> countedSkeleton(std::string_view text, const std::string& name) {
    ++parses;
    return readSkeleton(text, name);
}

// The two particle texts differ in one digit and have the same length, so a change has to be
// noticed by more than the file's size.
const char* kPlist = "<plist><dict><key>speed</key><real>5</real></dict></plist>";
const char* kOtherPlist = "<plist><dict><key>speed</key><real>9</real></dict></plist>";
const char* kSkeleton = R"({"bones": [{"name": "root"}]})";
const char* kOtherSkeleton = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}]})";

// What the tests need to put either kind of file through the same steps. `file` must be the name
// that `make` opens.
struct Kind {
    const char* what;
    const char* file;
    const char* text;
    const char* otherText;
    std::function<std::unique_ptr<Node>()> make;
};

class ParsedFilesTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        setAssetDir(dir.path().string());
        setFormatReaders({.particles = countedParticles, .skeleton = countedSkeleton});
        parses = 0;
    }
    void TearDown() override {
        setAssetFilesFixed(false);
        installNativeReaders();
        setAssetDir("");
        CoreTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    render_test::TempDir dir;
};

const Kind kKinds[] = {
    {"particles", "fx.plist", kPlist, kOtherPlist, [] { return ParticleSystem::create("fx.plist"); }},
    {"skeleton", "skel.json", kSkeleton, kOtherSkeleton,
     [] { return SkeletonNode::create("skel.json", "skel.atlas", 1); }},
};

TEST_F(ParsedFilesTest, EachFileIsParsedOnceAndAgainOnlyWhenItChanges) {
    write("skel.atlas", "skel.png\nsize: 4, 4\n");
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.what);
        parses = 0;
        write(k.file, k.text);
        auto first = k.make();
        auto second = k.make();  // the scene built again
        EXPECT_EQ(parses, 1);
        // Same name, new content: a cache that went by the name alone would leave the count at 1.
        write(k.file, k.otherText);
        auto third = k.make();
        EXPECT_EQ(parses, 2);
    }
}

TEST_F(ParsedFilesTest, ABadFileIsParsedAndToldOnce) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.what);
        parses = 0;
        logged.clear();
        // Neither XML nor JSON, so one text is bad for both kinds.
        write(k.file, "{ not a file of its kind <");
        auto first = k.make();
        auto second = k.make();
        // The failure is remembered too: the second node asks for the same file without another
        // parse.
        EXPECT_EQ(parses, 1);
        int told = 0;
        // Each match adds 1. Only lines naming this file count, so a line about something else,
        // such as the atlas this test does not write, makes no difference.
        for (const std::string& line : logged) told += line.find(k.file) != std::string::npos;
        EXPECT_EQ(told, 1);
    }
}

// Fixed files (the page's) are read once: a file gone since still gives its parsed form,
// unread and untold; a file not there yet is looked for again, and read once it has come.
TEST_F(ParsedFilesTest, FixedFilesAreReadOnceAndAMissingOneIsLookedForAgain) {
    setAssetFilesFixed(true);
    write("skel.atlas", "skel.png\nsize: 4, 4\n");
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.what);
        parses = 0;
        logged.clear();
        (void)k.make();  // not there yet: told
        EXPECT_EQ(parses, 0);
        write(k.file, k.text);
        (void)k.make();
        EXPECT_EQ(parses, 1);
        std::filesystem::remove(dir.file(k.file));
        logged.clear();
        (void)k.make();  // read from the parsed form alone
        EXPECT_EQ(parses, 1);
        EXPECT_TRUE(logged.empty()) << logged.front();
    }
    auto particles = ParticleSystem::create("fx.plist");
    ASSERT_NE(particles->config(), nullptr);
    EXPECT_EQ(particles->config()->speed, 5.f);

    // The same name in another folder is another file.
    const auto other = dir.path() / "other";
    std::filesystem::create_directory(other);
    std::ofstream(other / "fx.plist", std::ios::binary) << kOtherPlist;
    setAssetDir(other.string());
    particles = ParticleSystem::create("fx.plist");
    ASSERT_NE(particles->config(), nullptr);
    EXPECT_EQ(particles->config()->speed, 9.f);
}

TEST_F(ParsedFilesTest, PreloadedFilesAreNotParsedWhenAScenePlaysThem) {
    write("skel.atlas", "skel.png\nsize: 4, 4\n");
    write("lone.json", R"({"bones": []})");  // no atlas beside it: not a skeleton
    // The added line breaks alter the content but not its meaning, so texts an earlier test had
    // parsed count as new.
    for (const Kind& k : kKinds) write(k.file, std::string(k.text) + "\n\n");  // new to the cache
    preloadAssetFiles();
    // One parse for each kind; a third would mean that `lone.json` had been taken for a skeleton.
    EXPECT_EQ(parses, 2);
    for (const Kind& k : kKinds) (void)k.make();
    EXPECT_EQ(parses, 2);
}

}  // namespace
