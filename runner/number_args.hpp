// The numbers the runner takes, alike from a script line and from the command line: what
// each is called in a refusal and the range it must lie in.
#pragma once

#include <string>

#include "engine/core/number_text.hpp"

namespace runner {

struct NumberArg {
    const char* what;  // "a duration in seconds"
    engine::NumberRange range;
};

// A frame side beyond this is a typing slip, and its screenshot would not fit in memory.
inline constexpr double kMaxFrameSide = 16384;
// About eleven days of play: enough for any soak, small enough to count in frames.
inline constexpr double kMaxSeconds = 1e6;
// Far outside any frame, still exact as a float.
inline constexpr double kMaxCoordinate = 1e7;

inline constexpr NumberArg kSeedArg{"a seed", {0, 4294967295.0, true}};
inline constexpr NumberArg kFrameSideArg{"a frame side in pixels", {1, kMaxFrameSide, true}};
inline constexpr NumberArg kSecondsArg{"a duration in seconds", {0, kMaxSeconds}};
inline constexpr NumberArg kFrameCountArg{"a number of frames", {0, kMaxSeconds * 60, true}};
inline constexpr NumberArg kCoordinateArg{"a coordinate", {-kMaxCoordinate, kMaxCoordinate}};

// Empty when `text` is a good `arg`, else why not ("'1e400' is out of range for a duration
// in seconds (0 to 1e+06)").
[[nodiscard]] std::string numberArgFault(const std::string& text, const NumberArg& arg);

}  // namespace runner
