// The settings file: where it lives, what a flush writes, and that neither a failed write
// nor a corrupt file loses the store.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/file_settings.hpp"
#include "engine/platform/recording_settings.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;
using engine::FileSettings;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FileSettingsPathTest, FollowsXdgDataHomeThenHome) {
    const std::string here = fs::current_path().string();
    const struct {
        std::optional<std::string> xdg, home;
        std::string expected;
        const char* logged;  // "" when silent
    } cases[] = {
        {"/tmp/xdg", "/home/kid", "/tmp/xdg/smile-clinic/settings", ""},
        {std::nullopt, "/home/kid", "/home/kid/.local/share/smile-clinic/settings", ""},
        {"", "/home/kid", "/home/kid/.local/share/smile-clinic/settings", ""},
        {"relative/dir", "/home/kid", "/home/kid/.local/share/smile-clinic/settings", ""},
        // Nowhere to go but the current folder: said, with the full path.
        {std::nullopt, std::nullopt, here + "/smile-clinic/settings", "neither XDG_DATA_HOME nor HOME"},
        {"relative/dir", "", here + "/smile-clinic/settings", "neither XDG_DATA_HOME nor HOME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        platform_test::ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        platform_test::ScopedEnv home("HOME", c.home);
        platform_test::LogCapture logs;
        EXPECT_EQ(FileSettings::defaultPath(), fs::path(c.expected));
        if (*c.logged) {
            ASSERT_EQ(logs.lines.size(), 1u);
            EXPECT_NE(logs.lines[0].find(c.logged), std::string::npos) << logs.lines[0];
            EXPECT_NE(logs.lines[0].find(c.expected), std::string::npos) << logs.lines[0];
        } else {
            EXPECT_TRUE(logs.lines.empty()) << logs.lines[0];
        }
    }
}

class FileSettingsTest : public ::testing::Test {
protected:
    platform_test::TempDir dir;
    platform_test::ScopedEnv xdg{"XDG_DATA_HOME", dir.path().string()};
    fs::path file = dir.path() / "smile-clinic" / "settings";
};

TEST_F(FileSettingsTest, FlushWritesTheFileInTheDataFolder) {
    FileSettings settings;
    EXPECT_EQ(settings.path(), file);
    settings.setInteger("kroShowPopupAds", 1);
    settings.setInteger("other", -7);
    EXPECT_FALSE(fs::exists(file)) << "setting only changes memory";

    settings.flush();  // creates the missing folder too
    EXPECT_EQ(readFile(file), "kroShowPopupAds=1\nother=-7\n");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    FileSettings reread;
    EXPECT_EQ(reread.values(), (std::map<std::string, int>{{"kroShowPopupAds", 1}, {"other", -7}}));
}

TEST_F(FileSettingsTest, FailedWriteKeepsTheOldFileWhole) {
    writeFile(file, "kroShowPopupAds=0\n");
    fs::create_directories(file.string() + ".tmp");  // the temporary file cannot be made

    platform_test::LogCapture logs;
    FileSettings settings;
    settings.setInteger("kroShowPopupAds", 1);
    settings.flush();
    EXPECT_EQ(readFile(file), "kroShowPopupAds=0\n");
    EXPECT_EQ(logs.count("cannot write"), 1);

    fs::remove(file.string() + ".tmp");
    settings.flush();  // still unwritten, so the next flush tries again
    EXPECT_EQ(readFile(file), "kroShowPopupAds=1\n");
}

TEST_F(FileSettingsTest, CorruptFileIsReportedOnceAndReplaced) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no '='", "kroShowPopupAds=1\ngarbage\n"},
        {"empty key", "=5\n"},
        {"not a whole number", "kroShowPopupAds=yes\n"},
        {"not a whole number", "kroShowPopupAds=99999999999\n"},
        {"not a whole number", "kroShowPopupAds=1 \n"},
        {"not a whole number", std::string("kroShowPopupAds=\x01\x02", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(file, c.text);
        platform_test::LogCapture logs;
        {
            FileSettings settings;
            settings.setInteger("kroShowPopupAds", 1);
            settings.flush();
            settings.flush();
        }
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_NE(logs.lines[0].find(file.string()), std::string::npos);
        EXPECT_NE(logs.lines[0].find(c.what), std::string::npos) << logs.lines[0];
        EXPECT_EQ(readFile(file), "kroShowPopupAds=1\n");

        FileSettings reread;  // the replaced file reads cleanly
        EXPECT_EQ(reread.values().at("kroShowPopupAds"), 1);
        EXPECT_EQ(logs.lines.size(), 1u);
    }
}

TEST_F(FileSettingsTest, CorruptFileIsReplacedEvenWithoutChanges) {
    writeFile(file, "kroShowPopupAds=1\nbroken\n");
    platform_test::LogCapture logs;
    FileSettings settings;
    settings.flush();
    EXPECT_EQ(readFile(file), "kroShowPopupAds=1\n");  // the good lines are kept
}

TEST_F(FileSettingsTest, KeyThatWouldBreakTheFileIsRefused) {
    platform_test::LogCapture logs;
    FileSettings settings;
    for (const char* key : {"", "a=b", "two\nlines"}) settings.setInteger(key, 1);
    EXPECT_TRUE(settings.values().empty());
    EXPECT_EQ(logs.count("cannot be stored"), 3);
}

template <class Store>
void expectWritesTold(Store& store) {
    std::vector<std::string> heard;
    store.onSet = [&](const std::string& key, int value) {
        heard.push_back(key + "=" + std::to_string(value));
    };
    store.onFlush = [&] { heard.emplace_back("flush"); };
    store.setInteger("kroShowPopupAds", 1);
    store.flush();
    EXPECT_EQ(heard, (std::vector<std::string>{"kroShowPopupAds=1", "flush"}));
    EXPECT_EQ(store.values().at("kroShowPopupAds"), 1);
}

TEST_F(FileSettingsTest, TellsEveryWriteAndFlush) {
    FileSettings onDisk;
    expectWritesTold(onDisk);
    engine::RecordingSettings inMemory;
    expectWritesTold(inMemory);
    EXPECT_EQ(inMemory.flushCount(), 1);
}

}  // namespace
