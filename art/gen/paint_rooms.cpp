// Rooms, furniture, backdrops and the boards that popups are drawn on.
#include <cmath>

#include "art/gen/painters.hpp"
#include "art/gen/shapes.hpp"

namespace art {
namespace {

// Turns asset recipes into pictures: a painter receives a Canvas and an AssetRecipe and draws with
// cairo from back to front, because later shapes cover earlier ones. Full-screen scenes call
// asLayer first and then use fixed coordinates in which y grows upwards, while smaller pieces take
// their measurements from the canvas size. The recipe's main colour is the base for shading, and
// its variant chooses between pictures where a painter has several. The painters and their helpers
// are private to this file, so addRoomPainters is the way in: it stores the painters in a table
// indexed by Look, and must run before a lookup can find them.
const Colour kWhite{255, 255, 255};
const Colour kWood{200, 140, 85};
// The middle of the 768 by 1280 layer: with y running from -128 to 1152, half way is 512, not 640.
const Pt kScreenCentre{384, 512};

// Full-screen backgrounds are drawn in layer coordinates: y from -128 to 1152.
void asLayer(Canvas& c) { c.useLayerCoords(kScreenCentre); }

// Lays eight rows of 60 downwards from top, 480 in all, so top must not exceed 352 if the floor is
// to reach the layer's lower edge at -128. Callers draw it late so that it hides the feet of
// whatever stands against the wall.
void tiledFloor(cairo_t* cr, double top, Colour a, Colour b) {
    for (int row = 0; row < 8; ++row)
        for (int col = -1; col < 10; ++col) {  // from -1: the shifted odd rows would leave the left edge bare
            // Odd rows move right by 40, half a tile: column -1 then spans -60 to 20 and covers
            // the left edge.
            cairo_rectangle(cr, col * 80 - 20 + (row % 2) * 40, top - (row + 1) * 60, 80, 60);
            // For row 0, column -1 the remainder is -1, which still counts as true, so the two
            // colours keep alternating across the negative column.
            fillPlain(cr, (row + col) % 2 ? a : b);
        }
    // The edging covers the seam between wall and tiles, from 10 below top to 4 above it, and so
    // has to follow the tiles.
    cairo_rectangle(cr, 0, top - 10, 768, 14);
    fillPlain(cr, darker(a, 0.25));
}

// x, y, w and h describe the glass; the frame adds 14 on every side. With cutOut the panes become
// transparent holes, so anything that should not be erased there has to be drawn afterwards.
void window(cairo_t* cr, double x, double y, double w, double h, bool cutOut) {
    roundRectPath(cr, x - 14, y - 14, w + 28, h + 28, 18);
    fillOutlined(cr, kWhite, 4);
    if (cutOut) {
        // The save and restore confine the CLEAR operator to this one fill. Without them the
        // glazing bars below would erase instead of paint.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        roundRectPath(cr, x, y, w, h, 10);
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        roundRectPath(cr, x, y, w, h, 10);
        cairo_save(cr);
        // Clipping to the rounded pane keeps the square gradient and the cloud from spilling over
        // the frame's corners.
        cairo_clip_preserve(cr);
        vGradient(cr, x, y, w, h, {190, 235, 255}, {110, 190, 250});
        cloudPath(cr, x + w * 0.35, y + h * 0.65, w * 0.5, h * 0.25);
        fillPlain(cr, kWhite, 0.9);
        cairo_restore(cr);
        // The current path is not part of the state that cairo_restore brings back, so a leftover
        // outline is dropped here before the bars are stroked.
        cairo_new_path(cr);
    }
    // The bars come after both branches so that they cross the cleared hole as well. A 310 by 260
    // opening is left with four panes of 150 by 125.
    cairo_set_line_width(cr, 10);
    setColour(cr, kWhite);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    cairo_stroke(cr);
}

// All positions are multiples of s around the centre, so the poster scales as one piece: s = 110
// gives a sheet 132 wide and 165 high. Corner radius and line widths stay fixed.
void toothPoster(cairo_t* cr, double cx, double cy, double s) {
    roundRectPath(cr, cx - s * 0.6, cy - s * 0.75, s * 1.2, s * 1.5, 12);
    fillOutlined(cr, {255, 250, 220}, 4);
    drawTooth(cr, cx, cy, s * 0.8, s * 1.0, kWhite, true, 4);
    drawEyes(cr, cx, cy + s * 0.1, s * 0.3, s * 0.08, Mood::Happy);
    drawMouthLine(cr, cx, cy - s * 0.08, s * 0.25, Mood::Happy, 3);
    drawSparkle(cr, cx + s * 0.4, cy + s * 0.5, s * 0.12);
}

// The wall goes first, then what hangs on or stands against it, and the floor last. The cabinet
// starts at 180, so the floor with its top at 200 covers its lowest strip and makes it stand on
// the ground.
void paintClinicRoom(Canvas& c, const AssetRecipe& r) {
    asLayer(c);
    cairo_t* cr = c.cr();
    vGradient(cr, 0, -128, 768, 1280, lighter(r.main, 0.55), lighter(r.main, 0.25));
    for (int i = 0; i < 12; ++i) {  // soft wallpaper stripes
        cairo_rectangle(cr, i * 70, 200, 30, 952);
        fillPlain(cr, kWhite, 0.12);
    }
    window(cr, 40, 830, 150, 200, false);
    toothPoster(cr, 680, 960, 110);
    roundRectPath(cr, 600, 180, 168, 330, 10);  // cabinet at the right
    fillOutlined(cr, {245, 245, 250}, 4);
    for (int i = 0; i < 3; ++i) {
        // Drawers repeat every 100 and are 86 high, leaving gaps of 14; the last one ends at 486,
        // inside the cabinet's top at 510.
        roundRectPath(cr, 615, 200 + i * 100, 138, 86, 8);
        fillOutlined(cr, {225, 235, 245}, 3);
        roundRectPath(cr, 665, 238 + i * 100, 38, 10, 4);
        fillPlain(cr, {150, 160, 180});
    }
    tiledFloor(cr, 200, {240, 245, 250}, {200, 225, 240});
}

// Paints no background, so the areas around the chair stay transparent and the picture can lie
// over a room.
void paintDentistChair(Canvas& c, const AssetRecipe& r) {
    asLayer(c);
    cairo_t* cr = c.cr();
    const Colour seat = r.main;
    drawBar(cr, {700, 1152}, {700, 980}, 18, {200, 205, 215});  // lamp arm from the ceiling
    drawBar(cr, {700, 980}, {560, 1040}, 16, {200, 205, 215});
    ellipsePath(cr, 540, 1030, 70, 34);
    fillOutlined(cr, {240, 240, 245}, 4);
    ellipsePath(cr, 540, 1018, 50, 14);
    fillPlain(cr, {255, 250, 190});
    roundRectPath(cr, 150, 120, 470, 700, 90);  // back rest
    fillOutlined(cr, seat, 6);
    roundRectPath(cr, 190, 160, 390, 620, 70);
    fillPlain(cr, lighter(seat, 0.2));
    // Drawn after the back rest because the two overlap between 760 and 820, where the head rest
    // must be in front.
    roundRectPath(cr, 200, 760, 370, 260, 120);  // head rest
    fillOutlined(cr, seat, 6);
    for (int side : {-1, 1}) {  // arm rests
        // The subtracted 50 is half the arm rest's width, which centres the pair at x = 84 and x =
        // 684, just clear of the back rest on both sides.
        roundRectPath(cr, 384 + side * 300 - 50, 140, 100, 320, 40);
        fillOutlined(cr, darker(seat, 0.15), 5);
    }
    // The stand overlaps the left arm rest, so it is drawn after it to appear nearer.
    drawBar(cr, {60, 100}, {60, 420}, 16, {200, 205, 215});  // spittoon stand
    ellipsePath(cr, 60, 430, 46, 20);
    fillOutlined(cr, {235, 245, 255}, 4);
}

void paintVeil(Canvas& c, const AssetRecipe&) {
    // The alpha of 0.62 lets 38 percent of whatever lies below show through. cairo_paint fills the
    // whole surface whatever the coordinates, so no call to asLayer is needed.
    cairo_set_source_rgba(c.cr(), 0.05, 0.03, 0.12, 0.62);
    cairo_paint(c.cr());
}

// Fills everything from the layer's bottom up to a sine curve around base, so asLayer must have
// been called. One wave is about 754 wide, nearly the whole screen; phase slides it sideways so
// that ranges drawn together do not run parallel.
void hills(cairo_t* cr, double base, double amp, Colour col, double phase) {
    cairo_move_to(cr, 0, -128);
    // The step must divide 768 exactly, as 16 does in 48 steps, or the curve would stop short of
    // the right edge and close with a slanted line.
    for (int x = 0; x <= 768; x += 16) cairo_line_to(cr, x, base + amp * std::sin(x / 120.0 + phase));
    cairo_line_to(cr, 768, -128);
    cairo_close_path(cr);
    fillOutlined(cr, col, 4);
}

void paintMenuRoom(Canvas& c, const AssetRecipe& r) {
    asLayer(c);
    cairo_t* cr = c.cr();
    vGradient(cr, 0, -128, 768, 1280, lighter(r.main, 0.6), r.main);
    cloudPath(cr, 150, 1000, 220, 90);
    fillPlain(cr, kWhite, 0.9);
    cloudPath(cr, 640, 1060, 180, 70);
    fillPlain(cr, kWhite, 0.9);
    // The far range is higher and goes first; the nearer one then covers its lower part.
    hills(cr, 420, 30, {140, 215, 110}, 0);
    hills(cr, 300, 24, {110, 195, 90}, 2);
    roundRectPath(cr, 400, 220, 330, 360, 20);  // the clinic
    fillOutlined(cr, {255, 245, 235}, 5);
    // The eaves lie at 570, 10 below the top of the wall at 580, so that the roof overlaps the
    // wall without a gap. It also reaches 20 past the wall on both sides.
    cairo_move_to(cr, 380, 570);
    cairo_line_to(cr, 565, 690);
    cairo_line_to(cr, 750, 570);
    cairo_close_path(cr);
    fillOutlined(cr, {255, 120, 150}, 5);
    ellipsePath(cr, 565, 620, 40, 40);
    fillOutlined(cr, kWhite, 4);
    drawTooth(cr, 565, 620, 42, 50, kWhite, true, 3);
    for (int i = 0; i < 2; ++i) {
        // The windows are placed 25 in from either wall, at 425 to 505 and 625 to 705, so moving
        // the clinic means moving these numbers too.
        roundRectPath(cr, 425 + i * 200, 430, 80, 90, 10);
        fillOutlined(cr, {150, 210, 250}, 4);
    }
    tiledFloor(cr, 140, {240, 220, 190}, {225, 200, 165});
}

// The back row's chairs stand 200 points above the front row's, so the floor runs up the
// wall to just behind them and both rows stand on it.
constexpr double kWaitFloorTop = 430;

// Wall and dots must come before the window, whose cut-out erases them to leave transparent panes.
// The scene behind is therefore seen only if it is drawn under this picture.
void paintWaitingRoom(Canvas& c, const AssetRecipe& r) {
    asLayer(c);
    cairo_t* cr = c.cr();
    vGradient(cr, 0, kWaitFloorTop, 768, 1152 - kWaitFloorTop, lighter(r.main, 0.55), lighter(r.main, 0.35));
    for (int i = 0; i < 16; ++i) {  // polka dots on the wall
        // Multiplying and taking the remainder scatters the dots without random numbers, so the
        // picture is the same on every run. For i = 3, 411 gives x = 441, and 789 wraps to 149,
        // giving y = 639.
        ellipsePath(cr, 30 + (i * 137) % 740, kWaitFloorTop + 60 + (i * 263) % 640, 10, 10);
        fillPlain(cr, kWhite, 0.35);
    }
    window(cr, 430, 745, 310, 260, true);
    // The floor's height down to the layer's bottom at -128, here 558. The loop then runs 13 times
    // and ends at -142, so no bare strip is left below.
    const double boards = kWaitFloorTop + 128;
    for (int i = 0; i * 44 < boards; ++i) {  // wooden floor boards, wider towards the front
        cairo_rectangle(cr, 0, kWaitFloorTop - (i + 1) * 44, 768, 44);
        fillPlain(cr, i % 2 ? kWood : darker(kWood, 0.08));
    }
    cairo_set_line_width(cr, 2);
    setColour(cr, darker(kWood, 0.25), 0.5);
    for (int i = 0; i <= 12; ++i) {  // board joints running towards the wall
        // Joints are 60 apart at the wall and 150 apart at the bottom, so they fan out from a
        // common point at x = 384, y = 802, which gives the floor its depth.
        cairo_move_to(cr, 384 + (i - 6) * 60, kWaitFloorTop);
        cairo_line_to(cr, 384 + (i - 6) * 150, -128);
    }
    cairo_stroke(cr);
    // Painted last so that it hides the upper ends of the joints.
    cairo_rectangle(cr, 0, kWaitFloorTop, 768, 22);  // skirting
    fillPlain(cr, darker(r.main, 0.2));
}

void paintSky(Canvas& c, const AssetRecipe& r) {
    // Uses the canvas's own size instead of layer coordinates, so the sky fits a picture of any
    // dimensions.
    vGradient(c.cr(), 0, 0, c.width(), c.height(), lighter(r.main, 0.65), r.main);
}

// Builds from the far hills through the houses to the near hills. No sky is painted, so the part
// above the skyline stays transparent for a separate backdrop.
void paintTown(Canvas& c, const AssetRecipe& r) {
    asLayer(c);
    cairo_t* cr = c.cr();
    hills(cr, 800, 20, lighter(r.main, 0.2), 1);
    for (int i = 0; i < 5; ++i) {
        // Houses are 62 apart and their roofs 56 wide, so the eaves miss each other by 6; every
        // second house stands 14 higher to break up the row.
        double x = 450 + i * 62, y = 760 + (i % 2) * 14;
        cairo_rectangle(cr, x, y, 44, 44);
        fillOutlined(cr, i % 2 ? Colour{255, 230, 170} : Colour{255, 200, 200}, 3);
        cairo_move_to(cr, x - 6, y + 44);
        cairo_line_to(cr, x + 22, y + 70);
        cairo_line_to(cr, x + 50, y + 44);
        cairo_close_path(cr);
        fillOutlined(cr, {220, 90, 80}, 3);
    }
    hills(cr, 740, 14, r.main, 3);
}

void paintCloud(Canvas& c, const AssetRecipe&) {
    cloudPath(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() * 0.9, c.height() * 0.75);
    fillPlain(c.cr(), kWhite, 0.95);
}

void paintSun(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    // The width serves for both directions, so the picture should be square for the sun to sit in
    // its middle.
    const double s = c.width();
    starPath(cr, s / 2, s / 2, s * 0.49, s * 0.36, 12);
    fillOutlined(cr, {255, 180, 40}, 3);
    // The disc's 0.32 is smaller than the star's inner 0.36, so the rays remain visible all round
    // it.
    ellipsePath(cr, s / 2, s / 2, s * 0.32, s * 0.32);
    fillOutlined(cr, {255, 220, 60}, 3);
    drawEyes(cr, s / 2, s * 0.54, s * 0.22, s * 0.05, Mood::Happy);
    drawMouthLine(cr, s / 2, s * 0.42, s * 0.2, Mood::Happy, 3);
}

// The child sits 160-195 points below the centre, on the cushion at the bottom; the back
// rest reaches 260 up, level with a seated child's hair, and armrests frame the child.
void paintWaitChair(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    for (int s : {-1, 1}) {  // stubby feet under the cushion
        // Both feet are centred 34 in from the picture's edges; with w = 200 that is x = 34 and x
        // = 166, and the 11 is half a foot's width.
        roundRectPath(cr, w / 2 + s * (w / 2 - 34) - 11, 0, 22, 16, 5);
        fillOutlined(cr, {90, 90, 110}, 3);
    }
    roundRectPath(cr, 24, 40, w - 48, 220, 40);  // back rest
    fillOutlined(cr, r.main, 5);
    roundRectPath(cr, 42, 70, w - 84, 170, 28);
    fillPlain(cr, lighter(r.main, 0.25));
    for (int s : {-1, 1}) {  // armrests
        roundRectPath(cr, w / 2 + s * (w / 2 - 18) - 16, 30, 32, 110, 14);
        fillOutlined(cr, darker(r.main, 0.15), 4);
    }
    // The cushion has to come last: reaching from 12 to 60, it covers the tops of the feet and the
    // lower ends of the back rest and armrests.
    roundRectPath(cr, 10, 12, w - 20, 48, 20);  // cushion
    fillOutlined(cr, darker(r.main, 0.1), 5);
}

void paintTable(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    roundRectPath(cr, 10, 150, w - 20, 60, 20);
    fillOutlined(cr, r.main, 5);
    // The front overlaps the table top by 10 and is drawn over it, which closes the seam.
    roundRectPath(cr, 30, 0, w - 60, 160, 10);
    fillOutlined(cr, darker(r.main, 0.15), 5);
    for (int i = 0; i < 3; ++i) {
        // These panels sit at fixed places and end at x = 710, while the front ends at w - 30, so
        // the picture must be at least 740 wide to hold them.
        roundRectPath(cr, 60 + i * 230, 25, 190, 110, 10);
        fillOutlined(cr, lighter(r.main, 0.15), 3);
    }
}

void paintTableItem(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    // Sizes are fractions of the width, so items scale with a square picture. Any variant without
    // its own case, including 0, falls to the toy tooth, so the picture is never blank.
    switch (r.variant) {
        case 1:  // plant
            cairo_move_to(cr, s * 0.3, 4);
            cairo_line_to(cr, s * 0.7, 4);
            cairo_line_to(cr, s * 0.75, s * 0.4);
            cairo_line_to(cr, s * 0.25, s * 0.4);
            cairo_close_path(cr);
            fillOutlined(cr, {230, 120, 70}, 3);
            for (int i = 0; i < 5; ++i) {
                // The leaves are 0.24 wide but only 0.1 apart, so they overlap into one bush;
                // alternate leaves are raised by 0.08 for an uneven outline.
                ellipsePath(cr, s * (0.3 + 0.1 * i), s * (0.62 + 0.08 * (i % 2)), s * 0.12, s * 0.22);
                fillOutlined(cr, {90, 180, 80}, 3);
            }
            break;
        case 2:  // lamp
            // Pt holds floats, and braces forbid narrowing a computed double, hence the explicit
            // casts here and in similar calls.
            drawBar(cr, {float(s * 0.5), float(s * 0.1)}, {float(s * 0.5), float(s * 0.6)}, 8, {120, 120, 140});
            ellipsePath(cr, s * 0.5, 8, s * 0.25, 8);
            fillOutlined(cr, {120, 120, 140}, 3);
            cairo_move_to(cr, s * 0.25, s * 0.6);
            cairo_line_to(cr, s * 0.75, s * 0.6);
            cairo_line_to(cr, s * 0.62, s * 0.95);
            cairo_line_to(cr, s * 0.38, s * 0.95);
            cairo_close_path(cr);
            fillOutlined(cr, {255, 215, 90}, 3);
            break;
        case 3:  // books
            for (int i = 0; i < 3; ++i) {
                roundRectPath(cr, s * 0.12 + i * 4, 6 + i * s * 0.16, s * 0.76, s * 0.15, 4);
                fillOutlined(cr, i == 0 ? Colour{235, 80, 80} : i == 1 ? Colour{80, 150, 235} : Colour{250, 200, 60}, 3);
            }
            break;
        case 4:  // teddy
            ellipsePath(cr, s * 0.5, s * 0.3, s * 0.3, s * 0.26);
            fillOutlined(cr, {190, 130, 80}, 3);
            for (int side : {-1, 1}) {
                // The ears are drawn before the head, which then covers their lower parts.
                ellipsePath(cr, s * (0.5 + side * 0.22), s * 0.88, s * 0.1, s * 0.1);
                fillOutlined(cr, {190, 130, 80}, 3);
            }
            ellipsePath(cr, s * 0.5, s * 0.68, s * 0.25, s * 0.22);
            fillOutlined(cr, {190, 130, 80}, 3);
            drawEyes(cr, s * 0.5, s * 0.72, s * 0.16, s * 0.04, Mood::Happy);
            ellipsePath(cr, s * 0.5, s * 0.62, s * 0.06, s * 0.045);
            fillPlain(cr, {60, 40, 30});
            break;
        default:  // toy tooth
            drawTooth(cr, s * 0.5, s * 0.5, s * 0.7, s * 0.85, kWhite, true, 4);
            drawEyes(cr, s * 0.5, s * 0.58, s * 0.24, s * 0.07, Mood::Happy);
            drawMouthLine(cr, s * 0.5, s * 0.46, s * 0.2, Mood::Happy, 3);
    }
}

void paintBraceRoom(Canvas& c, const AssetRecipe& r) {
    asLayer(c);
    cairo_t* cr = c.cr();
    vGradient(cr, 0, -128, 768, 1280, lighter(r.main, 0.6), lighter(r.main, 0.3));
    for (double y : {645.0, 400.0}) {  // the two belts the sticks ride on
        // The belt runs from -20 to 788 so that its rounded ends lie outside the 768-wide screen.
        // Its surface is 34 below y.
        roundRectPath(cr, -20, y - 70, 808, 36, 18);
        fillOutlined(cr, {90, 90, 110}, 5);
        for (int i = 0; i < 17; ++i) {
            // The centre at y - 52 is the middle of the 36-high belt, so both numbers have to
            // change together.
            ellipsePath(cr, 10 + i * 48, y - 52, 12, 12);
            fillOutlined(cr, {200, 200, 215}, 3);
        }
    }
    roundRectPath(cr, 150, -128, 468, 250, 30);  // the arch stand
    fillOutlined(cr, {255, 200, 210}, 5);
}

void paintPanel(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, 4, 4, w - 8, h - 30, 30);
    fillOutlined(cr, r.main, 6);
    roundRectPath(cr, 24, 20, w - 48, h - 66, 20);
    fillPlain(cr, lighter(r.main, 0.3));
    for (int i = 0; i < 4; ++i) {
        // The lines stay at fixed heights, the last ending at 209, while the inner face ends at h
        // - 46; the picture therefore has to be at least 255 high.
        cairo_rectangle(cr, 24, 40 + i * 55, w - 48, 4);
        fillPlain(cr, darker(r.main, 0.1), 0.5);
    }
}

void paintBoard(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The shape follows from the size alone: 600 by 640 becomes a disc, but 600 by 650 and 700 by
    // 700 become rectangular boards. Resizing a popup across these limits changes its look.
    const bool round = std::abs(w - h) < 50 && w < 650;
    if (round) {
        ellipsePath(cr, w / 2, h / 2, w / 2 - 6, h / 2 - 6);
        fillOutlined(cr, r.main, 8);
        ellipsePath(cr, w / 2, h / 2, w / 2 - 30, h / 2 - 30);
        fillPlain(cr, lighter(r.main, 0.75));
        return;
    }
    roundRectPath(cr, 6, 6, w - 12, h - 12, 50);
    fillOutlined(cr, r.main, 8);
    roundRectPath(cr, 30, 30, w - 60, h - 60, 34);
    fillPlain(cr, lighter(r.main, 0.8));
    // The remainders spread the sparkles without random numbers: at w = 700, i = 4 gives 844 % 640
    // = 204, so x = 234. Both sides must be at least 61, since a remainder by zero is undefined.
    for (int i = 0; i < 6; ++i) drawSparkle(cr, 30 + (i * 211) % int(w - 60), 30 + (i * 157) % int(h - 60), 10, 0.9);
}

void paintHintStrip(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, 4, 4, w - 8, h - 8, 24);
    fillOutlined(cr, {255, 240, 180}, 5);
    // These do not scale with the strip, so they have to be changed together with the popup's
    // list. The last circle ends at x = 439, which the strip's width must allow for.
    const double xs[3] = {121, 260, 387};  // list object places of the popup, in strip points
    for (double x : xs) {
        ellipsePath(cr, x, h / 2, 52, 52);
        fillOutlined(cr, kWhite, 3);
    }
}

// Waiting-room bubbles sit 137 points right of the back-row faces, so their cloud keeps to
// the right of the picture and trails off downwards, clear of those faces.
struct BubbleShape {
    Pt centre, size;   // cloud, fractions of the picture
    Pt dots[2];        // the trail of little puffs
    // Also sets the unit s in which paintThoughtBubble lays out its icons.
    double iconScale;  // of the picture's height
};
const BubbleShape kWishBubble{{0.5f, 0.57f}, {0.96f, 0.84f}, {{0.14f, 0.12f}, {0.06f, 0.04f}}, 0.6};
const BubbleShape kThoughtBubble{{0.57f, 0.58f}, {0.78f, 0.76f}, {{0.3f, 0.13f}, {0.22f, 0.055f}}, 0.52};

void paintThoughtBubble(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Variant 0 gets the larger wish cloud and no icon. Other variants use the thought cloud, and
    // one above 4 leaves it empty.
    const BubbleShape& b = r.variant == 0 ? kWishBubble : kThoughtBubble;
    const double cx = w * b.centre.x, cy = h * b.centre.y, s = h * b.iconScale;
    cloudPath(cr, cx, cy, w * b.size.x, h * b.size.y);
    fillOutlined(cr, kWhite, 4);
    // The trail's places scale with the picture, but the puffs' radii are fixed. The first is the
    // larger, so the trail shrinks away from the cloud.
    ellipsePath(cr, w * b.dots[0].x, h * b.dots[0].y, 12, 10);
    fillOutlined(cr, kWhite, 3);
    ellipsePath(cr, w * b.dots[1].x, h * b.dots[1].y, 6, 5);
    fillOutlined(cr, kWhite, 2);
    // Clears any remaining path so that the icons' fills and strokes start from nothing.
    cairo_new_path(cr);
    switch (r.variant) {
        case 1:  // toothbrush with sparkles
            drawTooth(cr, cx + s * 0.18, cy, s * 0.5, s * 0.6, kWhite, true, 3);
            drawBar(cr, {float(cx - s * 0.6), float(cy - s * 0.3)}, {float(cx - s * 0.05), float(cy + s * 0.2)}, 10, {255, 140, 180});
            drawSparkle(cr, cx + s * 0.5, cy + s * 0.3, s * 0.14);
            break;
        case 2:  // pliers with a tooth
            drawTooth(cr, cx + s * 0.2, cy + s * 0.05, s * 0.4, s * 0.5, {230, 210, 150}, true, 3);
            drawBar(cr, {float(cx - s * 0.55), float(cy - s * 0.35)}, {float(cx + s * 0.05), float(cy + s * 0.1)}, 9, {190, 200, 215});
            drawBar(cr, {float(cx - s * 0.45), float(cy - s * 0.45)}, {float(cx + s * 0.08), float(cy - s * 0.02)}, 9, {190, 200, 215});
            break;
        case 3:  // germ under a magnifier
            drawGerm(cr, cx + s * 0.05, cy + s * 0.05, s * 0.25, {110, 205, 90}, Mood::Grin);
            // The ring is only stroked, not filled, so the germ of size 0.25 stays visible inside
            // its radius of 0.38.
            ellipsePath(cr, cx + s * 0.05, cy + s * 0.05, s * 0.38, s * 0.38);
            cairo_set_line_width(cr, 8);
            setColour(cr, {255, 150, 60});
            cairo_stroke(cr);
            // The handle starts about 0.41 from the ring's centre, just outside the radius of
            // 0.38, so it seems attached to the rim.
            drawBar(cr, {float(cx + s * 0.33), float(cy - s * 0.25)}, {float(cx + s * 0.6), float(cy - s * 0.5)}, 12, {255, 150, 60});
            break;
        case 4:  // tooth with braces
            drawTooth(cr, cx, cy, s * 0.55, s * 0.65, kWhite, true, 3);
            drawBar(cr, {float(cx - s * 0.5), float(cy + s * 0.08)}, {float(cx + s * 0.5), float(cy + s * 0.08)}, 5, {160, 170, 190});
            // Offset -0.02 plus half the height of 0.2 gives 0.08, the wire's height, so the
            // bracket sits centred on the wire and over it.
            roundRectPath(cr, cx - s * 0.1, cy - s * 0.02, s * 0.2, s * 0.2, 4);
            fillOutlined(cr, {70, 130, 235}, 3);
            break;
        default: break;
    }
}

}  // namespace

// Fills only the slots for this file's looks and leaves the others as they were. A new painter
// needs a line here, because the anonymous namespace hides it from other files.
void addRoomPainters(PainterTable& t) {
    t[std::size_t(Look::ClinicRoom)] = paintClinicRoom;
    t[std::size_t(Look::DentistChair)] = paintDentistChair;
    t[std::size_t(Look::Veil)] = paintVeil;
    t[std::size_t(Look::MenuRoom)] = paintMenuRoom;
    t[std::size_t(Look::WaitingRoom)] = paintWaitingRoom;
    t[std::size_t(Look::Sky)] = paintSky;
    t[std::size_t(Look::Town)] = paintTown;
    t[std::size_t(Look::Cloud)] = paintCloud;
    t[std::size_t(Look::Sun)] = paintSun;
    t[std::size_t(Look::WaitChair)] = paintWaitChair;
    t[std::size_t(Look::Table)] = paintTable;
    t[std::size_t(Look::TableItem)] = paintTableItem;
    t[std::size_t(Look::ThoughtBubble)] = paintThoughtBubble;
    t[std::size_t(Look::BraceRoom)] = paintBraceRoom;
    t[std::size_t(Look::Panel)] = paintPanel;
    t[std::size_t(Look::Board)] = paintBoard;
    t[std::size_t(Look::HintStrip)] = paintHintStrip;
}

}  // namespace art
