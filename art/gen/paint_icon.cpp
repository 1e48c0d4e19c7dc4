// The window's icon (y up, as every canvas): the clinic's smiling tooth with a sparkle on a rounded mint tile, bold
// enough to read at the 32 points a task bar gives it.
#include "art/gen/painters.hpp"
#include "art/gen/shapes.hpp"

namespace art {
namespace {

constexpr Colour kTile{88, 214, 190};
constexpr Colour kTileTop{150, 235, 215};
constexpr Colour kTooth{250, 250, 250};
constexpr Colour kCheek{255, 150, 180};

void paintAppIcon(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    auto tile = [&] { roundRectPath(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2); };
    cairo_save(cr);
    tile();
    cairo_clip(cr);
    vGradient(cr, 0, 0, s, s, kTile, kTileTop);
    cairo_restore(cr);
    tile();
    fillOutlined(cr, kTile, s * 0.03, 0);
    drawTooth(cr, s * 0.5, s * 0.52, s * 0.62, s * 0.66, kTooth, true, s * 0.035);
    drawEyes(cr, s * 0.5, s * 0.58, s * 0.2, s * 0.055, Mood::Happy);
    drawMouthLine(cr, s * 0.5, s * 0.44, s * 0.2, Mood::Happy, s * 0.03);
    for (int side : {-1, 1}) {
        ellipsePath(cr, s * (0.5 + side * 0.18), s * 0.5, s * 0.05, s * 0.03);
        fillPlain(cr, kCheek, 0.8);
    }
    drawSparkle(cr, s * 0.8, s * 0.8, s * 0.09);
}

}  // namespace

void addIconPainters(PainterTable& t) { t[std::size_t(Look::AppIcon)] = paintAppIcon; }

}  // namespace art
