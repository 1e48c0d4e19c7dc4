// The asset folder: where it is, and which names may be read from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/asset_files.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

// Puts the folder settings back as the test found them.
class AssetDirs : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* e = std::getenv("CLINIC_ASSETS")) savedEnv_ = e;
        ::unsetenv("CLINIC_ASSETS");
        setAssetDir("");
    }
    void TearDown() override {
        setAssetDir("");
        if (savedEnv_.empty())
            ::unsetenv("CLINIC_ASSETS");
        else
            ::setenv("CLINIC_ASSETS", savedEnv_.c_str(), 1);
    }
    TempDir dir;

private:
    std::string savedEnv_;
};

}  // namespace

TEST(AssetNames, OnlyPlainNamesInsideTheFolderPass) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"Char1.png", true},         {"fx/star.plist", true},     {"a/b/c.json", true},
        {"name..with.dots.png", true}, {"", false},               {"/etc/passwd", false},
        {"../secret", false},        {"fx/../../x", false},       {"..", false},
        {"./a.png", false},          {"a//b.png", false},         {"a/", false},
        {"a\\b.png", false},         {"..\\x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainAssetName(c.name), c.plain) << c.name;
    EXPECT_FALSE(isPlainAssetName(std::string("a\0b", 3)));
}

TEST_F(AssetDirs, OptionBeatsEnvironmentBeatsTheBuildsFolder) {
    EXPECT_EQ(assetDir(), CLINIC_ASSET_DIR);
    ::setenv("CLINIC_ASSETS", "/from/env", 1);
    EXPECT_EQ(assetDir(), "/from/env");
    setAssetDir("/from/option");
    EXPECT_EQ(assetDir(), "/from/option");
    EXPECT_EQ(assetPath("fx/a.png"), "/from/option/fx/a.png");
    setAssetDir("");
    EXPECT_EQ(assetDir(), "/from/env");
}

TEST_F(AssetDirs, ReadsFilesAndRefusesClimbingOut) {
    std::filesystem::create_directories(dir.path() / "assets" / "fx");
    std::ofstream(dir.file("assets/fx/a.txt"), std::ios::binary) << std::string("x\0y", 3);
    std::ofstream(dir.file("secret.txt")) << "do not read";
    setAssetDir(dir.file("assets"));

    const auto bytes = readAssetFile("fx/a.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, std::string("x\0y", 3));

    for (const std::string& bad : {std::string("../secret.txt"), std::string("fx/../../secret.txt"), dir.file("secret.txt")}) {
        LogCapture logs;
        EXPECT_FALSE(readAssetFile(bad)) << bad;
        EXPECT_EQ(assetPath(bad), "");
        ASSERT_EQ(logs.lines.size(), 2u);  // one per call
        EXPECT_TRUE(logs.mentions(bad));
    }
    LogCapture logs;
    EXPECT_FALSE(readAssetFile("fx/missing.txt"));
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_TRUE(logs.mentions("fx/missing.txt"));
}
