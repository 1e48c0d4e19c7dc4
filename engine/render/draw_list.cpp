#include "engine/render/draw_list.hpp"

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
