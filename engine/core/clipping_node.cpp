/*
 * Turns the stencil's rectangles into world clip rectangles and keeps them pushed on the draw list
 * while Node::visit runs.
 */
#include "engine/core/clipping_node.hpp"

#include <vector>

namespace engine {

void ClippingNode::visit(DrawList& list, const Affine& parentToWorld, bool parentDirty) const {
    if (!isVisible()) return;
    // No stencil, or an empty one, lets nothing through.
    std::vector<Rect> window;
    if (stencil_) {
        // Stencil coordinates pass through the stencil's own transform, then this node's, then the
        // parent's.
        const Affine stencilToWorld =
            parentToWorld * nodeToParentTransform() * stencil_->nodeToParentTransform();
        for (const DrawNode::SolidRect& r : stencil_->rects())
            window.push_back(stencilToWorld.apply(r.rect));
    }
    list.pushClip(std::move(window));
    Node::visit(list, parentToWorld, parentDirty);
    list.popClip();
}

}  // namespace engine
