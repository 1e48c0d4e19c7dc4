// The session as a window run uses it: the host's exit ends the run (headless runs only
// report it), a stopped run unwinds whatever drives it, the autoplay included, and the
// sound device hears what the recording prints.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "engine/audio/recording_player.hpp"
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
