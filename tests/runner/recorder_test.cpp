// What the window's recorder writes: a script that parses, the seed and frame before any
// input, a `wait` only where steps went by, and numbers that read back to the same frames and
// the same points.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "runner/recorder.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"

namespace {

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

// The commands of a recording, comments left out.
std::vector<runner::Command> record(const std::function<void(runner::ScriptRecorder&)>& play) {
    std::ostringstream out;
    runner::ScriptRecorder recorder(out, 7, {1024, 768});
    play(recorder);
    recorder.finish();
    std::istringstream in(out.str());
    return runner::parseScript(in);
}

std::string line(const runner::Command& c) {
    std::string s = c.name;
    for (const auto& a : c.args) s += " " + a;
    return s;
}

void frames(runner::ScriptRecorder& r, long n) {
    for (long i = 0; i < n; ++i) r.frame();
}

TEST(Recorder, WritesSeedFrameThenInputsWithTheWaitsBetween) {
    const auto commands = record([](runner::ScriptRecorder& r) {
        frames(r, 30);
        r.input({Kind::TouchBegan, {100, 200}});
        r.input({Kind::TouchMoved, {110, 210}});  // same step: no wait between
        frames(r, 1);
        r.input({Kind::TouchEnded, {120, 220}});
        r.input({Kind::Key, {}, engine::Key::Back});
        r.input({Kind::Key, {}, engine::Key::Other});
        frames(r, 90);
    });
    const std::vector<std::string> expected = {
        "seed 7",          "frame 1024 768", "wait 0.500000", "down 100 200", "move 110 210",
        "wait 0.016667",   "up 120 220",     "key back",      "key other",    "wait 1.500000",
        "dump",
    };
    ASSERT_EQ(commands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(line(commands[i]), expected[i]) << i;
}

TEST(Recorder, NothingPlayedIsStillAScript) {
    const auto commands = record([](runner::ScriptRecorder&) {});
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(line(commands[0]), "seed 7");
    EXPECT_EQ(line(commands[2]), "dump");
}

// Long pauses come back as the same number of steps, odd points as the same floats.
TEST(Recorder, NumbersReadBackExactly) {
    const long counts[] = {1, 7, 59, 61, 3601, 123457};
    const engine::Vec2 points[] = {{1.0f / 3, 1023.999f}, {767.00006f, 0.1f}, {-2.5f, 1e-7f}};
    for (long n : counts) {
        const auto commands = record([&](runner::ScriptRecorder& r) {
            frames(r, n);
            r.input({Kind::TouchBegan, points[n % 3]});
        });
        ASSERT_EQ(commands[2].name, "wait");
        EXPECT_EQ(std::lround(std::stod(commands[2].args[0]) / runner::Session::kStep), n);
        ASSERT_EQ(commands[3].name, "down");
        EXPECT_EQ(std::stof(commands[3].args[0]), points[n % 3].x) << n;
        EXPECT_EQ(std::stof(commands[3].args[1]), points[n % 3].y) << n;
    }
}

}  // namespace
