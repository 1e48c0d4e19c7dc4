// Where no hint hand shows the way, a child taps what it sees to tap: a thought bubble, a
// germ popping up, a tooth design, a stick of the kind in the speech bubble. One finder per
// scene, each reading only what is on screen.
#pragma once

#include <optional>

#include "engine/core/math.hpp"

namespace engine { class Scene; }

namespace runner {

// The world point a child would tap now in `scene`, or nothing.
[[nodiscard]] std::optional<engine::Vec2> childTap(const engine::Scene& scene);

// A piece a child would move without a hint (it drops where the finger lets go): from where
// it lies to where it belongs, in world points.
struct ChildDrag {
    engine::Vec2 from, to;
};
[[nodiscard]] std::optional<ChildDrag> childDrag(const engine::Scene& scene);

}  // namespace runner
