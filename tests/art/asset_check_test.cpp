// The asset check on a folder with faults planted in it: each fault is named once, under
// missing or unreadable, and good files pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <unistd.h>

#include "art/asset_check.hpp"
#include "art/manifest.hpp"

namespace {

class AssetCheckFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("art_check_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, std::string_view bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir;
};

bool contains(const std::vector<std::string>& list, const std::string& prefix) {
    for (const auto& s : list)
        if (s.rfind(prefix, 0) == 0) return true;
    return false;
}

struct FaultCase {
    const char* name;
    std::string bytes;
    bool readable;
};

TEST_F(AssetCheckFolder, NamesEachBrokenFileAndEveryAbsentOne) {
    const std::string goodPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x50\0\0\0\x50\x08\x06\0\0\0", 29);
    const FaultCase cases[] = {
        {"CloseNormal.png", goodPng, true},
        {"LvlTick.png", "not a picture at all", false},
        {"Indication.png", goodPng.substr(0, 12), false},  // cut short inside the header
        {"ToolFin_5.plist", "<plist><dict><key>duration</key><real>1</real></dict></plist>", true},
        {"S1RtnDstPar.plist", "<plist><dict><key>duration", false},
        {"loading.json", R"({"bones":[{"name":"root"}]})", true},
        {"girl_1.json", R"({"bones":[)", false},
        {"loading.atlas", "loading.png\nsize: 4,4\n", true},
        {"girl_1.atlas", "\n\nsize: 4,4\n", false},
    };
    for (const auto& c : cases) write(c.name, c.bytes);
    write("BGSound.mp3", "ID3\x03");
    write("drop.mp3", "RIFF....");

    auto report = art::checkAssets(dir);
    for (const auto& c : cases) {
        EXPECT_EQ(contains(report.unreadable, std::string(c.name) + ":"), !c.readable) << c.name;
        EXPECT_FALSE(contains(report.missing, c.name)) << c.name;
    }
    EXPECT_TRUE(contains(report.missing, "Char1Sit.png"));
    const auto names = art::expectedAssetNames();
    const bool withSounds = std::find(names.begin(), names.end(), "BGSound.mp3") != names.end();
    if (withSounds) {
        EXPECT_TRUE(contains(report.unreadable, "drop.mp3:"));
    }
    const std::size_t fine = 4 + (withSounds ? 1 : 0);
    EXPECT_EQ(report.missing.size() + report.unreadable.size() + fine, names.size())
        << "every expected name is fine, missing or unreadable, once";
}

TEST(AssetCheck, ExtraNamesAreCheckedToo) {
    auto report = art::checkAssets("/nonexistent-folder", {"extra.png"});
    EXPECT_TRUE(contains(report.missing, "extra.png"));
    EXPECT_TRUE(contains(report.missing, "CloseNormal.png"));
}

}  // namespace
