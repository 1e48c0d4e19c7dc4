// Command-line options of the clinic program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/design.hpp"

namespace runner {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    std::string script;       // file, or "-" for standard input
    std::string screenshots;  // folder for autoplay screenshots
    std::string assets;       // asset folder (real art)
    std::string checkAssets;  // folder to check, then exit
    std::string record;       // window: write the play as a script
    std::string replay;       // window: play a script back
    std::uint32_t seed = 1;
    engine::Size frame = engine::kDesignSize;
};

// Nothing (and a message in `error`) when the arguments are off.
[[nodiscard]] std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
[[nodiscard]] const char* usage();

}  // namespace runner
