/*
 * Draws cartoon shapes with cairo on a canvas whose y axis points up. The path builders add
 * outlines to the context's current path, and a fill or stroke then paints that path and clears
 * it; larger drawings chain these steps, with dark strokes first and colour and highlights on top.
 * The context carries all state between calls: colour and line width are often left changed, so
 * set both again before a new stroke. Start with an empty current path, or leftovers get painted
 * too. Line caps and joins are not set here and come from the caller's context.
 */
#include "art/gen/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {
namespace {
constexpr double kPi = 3.14159265358979323846;
const Colour kInk{60, 40, 50};
const Colour kWhite{255, 255, 255};
}  // namespace

// Blends each channel on a straight line from a (t = 0) to b (t = 1) and rounds to nearest: 200
// towards 100 at t = 0.25 gives 175. Keep t within 0..1, because a result outside 0..255 would not
// survive the cast to eight bits.
Colour mix(Colour a, Colour b, double t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
// Heads for a dark plum rather than black, so shades keep some warmth. White at amount 0.6 gets a
// red of 255 - 225 * 0.6 = 120.
Colour darker(Colour c, double amount) { return mix(c, {30, 20, 35}, amount); }
Colour lighter(Colour c, double amount) { return mix(c, kWhite, amount); }

void setColour(cairo_t* cr, Colour c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Stretches a unit circle to the two radii. The matrix is restored before anyone strokes, so the
// pen keeps an even width all round. Both radii must be non-zero, since cairo puts the context in
// an error state on a scale of 0.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, cairo_arc would draw a line from the last point to the start of the
    // circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap: 14 asked for on a
    // 30 x 20 box becomes 10. The straight sides need no calls, as cairo_arc joins each arc to the
    // one before.
    r = std::min({r, w / 2.0, h / 2.0});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

// Walks points * 2 corners, alternating outer and inner radius and starting straight up when turn
// is 0. With 5 points the step is 36 degrees, so tips fall 72 degrees apart. turn is in radians,
// anticlockwise.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = kPi / 2 + turn + i * kPi / points;
        double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double w, double h) {
    double r = w / 2;
    // Centre of the round belly, placed so that its underside touches cy - h / 2. For w = 40 and h
    // = 60 around y 0, r is 20, by is -10, the belly ends at -30 and the tip is at 30.
    double by = cy - h / 2 + r;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + h / 2);
    cairo_curve_to(cr, cx + r * 0.3, cy + h / 2 - h * 0.25, cx + r, by + r * 0.6, cx + r, by);
    // The negative direction runs from the right side through the bottom to the left; cairo_arc
    // would go over the top and cut across the tip.
    cairo_arc_negative(cr, cx, by, r, 0, -kPi);
    cairo_curve_to(cr, cx - r, by + r * 0.6, cx - r * 0.3, cy + h / 2 - h * 0.25, cx, cy + h / 2);
    cairo_close_path(cr);
}

void toothPath(cairo_t* cr, double cx, double cy, double w, double h, bool crownUp) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A negative y scale turns the tooth over for the upper jaw position, so one set of curve
    // points serves both ways up. As in ellipsePath, the matrix is undone before stroking to keep
    // the outline even.
    cairo_scale(cr, w / 2, (crownUp ? 1 : -1) * h / 2);
    // unit tooth: crown from y 1 down to 0, roots to -1
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.9, 0.55);
    cairo_curve_to(cr, -0.95, 1.05, -0.35, 1.05, 0, 0.85);
    cairo_curve_to(cr, 0.35, 1.05, 0.95, 1.05, 0.9, 0.55);
    cairo_curve_to(cr, 0.88, 0.0, 0.75, -0.5, 0.55, -0.92);
    cairo_curve_to(cr, 0.45, -1.05, 0.25, -1.0, 0.2, -0.75);
    cairo_curve_to(cr, 0.12, -0.35, -0.12, -0.35, -0.2, -0.75);
    cairo_curve_to(cr, -0.25, -1.0, -0.45, -1.05, -0.55, -0.92);
    cairo_curve_to(cr, -0.75, -0.5, -0.88, 0.0, -0.9, 0.55);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void cloudPath(cairo_t* cr, double cx, double cy, double w, double h) {
    // Bumps on a 1.2 x 1.3 box (x -0.6..0.6, y -0.67..0.63), scaled so the whole cloud
    // fills w x h around the centre and never runs past a picture sized to hold it.
    const double bumps[][3] = {{-0.3, -0.1, 0.3}, {0.0, 0.1, 0.38}, {0.3, -0.05, 0.3},
                               {-0.05, -0.25, 0.3}, {0.38, -0.25, 0.2}, {-0.38, -0.25, 0.2}};
    // With the 1.4 stretch the bumps reach from -0.67 to 0.63, whose middle is -0.02; lift moves
    // them up by that much so the cloud is centred on cy.
    const double sx = w / 1.2, sy = h / 1.3, lift = 0.02 * sy;
    for (const auto& b : bumps)
        ellipsePath(cr, cx + b[0] * sx, cy + lift + b[1] * sy, b[2] * sx, b[2] * sy * 1.4);
}

// Paints and clears the current path. The visible outline differs by branch: an opaque shape shows
// the full lineWidth outside its path, a translucent one has its line centred on the path. Leave
// that much room at the edge of a picture.
void fillOutlined(cairo_t* cr, Colour fill, double lineWidth, double alpha) {
    // Here the line goes on last, because a stroke laid underneath would show through a
    // translucent fill.
    if (alpha < 1.0) {
        setColour(cr, fill, alpha);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, lineWidth);
        setColour(cr, darker(fill, 0.55), alpha);
        cairo_stroke(cr);
        return;
    }
    // Outline first and fill over it: shapes made of several blobs get one outline round
    // the whole, as a cartoon would have.
    cairo_set_line_width(cr, lineWidth * 2);
    setColour(cr, darker(fill, 0.55));
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

void fillPlain(cairo_t* cr, Colour fill, double alpha) {
    setColour(cr, fill, alpha);
    cairo_fill(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    ellipsePath(cr, cx, cy, rx, ry);
    fillPlain(cr, kWhite, alpha);
}

void vGradient(cairo_t* cr, double x, double y, double w, double h, Colour bottom, Colour top) {
    // Offset 0 lies at y, the lower edge on a y-up canvas, which is why the bottom colour is the
    // first stop.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so this releases ours and the pattern does not
    // leak.
    cairo_pattern_destroy(p);
}

void drawTooth(cairo_t* cr, double cx, double cy, double w, double h, Colour fill, bool crownUp, double outline) {
    toothPath(cr, cx, cy, w, h, crownUp);
    fillOutlined(cr, fill, outline);
    // The highlight belongs on the crown, so its vertical offset flips along with the tooth.
    double s = crownUp ? 1 : -1;
    gloss(cr, cx - w * 0.22, cy + s * h * 0.25, w * 0.1, h * 0.14, 0.6);
}

// spacing runs from eye centre to eye centre. side is -1 for the left eye and 1 for the right, so
// multiplying by it mirrors pupils and brows; the glint has a fixed extra shift to the left, as
// light from one side would give.
void drawEyes(cairo_t* cr, double cx, double cy, double spacing, double r, Mood mood) {
    for (int side : {-1, 1}) {
        double x = cx + side * spacing / 2;
        if (mood == Mood::KnockedOut) {
            drawCross(cr, x, cy, r * 1.6, kInk);
            continue;
        }
        ellipsePath(cr, x, cy, r, r * 1.15);
        fillOutlined(cr, kWhite, std::max(1.5, r * 0.14));
        ellipsePath(cr, x + side * r * 0.1, cy - r * 0.15, r * 0.55, r * 0.62);
        fillPlain(cr, kInk);
        gloss(cr, x + side * r * 0.1 - r * 0.2, cy + r * 0.12, r * 0.18, r * 0.18, 0.95);
        // Set after the eye is painted, because fillOutlined and gloss leave their own line width
        // and colour behind.
        cairo_set_line_width(cr, std::max(2.0, r * 0.22));
        setColour(cr, kInk);
        if (mood == Mood::Sad || mood == Mood::Worried) {  // brows up in the middle
            cairo_move_to(cr, x - side * r * 0.9, cy + r * 1.55);
            cairo_line_to(cr, x + side * r * 0.9, cy + r * 1.25);
            cairo_stroke(cr);
        } else if (mood == Mood::Grin) {  // cheeky brows down in the middle
            cairo_move_to(cr, x - side * r * 1.0, cy + r * 1.1);
            cairo_line_to(cr, x + side * r * 0.8, cy + r * 1.5);
            cairo_stroke(cr);
        }
    }
}

void drawMouthLine(cairo_t* cr, double cx, double cy, double w, Mood mood, double lineWidth) {
    cairo_set_line_width(cr, lineWidth);
    setColour(cr, kInk);
    // Corners and curve pull opposite ways by fractions of this. For w = 100 bend is 35: a smile
    // has corners 10.5 above cy and control points 35 below, so it dips to about 23.6 below.
    double bend = w * 0.35;
    switch (mood) {
        case Mood::Happy:
        case Mood::Grin:
            cairo_move_to(cr, cx - w / 2, cy + bend * 0.3);
            cairo_curve_to(cr, cx - w / 4, cy - bend, cx + w / 4, cy - bend, cx + w / 2, cy + bend * 0.3);
            // Closing the curve adds the straight upper lip, giving an open mouth to fill rather
            // than a bare line.
            cairo_close_path(cr);
            setColour(cr, {190, 50, 70});
            cairo_fill_preserve(cr);
            setColour(cr, kInk);
            cairo_stroke(cr);
            break;
        case Mood::Sad:
        case Mood::Worried:
            cairo_move_to(cr, cx - w / 2, cy - bend * 0.3);
            cairo_curve_to(cr, cx - w / 4, cy + bend * 0.7, cx + w / 4, cy + bend * 0.7, cx + w / 2, cy - bend * 0.3);
            cairo_stroke(cr);
            break;
        case Mood::KnockedOut:
            ellipsePath(cr, cx, cy, w * 0.22, w * 0.28);
            cairo_stroke(cr);
            break;
    }
}

void drawGerm(cairo_t* cr, double cx, double cy, double r, Colour body, Mood mood) {
    const int spikes = 9;
    cairo_new_sub_path(cr);
    // Takes 8 samples per bump, 72 steps round, with the radius swinging between 0.74 r and 0.98
    // r.
    for (int i = 0; i <= spikes * 8; ++i) {  // wobbly blob with soft bumps
        double a = i * 2 * kPi / (spikes * 8);
        double rr = r * (0.86 + 0.12 * std::cos(a * spikes));
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a) * 0.95);
    }
    cairo_close_path(cr);
    fillOutlined(cr, body, std::max(2.0, r * 0.08));
    // The comma makes the path and its fill one loop body, so each spot is painted on its own.
    for (int i = 0; i < 3; ++i)  // spots
        ellipsePath(cr, cx + r * (-0.45 + 0.45 * i), cy - r * (0.45 - 0.1 * (i % 2)), r * 0.09, r * 0.08),
            fillPlain(cr, darker(body, 0.25));
    // A happy germ gets cheeky brows, and other moods change only the eyes: the mouth grins unless
    // the germ is knocked out, when the fangs go too.
    drawEyes(cr, cx, cy + r * 0.18, r * 0.7, r * 0.26, mood == Mood::Happy ? Mood::Grin : mood);
    drawMouthLine(cr, cx, cy - r * 0.3, r * 0.75, mood == Mood::KnockedOut ? Mood::KnockedOut : Mood::Grin,
                  std::max(1.5, r * 0.08));
    if (mood != Mood::KnockedOut) {  // two little fangs
        cairo_set_source_rgb(cr, 1, 1, 1);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, cx + s * r * 0.2, cy - r * 0.27);
            cairo_line_to(cr, cx + s * r * 0.12, cy - r * 0.42);
            cairo_line_to(cr, cx + s * r * 0.04, cy - r * 0.27);
            cairo_fill(cr);
        }
    }
}

void drawStar(cairo_t* cr, double cx, double cy, double r, Colour fill) {
    starPath(cr, cx, cy, r, r * 0.48, 5);
    fillOutlined(cr, fill, std::max(1.5, r * 0.09));
    gloss(cr, cx - r * 0.2, cy + r * 0.2, r * 0.15, r * 0.1, 0.6);
}

void drawSparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
    // An inner radius of only 0.18 r pinches the four arms into thin rays.
    starPath(cr, cx, cy, r, r * 0.18, 4);
    fillPlain(cr, kWhite, alpha);
}

void drawTick(cairo_t* cr, double cx, double cy, double size, Colour c) {
    // The dark pass is wider by 0.1 of size, leaving a rim of 0.05 on each side. The path is built
    // again each time because cairo_stroke clears it.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, size * (pass ? 0.16 : 0.26));
        setColour(cr, pass ? c : darker(c, 0.6));
        cairo_move_to(cr, cx - size * 0.35, cy);
        cairo_line_to(cr, cx - size * 0.1, cy - size * 0.27);
        cairo_line_to(cr, cx + size * 0.38, cy + size * 0.3);
        cairo_stroke(cr);
    }
}

void drawCross(cairo_t* cr, double cx, double cy, double size, Colour c) {
    cairo_set_line_width(cr, size * 0.2);
    setColour(cr, c);
    double d = size * 0.32;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx - d, cy + d);
    cairo_line_to(cr, cx + d, cy - d);
    cairo_stroke(cr);
}

namespace {
// Turns the points into a smooth curve that passes through them. Each inner point takes its
// direction from its two neighbours, so adjoining pieces meet without a kink; an end point stands
// in for its missing neighbour. p must hold at least one point, and a single one yields no curve.
void tubePath(cairo_t* cr, const std::vector<Pt>& p) {
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 1; i < p.size(); ++i) {
        Pt a = p[i - 1], b = p[i];
        Pt before = i >= 2 ? p[i - 2] : a;
        Pt after = i + 1 < p.size() ? p[i + 1] : b;
        // For x values 0, 30, 90 the first piece has controls 5 and 15 and the second 45 and 80:
        // both sit 15 from the shared point 30, which keeps the joint smooth.
        Pt c1{float(a.x + (b.x - before.x) / 6), float(a.y + (b.y - before.y) / 6)};
        Pt c2{float(b.x - (after.x - a.x) / 6), float(b.y - (after.y - a.y) / 6)};
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
    }
}
}  // namespace

void drawTube(cairo_t* cr, std::initializer_list<Pt> points, double width, Colour c) {
    std::vector<Pt> p(points);
    // Rim, body, highlight. The extra 6 shows as a rim of 3 on each side, whatever the tube's
    // width.
    const double widths[3] = {width + 6, width, width * 0.28};
    const Colour colours[3] = {darker(c, 0.6), c, lighter(c, 0.55)};
    for (int pass = 0; pass < 3; ++pass) {
        cairo_save(cr);
        // Shifts the highlight up and left. It must come before tubePath, since cairo fixes points
        // with the matrix in force when they are added.
        if (pass == 2) cairo_translate(cr, -width * 0.2, width * 0.1);
        tubePath(cr, p);
        cairo_set_line_width(cr, widths[pass]);
        setColour(cr, colours[pass], pass == 2 ? 0.7 : 1.0);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void drawBar(cairo_t* cr, Pt a, Pt b, double width, Colour c) {
    // The first pass is 5 wider than the bar and leaves 2.5 of dark rim on each side.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_set_line_width(cr, pass ? width : width + 5);
        setColour(cr, pass ? c : darker(c, 0.6));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_save(cr);
    cairo_translate(cr, -width * 0.12, width * 0.15);
    cairo_set_line_width(cr, width * 0.25);
    setColour(cr, lighter(c, 0.6), 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawText(cairo_t* cr, const char* text, double cx, double cy, double size, Colour fill,
              Colour outline, double outlineWidth) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Glyphs are laid out for y down, so on a y-up canvas they need turning over; from here to the
    // restore, positive y points down.
    cairo_scale(cr, 1, -1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Centres the inked box, not the advance width. With width 40 and x_bearing 2 the pen starts
    // at -22 and the ink runs from -20 to 20. The vertical offset works alike, so text with
    // descenders sits differently from text without.
    cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text);
    if (outlineWidth > 0) {
        cairo_set_line_width(cr, outlineWidth);
        setColour(cr, outline);
        // The fill then covers the inner half, so only half of outlineWidth stays visible outside
        // the letters.
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art
