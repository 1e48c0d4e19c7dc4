// Painters: one drawing routine per look, chosen by the manifest row. Each group of looks
// lives in its own file and registers itself into the table.
#pragma once

#include <array>

#include "art/gen/canvas.hpp"
#include "art/manifest.hpp"

namespace art {

using Painter = void (*)(Canvas&, const AssetRecipe&);
using PainterTable = std::array<Painter, 256>;

void addRoomPainters(PainterTable& table);
void addUiPainters(PainterTable& table);
void addPeoplePainters(PainterTable& table);
void addMouthPainters(PainterTable& table);
void addToolPainters(PainterTable& table);
void addPopupPainters(PainterTable& table);
void addIconPainters(PainterTable& table);
void addAppIconPainters(PainterTable& table);

// Paints a picture row; a look without a painter gets a plain labelled tile of its size.
void paintPicture(Canvas& canvas, const AssetRecipe& recipe);

}  // namespace art
