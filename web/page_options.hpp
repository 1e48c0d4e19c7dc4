// The page's address parameters, the runner's interface in the browser:
//   ?seed=N               seeds the random source (default 1)
//   ?autoplay             the tour, played visibly in real time
//   ?autoplay&headless    the tour as fast as possible, nothing drawn
//   ?script=FILE          a script served beside the page, headless
//   ?at=S                 S seconds simulated at once from launch, that frame drawn and held
//   ?bench                (benchmarks) the tour's busiest frame drawn over and over, timed
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace web {

struct PageOptions {
    std::uint32_t seed = 1;
    bool autoplay = false;
    bool headless = false;
    std::string script;
    std::optional<double> at;
    bool bench = false;
};

// Unknown or malformed parameters are told in `faults` (one per line) and left out.
[[nodiscard]] PageOptions parsePageOptions(std::string_view query, std::string& faults);

}  // namespace web
