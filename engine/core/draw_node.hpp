// DrawNode: a node that draws solid rectangles given in its own coordinates. As the
// stencil of a ClippingNode its rectangles say where the clip's children may show.
#pragma once

#include <vector>

#include "engine/core/draw_list.hpp"
#include "engine/core/node.hpp"

namespace engine {

class DrawNode : public Node {
public:
    struct SolidRect {
        Rect rect;
        Color color;
    };

    // The rectangle spanned by two opposite corners, in either order.
    void drawSolidRect(Vec2 origin, Vec2 destination, Color color);
    void clear() {
        rects_.clear();
        dirty();
    }
    [[nodiscard]] const std::vector<SolidRect>& rects() const { return rects_; }
    [[nodiscard]] const char* typeName() const override { return "DrawNode"; }

protected:
    void draw(DrawList& list, const Affine& toWorld) const override;

private:
    std::vector<SolidRect> rects_;
};

}  // namespace engine
