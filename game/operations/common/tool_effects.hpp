// ToolEffects: the tool slides and the success sparkle of the operation scenes. A tool
// slides onto the panel from beyond an edge and away past one; the sparkle plays with its
// two sounds. Each scene keeps one and calls it through its own members of these names.
#pragma once

#include "engine/core/math.hpp"

namespace engine { class Node; }

class ToolEffects {
public:
    // Edge kinds: where a tool comes from and goes to.
    enum Edge { Left = 1, Right = 2, Top = 3, Bottom = 4 };

    // `layer` receives the sparkles and must outlive this object (the scene owns both).
    explicit ToolEffects(engine::Node& layer) : layer_(layer) {}

    // Places `node` past the edge at once, then after `delay` slides it to `target` (parent
    // coordinates) in `duration` with back in-out easing; the sound starts with the slide.
    void ToolEntryEffect(engine::Node* node, engine::Vec2 target, int kind, float duration,
                         float delay, bool soundFlag) const;
    // Slides `node` past the edge from where it is now; it stays there, neither hidden nor
    // removed. The end point is fixed at the call.
    void ToolExitEffect(engine::Node* node, int kind, float duration, float delay,
                        bool soundFlag) const;
    // The success sparkle at `point` (layer coordinates) with its two sounds.
    void ParticlePlay(engine::Vec2 point) const;

    // The off-screen point of `kind` for a node at (or bound for) `p`.
    [[nodiscard]] static engine::Vec2 edgePoint(int kind, engine::Vec2 p);

private:
    engine::Node& layer_;
};
