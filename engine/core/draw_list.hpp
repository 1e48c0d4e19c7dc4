// Draw list: what one frame shows, in draw order, in world (design) coordinates. Backends
// (the SDL window, the off-screen software target) draw it; nothing else touches pixels.
// A list holds the pictures of its quads, so a frame a backend keeps (to repaint it later)
// keeps their pixels even after their nodes are gone.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/picture.hpp"

namespace engine {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A textured quad: the image's pixel rectangle `source` (x, y, w, h; y down in the image)
// mapped onto the unit square's image under `transform`: local (0,0)-(w,h) in points, where
// local y goes up, so the image's top row lands at local y = h. Makers give the source in
// the whole picture's pixels; DrawList::add moves it into the pixels a cut picture keeps,
// once: a quad taken from another list (a repaint through boxes) is already there.
struct DrawQuad {
    const Image* image = nullptr;  // null: a solid `tint` rectangle
    Rect source;                   // in image pixels
    Size size;                     // local size in points
    Affine transform;              // local -> world
    Color tint;                    // multiplies the image; a = opacity
    bool additive = false;
    bool flipX = false, flipY = false;
    int clip = -1;                 // index into DrawList::clips, -1 for none
    const Picture* picture = nullptr;  // the sprite's picture, when the quad shows one
    bool onKeptPixels = false;         // `source` is in the picture's kept pixels already
};

class DrawList {
public:
    void clear() { quads.clear(); clips.clear(); clipStack_.clear(); held_.clear(); }
    // A quad of a picture cut to a box shows only what lies in the box (nothing: not added).
    void add(DrawQuad q) {
        if (q.picture && q.picture->kept && !q.onKeptPixels && !cutToKept(q, *q.picture->kept)) return;
        q.clip = clipStack_.empty() ? -1 : clipStack_.back();
        if (q.picture) held_.emplace_back(q.picture);
        quads.push_back(q);
    }
    // Clips nest by intersection; a clip is an axis-aligned world rectangle (or a union of
    // several, for stencils made of several rectangles).
    void pushClip(std::vector<Rect> worldRects);
    void popClip() { if (!clipStack_.empty()) clipStack_.pop_back(); }

    // When false, quads leave `image` null and set only `picture` (no pixels decoded): for
    // backends that keep pictures as textures, and tests that look at order and geometry.
    bool decodeImages = true;
    // The picture's pixels when the list wants them, else null.
    [[nodiscard]] const Image* pixelsOf(const Picture& picture) const;

    std::vector<DrawQuad> quads;
    std::vector<std::vector<Rect>> clips;  // each: union of rectangles

private:
    static bool cutToKept(DrawQuad& q, const PixelBox& box);

    std::vector<int> clipStack_;
    std::vector<PictureRef> held_;
};

// The whole picture's pixels, the rectangle a quad showing all of it gives as its source:
// the decoded image's when the pixels are the whole picture, else the picture's size.
[[nodiscard]] Rect wholePicture(const Picture& picture, const Image* decoded);

}  // namespace engine
