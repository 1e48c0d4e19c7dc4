// Touch and key listeners. One touch at a time; touches arrive in world coordinates.
// Touch listeners are ordered by their node's place in the scene graph (front-most first);
// the first whose `began` returns true takes the touch, and `moved` and `ended` go to it
// alone. Only the running (top) scene's listeners hear anything, and none during a fade.
#pragma once

#include <functional>

#include "engine/core/math.hpp"

namespace engine {

enum class Key { Back, Other };

struct TouchListener {
    std::function<bool(Vec2)> began;
    std::function<void(Vec2)> moved;
    std::function<void(Vec2)> ended;
    bool swallow = true;
};

struct KeyListener {
    std::function<void(Key)> released;
};

}  // namespace engine
