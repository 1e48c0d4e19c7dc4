// What each script command takes: the reading half of the script language. It knows no game,
// so the script fuzzer builds it alone; runScript (script.cpp) knows what each command does.
#pragma once

#include <string>
#include <string_view>

namespace runner {

struct CommandSyntax {
    // One letter per argument: x coordinate, s seconds, f frame count, u seed, p frame side
    // in pixels, w word (path, file, key name).
    std::string_view args;
    bool needsLaunch = true;    // the game starts before it runs
    bool lastOptional = false;  // "dump" and "dump PATH"
};

// Null for an unknown command.
[[nodiscard]] const CommandSyntax* commandSyntax(const std::string& name);

}  // namespace runner
