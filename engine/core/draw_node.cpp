#include "engine/core/draw_node.hpp"

#include <algorithm>

namespace engine {

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color color) {
    const float x0 = std::min(origin.x, destination.x), y0 = std::min(origin.y, destination.y);
    const float x1 = std::max(origin.x, destination.x), y1 = std::max(origin.y, destination.y);
    rects_.push_back({Rect(x0, y0, x1 - x0, y1 - y0), color});
    dirty();
}

void DrawNode::draw(DrawList& list, const Affine& toWorld) const {
    for (const SolidRect& r : rects_) {
        DrawQuad q;
        q.size = r.rect.size;
        q.transform = toWorld * Affine::translation(r.rect.origin);
        Color c = r.color;
        c.a = std::uint8_t(c.a * opacity() / 255);
        q.tint = c;
        list.add(q);
    }
}

}  // namespace engine
