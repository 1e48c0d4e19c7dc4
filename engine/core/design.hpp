// The game's design: every scene is laid out in portrait design points of this size, origin
// bottom-left. The renderer, the window and the default device frame all start from it; a
// landscape frame swaps the two sides.
#pragma once

#include "engine/core/math.hpp"

namespace engine {

inline constexpr Size kDesignSize{768, 1024};

}  // namespace engine
