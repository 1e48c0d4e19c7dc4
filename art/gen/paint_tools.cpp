// Tools. Each is drawn from its row's grip (where the finger holds it) to its tip (where it
// works), so the working end is exactly where the scene tests it.
#include <algorithm>
#include <cmath>

#include "art/gen/painters.hpp"
#include "art/gen/shapes.hpp"

namespace art {
namespace {

// Draws hand-held tools and their effects so that the artwork agrees with two points in the
// recipe: the grip and the tip. Small vector helpers derive the joints, sides and ends of a tool
// from those points, and the painters then stack bars and outlined shapes on them, with y growing
// upwards. Moving a recipe's grip or tip therefore reshapes most tools, while some bodies keep
// fixed sizes and need enough room between the points. The variant selects animation frames,
// loaded states or separate parts. addToolPainters stores the painters in the table by Look, which
// must happen before they are looked up.
const Colour kWhite{255, 255, 255};
const Colour kSteel{190, 200, 215};
const Colour kDarkSteel{120, 130, 150};

// A t of 0 gives a and 1 gives b; values are not clamped, so others land on the line beyond the
// two points.
Pt lerp(Pt a, Pt b, double t) { return {float(a.x + (b.x - a.x) * t), float(a.y + (b.y - a.y) * t)}; }
// Walks a fixed distance from one point towards another: from (0, 0) towards (30, 40), a distance
// of 10 gives (6, 8). Negative distances go backwards, which painters use to extend a handle
// behind the grip. The lower limit on the length avoids a division by zero, so equal points simply
// return from.
Pt along(Pt from, Pt to, double distance) {
    double dx = to.x - from.x, dy = to.y - from.y, len = std::max(1e-3, std::hypot(dx, dy));
    return {float(from.x + dx / len * distance), float(from.y + dy / len * distance)};
}
// Returns a shift, not a position, so it has to be added to a point. From (0, 0) to (30, 40) an
// offset of 10 gives (-8, 6); a negative offset gives the other side, and equal points give no
// shift.
Pt side(Pt from, Pt to, double offset) {  // perpendicular shift, to the left of from->to
    double dx = to.x - from.x, dy = to.y - from.y, len = std::max(1e-3, std::hypot(dx, dy));
    return {float(-dy / len * offset), float(dx / len * offset)};
}
Pt add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }

void paintHose(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    // The hose comes in from the picture's bottom edge and ends 20 above the start of the handle,
    // which is painted over it and hides the joint.
    drawTube(cr, {{g.x - 40, 0}, {g.x - 20, g.y * 0.45f}, {g.x + 10, g.y * 0.8f}, {g.x, g.y - 50}}, 30, {150, 160, 180});
    // The handle takes 62 percent of the way from grip to tip and the steel nozzle the rest.
    const Pt mid = lerp(g, t, 0.62);
    drawBar(cr, {g.x, g.y - 70}, mid, 46, r.main);
    for (int i = 0; i < 3; ++i) {  // grip rings
        // The rings lie at 0.2, 0.35 and 0.5 of the handle. They are not rotated, so they suit a
        // handle that is close to upright.
        Pt p = lerp({g.x, g.y - 70}, mid, 0.2 + 0.15 * i);
        ellipsePath(cr, p.x, p.y, 24, 6);
        fillPlain(cr, darker(r.main, 0.25));
    }
    drawBar(cr, mid, t, 16, kSteel);
    // Centred exactly on the tip, so the dark opening marks the working point.
    ellipsePath(cr, t.x, t.y, 8, 8);
    fillPlain(cr, {60, 60, 80});
}

// variant 1..6: frames of the spinning burr; 10: filling handpiece.
void paintDrill(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    const bool filler = r.variant == 10;
    // The hose ends 30 behind the grip, while the handle begins 40 behind it and covers that end.
    drawTube(cr, {{g.x + 40, 0}, {g.x + 50, g.y * 0.4f}, {g.x + 20, g.y * 0.8f}, along(g, t, -30)}, 26, {150, 160, 180});
    // The head sits 34 back from the tip, which leaves that length for the burr or the filling
    // nozzle.
    const Pt head = along(t, g, 34);
    drawBar(cr, along(g, t, -40), head, 44, r.main);
    drawBar(cr, lerp(g, head, 0.1), lerp(g, head, 0.35), 48, darker(r.main, 0.15));
    ellipsePath(cr, head.x, head.y, 26, 26);
    fillOutlined(cr, lighter(r.main, 0.35), 4);
    drawBar(cr, head, t, filler ? 12 : 9, filler ? kWhite : kSteel);
    // Variant 0 is the plain drill at rest, without stripes or sparkles.
    if (!filler && r.variant > 0) {  // the burr's stripes turn from frame to frame
        for (int i = 0; i < 3; ++i) {
            // Stripes start at 0.3, 0.52 and 0.74 of the burr and move by 0.035 per frame. The
            // remainder repeats the movement every three frames, so frames 1 to 6 loop without a
            // jump.
            Pt p = lerp(head, t, 0.3 + 0.22 * i + 0.035 * (r.variant % 3));
            ellipsePath(cr, p.x, p.y, 5, 2.5);
            fillPlain(cr, kDarkSteel);
        }
        for (int i = 0; i < 3; ++i) {
            // Sparkles fan out across the burr's direction and drift by 2 per frame: variant 1
            // gives shifts of -14, 2 and 18, variant 6 gives -4, 12 and 28.
            Pt p = add(t, side(head, t, (i - 1) * 16.0 + r.variant * 2));
            drawSparkle(cr, p.x - 10, p.y - 4 + 4 * ((i + r.variant) % 3), 7, 0.8);
        }
    }
    if (filler) {
        ellipsePath(cr, t.x, t.y, 8, 8);
        fillOutlined(cr, kWhite, 2);
    }
}

void paintTongueCleaner(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    // The handle stops 26 short of the tip, which is the loop's vertical radius, so it does not
    // run across the open middle.
    drawBar(cr, along(g, t, -30), along(t, g, 26), 22, r.main);
    ellipsePath(cr, t.x, t.y, 34, 26);
    // The same path is stroked twice, 14 wide in dark and then 9 wide in light, leaving a dark
    // edge of 2.5 on both sides. The first stroke must preserve the path or the second would have
    // nothing to draw.
    cairo_set_line_width(cr, 14);
    setColour(cr, darker(r.main, 0.5));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 9);
    setColour(cr, lighter(r.main, 0.2));
    cairo_stroke(cr);
}

// The nozzle points left at the tip; variant 1 is the pressed frame.
void paintSpray(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const Pt t = r.tip;
    // Pressing lowers the head and nozzle by 8, while the bottle, measured from the unshifted tip,
    // stays where it is.
    const double press = r.variant == 1 ? 8 : 0;
    const double shoulder = t.y - 50;
    roundRectPath(cr, 18, 8, w - 36, shoulder - 8, 26);
    fillOutlined(cr, r.main, 4);
    roundRectPath(cr, 30, shoulder * 0.3, w - 60, shoulder * 0.35, 12);
    fillPlain(cr, kWhite, 0.85);
    drawTooth(cr, w / 2, shoulder * 0.47, 30, 36, kWhite, true, 2);
    // The neck starts at t.y - 54 and is 40 high, or 32 when pressed, so its top always meets the
    // head's lower edge at t.y - 14 - press.
    roundRectPath(cr, 40, shoulder - 4, w - 80, 40 - press, 8);
    fillOutlined(cr, kWhite, 3);
    roundRectPath(cr, 34, t.y - 14 - press, w - 68, 40, 12);
    fillOutlined(cr, darker(r.main, 0.2), 3);
    drawBar(cr, {float(w / 2 - 10), float(t.y - press)}, {t.x + 4, float(t.y - press)}, 10, kWhite);
    if (r.variant == 1) drawSparkle(cr, t.x + 10, t.y + 14, 10);
}

// A mist cone spreading left from the nozzle at the right edge; two frames.
void paintSprayCloud(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    for (int i = 0; i < 9; ++i) {
        // f runs from 0 at the nozzle towards 1 at the far end. Variant 2 moves the puffs on by
        // half a step, so switching between the frames makes the mist seem to flow.
        double f = (i + (r.variant == 2 ? 0.5 : 0)) / 9.0;
        // The vertical spread is multiplied by f, so puffs start on the nozzle's line and scatter
        // further the farther they travel, which forms the cone. They also grow and fade with f.
        double x = w * (0.9 - 0.75 * f), y = h / 2 + h * 0.3 * f * std::sin(i * 2.3 + r.variant);
        ellipsePath(cr, x, y, 12 + 26 * f, 10 + 22 * f);
        setColour(cr, {200, 255, 240}, 0.85 - 0.3 * f);
        cairo_fill(cr);
    }
    for (int i = 0; i < 4; ++i) drawSparkle(cr, w * (0.2 + 0.18 * i), h * (0.3 + 0.12 * ((i + r.variant) % 3)), 8, 0.9);
}

void paintPick(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    const float w = float(c.width());
    // The handle reaches almost to the right edge and runs level with the grip, so the layout
    // assumes a tip to the left of it.
    drawBar(cr, {w - 14, g.y}, {g.x - 40, g.y}, 24, r.main);
    drawBar(cr, {g.x - 40, g.y}, {t.x + 6, t.y}, 7, kSteel);
    // Without a new sub-path, cairo_arc would join any current point to the start of the arc with
    // a straight line.
    cairo_new_sub_path(cr);
    // The hook's centre is 8 below the tip with radius 8, so the curve begins right by the tip,
    // bends round to the left and ends about 16 below it.
    cairo_arc(cr, t.x, t.y - 8, 8, 1.2, 4.7);
    cairo_set_line_width(cr, 6);
    setColour(cr, kDarkSteel);
    cairo_stroke(cr);
}

void paintBrush(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    const float w = float(c.width());
    // The handle ends at t.y - 18, the middle of the brush head drawn next, which covers the
    // joint.
    drawBar(cr, {w - 16, g.y}, {t.x + 30, t.y - 18}, 22, r.main);
    roundRectPath(cr, t.x - 44, t.y - 28, 96, 20, 8);
    fillOutlined(cr, r.main, 3);
    for (int i = 0; i < 8; ++i) {
        // Bristles start 2 inside the head, at t.y - 10, and end at t.y + 16, so the tip lies
        // within them and not at their ends.
        roundRectPath(cr, t.x - 40 + i * 11.5, t.y - 10, 8, 26, 3);
        fillOutlined(cr, i % 2 ? Colour{130, 200, 255} : kWhite, 1.5);
    }
    if (r.variant == 1) {  // a swirl of paste on the bristles
        for (int i = 0; i < 5; ++i) {
            // The paste's underside lies slightly below the bristles' ends at t.y + 16, so it
            // appears to rest on them.
            ellipsePath(cr, t.x - 30 + i * 16, t.y + 22 + (i % 2) * 5, 13, 9);
            fillOutlined(cr, i % 2 ? Colour{120, 220, 210} : kWhite, 2);
        }
    }
}

void paintTweezers(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    // The arms join the picture 30 behind the grip, so the finger holds them part of the way
    // along.
    const Pt back = along(g, t, -30);
    // Both arms narrow from 12 off the centre line to 9 and then 2.5. At the tip the 12-wide dark
    // strokes therefore overlap and the tweezers look closed.
    for (int s : {-1, 1}) {
        Pt b = add(back, side(back, t, s * 12.0));
        Pt m = add(lerp(back, t, 0.6), side(back, t, s * 9.0));
        Pt e = add(t, side(back, t, s * 2.5));
        cairo_move_to(cr, b.x, b.y);
        cairo_line_to(cr, m.x, m.y);
        cairo_line_to(cr, e.x, e.y);
        cairo_set_line_width(cr, 12);
        setColour(cr, kDarkSteel);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 7);
        setColour(cr, r.main);
        cairo_stroke(cr);
    }
    if (r.variant == 1) {
        // The held piece is drawn last, over the arms' ends and centred on the tip.
        ellipsePath(cr, t.x, t.y, 14, 11);
        fillOutlined(cr, {235, 225, 200}, 2.5);
    }
}

// Pliers: the jaws close at the tip, which is also the hand picture's anchor.
void paintPliers(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    // The pivot is a fixed 55 from the tip, so a longer distance between grip and tip lengthens
    // the handles but not the jaws.
    const Pt pivot = along(t, g, 55);
    for (int s : {-1, 1}) {
        // The handles end 34 to either side of the grip, so the finger's point lies midway between
        // them.
        Pt handle = add(g, side(g, t, s * 34.0));
        drawBar(cr, pivot, handle, 18, {230, 90, 90});
        // Painting the first 30 percent of the handle again in the metal's colour makes the red
        // part look like a sleeve.
        drawBar(cr, pivot, lerp(pivot, handle, 0.3), 14, r.main);
        Pt jaw = add(t, side(g, t, s * 7.0));
        drawBar(cr, pivot, jaw, 12, r.main);
    }
    ellipsePath(cr, pivot.x, pivot.y, 10, 10);
    fillOutlined(cr, kDarkSteel, 2.5);
    // Any variant above 0 shows the pulled tooth. It comes after the jaws and the pivot, so it
    // covers the jaws' ends.
    if (r.variant > 0) {
        toothPath(cr, t.x, t.y + 16, 36, 52, true);
        fillOutlined(cr, {190, 150, 80}, 2.5);
    }
}

// variant 0 the jar, 1 the swab standing in it, 2 its lid.
void paintJar(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // All three parts use the same coordinates, so their pictures fit when laid over each other:
    // the jar ends at 148, the lid starts at 146, and the swab's cotton at 184 stands out above
    // the rim. Any variant other than 0 and 1 paints the lid.
    if (r.variant == 0) {
        roundRectPath(cr, 18, 8, w - 36, 140, 18);
        setColour(cr, {200, 235, 255}, 0.85);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColour(cr, {90, 140, 190});
        cairo_stroke(cr);
        gloss(cr, 40, 90, 8, 40, 0.6);
        // The comma operator makes both calls one loop body; with a semicolon instead, the fill
        // would run only once, after the loop.
        for (int i = 0; i < 4; ++i) ellipsePath(cr, 50 + i * 20, 40 + (i % 2) * 12, 14, 10), fillPlain(cr, kWhite, 0.9);
    } else if (r.variant == 1) {
        drawBar(cr, {float(w / 2), 60}, {float(w / 2 + 10), 182}, 6, kWhite);
        ellipsePath(cr, w / 2 + 10, 184, 11, 14);
        fillOutlined(cr, kWhite, 2.5);
    } else {
        roundRectPath(cr, 12, 146, w - 24, 34, 12);
        fillOutlined(cr, {80, 140, 235}, 4);
        roundRectPath(cr, w / 2 - 18, 178, 36, 14, 6);
        fillOutlined(cr, {80, 140, 235}, 3);
    }
}

void paintSwab(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    drawBar(cr, along(g, t, -25), t, 7, kWhite);
    // The cotton is drawn in a frame moved to the tip and turned to the stick's direction, so the
    // ellipse follows any grip and tip. The restore undoes this for later drawing.
    cairo_save(cr);
    cairo_translate(cr, t.x, t.y);
    cairo_rotate(cr, std::atan2(t.y - g.y, t.x - g.x));
    // The centre is 4 past the tip and the half-length 22, so the cotton hides the stick's end and
    // reaches 26 beyond the tip.
    ellipsePath(cr, 4, 0, 22, 13);
    fillOutlined(cr, r.variant == 1 ? Colour{225, 80, 90} : kWhite, 2.5);
    cairo_restore(cr);
}

void paintPlacer(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    drawBar(cr, {g.x, 12}, {g.x, g.y + 30}, 30, r.main);
    drawBar(cr, {g.x, g.y + 30}, {t.x, t.y - 24}, 10, kSteel);
    cairo_move_to(cr, t.x - 24, t.y - 24);
    // The control points are 16 below the rim, so the curve sinks three quarters of that, 12, and
    // forms a shallow cup. Closing the path draws its flat rim.
    cairo_curve_to(cr, t.x - 24, t.y - 40, t.x + 24, t.y - 40, t.x + 24, t.y - 24);
    cairo_close_path(cr);
    fillOutlined(cr, kSteel, 3);
    // The tooth is centred on the tip and 40 high, so its lower end is 4 above the cup's rim at
    // t.y - 24.
    if (r.variant == 1) drawTooth(cr, t.x, t.y, 30, 40, {250, 250, 240}, true, 2.5);
}

void paintFiller(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    const Pt barrelEnd = along(t, g, 40);
    // The collar runs from 20 behind the grip to 30 in front of it; the barrel starts at 20 and
    // covers the last 10, so no gap shows.
    drawBar(cr, along(g, t, -20), along(g, t, 30), 34, darker(r.main, 0.15));
    drawBar(cr, along(g, t, 20), barrelEnd, 40, r.main);
    drawBar(cr, barrelEnd, t, 10, kWhite);
    ellipsePath(cr, t.x, t.y, 9, 9);
    fillOutlined(cr, kWhite, 2);
}

void paintMagnifier(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    // The lens is as large as the nearest of the left, right and top edges allows. With the tip at
    // (100, 190) in a 200 by 300 picture it is 100 - 8 = 92. The 8 makes room for half of the
    // 14-wide rim. The bottom is not checked, so the tip needs enough space below it.
    const double lens = std::min({double(t.x), c.width() - double(t.x), c.height() - double(t.y)}) - 8;
    drawBar(cr, along(g, t, -30), along(t, g, lens), 26, r.main);
    ellipsePath(cr, t.x, t.y, lens, lens);
    // The glass is only partly opaque so that the scene shows through it.
    setColour(cr, {210, 240, 255}, 0.45);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 14);
    setColour(cr, darker(r.main, 0.4));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 9);
    setColour(cr, r.main);
    cairo_stroke(cr);
    gloss(cr, t.x - lens * 0.35, t.y + lens * 0.35, lens * 0.2, lens * 0.12, 0.7);
}

// Shared by the x-ray head and the separate frame, so that both fit the same opening around the
// tip.
constexpr double kWindowW = 180, kWindowH = 125;

// variant 0: x-ray head on an arm from above, its window (under the finger) left clear.
void paintXRayTool(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // The icon returns early and so never reaches the step that cuts the hole.
    if (r.variant == 1) {  // small icon on the tray
        roundRectPath(cr, 20, 30, w - 40, 110, 20);
        fillOutlined(cr, r.main, 4);
        roundRectPath(cr, 45, 55, w - 90, 60, 10);
        fillOutlined(cr, {40, 70, 110}, 3);
        cairo_move_to(cr, w / 2 - 30, 140);
        cairo_line_to(cr, w / 2 + 30, 140);
        cairo_line_to(cr, w / 2 + 18, 190);
        cairo_line_to(cr, w / 2 - 18, 190);
        cairo_close_path(cr);
        fillOutlined(cr, {255, 200, 60}, 3);
        return;
    }
    const Pt t = r.tip;
    // The arm and cone are centred on the picture but the window on the tip, so they line up only
    // when t.x is half the width.
    drawBar(cr, {float(w / 2), float(c.height())}, {float(w / 2), float(t.y + 200)}, 30, kDarkSteel);
    cairo_move_to(cr, w / 2 - 40, t.y + 200);
    cairo_line_to(cr, w / 2 + 40, t.y + 200);
    cairo_line_to(cr, w / 2 + 70, t.y + 90);
    cairo_line_to(cr, w / 2 - 70, t.y + 90);
    cairo_close_path(cr);
    fillOutlined(cr, {255, 200, 60}, 4);
    // The housing leaves 14 around the window at the sides and below, and 26 above it, where it
    // meets the cone.
    roundRectPath(cr, t.x - kWindowW / 2 - 14, t.y - kWindowH / 2 - 14, kWindowW + 28, kWindowH + 40, 18);
    fillOutlined(cr, r.main, 4);
    // The hole must be cut after the housing is painted, and as the last step: the operator stays
    // on CLEAR, so anything drawn afterwards would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, t.x - kWindowW / 2, t.y - kWindowH / 2, kWindowW, kWindowH);
    cairo_fill(cr);
}

void paintXRayFrame(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt t = r.tip;
    // The outline is 8 outside the window and its stroke reaches 6 inwards, so a margin of 2 keeps
    // the view itself uncovered.
    roundRectPath(cr, t.x - kWindowW / 2 - 8, t.y - kWindowH / 2 - 8, kWindowW + 16, kWindowH + 16, 10);
    cairo_set_line_width(cr, 12);
    setColour(cr, {70, 200, 255});
    cairo_stroke(cr);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) drawSparkle(cr, t.x + sx * kWindowW / 2, t.y + sy * kWindowH / 2, 12, 0.9);
}

void paintDropper(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    drawBar(cr, g, t, 16, {210, 240, 255});
    // The last 20 before the tip are overpainted with a thinner bar in a darker blue to suggest
    // the outlet.
    drawBar(cr, along(t, g, 20), t, 6, {150, 200, 240});
    // The bulb is drawn last so that it covers the upper end of the glass.
    ellipsePath(cr, g.x + 6, g.y + 16, 26, 30);
    fillOutlined(cr, r.main, 4);
}

void paintDrop(Canvas& c, const AssetRecipe& r) {
    // The drop is slightly smaller than the picture so that its outline is not cut off at the
    // edges.
    dropPath(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() - 6, c.height() - 4);
    fillOutlined(c.cr(), r.main, 2.5);
    gloss(c.cr(), c.width() * 0.38, c.height() * 0.38, c.width() * 0.1, c.height() * 0.1, 0.8);
}

void paintGelTool(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    drawBar(cr, {g.x, 10}, {g.x, g.y - 20}, 10, kDarkSteel);
    roundRectPath(cr, g.x - 28, g.y - 24, 56, 10, 4);
    fillOutlined(cr, kDarkSteel, 2);
    // The barrel is t.y - g.y - 40 high, so the tip has to be more than 40 above the grip. With
    // 240 between them it is 200 high and the gel below fills 140 of it.
    roundRectPath(cr, g.x - 24, g.y - 14, 48, t.y - g.y - 40, 12);
    setColour(cr, {230, 245, 255}, 0.9);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColour(cr, {110, 140, 180});
    cairo_stroke(cr);
    roundRectPath(cr, g.x - 18, g.y - 8, 36, (t.y - g.y - 40) * 0.7, 8);
    fillPlain(cr, r.main);
    // The needle starts 2 below the barrel's top at t.y - 54, which joins the two.
    drawBar(cr, {t.x, t.y - 56}, t, 8, kSteel);
}

void paintPinTool(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, 6, 6, w - 12, h - 12, 20);
    fillOutlined(cr, {235, 240, 250}, 4);
    for (int row = 0; row < 2; ++row) {
        double y = h * (row ? 0.32 : 0.68);
        drawBar(cr, {24, float(y)}, {float(w - 24), float(y)}, 5, {150, 160, 180});
        for (int i = 0; i < 6; ++i) {
            // The step is a sixth of w - 56, so the six boxes spread with the width; subtracting 8
            // centres each on its wire.
            roundRectPath(cr, 28 + i * (w - 56) / 6, y - 8, 16, 16, 3);
            fillOutlined(cr, kSteel, 2);
        }
    }
}

void paintBracesKit(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    roundRectPath(cr, 8, 8, s - 16, s - 16, 22);
    fillOutlined(cr, r.main, 4);
    drawTooth(cr, s / 2, s / 2, s * 0.5, s * 0.6, kWhite, true, 3);
    drawBar(cr, {float(s * 0.22), float(s * 0.56)}, {float(s * 0.78), float(s * 0.56)}, 5, {150, 160, 180});
    const Colour dots[3] = {{235, 70, 70}, {255, 214, 70}, {110, 205, 90}};
    for (int i = 0; i < 3; ++i) {
        // Subtracting half of 14 centres the boxes on the wire at 0.56, and drawing them after it
        // makes the wire pass behind.
        roundRectPath(cr, s * (0.3 + 0.15 * i) - 7, s * 0.56 - 7, 14, 14, 3);
        fillOutlined(cr, dots[i], 2);
    }
}

void paintBoxPin(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    drawBar(cr, {float(w / 2), 6}, {float(w / 2), 26}, 6, {150, 160, 180});
    // The box is as high as it is wide, w - 12, and starts at 22, so its top is at w + 10 and the
    // picture must be taller than it is wide.
    roundRectPath(cr, 6, 22, w - 12, w - 12, 6);
    fillOutlined(cr, kSteel, 2.5);
    cairo_rectangle(cr, 6, 22 + (w - 12) / 2 - 3, w - 12, 6);
    fillPlain(cr, {130, 140, 160});
}

void paintPopper(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const Pt g = r.grip, t = r.tip;
    drawBar(cr, along(g, t, -25), lerp(g, t, 0.45), 22, r.main);
    // The shaft stops 12 before the tip, the ring's radius, so the ring's middle stays open.
    drawBar(cr, lerp(g, t, 0.45), along(t, g, 12), 7, kSteel);
    ellipsePath(cr, t.x, t.y, 12, 12);
    cairo_set_line_width(cr, 6);
    setColour(cr, kDarkSteel);
    cairo_stroke(cr);
}

void paintOintment(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const Pt t = r.tip;
    roundRectPath(cr, 14, 8, w - 28, 170, 24);
    fillOutlined(cr, r.main, 4);
    roundRectPath(cr, 26, 60, w - 52, 70, 10);
    fillPlain(cr, kWhite, 0.9);
    drawStar(cr, w / 2, 95, 22, {255, 120, 170});
    cairo_move_to(cr, 26, 176);
    cairo_line_to(cr, w - 26, 176);
    // The cone narrows from the tube's shoulder at 176 to a width of 24 below the tip. It needs
    // t.y above 206, or it would fold back into the tube.
    cairo_line_to(cr, t.x + 12, t.y - 30);
    cairo_line_to(cr, t.x - 12, t.y - 30);
    cairo_close_path(cr);
    fillOutlined(cr, kWhite, 3);
    drawBar(cr, {t.x, t.y - 32}, t, 10, kWhite);
}

}  // namespace

// Sets only the slots of the tools, so it can fill the same table as other registration functions.
// Assigning a look again replaces its painter, so one look can have only one.
void addToolPainters(PainterTable& t) {
    t[std::size_t(Look::HoseTool)] = paintHose;
    t[std::size_t(Look::Drill)] = paintDrill;
    t[std::size_t(Look::TongueCleaner)] = paintTongueCleaner;
    t[std::size_t(Look::Spray)] = paintSpray;
    t[std::size_t(Look::SprayCloud)] = paintSprayCloud;
    t[std::size_t(Look::Pick)] = paintPick;
    t[std::size_t(Look::Brush)] = paintBrush;
    t[std::size_t(Look::Tweezers)] = paintTweezers;
    t[std::size_t(Look::Pliers)] = paintPliers;
    t[std::size_t(Look::Jar)] = paintJar;
    t[std::size_t(Look::Swab)] = paintSwab;
    t[std::size_t(Look::Placer)] = paintPlacer;
    t[std::size_t(Look::Filler)] = paintFiller;
    t[std::size_t(Look::Magnifier)] = paintMagnifier;
    t[std::size_t(Look::XRayTool)] = paintXRayTool;
    t[std::size_t(Look::XRayFrame)] = paintXRayFrame;
    t[std::size_t(Look::Dropper)] = paintDropper;
    t[std::size_t(Look::Drop)] = paintDrop;
    t[std::size_t(Look::GelTool)] = paintGelTool;
    t[std::size_t(Look::PinTool)] = paintPinTool;
    t[std::size_t(Look::BracesKit)] = paintBracesKit;
    t[std::size_t(Look::BoxPin)] = paintBoxPin;
    t[std::size_t(Look::Popper)] = paintPopper;
    t[std::size_t(Look::Ointment)] = paintOintment;
}

}  // namespace art
