#include "runner/number_args.hpp"

#include <cstdio>

#include "engine/core/quoted.hpp"

namespace runner {

std::string numberArgFault(const std::string& text, const NumberArg& arg) {
    const engine::ParsedNumber n = engine::parseNumber(text, arg.range);
    if (n) return "";
    if (n.fault == engine::NumberFault::NotANumber)
        return engine::quoted(text) + " is not " + (arg.range.whole ? "a whole number" : "a number");
    char range[64];
    std::snprintf(range, sizeof range, "%.10g to %.10g", arg.range.min, arg.range.max);
    return engine::quoted(text) + " is out of range for " + arg.what + " (" + range + ")";
}

}  // namespace runner
