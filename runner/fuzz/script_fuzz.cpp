// Fuzzes the script reader: any text is read or refused with a ScriptError naming one of its
// lines (nothing else may be thrown), and every number it lets through is one the commands
// can use as they do.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "runner/number_args.hpp"
#include "runner/script.hpp"
#include "runner/script_syntax.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::vector<runner::Command> commands;
    try {
        commands = runner::parseScript(in);
    } catch (const runner::ScriptError& e) {
        const long lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (e.line < 1 || e.line > lines) std::abort();
        return 0;
    }
    constexpr double kLargest = 4294967295.0;  // a seed; every other kind stays below
    for (const runner::Command& c : commands) {
        const runner::CommandSyntax* syntax = runner::commandSyntax(c.name);
        if (!syntax || c.args.size() > syntax->args.size()) std::abort();
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            if (syntax->args[i] == 'w') continue;
            const engine::ParsedNumber n = engine::parseNumber(c.args[i]);
            if (!n || std::fabs(n.value) > kLargest) std::abort();
            (void)std::lround(n.value * 60);  // as frame counts are made
            (void)static_cast<float>(n.value);
        }
    }
    return 0;
}
