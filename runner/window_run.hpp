// Playing in a desktop window: the mouse is the finger, Escape and Backspace the back key.
// Without a display it says so and runs the autoplay demo instead.
#pragma once

#include "runner/options.hpp"

namespace runner {

int runWindow(const Options& options);

}  // namespace runner
