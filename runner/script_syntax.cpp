#include "runner/script_syntax.hpp"

#include <istream>
#include <map>
#include <sstream>

#include "engine/core/quoted.hpp"
#include "runner/number_args.hpp"
#include "runner/script.hpp"

namespace runner {
namespace {

const std::map<std::string, CommandSyntax, std::less<>>& syntax() {
    static const std::map<std::string, CommandSyntax, std::less<>> table = {
        {"seed", {"u", false}},       {"frame", {"pp", false}},     {"wait", {"s"}},
        {"frames", {"f"}},            {"down", {"xx"}},             {"move", {"xx"}},
        {"up", {"xx"}},               {"tap", {"xx"}},              {"drag", {"xxxxs"}},
        {"tap-node", {"w"}},          {"drag-node", {"wws"}},       {"key", {"w"}},
        {"dump", {"w", true, true}},  {"screenshot", {"w"}},        {"autoplay", {"s"}},
    };
    return table;
}

const NumberArg* numberKind(char letter) {
    static const std::map<char, NumberArg> kinds = {
        {'x', kCoordinateArg}, {'s', kSecondsArg}, {'f', kFrameCountArg},
        {'u', kSeedArg},       {'p', kFrameSideArg},
    };
    const auto it = kinds.find(letter);
    return it == kinds.end() ? nullptr : &it->second;
}

void check(const Command& c, const CommandSyntax& syntax) {
    const std::size_t most = syntax.args.size();
    const std::size_t least = most - (syntax.lastOptional ? 1 : 0);
    if (c.args.size() < least || c.args.size() > most)
        throw ScriptError(c.line, "'" + c.name + "' takes " + std::to_string(most) +
                                      " argument(s), got " + std::to_string(c.args.size()));
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        const NumberArg* kind = numberKind(syntax.args[i]);
        if (!kind) continue;
        if (const std::string fault = numberArgFault(c.args[i], *kind); !fault.empty())
            throw ScriptError(c.line, fault);
    }
}

// The next line of `in` into `line`, without its newline; false at the end of the text. A
// line too long to be a command is refused once its first kMaxScriptLine bytes are in, and
// a read that fails partway (a broken device, memory exhausted: the stream's bad bit) is a
// fault of the script, not its end.
bool readLine(std::istream& in, std::string& buffer, std::string& line, int lineNo) {
    if (!in.good() && !in.eof()) throw ScriptError(lineNo, "the script cannot be read (read error)");
    buffer.resize(kMaxScriptLine + 1);  // the bytes allowed and getline's closing NUL
    in.getline(buffer.data(), std::streamsize(buffer.size()));
    const auto got = std::size_t(in.gcount());
    if (in.bad()) throw ScriptError(lineNo, "the script cannot be read on from here (read error)");
    if (in.fail() && !in.eof())
        throw ScriptError(lineNo, "longer than " + std::to_string(kMaxScriptLine) +
                                      " bytes; a script line is one command and its words");
    if (got == 0 && in.eof()) return false;
    const bool endedByNewline = !in.eof();
    line.assign(buffer.data(), got - (endedByNewline ? 1 : 0));
    return true;
}

}  // namespace

const CommandSyntax* commandSyntax(const std::string& name) {
    const auto it = syntax().find(name);
    return it == syntax().end() ? nullptr : &it->second;
}

std::vector<Command> parseScript(std::istream& in) {
    std::vector<Command> out;
    std::string buffer, line;
    for (int lineNo = 1; readLine(in, buffer, line, lineNo); ++lineNo) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Command c;
        c.line = lineNo;
        if (!(words >> c.name)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        const CommandSyntax* syntax = commandSyntax(c.name);
        if (!syntax) throw ScriptError(lineNo, "unknown command " + engine::quoted(c.name));
        check(c, *syntax);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace runner
