// A script's `autoplay S`: it goes on from wherever the script left the game (the menu, the
// waiting room, an operation, the popup over one) and names the operation it ended in; it
// keeps to its S seconds to the frame, lifting a finger that is still down, and says so.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.hpp"
#include "runner/autoplay.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"
#include "headless_events.hpp"

namespace {

using namespace runner_test;

constexpr double kFrame = runner::Session::kStep;

engine::Director& director() { return engine::Director::get(); }

// The operation number of the last operation scene asked for before `until` (an index into
// `events`), 0 if none.
int lastOperationBefore(const std::vector<Json>& events, std::size_t until) {
    int op = 0;
    for (std::size_t i = 0; i < until && i < events.size(); ++i) {
        const Json& e = events[i];
        if (e["ev"] != "scene" || e["op"] == "pop") continue;
        const std::string scene = e["scene"];
        if (scene.rfind("Surgery", 0) == 0) op = std::stoi(scene.substr(7));
    }
    return op;
}

std::size_t indexOf(const std::vector<Json>& events, const std::string& ev) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i]["ev"] == ev) return i;
    return events.size();
}

// The operation a bubble's picture ("LSurgP3.png") shows.
int bubbleOperation(const Json& dump) {
    const std::string picture = dump["node"]["picture"];
    return std::stoi(picture.substr(6, 1));
}

const char* const kToWaitingRoom = "wait 7\ntap-node HelloWorld/playButton\nwait 7\n";

TEST(ScriptAutoplay, GoesOnFromWhereverTheScriptLeftTheGame) {
    const std::string inOperation =
        std::string(kToWaitingRoom) + "tap-node LevelScreen/bubbles[3]\nwait 12\n";
    struct Case {
        const char* from;
        std::string script;
        const char* scene;  // running when the autoplay starts
    };
    const Case cases[] = {
        {"the main menu", "wait 7\n", "HelloWorld"},
        {"the waiting room", std::string(kToWaitingRoom) + "dump LevelScreen/bubbles[1]\n",
         "LevelScreen"},
        {"an operation", inOperation, "Surgery"},
        {"the popup over an operation", inOperation + "key back\nwait 1\n", "Ad_Popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const auto events = run(c.script + "dump\nautoplay 900\ndump\n");
        const auto dumps = only(events, "dump");
        ASSERT_GE(dumps.size(), 2u);
        const std::string before = dumps[dumps.size() - 2]["stack"].back();
        ASSERT_EQ(before.rfind(c.scene, 0), 0u) << before;

        const std::size_t at = indexOf(events, "autoplay");
        ASSERT_LT(at, events.size());
        const Json& line = events[at];
        EXPECT_TRUE(line["finished"].get<bool>()) << line;
        EXPECT_FALSE(line["budgetEnded"].get<bool>()) << line;
        const int played = lastOperationBefore(events, at);
        EXPECT_GE(played, 1);
        EXPECT_EQ(line["op"], played) << "the line names the operation it ended in";
        EXPECT_EQ(dumps.back()["stack"].front(), "LoadingScreen") << "on its way back";
        if (std::string(c.from) == "the waiting room") {
            EXPECT_EQ(played, bubbleOperation(dumps[0])) << "nothing played yet: the first patient";
        }
        if (std::string(c.scene) != "HelloWorld" && std::string(c.scene) != "LevelScreen") {
            EXPECT_EQ(played, lastOperationBefore(events, indexOf(events, "dump") + 1))
                << "it plays on in the operation the script entered";
        }
    }
}

// One autoplay after the other from the menu: each picks a patient whose operation the run
// has not shown yet, so four in a row play the four operations; the fifth, with every one
// shown, takes the first patient.
TEST(ScriptAutoplay, PicksAnOperationTheRunHasNotShownYet) {
    std::string script = "wait 7\n";
    for (int k = 0; k < 4; ++k) script += "autoplay 900\n";
    script += "wait 7\ndump LevelScreen/bubbles[1]\nautoplay 900\n";
    const auto events = run(script);
    const auto results = only(events, "autoplay");
    ASSERT_EQ(results.size(), 5u);
    std::set<int> played;
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(results[k]["finished"].get<bool>()) << results[k];
        played.insert(results[k]["op"].get<int>());
    }
    EXPECT_EQ(played, (std::set<int>{1, 2, 3, 4}));
    const auto dumps = only(events, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(results[4]["op"], bubbleOperation(dumps[0]));
}

// `autoplay S` in operation 1 stops within a frame of S: the next command sees the game at
// that moment, the finger is up (the gesture under way was cut short in the closing frames),
// and the line says the time ran out.
TEST(ScriptAutoplay, KeepsToItsTimeAndLiftsTheFinger) {
    for (double budget : {5.0, 30.0, 80.0}) {
        SCOPED_TRACE(budget);
        std::ostringstream out;
        runner::Session session(out);
        ASSERT_TRUE(runner::Autoplay(session).open(1));
        // Whether a finger is down after each touch (the autoplay also moves and lifts a
        // finger already up, when it waits out a hint after a tap), and the last lift.
        bool fingerDown = false;
        int downs = 0;
        double lastUp = -1;
        director().onInputQueued = [&](const engine::InputEvent& e) {
            if (e.kind == engine::InputEvent::Kind::TouchBegan) {
                fingerDown = true;
                ++downs;
            }
            if (e.kind == engine::InputEvent::Kind::TouchEnded) {
                if (fingerDown) lastUp = director().time();
                fingerDown = false;
            }
        };
        const double start = director().time();
        runLines(session, "autoplay " + std::to_string(budget) + "\ndump\n");
        director().onInputQueued = nullptr;

        const auto events = lines(out.str());
        const auto results = only(events, "autoplay");
        ASSERT_EQ(results.size(), 1u);
        const Json& line = results[0];
        EXPECT_EQ(line["op"], 1);
        EXPECT_FALSE(line["finished"].get<bool>());
        EXPECT_TRUE(line["budgetEnded"].get<bool>());
        const double seconds = line["seconds"].get<double>();
        EXPECT_LE(std::abs(seconds - budget), kFrame + 1e-3) << seconds;
        EXPECT_NEAR(only(events, "dump").back()["t"].get<double>(), start + budget, kFrame + 1e-3);
        EXPECT_GT(downs, 0);
        EXPECT_FALSE(fingerDown) << "the finger was lifted";
        EXPECT_GE(lastUp, start + budget - 3 * kFrame) << "a gesture was cut short at the end";
    }
}

}  // namespace
