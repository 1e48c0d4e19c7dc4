#include "engine/core/draw_list.hpp"

#include <algorithm>

#include "engine/core/picture.hpp"

namespace engine {

namespace {
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect wholePicture(const Picture& picture, const Image* decoded) {
    if (decoded && !picture.kept)
        return Rect(0, 0, static_cast<float>(decoded->width), static_cast<float>(decoded->height));
    return Rect(0, 0, picture.size.width, picture.size.height);
}

// The source is cut to the box and moved into the box's pixels; the local rectangle shrinks
// to the part of it that showed the cut source (image x runs with local x unless flipped,
// image y against local y unless flipped). Why it looks the same: the box keeps one fully
// transparent texel on each cut side (or ends at the picture's edge). A target pixel that no
// longer lies inside the quad read, under the old quad, texels outside the box or the margin
// texel and its neighbour outside: transparent, bilinear or nearest, so it drew nothing. A
// pixel inside reads the same texels as before: bilinear's second texel and the edge padding
// both fall on the margin texel, transparent either way; and pixels near the new edge, which
// rounding may put in or out, read only transparent texels.
bool DrawList::cutToKept(DrawQuad& q, const PixelBox& box) {
    const Rect& src = q.source;
    const float x0 = std::max(src.minX(), float(box.x)), x1 = std::min(src.maxX(), float(box.x + box.width));
    const float y0 = std::max(src.minY(), float(box.y)), y1 = std::min(src.maxY(), float(box.y + box.height));
    if (x1 <= x0 || y1 <= y0 || src.size.width <= 0 || src.size.height <= 0) return false;
    const float kx = q.size.width / src.size.width, ky = q.size.height / src.size.height;
    // Local spans of the cut source, measured from the source's left and top edges.
    const float left = (x0 - src.minX()) * kx, right = (x1 - src.minX()) * kx;
    const float top = (y0 - src.minY()) * ky, bottom = (y1 - src.minY()) * ky;
    const float lx = q.flipX ? q.size.width - right : left;
    const float ly = q.flipY ? top : q.size.height - bottom;
    // The new local origin, rounded once (a float product would round each term).
    Affine& m = q.transform;
    m.tx = float(double(m.a) * lx + double(m.c) * ly + double(m.tx));
    m.ty = float(double(m.b) * lx + double(m.d) * ly + double(m.ty));
    q.size = {right - left, bottom - top};
    q.source = Rect(x0 - float(box.x), y0 - float(box.y), x1 - x0, y1 - y0);
    q.onKeptPixels = true;
    return true;
}

const Image* DrawList::pixelsOf(const Picture& picture) const {
    return decodeImages ? &picture.image() : nullptr;
}

// A nested clip keeps what lies inside both it and the clip around it; an empty result
// (no rectangle) hides everything drawn under it.
void DrawList::pushClip(std::vector<Rect> worldRects) {
    std::vector<Rect> rects;
    for (const Rect& r : worldRects)
        if (!r.empty()) rects.push_back(r);
    if (!clipStack_.empty()) {
        const std::vector<Rect>& outer = clips[static_cast<std::size_t>(clipStack_.back())];
        std::vector<Rect> meet;
        for (const Rect& r : rects)
            for (const Rect& o : outer) {
                Rect m = intersection(r, o);
                if (!m.empty()) meet.push_back(m);
            }
        rects = std::move(meet);
    }
    clips.push_back(std::move(rects));
    clipStack_.push_back(static_cast<int>(clips.size()) - 1);
}

}  // namespace engine
