#include "runner/script_syntax.hpp"

#include <istream>
#include <map>
#include <sstream>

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

}  // namespace

const CommandSyntax* commandSyntax(const std::string& name) {
    const auto it = syntax().find(name);
    return it == syntax().end() ? nullptr : &it->second;
}

std::vector<Command> parseScript(std::istream& in) {
    std::vector<Command> out;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Command c;
        c.line = lineNo;
        if (!(words >> c.name)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        const CommandSyntax* syntax = commandSyntax(c.name);
        if (!syntax) throw ScriptError(lineNo, "unknown command '" + c.name + "'");
        check(c, *syntax);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace runner
