// Puts up only the parts of an OpenGL window that changed, where OpenGL is drawn by the CPU.
// A swap sends the whole back buffer to the screen (on llvmpipe, a copy of every pixel) and
// GLX_MESA_copy_sub_buffer sends chosen boxes alone, so a frame that changed in a few boxes
// costs only those. The boxes are freshly drawn before they go: the rest of the back buffer
// may hold anything (it is undefined after a swap). Found at run time through the current
// GLX context; absent (EGL, Wayland, other systems), the window swaps as usual.
//
// Where the context can blit between framebuffers, the boxes of our renderer's picture reach
// the back buffer as plain copies: each goes into a texture of the picture's own byte order
// and is blitted across, which Mesa does as a copy of rows. Drawn as textured quads instead,
// llvmpipe runs its shader over every pixel and converts the texture's bytes on the way in,
// several times the cost of the copies.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/picture.hpp"

namespace engine {

// The `boxes` of `picture` (in its pixels, from the top left) cut to what shows when the
// picture's top left sits at `at` in a drawing surface of `size`.
[[nodiscard]] std::vector<SDL_Rect> boxesShown(const std::vector<SDL_Rect>& boxes, const Image& picture, SDL_Point at,
                                               SDL_Point size);
// Whether the surface's pixels are our renderer's 0xAARRGGBB words (its alpha kept or unused).
[[nodiscard]] bool holdsPictureWords(const SDL_Surface& surface);
// The `boxes` of `picture` copied into `surface` with the picture's top left at `at`; where
// they went, in the surface's pixels. The surface must hold the picture's words.
std::vector<SDL_Rect> copyBoxes(const Image& picture, const std::vector<SDL_Rect>& boxes, SDL_Surface& surface,
                                SDL_Point at);

class PartialPresent {
public:
    // The current OpenGL context's box copy, if it has one.
    static std::optional<PartialPresent> ofCurrentContext();
    // `boxes` in drawing pixels from the top left, drawn by SDL for a drawable of `size`
    // (everything SDL was asked to draw is drawn first). False, and nothing put up, when the
    // window is no longer that size: a box beyond OpenGL's buffer is an X error, fatal.
    bool putUp(SDL_Renderer* renderer, const std::vector<SDL_Rect>& boxes, SDL_Point size) const;
    // The window swapped (put up a whole frame): OpenGL may have taken the window's new size
    // for its buffer, so the next box present asks the X server for the size again.
    void swapped() { checked_.reset(); }
    // Whether putUpFrom can copy a picture's boxes to the back buffer itself.
    [[nodiscard]] bool copiesPictures() const;
    // The `boxes` of `picture` (in its pixels, from the top left) copied to the back buffer
    // with the picture's top left at `at`, then put up alone. False, and nothing put up, when
    // the window is no longer `size` or the copy cannot be made (then copiesPictures turns
    // false for good, logged).
    bool putUpFrom(SDL_Renderer* renderer, const Image& picture, const std::vector<SDL_Rect>& boxes, SDL_Point at,
                   SDL_Point size);

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
    struct Blit;  // OpenGL's framebuffer blit, with the texture the boxes go through

    [[nodiscard]] bool sized(SDL_Point size) const;
    void copyOut(const std::vector<SDL_Rect>& boxes, SDL_Point size) const;

    CopySubBuffer copy_ = nullptr;
    QueryDrawable query_ = nullptr;
    CurrentDisplay display_ = nullptr;
    CurrentDrawable drawable_ = nullptr;
    // The drawable size the X server last confirmed. OpenGL takes a new size for its buffer
    // only at a swap, so between swaps a box present asks (two round trips) only when SDL's
    // size differs from it.
    mutable std::optional<SDL_Point> checked_;
    std::shared_ptr<Blit> blit_;  // null where the context cannot blit
};

}  // namespace engine
