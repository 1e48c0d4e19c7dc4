// The page's pointer, keys, Back button and visibility, handed to the game: a touch in
// design points, Escape, Backspace and the browser's Back as the back key, and the page
// hidden as the app going to the background (a finger held then is lifted).
#pragma once

#include "engine/core/design.hpp"
#include "engine/core/math.hpp"

namespace engine {

void listenToPage(Size design = kDesignSize);
// False while the page is hidden.
[[nodiscard]] bool pageVisible();

}  // namespace engine
