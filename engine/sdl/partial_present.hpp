// Puts up only the parts of an OpenGL window that changed, where OpenGL is drawn by the CPU.
// A swap sends the whole back buffer to the screen (on llvmpipe, a copy of every pixel) and
// GLX_MESA_copy_sub_buffer sends chosen boxes alone, so a frame that changed in a few boxes
// costs only those. The boxes are freshly drawn before they go: the rest of the back buffer
// may hold anything (it is undefined after a swap). Found at run time through the current
// GLX context; absent (EGL, Wayland, other systems), the window swaps as usual.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

namespace engine {

class PartialPresent {
public:
    // The current OpenGL context's box copy, if it has one.
    static std::optional<PartialPresent> ofCurrentContext();
    // `boxes` in drawing pixels from the top left, drawn by SDL for a drawable of `size`
    // (everything SDL was asked to draw is drawn first). False, and nothing put up, when the
    // window is no longer that size: a box beyond OpenGL's buffer is an X error, fatal.
    bool putUp(SDL_Renderer* renderer, const std::vector<SDL_Rect>& boxes, SDL_Point size) const;

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
    CopySubBuffer copy_ = nullptr;
    QueryDrawable query_ = nullptr;
    CurrentDisplay display_ = nullptr;
    CurrentDrawable drawable_ = nullptr;
};

}  // namespace engine
