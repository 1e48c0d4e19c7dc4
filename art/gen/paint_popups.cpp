// The toothpaste machine and its ingredients, the crack close-up, the magnified germ view,
// the tooth puzzle, the fragment tray and the pin box.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/gen/painters.hpp"
#include "art/gen/shapes.hpp"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kWhite{255, 255, 255};
const Colour kSteel{190, 200, 215};

// Machine points (its own coordinates): the glass where the objects fall, the spout the
// paste leaves by, and the crank the child turns.
constexpr Pt kGlass{130, 175};
constexpr Pt kSpout{40, 135};
// The housing in paintMachine and the arm in paintMachineHandle both rely on this pivot, and the
// housing is drawn around it (x 190 to 260, y 120 to 220). Moving the hub means moving the housing
// too.
constexpr Pt kHub{222, 170};

// Draws back to front, so later parts cover the seams of earlier ones. The y axis points up here:
// the base sits at y 6 and the funnel's wide mouth at y 322. The glass and the crank come from
// paintMachineGlass and paintMachineHandle, which use the same coordinates and so must be laid
// over this picture at the same origin.
void paintMachine(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    roundRectPath(cr, 30, 6, 240, 84, 20);  // base
    fillOutlined(cr, r.main, 5);
    roundRectPath(cr, 56, 80, 148, 190, 30);  // jar holder
    fillOutlined(cr, darker(r.main, 0.1), 5);
    cairo_move_to(cr, 70, 322);  // funnel
    cairo_line_to(cr, 190, 322);
    cairo_line_to(cr, 150, 262);
    cairo_line_to(cr, 110, 262);
    cairo_close_path(cr);
    fillOutlined(cr, lighter(r.main, 0.3), 4);
    // The bar starts at x 70, inside the jar holder's left edge at x 56, so its inner end overlaps
    // the body and no gap shows.
    drawBar(cr, {70, kSpout.y}, kSpout, 26, kSteel);  // spout
    roundRectPath(cr, 190, 120, 70, 100, 18);  // crank housing
    fillOutlined(cr, lighter(r.main, 0.2), 4);
    for (int i = 0; i < 3; ++i) drawSparkle(cr, 60 + i * 80, 45, 10, 0.8);
}

// Variant 0 gives only the translucent filling; any other variant gives only the outline and
// highlights. As two pictures, they let something be shown between the back and the front of the
// glass.
void paintMachineGlass(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    // Spans x 72 to 188 and y 90 to 262, so its top edge meets the narrow end of the funnel at y
    // 262.
    roundRectPath(cr, kGlass.x - 58, 90, 116, 172, 24);
    if (r.variant == 0) {
        setColour(cr, {210, 240, 255}, 0.7);
        cairo_fill(cr);
        return;
    }
    cairo_set_line_width(cr, 6);
    setColour(cr, {120, 170, 210});
    cairo_stroke(cr);
    gloss(cr, kGlass.x - 36, 190, 8, 50, 0.55);
    gloss(cr, kGlass.x + 38, 150, 4, 22, 0.4);
}

void paintMachineHandle(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    // Each variant step turns the arm by 45 degrees, starting from variant 1, which points right.
    // With y up, variant 2 points down and right, its end at about (261.6, 130.4), and variant 3
    // points straight down, to (222, 114). Eight steps make a full turn.
    const double a = -(r.variant - 1) * kPi / 4;
    Pt end{float(kHub.x + std::cos(a) * 56), float(kHub.y + std::sin(a) * 56)};
    // The arm goes first so that the hub disc and the red knob cover its two ends.
    drawBar(cr, kHub, end, 14, kSteel);
    ellipsePath(cr, kHub.x, kHub.y, 16, 16);
    fillOutlined(cr, {150, 160, 180}, 3);
    ellipsePath(cr, end.x, end.y, 17, 17);
    fillOutlined(cr, {255, 90, 90}, 3);
}

// Draws one ingredient around (cx, cy). Shapes scale with s, but outline widths, corner radii and
// the strawberry's seeds have fixed sizes, so they look heavier in a small picture. Kinds 1 to 5
// have their own case; any other value, 0 included, draws the honey jar.
void ingredient(cairo_t* cr, int kind, double cx, double cy, double s) {
    switch (kind) {
        case 1:  // strawberry
            cairo_move_to(cr, cx, cy - s * 0.42);
            cairo_curve_to(cr, cx - s * 0.45, cy - s * 0.05, cx - s * 0.4, cy + s * 0.35, cx, cy + s * 0.28);
            cairo_curve_to(cr, cx + s * 0.4, cy + s * 0.35, cx + s * 0.45, cy - s * 0.05, cx, cy - s * 0.42);
            cairo_close_path(cr);
            fillOutlined(cr, {235, 60, 70}, 3);
            // Seeds form three columns (i % 3) and two rows (i / 3, an integer division): i = 4
            // lands in the middle column, 0.10 s below the centre. The comma joins the path and
            // its fill into one loop body, so each seed is filled before the next is added.
            for (int i = 0; i < 6; ++i) ellipsePath(cr, cx + s * (-0.15 + 0.15 * (i % 3)), cy + s * (0.05 - 0.15 * (i / 3)), 2.5, 3.5),
                fillPlain(cr, {255, 230, 120});
            starPath(cr, cx, cy + s * 0.35, s * 0.22, s * 0.08, 5);
            fillOutlined(cr, {90, 180, 70}, 2);
            break;
        case 2:  // mint leaves
            for (int sd : {-1, 1}) {
                // Each leaf turns about its own centre. Without the save and restore, the second
                // leaf would inherit the first one's shift and rotation.
                cairo_save(cr);
                cairo_translate(cr, cx + sd * s * 0.15, cy);
                cairo_rotate(cr, sd * 0.5);
                ellipsePath(cr, 0, 0, s * 0.18, s * 0.38);
                fillOutlined(cr, {90, 200, 110}, 3);
                cairo_restore(cr);
            }
            break;
        case 3:  // orange slice
            ellipsePath(cr, cx, cy, s * 0.4, s * 0.4);
            fillOutlined(cr, {255, 160, 40}, 3);
            ellipsePath(cr, cx, cy, s * 0.32, s * 0.32);
            fillPlain(cr, {255, 210, 110});
            for (int i = 0; i < 6; ++i) {
                // Moving back to the centre starts a new subpath for each spoke, so the single
                // stroke after the loop draws all six, 60 degrees apart.
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + std::cos(i * kPi / 3) * s * 0.32, cy + std::sin(i * kPi / 3) * s * 0.32);
            }
            cairo_set_line_width(cr, 2.5);
            setColour(cr, kWhite);
            cairo_stroke(cr);
            break;
        case 4:  // banana
            cairo_move_to(cr, cx - s * 0.4, cy + s * 0.25);
            // This curve bows further from the ends than the return curve below; the space between
            // the two is the crescent.
            cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.4, cx + s * 0.3, cy - s * 0.35, cx + s * 0.42, cy + s * 0.15);
            cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.1, cx - s * 0.15, cy - s * 0.1, cx - s * 0.4, cy + s * 0.25);
            cairo_close_path(cr);
            fillOutlined(cr, {255, 220, 60}, 3);
            break;
        case 5:  // milk bottle
            roundRectPath(cr, cx - s * 0.22, cy - s * 0.4, s * 0.44, s * 0.55, 8);
            fillOutlined(cr, kWhite, 3);
            roundRectPath(cr, cx - s * 0.12, cy + s * 0.15, s * 0.24, s * 0.22, 4);
            fillOutlined(cr, kWhite, 3);
            roundRectPath(cr, cx - s * 0.14, cy + s * 0.32, s * 0.28, s * 0.08, 3);
            fillOutlined(cr, {80, 150, 240}, 2);
            break;
        default:  // honey jar
            roundRectPath(cr, cx - s * 0.3, cy - s * 0.38, s * 0.6, s * 0.55, 12);
            fillOutlined(cr, {245, 170, 40}, 3);
            roundRectPath(cr, cx - s * 0.34, cy + s * 0.15, s * 0.68, s * 0.14, 5);
            fillOutlined(cr, {220, 80, 60}, 3);
            break;
    }
}

void paintIngredient(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The accent's red value serves only as a switch: non-zero puts a card behind the ingredient,
    // and the accent colour itself is not painted.
    if (r.accent.r) {
        roundRectPath(cr, 5, 5, w - 10, h - 10, 22);
        fillOutlined(cr, {255, 250, 235}, 4);
    }
    ingredient(cr, r.variant, w / 2, h / 2, std::min(w, h) * 0.85);
}

void paintPasteCup(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Only the empty cup, variant 0, gets a card behind it. Filled variants are the cup alone.
    if (r.variant == 0) {
        roundRectPath(cr, 5, 5, w - 10, h - 10, 22);
        fillOutlined(cr, {255, 250, 235}, 4);
    }
    cairo_move_to(cr, w * 0.22, h * 0.82);
    cairo_line_to(cr, w * 0.78, h * 0.82);
    cairo_line_to(cr, w * 0.68, h * 0.15);
    cairo_line_to(cr, w * 0.32, h * 0.15);
    cairo_close_path(cr);
    fillOutlined(cr, {220, 240, 255}, 4);
    if (r.variant > 0) {
        // Each variant adds 0.22 of the picture height. The paste starts at 0.17 h, just above the
        // cup's floor at 0.15 h, so its surface is at 0.52 h for variant 1 and 0.74 h for variant
        // 2.
        double level = 0.15 + 0.22 * r.variant;
        cairo_rectangle(cr, w * 0.3, h * 0.17, w * 0.4, h * (level - 0.02));
        fillPlain(cr, {120, 220, 210});
        if (r.variant == 3) {
            cloudPath(cr, w / 2, h * 0.82, w * 0.5, h * 0.25);
            fillOutlined(cr, kWhite, 2.5);
        }
    }
}

// Crack close-up: the drop lands at (352, 367) of the popup, on the crack.
const Pt kCrack[9] = {{300, 560}, {330, 500}, {310, 450}, {352, 367}, {325, 320},
                      {360, 260}, {330, 200}, {352, 150}, {335, 110}};

// Draws the whole crack along kCrack. paintCrackPart follows the same points, so the two pictures
// line up when laid over each other at the same origin.
void paintCrackCloseup(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    drawTooth(cr, 300, 330, 420, 500, {250, 248, 235}, true, 7);
    cairo_move_to(cr, kCrack[0].x, kCrack[0].y);
    for (const auto& p : kCrack) cairo_line_to(cr, p.x, p.y);
    cairo_set_line_width(cr, 16);
    setColour(cr, {90, 60, 60});
    cairo_stroke(cr);
}

void paintCrackPart(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    // Variants must be 1 to 4, since the index is used unchecked below. Each part covers two
    // segments: variant 1 takes points 0 to 2, variant 2 points 2 to 4, and variant 4 ends at
    // point 8. Neighbours share a point, so the repaired parts join without a gap.
    const int first = (r.variant - 1) * 2;
    cairo_move_to(cr, kCrack[first].x, kCrack[first].y);
    for (int i = first + 1; i <= first + 2 && i < 9; ++i) cairo_line_to(cr, kCrack[i].x, kCrack[i].y);
    cairo_set_line_width(cr, 44);
    setColour(cr, {160, 220, 255});
    // The path is kept for a second, narrower stroke: white 32 over blue 44 leaves a blue rim of 6
    // on either side. Both are wider than the crack's 16, so the dark line is covered.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 32);
    setColour(cr, kWhite);
    cairo_stroke(cr);
    drawSparkle(cr, kCrack[first + 1].x + 20, kCrack[first + 1].y, 14);
}

void paintGermView(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    // Half the width serves as both centre coordinates and as the radius, so the picture has to be
    // square.
    const double s = c.width() / 2.0;
    ellipsePath(cr, s, s, s - 8, s - 8);
    fillOutlined(cr, {255, 150, 60}, 10);
    ellipsePath(cr, s, s, s - 34, s - 34);
    fillPlain(cr, {120, 25, 45});
    // The teeth stand at x 130 to 510, centred on 320, which is the middle of the view only at a
    // width of 640.
    for (int i = 0; i < 6; ++i) drawTooth(cr, 130 + i * 76, 520, 70, 110, {250, 248, 235}, false, 4);
}

// Tongue across the bottom of the view; its top edge hides where the germs start.
void paintGermViewTongue(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double s = c.width() / 2.0;
    // The same inner circle as in paintGermView. Clipping to it keeps the tongue off the orange
    // rim.
    ellipsePath(cr, s, s, s - 34, s - 34);
    cairo_clip(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, 205);
    // The wavy top edge stays between y 207 and 223; at x = 60, for example, sin(1.5) puts it near
    // 223.
    for (int x = 0; x <= 640; x += 20) cairo_line_to(cr, x, 215 + 8 * std::sin(x / 40.0));
    cairo_line_to(cr, 640, 0);
    cairo_close_path(cr);
    fillOutlined(cr, {240, 120, 145}, 5);
    // The multiplications and remainders scatter the spots the same way on every run. Their
    // centres stay within x 60 to 579 and y 40 to 189, below the wavy edge. For i = 6 the spot is
    // at (122, 106).
    for (int i = 0; i < 30; ++i) ellipsePath(cr, 60 + (i * 97) % 520, 40 + (i * 61) % 150, 6, 4),
        fillPlain(cr, {250, 160, 180});
}

void paintTray(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_move_to(cr, 20, h * 0.55);
    // The control points lie outside the picture, but the curve does not reach them: it peaks at
    // 0.8875 h + 7.5, which is 185 for a height of 200.
    cairo_curve_to(cr, 20, h + 10, w - 10, h + 10, w - 10, h * 0.55);
    cairo_curve_to(cr, w - 10, -10, w * 0.6, h * 0.3, w / 2, h * 0.3);
    cairo_curve_to(cr, w * 0.4, h * 0.3, 20, -10, 20, h * 0.55);
    cairo_close_path(cr);
    fillOutlined(cr, kSteel, 5);
    gloss(cr, w * 0.3, h * 0.7, w * 0.15, h * 0.08, 0.6);
}

// Puzzle: six pieces, each the part of the tooth nearest its target (Voronoi cells).
const Pt kPieceTargets[6] = {{214, 279}, {208, 195}, {199, 61}, {76, 260}, {95, 70}, {119, 243}};
constexpr Pt kPuzzleToothCentre{150, 175};

// Cuts a convex polygon along the line halfway between a and b and returns a's side with the
// corners in their original order. The result is empty if no corner is on that side.
std::vector<Pt> clipHalfPlane(const std::vector<Pt>& poly, Pt a, Pt b) {
    // keep points nearer a than b
    auto inside = [&](Pt p) {
        // Squared distances give the same order without a root. A tie counts as inside, so two
        // neighbouring cells both keep their common border.
        return (p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y) <= (p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y);
    };
    auto cut = [&](Pt p, Pt q) {
        double nx = b.x - a.x, ny = b.y - a.y, mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        // dp and dq measure how far p and q lie past the midpoint in the direction of b. With a =
        // (0, 0), b = (10, 0), p = (2, 0) and q = (12, 0) they are -30 and 70, so t is 0.3 and the
        // cut falls at x = 5. cut is called only when p and q are on different sides, which keeps
        // dp - dq from being zero.
        double dp = (p.x - mx) * nx + (p.y - my) * ny, dq = (q.x - mx) * nx + (q.y - my) * ny;
        double t = dp / (dp - dq);
        return Pt{float(p.x + (q.x - p.x) * t), float(p.y + (q.y - p.y) * t)};
    };
    std::vector<Pt> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Pt p = poly[i], q = poly[(i + 1) % poly.size()];
        bool pin = inside(p), qin = inside(q);
        if (pin) out.push_back(p);
        // The crossing is added after p and before the next corner, which keeps the outline in
        // order.
        if (pin != qin) out.push_back(cut(p, q));
    }
    return out;
}

// The cell of one piece within the tooth's box.
std::vector<Pt> cellPolygon(int piece) {
    // The box leaves a margin of 5 around the 250 by 320 tooth centred on (150, 175). Cutting it
    // once against each of the other five targets leaves the points nearest this piece's own
    // target.
    std::vector<Pt> poly{{20, 10}, {280, 10}, {280, 340}, {20, 340}};
    for (int j = 0; j < 6; ++j)
        if (j != piece) poly = clipHalfPlane(poly, kPieceTargets[piece], kPieceTargets[j]);
    return poly;
}

void cellPath(cairo_t* cr, int piece) {
    // Dropping the current point makes the first cairo_line_to act as a move, so no stray line
    // joins the cell to an earlier path.
    cairo_new_sub_path(cr);
    for (const auto& p : cellPolygon(piece)) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

const Colour kPieceColours[6] = {{255, 250, 235}, {250, 240, 225}, {255, 245, 230},
                                 {245, 245, 235}, {252, 242, 228}, {248, 250, 238}};

void toothOutline(cairo_t* cr) { toothPath(cr, kPuzzleToothCentre.x, kPuzzleToothCentre.y, 250, 320, true); }

// Two passes, each clipped by the other's shape: the cell is filled and edged inside the tooth,
// then the tooth's outline is stroked inside the cell. The darker outer edge therefore appears
// only where the piece touches the tooth's real border. piece must be 0 to 5.
void pieceShape(cairo_t* cr, int piece) {
    cairo_save(cr);
    toothOutline(cr);
    cairo_clip(cr);
    cellPath(cr, piece);
    setColour(cr, kPieceColours[piece]);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, {150, 130, 120});
    cairo_stroke(cr);
    cairo_restore(cr);
    // A cairo clip can only shrink, so the tooth clip has to be undone before the cell clip is
    // set; otherwise the outer half of the outline would be lost.
    cairo_save(cr);
    cellPath(cr, piece);
    cairo_clip(cr);
    toothOutline(cr);
    cairo_set_line_width(cr, 8);
    setColour(cr, {120, 100, 90});
    cairo_stroke(cr);
    cairo_restore(cr);
}

void paintPuzzleTooth(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    toothPath(cr, kPuzzleToothCentre.x, kPuzzleToothCentre.y, 250, 320, true);
    setColour(cr, {200, 200, 215}, 0.6);
    cairo_fill_preserve(cr);
    const double dash[2] = {12, 8};
    // The dash pattern stays in force through the save below, so the cell borders are dashed as
    // well.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 5);
    setColour(cr, {120, 120, 150});
    cairo_stroke(cr);
    cairo_save(cr);
    toothPath(cr, kPuzzleToothCentre.x, kPuzzleToothCentre.y, 250, 320, true);
    cairo_clip(cr);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 6; ++i) {
        cellPath(cr, i);
        setColour(cr, {150, 150, 175}, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Variants 1 to 6 map to pieces 0 to 5. The piece keeps its place in the tooth's coordinates, so
// it fits over the outline from paintPuzzleTooth.
void paintPuzzleFill(Canvas& c, const AssetRecipe& r) { pieceShape(c.cr(), r.variant - 1); }

// A loose piece: its part of the tooth, centred and shrunk to fit its picture.
void paintPuzzlePiece(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const int piece = r.variant - 1;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& p : cellPolygon(piece)) {
        x0 = std::min(x0, double(p.x));
        x1 = std::max(x1, double(p.x));
        y0 = std::min(y0, double(p.y));
        y1 = std::max(y1, double(p.y));
    }
    // Never enlarges. The longer side is fitted to the width less 12, which assumes a square
    // picture and leaves 6 points at each side for the outline. A cell 184 long in a picture 150
    // wide gets 138 / 184 = 0.75.
    const double fit = std::min(1.0, (c.width() - 12) / std::max(x1 - x0, y1 - y0));
    cairo_translate(cr, c.width() / 2.0, c.height() / 2.0);
    cairo_scale(cr, fit, fit);
    // Cairo applies the latest transform to the points first: the cell's box is centred on the
    // origin, then scaled, then moved to the middle of the picture. Line widths shrink with it.
    cairo_translate(cr, -(x0 + x1) / 2, -(y0 + y1) / 2);
    pieceShape(cr, piece);
}

// Pin box: holes where the twelve box pins stand.
void paintPinBox(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, 8, 8, w - 16, h - 16, 30);
    fillOutlined(cr, {90, 150, 235}, 5);
    roundRectPath(cr, 30, 50, w - 60, 160, 20);
    fillPlain(cr, {200, 225, 255});
    // The hole positions are fixed points, while the frame follows the canvas size, so resizing
    // the picture means revising these tables. The first row, at y 163, is the upper one.
    const double xs[2][6] = {{103, 170, 236, 304, 372, 438}, {97, 169, 237, 303, 373, 444}};
    const double ys[2] = {163, 100};
    for (int row = 0; row < 2; ++row)
        for (double x : xs[row]) {
            // The hole is centred 18 below the listed point, so the rows are drawn at y 145 and
            // 82, both inside the pale panel.
            ellipsePath(cr, x, ys[row] - 18, 18, 7);
            fillPlain(cr, {60, 90, 150});
        }
}

}  // namespace

// The painters above are local to this file and are reached only through these table entries. The
// table must already have a slot for each Look value used here; other slots are left alone.
void addPopupPainters(PainterTable& t) {
    t[std::size_t(Look::Machine)] = paintMachine;
    t[std::size_t(Look::MachineGlass)] = paintMachineGlass;
    t[std::size_t(Look::MachineHandle)] = paintMachineHandle;
    t[std::size_t(Look::Ingredient)] = paintIngredient;
    t[std::size_t(Look::PasteCup)] = paintPasteCup;
    t[std::size_t(Look::CrackCloseup)] = paintCrackCloseup;
    t[std::size_t(Look::CrackPart)] = paintCrackPart;
    t[std::size_t(Look::GermView)] = paintGermView;
    t[std::size_t(Look::GermViewTongue)] = paintGermViewTongue;
    t[std::size_t(Look::Tray)] = paintTray;
    t[std::size_t(Look::PuzzleTooth)] = paintPuzzleTooth;
    t[std::size_t(Look::PuzzleFill)] = paintPuzzleFill;
    t[std::size_t(Look::PuzzlePiece)] = paintPuzzlePiece;
    t[std::size_t(Look::PinBox)] = paintPinBox;
}

}  // namespace art
