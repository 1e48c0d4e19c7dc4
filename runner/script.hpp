// Headless scripts: one command a line, "#" starts a comment (FORMATS.md). A bad line stops
// the run with a message naming it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace runner {

class Session;

struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}
    int line;
};

struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

// A longer line is no command: it is refused as soon as this much of it is read.
inline constexpr std::size_t kMaxScriptLine = 64 * 1024;

// Reads and checks every line; throws ScriptError on an unknown command, bad arguments, a
// line longer than kMaxScriptLine or a read that fails partway, naming the line.
[[nodiscard]] std::vector<Command> parseScript(std::istream& in);

// Runs the commands in order; throws ScriptError when one cannot be carried out.
void runScript(const std::vector<Command>& commands, Session& session);

}  // namespace runner
