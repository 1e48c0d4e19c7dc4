// The page's pointer, keys, Back button and visibility, handed to the game: a touch in
// design points, Escape, Backspace and the browser's Back as the back key, and the page
// hidden as the app going to the background (a finger held then is lifted at once).
#pragma once

#include <functional>

#include "engine/core/design.hpp"
#include "engine/core/math.hpp"

namespace engine {

void listenToPage(Size design = kDesignSize);
// False while the page is hidden.
[[nodiscard]] bool pageVisible();
// Called as the page is hidden, before the app goes to the background; `lifted` when a
// held finger was just let go (the game should take that release at once).
void onPageHidden(std::function<void(bool lifted)> handler);
// While held (a grown-up check over the game) no new touch or key reaches the game; a
// finger already down may still move and lift.
void holdPageInput(bool held);

}  // namespace engine
