// The page's benchmark (?bench, run by bench/web_bench.mjs): the tour's busiest frame drawn
// by WebGL against a blank one, the pictures decoded by the module, and the most draw calls
// a frame takes in each scene.
#pragma once

#include <cstdint>
#include <ostream>

namespace engine {
class WebGlRenderer;
}

namespace bench {

// Writes the "bench" and "bench-calls" lines to `out`; false (nothing written) when the page
// has no WebGL.
bool benchPage(std::uint32_t seed, engine::WebGlRenderer& renderer, std::ostream& out);

}  // namespace bench
