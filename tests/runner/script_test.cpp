// The script language: what parses, what is refused and how the refusal names the line.
#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace
