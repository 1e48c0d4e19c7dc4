// The asset check on a folder with faults planted in it: each fault is named once, under
// missing or unreadable, and good files pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include <unistd.h>

#include "art/asset_check.hpp"
#include "art/manifest.hpp"
#include "engine/assets/asset_files.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/core/log.hpp"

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

// A file of the generated set, whole.
std::string generated(const std::string& name) {
    std::ifstream in(std::filesystem::path(CLINIC_ASSET_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    const std::string goodPng = generated("CloseNormal.png");
    const std::string pngHeader = goodPng.substr(0, 29);  // signature and header chunk only
    const FaultCase cases[] = {
        {"CloseNormal.png", goodPng, true},
        {"Char1Normal.png", pngHeader, false},
        {"loading.png", goodPng, true},  // the page of loading.atlas
        {"LvlTick.png", "not a picture at all", false},
        {"Indication.png", goodPng.substr(0, 12), false},  // cut short inside the header
        {"ToolFin_5.plist", generated("ToolFin_5.plist"), true},
        // read, but shown otherwise than its author saw: a hundred particles, no picture
        {"TethBrshPar.plist", "<plist><dict><key>duration</key><real>1</real></dict></plist>", false},
        {"S1RtnDstPar.plist", "<plist><dict><key>duration", false},
        {"loading.json", R"({"bones":[{"name":"root"}]})", true},
        {"girl_1.json", R"({"bones":[)", false},
        {"loading.atlas", "loading.png\nsize: 4,4\n", true},
        {"girl_1.atlas", "\n\nsize: 4,4\n", false},
    };
    for (const auto& c : cases) write(c.name, c.bytes);
    write("BGSound.mp3", generated("BGSound.mp3"));
    write("Cream.mp3", "ID3\x03");  // a tag and no audio
    write("drop.mp3", "RIFF....");

    auto report = art::checkAssets(dir);
    for (const auto& c : cases) {
        EXPECT_EQ(contains(report.unreadable, std::string(c.name) + ":"), !c.readable) << c.name;
        EXPECT_FALSE(contains(report.missing, c.name)) << c.name;
    }
    EXPECT_TRUE(contains(report.unreadable, "TethBrshPar.plist: leaves out maxParticles, particleLifespan"));
    EXPECT_TRUE(contains(report.missing, "Char1Sit.png"));
    const auto names = art::expectedAssetNames();
    const bool withSounds = std::find(names.begin(), names.end(), "BGSound.mp3") != names.end();
    if (withSounds) {
        EXPECT_TRUE(contains(report.unreadable, "drop.mp3:"));
        EXPECT_TRUE(contains(report.unreadable, "Cream.mp3:"));
        EXPECT_FALSE(contains(report.unreadable, "BGSound.mp3:"));
    }
    const std::size_t fine = 5 + (withSounds ? 1 : 0);
    EXPECT_EQ(report.missing.size() + report.unreadable.size() + fine, names.size())
        << "every expected name is fine, missing or unreadable, once";
}

// Real files cut short read as far as they go, so each reader must read to the end: the
// picture decoded, the sound decoded as long as its header says, the atlas held against
// the skeleton that uses it.
TEST_F(AssetCheckFolder, FilesCutShortAreNamedWithTheirFault) {
    const auto half = [](const std::string& name) {
        const std::string bytes = generated(name);
        return bytes.substr(0, bytes.size() / 2);
    };
    // girl_1.atlas up to its fourth region: every line it keeps reads cleanly.
    const std::string atlas = generated("girl_1.atlas");
    std::size_t cut = 0;
    for (int region = 0; region < 4; ++region) cut = atlas.find("\n  rotate:", cut + 1);
    cut = atlas.rfind('\n', cut - 1) + 1;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"Chair.png", half("Chair.png"), "truncated PNG"},
        {"S1RtnDstPar.plist", half("S1RtnDstPar.plist"), "not a property list"},
        {"loading.json", half("loading.json"), "not JSON"},
        {"boy_1.atlas", half("boy_1.atlas"), ""},
        {"girl_1.atlas", atlas.substr(0, cut), "lacks the regions"},
        {"BGSound.mp3", half("BGSound.mp3"), "MP3 cut short"},
        {"Other button.mp3", half("Other button.mp3"), "MP3 cut short"},
    };
    // What the damaged files are read with: the skeletons, the pages, a good atlas.
    const char* kWhole[] = {"boy_1.json", "girl_1.json", "loading.atlas", "loading.png",
                            "boy_1.png", "girl_1.png"};
    for (const char* whole : kWhole) write(whole, generated(whole));
    for (const auto& c : cases) write(c.name, c.bytes);

    const auto names = art::expectedAssetNames();
    const auto report = art::checkAssets(dir);
    for (const auto& c : cases) {
        if (std::find(names.begin(), names.end(), c.name) == names.end()) continue;  // no sounds
        const std::string prefix = std::string(c.name) + ": ";
        std::string line;
        for (const auto& u : report.unreadable)
            if (u.rfind(prefix, 0) == 0) line = u;
        EXPECT_NE(line.find(c.says), std::string::npos) << c.name << " -> '" << line << "'";
        EXPECT_FALSE(line.empty()) << c.name;
    }
    for (const char* whole : kWhole)
        EXPECT_FALSE(contains(report.unreadable, std::string(whole) + ":")) << whole;
}

// A folder where a file should be is told in the same words by the check and by the game's
// readers (the picture's size probe and the file reader).
TEST_F(AssetCheckFolder, AFolderInPlaceOfAFileIsToldAlikeByTheCheckAndTheGame) {
    for (const char* name : {"Chair.png", "S1RtnDstPar.plist", "girl_1.json"})
        std::filesystem::create_directories(dir / name);
    const auto report = art::checkAssets(dir);
    engine::setAssetDir(dir.string());
    const struct {
        const char* name;
        bool probed;  // a picture: its size is probed from its header first
    } cases[] = {{"Chair.png", true}, {"S1RtnDstPar.plist", false}, {"girl_1.json", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(contains(report.unreadable, std::string(c.name) + ": " + engine::kFolderNotFile));
        EXPECT_FALSE(contains(report.missing, c.name));
        engine::LogCollector log;
        if (c.probed) {
            EXPECT_FALSE(engine::probePngFile(c.name));
        }
        EXPECT_FALSE(engine::readAssetFile(c.name));
        const auto lines = log.take();
        ASSERT_EQ(lines.size(), c.probed ? 2u : 1u);
        for (const auto& line : lines) {
            EXPECT_NE(line.find(std::string(c.name) + ": " + engine::kFolderNotFile), std::string::npos) << line;
        }
    }
    engine::setAssetDir("");
}

// The size index is optional, but one that is there is read as the game reads it: every
// fault the game would log is named, with its line.
TEST_F(AssetCheckFolder, TheSizeIndexIsReadAsTheGameReadsIt) {
    const std::string good = generated("picture-sizes.tsv");
    ASSERT_FALSE(good.empty());
    std::mt19937 random(23);
    std::string noise(20000, '\0');
    for (char& byte : noise) byte = char(random());
    const int lines = int(std::count(good.begin(), good.end(), '\n'));
    const struct {
        const char* what;
        std::string text;  // "": no index
        std::string says;  // "": not named
    } cases[] = {
        {"none", "", ""},
        {"the generated one", good, ""},
        {"the header alone", good.substr(0, good.find('\n') + 1), ""},
        {"a junk line", good + "junk\n", "picture-sizes.tsv: 1 bad line(s), the first is line " +
                                              std::to_string(lines + 1) + ": not a name, a width"},
        {"a huge size", good + "huge.png\t9000\t10\t5\n", "a size beyond 8192 pixels"},
        {"random bytes", noise, "picture-sizes.tsv: "},
        {"random bytes", noise, "the first is line 1: not the header"},
        {"no header", good.substr(good.find('\n') + 1), "the first is line 1: not the header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "picture-sizes.tsv");
        if (!c.text.empty()) write("picture-sizes.tsv", c.text);
        const auto report = art::checkAssets(dir);
        std::string line;
        for (const auto& u : report.unreadable)
            if (u.rfind("picture-sizes.tsv:", 0) == 0) line = u;
        if (c.says.empty()) {
            EXPECT_EQ(line, "");
        } else {
            EXPECT_NE(line.find(c.says), std::string::npos) << line;
            EXPECT_LT(line.size(), 300u) << line;
        }
        EXPECT_FALSE(contains(report.missing, "picture-sizes.tsv"));
    }
    std::filesystem::remove(dir / "picture-sizes.tsv");
    std::filesystem::create_directories(dir / "picture-sizes.tsv");
    EXPECT_TRUE(contains(art::checkAssets(dir).unreadable, std::string("picture-sizes.tsv: ") + engine::kFolderNotFile));
}

TEST(AssetCheck, ExtraNamesAreCheckedToo) {
    auto report = art::checkAssets("/nonexistent-folder", {"extra.png"});
    EXPECT_TRUE(contains(report.missing, "extra.png"));
    EXPECT_TRUE(contains(report.missing, "CloseNormal.png"));
}

}  // namespace
