// The page's pointer, keys, Back button and visibility: a touch in design points, Escape,
// Backspace and the browser's Back as the back key, and the page hidden as the app going
// to the background (a finger held then is lifted at once). Touches and keys wait in a
// queue that the page's loop hands to its session each frame, as the window's events do.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/design.hpp"
#include "engine/core/director.hpp"
#include "engine/core/math.hpp"

namespace engine {

void listenToPage(Size design = kDesignSize);
// The touches and keys that came since the last call, oldest first.
[[nodiscard]] std::vector<InputEvent> takePageInput();
// False while the page is hidden.
[[nodiscard]] bool pageVisible();
// Called as the page is hidden, before the app goes to the background; `lifted` when a
// held finger was just let go (its release is queued: the game should take it at once).
void onPageHidden(std::function<void(bool lifted)> handler);
// While held (a grown-up check over the game) no new touch or key is queued; a finger
// already down may still move and lift.
void holdPageInput(bool held);

}  // namespace engine
