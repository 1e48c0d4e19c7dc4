// The script language: what parses, what is refused and how the refusal names the line.
#include <gtest/gtest.h>

#include <sstream>

#include "runner/script.hpp"

namespace {

int failingLine(const std::string& text) {
    std::istringstream in(text);
    try {
        (void)runner::parseScript(in);
    } catch (const runner::ScriptError& e) {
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
    ASSERT_EQ(commands.size(), 17u);
    EXPECT_EQ(commands[0].name, "seed");
    EXPECT_EQ(commands[2].line, 5);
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
    for (const auto& c : cases) EXPECT_EQ(failingLine(c.text), c.line) << c.text;
}

}  // namespace
