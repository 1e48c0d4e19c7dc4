// Where two frames differ: the world boxes of the quads that one draw list has and the other
// has not, or has changed. The lists are matched from both ends, so a quad added or removed
// in the middle costs only its own box, and pairs in between are compared one to one when
// both lists hold as many. A window repaints only these boxes.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/draw_list.hpp"

namespace engine {

// True when the two quads draw the same pixels: same picture, place, tint, blending, clip.
[[nodiscard]] bool sameQuad(const DrawList& a, const DrawQuad& qa, const DrawList& b, const DrawQuad& qb);

// The world box a quad may touch (its clip applied).
[[nodiscard]] Rect quadBounds(const DrawList& list, const DrawQuad& q);

// Boxes covering every difference, merged until at most `most` remain; empty when both
// lists draw alike.
[[nodiscard]] std::vector<Rect> changedAreas(const DrawList& before, const DrawList& after,
                                             std::size_t most = 6);

// For a backend that repaints every box in one pass: boxes that overlap or touch become
// one, and so do two whose bounding box costs at most `slack` (an area) more than they do,
// until the boxes left are apart and each worth its own place.
void mergeNearby(std::vector<Rect>& boxes, float slack);

// `frame` seen through `areas` only (world boxes): every quad with its own clip nested in
// them, into `out` (cleared first), for a renderer that draws a frame whole.
void restrictTo(const DrawList& frame, const std::vector<Rect>& areas, DrawList& out);

}  // namespace engine
