// ClippingNode: its children show only where its stencil, a DrawNode of solid rectangles,
// covers them (the x-ray window). The stencil is placed in the clip node's coordinates and
// is never drawn itself. Its rectangles become world clip rectangles, which holds exactly
// while the transforms keep them axis-aligned (moves and scales, as the game uses them).
#pragma once

#include <memory>

#include "engine/core/draw_node.hpp"
#include "engine/core/node.hpp"

namespace engine {

class ClippingNode : public Node {
public:
    void setStencil(std::unique_ptr<DrawNode> stencil) {
        stencil_ = std::move(stencil);
        dirty();
    }
    [[nodiscard]] DrawNode* stencil() const { return stencil_.get(); }
    [[nodiscard]] const char* typeName() const override { return "ClippingNode"; }

    void visit(DrawList& list, const Affine& parentToWorld, bool parentDirty) const override;

private:
    std::unique_ptr<DrawNode> stencil_;
};

}  // namespace engine
