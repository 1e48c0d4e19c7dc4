// The script language: what parses, what is refused and how the refusal names the line.
#include <gtest/gtest.h>

#include <fstream>
#include <ios>
#include <sstream>
#include <streambuf>

#include "engine/core/director.hpp"
#include "engine/core/input.hpp"
#include "runner/options.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"

namespace {

// The line the reader refuses (0: none), and its message.
int failingLine(const std::string& text, std::string* message = nullptr) {
    std::istringstream in(text);
    try {
        (void)runner::parseScript(in);
    } catch (const runner::ScriptError& e) {
        // The message is written only on a refusal; for text that parses, the caller's string
        // stays as it was.
        if (message) *message = e.what();
        return e.line;
    }
    return 0;
}

TEST(ScriptParse, ReadsEveryCommandAndSkipsComments) {
    std::istringstream in(
        "# a comment line\n"
        "seed 7\nframe 768 1024\n\n"
        "wait 5.1   # trailing comment\n"
        "frames 3\ndown 1 2\nmove 3 4\nup 5 6\ntap 10 20\n"
        "drag 1 2 3 4 0.5\ntap-node HelloWorld/playButton\n"
        "drag-node Surgery1/tools[1] Surgery1/mouthZone 1\n"
        "key back\nkey other\ndump\ndump Surgery1/levelButton\n"
        "screenshot out.png\nautoplay 30\n");
    const auto commands = runner::parseScript(in);
    // Comment lines and blank lines yield no command, so the nineteen-odd source lines come down
    // to these 17.
    ASSERT_EQ(commands.size(), 17u);
    EXPECT_EQ(commands[0].name, "seed");
    EXPECT_EQ(commands[2].line, 5);
    // Arguments are kept as text, and the trailing comment is cut off before them.
    EXPECT_EQ(commands[2].args, std::vector<std::string>{"5.1"});
    EXPECT_EQ(commands.back().name, "autoplay");
}

TEST(ScriptParse, RefusesBadLinesNamingThem) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"jump 1 2\n", 1},                 // unknown command
        {"wait\n", 1},                     // missing argument
        {"wait 1\nwait soon\n", 2},        // not a number
        {"tap 1\n", 1},                    // too few
        {"tap 1 2 3\n", 1},                // too many
        {"frames 1.5\n", 1},               // not whole
        {"seed -\n", 1},
        {"\n\nwait -1\n", 3},              // negative time
        {"dump a b\n", 1},
        {"drag 1 2 3 4\n", 1},
        {"wait nan\n", 1},
    };
    // A text that parses gives 0, which matches no row, so a bad line let through fails here.
    for (const auto& c : cases) EXPECT_EQ(failingLine(c.text), c.line) << c.text;
}

// Every number the reader lets through must be one the commands can use: tiny, huge within
// reason, subnormal or negative zero.
TEST(ScriptNumbers, WhatTheReaderAcceptsRuns) {
    // The edges tried are the smallest double above zero (4.9e-324), the smallest normal one
    // (2.2250738585072014e-308), negative zero, and 4294967295, the largest value of 32 bits.
    const char* accepted[] = {
        "wait 1e-310\n",
        "drag 1 1 2 2 4.9e-324\n",
        "tap -0 2.2250738585072014e-308\n",
        "frames 0\nwait 0\nautoplay 1e-300\n",
        "seed 4294967295\nframe 16384 1\nwait 0.02\n",
        "move 10000000 -10000000\nup 0.1 0.1\n",
    };
    for (const char* text : accepted) {
        std::istringstream in(text);
        std::ostringstream out;
        runner::Session session(out);
        // Parsing is inside the check as well, so a refusal by the reader fails the row just as an
        // error while running does. Each text gets a session of its own, so no row starts from
        // what another left.
        EXPECT_NO_THROW(runner::runScript(runner::parseScript(in), session)) << text;
    }
}

TEST(ScriptNumbers, OutOfRangeIsABadLineNamingIt) {
    // Several rows sit just past an accepted value above: seed 4294967296 is one more than the
    // largest seed. 1e-400 is below the smallest double and is refused, while 1e-310 can still be
    // held and runs. Words such as inf, and the forms 0x10 and +1, are told as not being numbers
    // at all.
    const struct {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"wait 1e400\n", 1, "out of range"},
        {"wait 1\nwait 1e-400\n", 2, "out of range"},  // rounds to nothing: not written as zero
        {"wait 2e6\n", 1, "out of range"},
        {"drag 1 2 3 4 1e999\n", 1, "out of range"},
        {"tap 1e300 1\n", 1, "out of range"},
        {"down 1 -1e8\n", 1, "out of range"},
        {"frames 99999999999999999999\n", 1, "out of range"},
        {"frames -1\n", 1, "out of range"},
        {"seed 4294967296\n", 1, "out of range"},
        {"frame 0 1024\n", 1, "out of range"},
        {"frame 768 100000\n", 1, "out of range"},
        {"wait inf\n", 1, "not a number"},
        {"wait 0x10\n", 1, "not a number"},
        {"wait +1\n", 1, "not a number"},
        {"frame 768.5 1024\n", 1, "not a whole number"},
    };
    for (const auto& c : cases) {
        // A fresh string for each row: if a line were accepted, the message of the row before
        // could otherwise satisfy the search below.
        std::string message;
        EXPECT_EQ(failingLine(c.text, &message), c.line) << c.text;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.text << " -> " << message;
    }
}

// A script source that gives `text`, then ends, fails as a broken device does, or never
// ends (zero bytes for ever, as /dev/zero gives).
class Source : public std::streambuf {
public:
    enum class Then { End, Fail, Zeros };
    Source(std::string text, Then then) : text_(std::move(text)), then_(then) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

private:
    int_type underflow() override {
        if (then_ == Then::Fail) throw std::ios_base::failure("the device is gone");
        if (then_ == Then::End) return traits_type::eof();
        zeros_.assign(4096, '\0');
        setg(zeros_.data(), zeros_.data(), zeros_.data() + zeros_.size());
        return 0;
    }
    std::string text_, zeros_;
    Then then_;
};

// A read that fails partway is a fault naming the line it reached, never the script's end;
// a line longer than any command is refused once its bound is read, so an endless line
// costs no memory.
TEST(ScriptRead, ReadErrorsAndOverlongLinesNameTheirLine) {
    using Then = Source::Then;
    const std::string longest(runner::kMaxScriptLine, 'x');
    const struct {
        std::string text;
        Then then;
        int line;  // 0: read whole
        const char* says;
    } cases[] = {
        {"wait 1\nwait 2\n", Then::End, 0, ""},
        {"wait 1\nwait 2", Then::End, 0, ""},               // no newline at the end
        {"#" + longest.substr(1) + "\nwait 1\n", Then::End, 0, ""},  // just within the bound
        {"#" + longest.substr(1), Then::End, 0, ""},
        {"wait 1\n#" + longest + "\n", Then::End, 2, "longer than 65536 bytes"},
        {"wait 1\nwait 2\n", Then::Fail, 3, "read error"},
        {"wait 1\nwa", Then::Fail, 2, "read error"},
        {"", Then::Fail, 1, "read error"},
        {"wait 1\n", Then::Zeros, 2, "longer than"},
    };
    for (const auto& c : cases) {
        Source source(c.text, c.then);
        std::istream in(&source);
        std::string message;
        int line = 0;
        try {
            (void)runner::parseScript(in);
        } catch (const runner::ScriptError& e) {
            line = e.line;
            message = e.what();
        }
        const std::string shown = c.text.substr(0, 40) + " then " + std::to_string(int(c.then));
        EXPECT_EQ(line, c.line) << shown << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << shown << ": " << message;
        EXPECT_LT(message.size(), 200u) << shown;
    }
}

TEST(ScriptRead, AFolderReadAsAScriptIsAReadError) {
    std::ifstream folder(testing::TempDir());
    ASSERT_TRUE(folder.is_open());
    try {
        (void)runner::parseScript(folder);
        ADD_FAILURE() << "a folder read as an empty script";
    } catch (const runner::ScriptError& e) {
        EXPECT_EQ(e.line, 1);
        EXPECT_NE(std::string(e.what()).find("read error"), std::string::npos) << e.what();
    }
}

// However long the bad word, the refusal quotes only its start and says how long it was.
TEST(ScriptRead, RefusalsQuoteAShortPartOfALongWord) {
    const std::string word(60000, '7');
    const struct {
        std::string text;
        int line;
    } cases[] = {
        {"wait 1\n" + std::string(60000, 'j') + " 1 2\n", 2},  // unknown command
        {"wait " + word + "\n", 1},                         // out of range
        {"tap 1 " + word + "x\n", 1},                       // not a number
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(failingLine(c.text, &message), c.line) << c.text.substr(0, 40);
        EXPECT_LT(message.size(), 200u) << message.substr(0, 300);
        EXPECT_NE(message.find(" bytes)"), std::string::npos) << message.substr(0, 300);
    }
    const std::string path(60000, 'p');
    for (const std::string& script : {"tap-node " + path + "\n", "dump " + path + "\n", "key " + path + "\n"}) {
        std::istringstream in(script);
        std::ostringstream out;
        runner::Session session(out);
        try {
            runner::runScript(runner::parseScript(in), session);
            ADD_FAILURE() << script.substr(0, 20) << " ran";
        } catch (const runner::ScriptError& e) {
            EXPECT_LT(std::string(e.what()).size(), 200u) << std::string(e.what()).substr(0, 300);
        }
    }
}

TEST(OptionsRead, RefusalsQuoteAShortPartOfALongWord) {
    std::string flag = "--" + std::string(100000, 'f');
    std::string seed(100000, '9');
    std::string seedFlag = "--seed", frameFlag = "--frame", one = "1";
    const std::vector<std::vector<char*>> cases = {
        {nullptr, flag.data()},
        {nullptr, seedFlag.data(), seed.data()},
        {nullptr, frameFlag.data(), one.data(), seed.data()},
    };
    for (auto argv : cases) {
        std::string name = "clinic";
        argv[0] = name.data();
        std::string error;
        EXPECT_FALSE(runner::parseOptions(int(argv.size()), argv.data(), error));
        EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
        EXPECT_NE(error.find(" bytes)"), std::string::npos) << error.substr(0, 300);
    }
}

// The touches each command queues, in order, with the frame they were queued in.
struct Touch {
    engine::InputEvent::Kind kind;
    engine::Vec2 point;
    long frame;
};

std::vector<Touch> touchesOf(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    runner::Session session(out);
    std::vector<Touch> touches;
    long frame = 0;
    session.beforeFrame = [&] { ++frame; };
    engine::Director::get().onInputQueued = [&](const engine::InputEvent& e) {
        touches.push_back({e.kind, e.point, frame});
    };
    runner::runScript(runner::parseScript(in), session);
    engine::Director::get().onInputQueued = nullptr;
    return touches;
}

// Each touch command touches where its arguments say: every coordinate differs, so an
// argument read from the wrong place moves a point.
TEST(ScriptRun, TouchCommandsTouchWhereTheirArgumentsSay) {
    using Kind = engine::InputEvent::Kind;
    const struct {
        const char* script;
        Kind kind;
        int index;  // of the touch looked at; -1 the last
        engine::Vec2 point;
        std::size_t touches;
    } cases[] = {
        {"down 11 22\n", Kind::TouchBegan, 0, {11, 22}, 1},
        {"move 33 44\n", Kind::TouchMoved, 0, {33, 44}, 1},
        {"up 55 66\n", Kind::TouchEnded, 0, {55, 66}, 1},
        {"tap 77 88\n", Kind::TouchBegan, 0, {77, 88}, 2},
        {"tap 77 88\n", Kind::TouchEnded, 1, {77, 88}, 2},
        {"drag 10 20 110 220 0.5\n", Kind::TouchBegan, 0, {10, 20}, 31},
        {"drag 10 20 110 220 0.5\n", Kind::TouchMoved, 15, {60, 120}, 31},  // half-way
        {"drag 10 20 110 220 0.5\n", Kind::TouchMoved, -1, {110, 220}, 31},
        {"drag 300 400 -100 -200 0.1\n", Kind::TouchMoved, -1, {-100, -200}, 7},
    };
    for (const auto& c : cases) {
        const std::vector<Touch> touches = touchesOf(c.script);
        ASSERT_EQ(touches.size(), c.touches) << c.script;
        const Touch& t = c.index < 0 ? touches.back() : touches[std::size_t(c.index)];
        EXPECT_EQ(t.kind, c.kind) << c.script << " touch " << c.index;
        EXPECT_NEAR(t.point.x, c.point.x, 1e-3) << c.script << " touch " << c.index;
        EXPECT_NEAR(t.point.y, c.point.y, 1e-3) << c.script << " touch " << c.index;
    }
    // A drag moves once a step, each move a frame after the last, and lifts no finger.
    const std::vector<Touch> drag = touchesOf("drag 0 0 60 60 1\n");
    for (std::size_t k = 1; k < drag.size(); ++k) {
        EXPECT_EQ(drag[k].kind, Kind::TouchMoved);
        EXPECT_EQ(drag[k].frame, long(k));
    }
}

}  // namespace

