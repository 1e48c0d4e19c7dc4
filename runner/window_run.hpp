// Playing in a desktop window: the mouse is the finger, Escape and Backspace the back key,
// F11 or Alt+Enter fullscreen. Play, record and replay build on the same Session as a
// headless run, with the sound device, the settings file, the browser and the host's exit
// plugged in; the window's events are handed on from here. Without a display it says so and
// runs the autoplay demo instead.
#pragma once

#include "runner/options.hpp"

namespace runner {

// The program's exit status: 0 when the window was closed or the game left by the host's exit.
int runWindow(const Options& options);

}  // namespace runner
