// The web page's own pictures, made from the game's art: the home-screen icon drawn to the
// edges (platforms cut it to their own shape, so the face stays inside the middle 80%), the
// title the page's splash shows before the game has loaded, and the "turn me upright" picture shown
// in the bars when a touch screen is held sideways. All y up, as every canvas.
#include "art/gen/painters.hpp"

#include <cmath>

#include "art/gen/shapes.hpp"

namespace art {
namespace {

constexpr Colour kMintDeep{60, 185, 165};
constexpr Colour kMintLight{150, 235, 215};
constexpr Colour kInk{40, 50, 70};
constexpr Colour kScreen{235, 250, 255};
constexpr Colour kArrow{255, 190, 60};
constexpr double kSafeZone = 0.8;  // the part of a maskable icon every platform shows

// Draws the named picture of the game into `c`, `size` points wide (its height in
// proportion), with its centre at the canvas point (x, y) counted from the top left as
// cairo's device space is. A look drawn to any size is painted at that size; others are
// painted at their own size and scaled.
void drawPictureAt(Canvas& c, const char* name, double x, double y, double size, bool paintsAnySize) {
    const AssetRecipe* src = findAsset(name);
    if (!src) return;
    AssetRecipe recipe = *src;
    if (paintsAnySize) {
        recipe.width = int(size + 0.5);
        recipe.height = int(size * src->height / src->width + 0.5);
    }
    Canvas picture(recipe.width, recipe.height);
    paintPicture(picture, recipe);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, x, y);
    const double scale = size / recipe.width;
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.surface(), -recipe.width / 2.0, -recipe.height / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The window's icon on a mint ground that reaches every edge.
void paintFullBleedIcon(Canvas& c, const AssetRecipe&) {
    vGradient(c.cr(), 0, 0, c.width(), c.height(), kMintDeep, kMintLight);
    drawPictureAt(c, "AppIcon.png", c.width() / 2.0, c.height() / 2.0, kSafeZone * c.width(), true);
}

// The game's title, shown by the page over a sky of its own while the game loads.
void paintSplash(Canvas& c, const AssetRecipe&) {
    drawPictureAt(c, "MSTitle.png", c.width() / 2.0, c.height() / 2.0, c.width(), false);
}

// A phone's outline with its screen, standing (upright) or lying, centred at (cx, cy).
void drawPhone(cairo_t* cr, double cx, double cy, double longSide, bool upright, double alpha) {
    const double w = upright ? longSide * 0.56 : longSide, h = upright ? longSide : longSide * 0.56;
    roundRectPath(cr, cx - w / 2, cy - h / 2, w, h, longSide * 0.09);
    setColour(cr, kInk, alpha);
    cairo_fill(cr);
    const double rim = longSide * 0.06;
    roundRectPath(cr, cx - w / 2 + rim, cy - h / 2 + rim, w - 2 * rim, h - 2 * rim, longSide * 0.04);
    setColour(cr, kScreen, alpha);
    cairo_fill(cr);
}

// A lying phone, a curved arrow turning clockwise, and the same phone upright with the
// smiling tooth on it.
void paintTurnUpright(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    constexpr double kPi = 3.14159265358979;
    drawPhone(cr, s * 0.30, s * 0.28, s * 0.46, false, 0.45);
    const double cx = s * 0.5, cy = s * 0.5, r = s * 0.34, from = 160 * kPi / 180, to = 40 * kPi / 180;
    cairo_new_path(cr);
    cairo_arc_negative(cr, cx, cy, r, from, to);
    setColour(cr, kArrow);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    // The head points along the arc's clockwise tangent at its end.
    const Pt end{float(cx + r * std::cos(to)), float(cy + r * std::sin(to))};
    const Pt along{std::sin(to), -std::cos(to)}, across{std::cos(to), std::sin(to)};
    cairo_move_to(cr, end.x + along.x * s * 0.13, end.y + along.y * s * 0.13);
    cairo_line_to(cr, end.x + across.x * s * 0.08, end.y + across.y * s * 0.08);
    cairo_line_to(cr, end.x - across.x * s * 0.08, end.y - across.y * s * 0.08);
    cairo_close_path(cr);
    fillOutlined(cr, kArrow, s * 0.012);
    drawPhone(cr, s * 0.74, s * 0.38, s * 0.48, true, 1.0);
    drawTooth(cr, s * 0.74, s * 0.40, s * 0.17, s * 0.19, {250, 250, 250}, true, s * 0.012);
    drawEyes(cr, s * 0.74, s * 0.42, s * 0.06, s * 0.016, Mood::Happy);
    drawMouthLine(cr, s * 0.74, s * 0.38, s * 0.06, Mood::Happy, s * 0.01);
}

}  // namespace

void addAppIconPainters(PainterTable& t) {
    t[std::size_t(Look::FullBleedIcon)] = paintFullBleedIcon;
    t[std::size_t(Look::Splash)] = paintSplash;
    t[std::size_t(Look::TurnUpright)] = paintTurnUpright;
}

}  // namespace art
