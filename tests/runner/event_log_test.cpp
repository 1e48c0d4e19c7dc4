// The headless output as a reader of it sees it: every line one JSON object, whatever bytes
// a path or an asset file holds, and each damaged file told in the words of its own reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "engine/assets/asset_files.hpp"
#include "runner/autoplay.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"

namespace {

using runner::Json;
namespace fs = std::filesystem;

struct Output {
    std::vector<std::string> lines;  // as printed
    std::vector<std::string> logs;   // the "text" of each log event that parsed
};

// Runs `script` with `assets` as the asset folder ("" keeps the generated one); a refused
// line ends the run as it ends the program, anything else thrown fails the test.
Output run(const std::string& script, const std::string& assets = "") {
    engine::setAssetDir(assets);
    std::ostringstream out;
    {
        runner::Session session(out);
        std::istringstream in(script);
        try {
            runner::runScript(runner::parseScript(in), session);
        } catch (const runner::ScriptError&) {
        }
    }
    engine::setAssetDir("");
    Output r;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);) {
        r.lines.push_back(line);
        if (!Json::accept(line)) continue;
        const Json event = Json::parse(line);
        if (event["ev"] == "log") r.logs.push_back(event["text"]);
    }
    return r;
}

bool anyHas(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// A copy of the generated loading screen's skeleton with one file replaced by `bytes`.
class DamagedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("clinic-damaged-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (const char* name : {"loading.json", "loading.atlas", "loading.png"})
            fs::copy_file(fs::path(CLINIC_ASSET_DIR) / name, dir / name,
                          fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(dir); }
    void replace(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    fs::path dir;
};

TEST_F(DamagedAssets, BytesThatAreNotUtf8StayJsonAndTheReaderNamesItsFault) {
    const struct {
        const char* what;
        std::string file, bytes;  // planted in the asset folder (none when empty)
        std::string script, assets, says;
    } cases[] = {
        {"a screenshot path", "", "", "wait 0.1\nscreenshot /nonexistent/\xff.png\n", "",
         "screenshot /nonexistent/"},
        {"an asset folder", "", "", "wait 0.1\n", "/tmp/clinic-\xff\xfe", "BGSound.mp3"},
        {"an atlas value", "loading.atlas", "loading.png\nsize: 4,4\nbg\n  xy: \xff\xfe, 1\n",
         "wait 0.1\n", dir.string(), "atlas loading.atlas: region bg has a bad xy"},
        {"a skeleton name", "loading.json", "{\"bones\":[{\"name\":\"\xc3\x28\"}]}", "wait 0.1\n",
         dir.string(), "skeleton loading.json: not JSON: byte 19 is not UTF-8"},
    };
    for (const auto& c : cases) {
        if (!c.file.empty()) replace(c.file, c.bytes);
        const Output r = run(c.script, c.assets);
        ASSERT_FALSE(r.lines.empty()) << c.what;
        for (const auto& line : r.lines) EXPECT_TRUE(Json::accept(line)) << c.what << ": " << line;
        EXPECT_TRUE(anyHas(r.logs, c.says)) << c.what;
        EXPECT_FALSE(anyHas(r.logs, "json.exception")) << c.what;
        SetUp();  // the next case starts from good files
    }
}

// The waiting room shows its patients again after every operation, and each time it reads
// their skeletons: a damaged one is still told once, as a damaged particle file is.
TEST(DamagedAssetsOnTour, EachFaultIsToldOnce) {
    const fs::path dir = fs::temp_directory_path() / ("clinic-tour-" + std::to_string(::getpid()));
    fs::copy(CLINIC_ASSET_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* name : {"girl_1.json", "boy_1.json", "S1RtnDstPar.plist"})
        fs::resize_file(dir / name, fs::file_size(dir / name) / 2);
    fs::remove(dir / "girl_2.atlas");

    engine::setAssetDir(dir.string());
    std::ostringstream out;
    {
        runner::Session session(out);
        (void)runner::Autoplay(session).tour();
    }
    engine::setAssetDir("");
    fs::remove_all(dir);

    std::map<std::string, int> told;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        if (const Json e = Json::parse(line); e["ev"] == "log") ++told[e["text"]];
    for (const char* file : {"girl_1.json", "boy_1.json", "S1RtnDstPar.plist", "girl_2.atlas"}) {
        bool named = false;
        for (const auto& [text, times] : told) {
            if (text.find(file) == std::string::npos) continue;
            named = true;
            EXPECT_EQ(times, 1) << text;
        }
        EXPECT_TRUE(named) << file;
    }
}

}  // namespace
