// Playing in a desktop window: the mouse is the finger, Escape and Backspace the back key,
// F11 or Alt+Enter fullscreen. Play, record and replay build on the same Session as a
// headless run, with the sound device, the settings file, the browser and the host's exit
// plugged in; the window's events are handed on from here. Without a display it says so and
// runs the autoplay demo instead.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/draw_list.hpp"
#include "runner/options.hpp"

namespace engine {
class SdlWindow;
}

namespace runner {

// Draws a frame only when the director says it may look different from the one drawn last;
// the draw list is refilled in place, never copied. What the game's window does each frame.
class FramePainter {
public:
    explicit FramePainter(engine::SdlWindow& window);
    void paint();

private:
    engine::SdlWindow& window_;
    engine::DrawList list_;
    std::uint64_t drawn_ = std::numeric_limits<std::uint64_t>::max();
};

// The program's exit status: 0 when the window was closed or the game left by the host's exit.
int runWindow(const Options& options);

}  // namespace runner
