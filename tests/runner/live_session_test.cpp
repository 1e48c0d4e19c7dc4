// The session as a window run uses it: the host's exit ends the run (headless runs only
// report it), a stopped run unwinds whatever drives it, the autoplay included, and the
// sound device hears what the recording prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/recording_player.hpp"
#include "engine/platform/file_settings.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"

namespace {

std::vector<runner::Command> script(const std::string& text) {
    std::istringstream in(text);
    return runner::parseScript(in);
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// The menu's back key calls the host's exit.
TEST(LiveSession, TheHostsExitEndsAWindowRunAndIsOnlyReportedHeadless) {
    struct Case {
        const char* name;
        bool exitEndsRun;
        bool stopped;
    };
    for (const Case& c : {Case{"headless", false, false}, Case{"window", true, true}}) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        runner::Session session(out, {.exitEndsRun = c.exitEndsRun});
        runner::runScript(script("wait 7\nkey back\nframes 2\n"), session);
        EXPECT_EQ(session.stopped(), c.stopped);
        EXPECT_EQ(count(out.str(), R"("call":"exitByBackKey")"), 1);
    }
}

// Closing the window in the middle of a replayed autoplay: the autoplay's waits end at
// once instead of spinning on a clock that no longer moves.
TEST(LiveSession, AStoppedRunUnwindsTheAutoplay) {
    std::ostringstream out;
    runner::Session session(out);
    long shown = 0;
    session.onFrame = [&] { return ++shown < 600; };  // closed after ten seconds
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(runner::runScript(script("wait 7\nautoplay 300\nwait 5\n"), session),
                 runner::Session::Stopped);
    EXPECT_TRUE(session.stopped());
    EXPECT_EQ(shown, 600);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

// A window run hears every sound call on its device, with the device's own ids behind the
// ones the game keeps, while the recorded lines stay those of a headless run.
TEST(LiveSession, TheSpeakerHearsWhatTheRecordingPrints) {
    std::ostringstream headless, live;
    {
        runner::Session session(headless);
        runner::runScript(script("wait 8\ntap-node HelloWorld/soundButton\nwait 1\n"), session);
    }
    engine::RecordingPlayer speaker([] { return 0.0; });
    speaker.playEffect("Other button.mp3");  // the device's ids run ahead of the game's
    speaker.clearEvents();
    {
        runner::Session session(live, {.speaker = &speaker});
        runner::runScript(script("wait 8\ntap-node HelloWorld/soundButton\nwait 1\n"), session);
    }
    EXPECT_EQ(live.str(), headless.str());
    std::size_t sounds = 0;
    for (const auto& e : speaker.events())
        if (e.kind == engine::AudioEvent::Kind::Sound) ++sounds;
    EXPECT_EQ(int(sounds), count(headless.str(), R"("ev":"sound")"));
    EXPECT_EQ(speaker.musicFile(), "BGSound.mp3");
    EXPECT_FLOAT_EQ(speaker.musicVolume(), 0.0f);  // the sound button muted it
}

// The settings file is made before the session, as a window run makes it; a fault found
// reading it and one found writing it both come out as JSON log lines, and nothing of
// either goes to standard error.
TEST(LiveSession, SettingsFaultsReadingAndWritingAreBothLogEvents) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("clinic-live-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "settings.tmp");  // the flush cannot make its temporary file
    const fs::path file = dir / "settings";
    std::ofstream(file) << "kroShowPopupAds=1\ngarbage\n";

    testing::internal::CaptureStderr();
    std::ostringstream out;
    {
        engine::FileSettings settings(file);
        runner::Session session(out, {.settings = &settings});
        runner::runScript(script("wait 1\n"), session);
    }
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText, "");
    std::vector<std::string> logged;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const runner::Json event = runner::Json::parse(line);
        if (event["ev"] == "log") logged.push_back(event["text"]);
    }
    for (const char* says : {"corrupt, line 2: no '='", "cannot write"}) {
        int found = 0;
        for (const std::string& text : logged) found += text.find(says) != std::string::npos;
        EXPECT_EQ(found, 1) << says << " in\n" << out.str();
    }
    fs::remove_all(dir);
}

