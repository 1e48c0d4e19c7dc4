// End to end through the headless interface: the events a script prints, record and
// replay, and the autoplay's playthrough.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "runner/autoplay.hpp"
#include "runner/recorder.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"
#include "headless_events.hpp"

namespace {

using namespace runner_test;

// Time is counted in script seconds: the run stops at 5.1, just after the scene change at 5.0 and
// inside its one-second fade, so the tap lands while the menu is still fading in.
TEST(Headless, LaunchShowsTheLoadingScreenThenTheMenu) {
    const auto events = run("wait 5.1\ndump\ntap-node HelloWorld/playButton\ndump\n");
    const auto music = only(events, "music");
    // Exactly one music event in the whole run: going from the loading screen to the menu must not
    // start the tune again.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["file"], "BGSound.mp3");
    EXPECT_EQ(music[0]["loop"], true);
    const auto volumes = only(events, "volume");
    ASSERT_FALSE(volumes.empty());
    EXPECT_DOUBLE_EQ(volumes[0]["music"].get<double>(), 0.3);

    const auto scenes = only(events, "scene");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["op"], "run");
    EXPECT_EQ(scenes[0]["scene"], "LoadingScreen");
    EXPECT_EQ(scenes[1]["op"], "replace");
    EXPECT_EQ(scenes[1]["scene"], "HelloWorld");
    EXPECT_DOUBLE_EQ(scenes[1]["t"].get<double>(), 5.0);
    EXPECT_DOUBLE_EQ(scenes[1]["fade"].get<double>(), 1.0);

    const auto settings = only(events, "settings");
    // The exact count ties the write to its flush: one key is stored, then flushed, and nothing
    // else is written.
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0]["key"], "kroShowPopupAds");
    EXPECT_EQ(settings[0]["value"], 1);
    EXPECT_EQ(settings[1]["flush"], true);

    const auto dumps = only(events, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_DOUBLE_EQ(dumps[0]["t"].get<double>(), 5.1);
    EXPECT_EQ(dumps[0]["fading"], true);  // the menu fades in until 6.0 s
    EXPECT_EQ(dumps[0]["globals"]["LEVEL_NO"], 0);
    EXPECT_EQ(dumps[0]["globals"]["TEETHLOCK"].size(), 15u);
    EXPECT_EQ(dumps[0]["settings"]["kroShowPopupAds"], 1);
    EXPECT_EQ(dumps[0]["audio"]["music"], "BGSound.mp3");
    // The tap came during the fade: nothing changed.
    EXPECT_EQ(dumps[1]["stack"], Json::array({"HelloWorld"}));
    const Json& menu = dumps[1]["scenes"][0];
    EXPECT_EQ(menu["name"], "HelloWorld");
    EXPECT_EQ(menu["type"], "Scene");
}

TEST(Headless, PlayButtonLeadsToTheWaitingRoom) {
    // Seven seconds is past the fade's end at 6.0, so this tap counts. The further 1.5 seconds let
    // the next scene take over before the dump reads the stack.
    const auto events = run("wait 7\ntap-node HelloWorld/playButton\nwait 1.5\ndump\n");
    const auto scenes = only(events, "scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[2]["scene"], "LevelScreen");
    const auto sounds = only(events, "sound");
    bool clicked = false;
    // Other sounds may be printed as well, so the click is looked for anywhere in the list.
    for (const Json& s : sounds) clicked = clicked || s["file"] == "Other button.mp3";
    EXPECT_TRUE(clicked);
    EXPECT_EQ(only(events, "dump")[0]["stack"], Json::array({"LevelScreen"}));
}

TEST(Headless, RunStopsAtAMissingNode) {
    std::ostringstream out;
    runner::Session session(out);
    // Both lines parse. The node is looked up only when its command runs, so the error comes out
    // of runScript and still carries the script line.
    std::istringstream in("wait 1\ntap-node HelloWorld/nothingHere\n");
    try {
        runner::runScript(runner::parseScript(in), session);
        FAIL() << "expected an error";
    } catch (const runner::ScriptError& e) {
        EXPECT_EQ(e.line, 2);
    }
}

// Plays a little by hand while recording, then replays the recording in a fresh run: the
// final dumps must match to the last field.
TEST(RecordReplay, ReplayReproducesThePlayExactly) {
    // The streams outlive the blocks below. Both sessions work through the one Director, so the
    // first has to end before the second is built.
    std::ostringstream script, first;
    {
        runner::Session session(first);
        session.setSeed(42);
        // The recorder is told the seed and frame size instead of asking the session, so they must
        // match what the session plays with, or the replay diverges.
        runner::ScriptRecorder recorder(script, 42, {768, 1024});
        // Both hooks are in place before launch, so the recording counts frames from the very
        // first one.
        engine::Director::get().onInputQueued = [&](const engine::InputEvent& e) { recorder.input(e); };
        session.onFrame = [&] { recorder.frame(); return true; };
        session.launch();
        session.wait(7.3);
        // 365 * 0.8 + 102.4 is 394.4, the height at which the finger lifts two frames later.
        session.down({585, 365 * 0.8f + 102.4f});
        session.frames(2);
        session.up({585, 394.4f});
        session.wait(6.2);
        // Twenty short strokes, the first from x 320 to 330 and the last from 510 to 520. No
        // frames are asked for within a stroke, so the order of its touches matters as well as
        // their frame.
        for (int i = 0; i < 20; ++i) {
            session.down({320.f + i * 10, 600.f});
            session.move({330.f + i * 10, 610.f});
            session.up({330.f + i * 10, 610.f});
            session.wait(0.25);
        }
        session.wait(2);
        recorder.finish();
        // The hook holds a reference to the recorder, so it is cleared before the recorder goes
        // out of scope.
        engine::Director::get().onInputQueued = nullptr;
        session.dump();
    }
    std::ostringstream second;
    {
        runner::Session session(second);
        std::istringstream in(script.str());
        runner::runScript(runner::parseScript(in), session);
    }
    const auto a = only(lines(first.str()), "dump");
    const auto b = only(lines(second.str()), "dump");
    ASSERT_EQ(a.size(), 1u);
    // The recorder hears only of touches and frames, never of the dump call above, so the replay's
    // single dump has to come from the script it wrote itself.
    ASSERT_EQ(b.size(), 1u);
    // Compared as text, so the time counts too: a replay one frame longer or shorter fails.
    EXPECT_EQ(a[0].dump(), b[0].dump());
}

TEST(Autoplay, PlaysEveryOperationFromTheMenuAndComesBack) {
    std::ostringstream out;
    bool all = false;
    {
        runner::Session session(out);
        runner::Autoplay player(session);
        all = player.tour();
        // Checked inside the block, while the session is still alive.
        EXPECT_EQ(engine::Director::get().runningScene()->name(), "LevelScreen");
    }
    const auto events = lines(out.str());
    const auto results = only(events, "autoplay");
    // Without this, a tour that reported no operation would pass the loop below unchecked.
    ASSERT_FALSE(results.empty());
    for (const Json& r : results) {
        EXPECT_EQ(r["finished"], true) << r.dump();
        EXPECT_GT(r["touches"].get<long>(), 0);
    }
    EXPECT_TRUE(all);
    const auto done = only(events, "autoplay-done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_GT(done[0]["speed"].get<double>(), 0);
}

// The scenes are laid out for portrait, but a landscape or square frame still shows every
// scene and a child can still finish every operation; in a huge square the places meant to
// be out of sight are in sight too.
TEST(Autoplay, FinishesInEveryFrameShape) {
    for (engine::Size frame : {engine::Size{1024, 768}, engine::Size{800, 800},
                               engine::Size{1080, 2340}, engine::Size{5000, 5000},
                               engine::Size{10000, 10000}}) {
        std::ostringstream out;
        runner::Session session(out);
        // The frame is set before the tour starts, and each shape gets a fresh session so nothing
        // carries over from the last.
        session.setFrame(frame);
        EXPECT_TRUE(runner::Autoplay(session).tour()) << frame.width << " x " << frame.height;
    }
}

}  // namespace
