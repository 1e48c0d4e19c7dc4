// Points every operation scene shares: the middle of the design (background,
// chair, dimmer), where the mouth sits on the patient in the chair, the tool panel before
// the tall layout lowers it by T, the point far off the screen where a node waits out of
// sight and out of every hit test, and the water in the mouth.
#pragma once

#include "engine/core/math.hpp"

namespace op {

inline constexpr engine::Vec2 kScreenCentre{384, 512};
inline constexpr engine::Vec2 kMouthAt{389, 492};
inline constexpr engine::Vec2 kToolPanelAt{384, 60};
inline constexpr engine::Vec2 kParked{100000, 100000};
// The pool of water in the open mouth, the first thing every treatment clears.
inline constexpr engine::Vec2 kWaterAt{302, 445};
inline constexpr engine::Vec2 kWaterAnchor{0.3f, 0.3f};

}  // namespace op
