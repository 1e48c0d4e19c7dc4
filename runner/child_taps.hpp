// Where no hint hand shows the way, a child does what it sees to do: taps a germ popping
// up, a tooth design, a stick of the kind in the speech bubble, the popup's no; carries a
// piece where it belongs; cranks a machine it left half-way. One finder per scene and kind,
// each reading only what is on screen.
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

// Something a child works by rubbing on the spot (a crank to turn): small circles of
// `radius` round `at`, in world points, for as long as it asks for them.
struct ChildRub {
    engine::Vec2 at;
    float radius = 0;
};
[[nodiscard]] std::optional<ChildRub> childRub(const engine::Scene& scene);

}  // namespace runner
