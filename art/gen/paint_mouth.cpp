// The open mouth and everything in it; full-mouth layers are drawn in layer coordinates so
// teeth, spots and gaps line up with the scenes' points.
#include <cmath>

#include "art/gen/painters.hpp"
#include "art/gen/shapes.hpp"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kWhite{255, 255, 255};
const Colour kEnamel{250, 250, 240};
const Colour kGum{240, 120, 140};
const Colour kTongue{240, 120, 145};
const Colour kSteelC{190, 200, 215};

// Middle of the picture in its own pixels, for painters that do not call useLayerCoords; after
// that call the middle is at kMouth instead.
double cx(const Canvas& c) { return c.width() / 2.0; }
double cy(const Canvas& c) { return c.height() / 2.0; }

// Needs layer coordinates to be set already. The ellipse is 4 units larger each way than the hole
// cut by paintMouthFront, so clipped layers overlap the lip ring instead of ending exactly at its
// inner edge. The clip is not undone here and holds for the rest of the painter.
void clipToOpening(cairo_t* cr) {
    ellipsePath(cr, kMouth.x, kMouth.y, kMouthOpenRx + 4, kMouthOpenRy + 4);
    cairo_clip(cr);
}

void paintMouthBack(Canvas& c, const AssetRecipe&) {
    c.useLayerCoords(kMouth);
    cairo_t* cr = c.cr();
    // Reaches 6 units past the opening, against the 4 of clipToOpening, so the dark back extends a
    // little beyond the teeth and plaque layers.
    ellipsePath(cr, kMouth.x, kMouth.y, kMouthOpenRx + 6, kMouthOpenRy + 6);
    fillPlain(cr, {110, 20, 40});
    ellipsePath(cr, kMouth.x, kMouth.y + 20, 90, 60);  // the throat
    fillPlain(cr, {70, 10, 25});
    dropPath(cr, kMouth.x, kMouth.y + 70, 22, 40);  // uvula, hanging
    cairo_save(cr);
    // Together with the flip below, this maps y to 2 * (kMouth.y + 70) - y, a mirror about the
    // drop's own centre, so the second drop points the other way. The path is not part of what
    // cairo_save keeps, so points added under the mirror survive the restore and are filled
    // afterwards.
    cairo_translate(cr, 0, 2 * (kMouth.y + 70));
    cairo_scale(cr, 1, -1);
    dropPath(cr, kMouth.x, kMouth.y + 70, 22, 40);
    cairo_restore(cr);
    fillPlain(cr, {200, 70, 90});
    // paintTongue uses the same centre and height and is 2 units wider on each side, so its layer
    // covers this tongue where the two are stacked.
    ellipsePath(cr, kMouth.x, 462, 130, 62);  // tongue
    fillOutlined(cr, kTongue, 3);
    cairo_move_to(cr, kMouth.x, 500);
    cairo_line_to(cr, kMouth.x, 430);
    cairo_set_line_width(cr, 4);
    setColour(cr, darker(kTongue, 0.2));
    cairo_stroke(cr);
}

// The lips start as one solid ellipse, 30 units wider and 28 higher than the opening on each side,
// and the opening is then cut out of it.
void paintMouthFront(Canvas& c, const AssetRecipe&) {
    c.useLayerCoords(kMouth);
    cairo_t* cr = c.cr();
    ellipsePath(cr, kMouth.x, kMouth.y, kMouthOpenRx + 30, kMouthOpenRy + 28);
    fillOutlined(cr, {225, 95, 110}, 5);
    gloss(cr, kMouth.x - 60, kMouth.y + kMouthOpenRy + 14, 50, 6, 0.4);
    // CLEAR makes the covered pixels fully transparent whatever the source colour, so layers
    // behind can show through the hole.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    ellipsePath(cr, kMouth.x, kMouth.y, kMouthOpenRx, kMouthOpenRy);
    cairo_fill(cr);
    // The operator stays set on the context; without this the rim below would erase instead of
    // paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The fill used up the path, so the ellipse is built again for the rim. Half of the 5-unit
    // line falls inside the hole.
    ellipsePath(cr, kMouth.x, kMouth.y, kMouthOpenRx, kMouthOpenRy);
    cairo_set_line_width(cr, 5);
    setColour(cr, {150, 40, 60});
    cairo_stroke(cr);
}

// variant 0 plain, 1 with the four gaps of the bad teeth, 2 crooked, 3 straight and shiny.
void paintTeeth(Canvas& c, const AssetRecipe& r) {
    c.useLayerCoords(kMouth);
    cairo_t* cr = c.cr();
    clipToOpening(cr);
    // The gums go first so that the teeth stand in front of them. This one spans y 590 to 690 at
    // its middle, the lower one 298 to 394.
    ellipsePath(cr, kMouth.x, 640, 230, 50);  // upper gum
    fillOutlined(cr, kGum, 3);
    ellipsePath(cr, kMouth.x, 346, 230, 48);  // lower gum
    fillOutlined(cr, kGum, 3);
    for (int row = 0; row < 2; ++row) {
        const bool upper = row == 0;
        // Indexes 0 to 5 take their x from kTeethX, which must hold at least six entries; -1 and 6
        // add an outer tooth on each side at fixed places, trimmed by the clip where they pass the
        // opening.
        for (int i = -1; i <= 6; ++i) {
            // The gaps are upper teeth 2 and 4 and lower teeth 1 and 3, counted as in kTeethX.
            // Moving them here means moving whatever is placed in those gaps as well.
            if (r.variant == 1 && ((upper && (i == 2 || i == 4)) || (!upper && (i == 1 || i == 3)))) continue;
            double x = i < 0 ? 249 : i > 5 ? 530 : kTeethX[i];
            double y = upper ? kUpperTeethY : kLowerTeethY;
            double turn = 0, lift = 0;
            if (r.variant == 2) {  // crooked: each tooth leans and sits a little off
                // Worked out from the indexes alone, so the picture is the same on every run.
                // Upper tooth 3 gets (21 % 5 - 2) * 0.09 = -0.09 radians and a lift of (15 % 3 -
                // 1) * 5 = -5.
                turn = ((i * 7 + row * 3) % 5 - 2) * 0.09;
                lift = ((i * 5 + row) % 3 - 1) * 5;
            }
            cairo_save(cr);
            // The origin moves to the tooth's centre before the rotation, so the tooth turns in
            // place and not around the layer's origin.
            cairo_translate(cr, x, y + lift);
            cairo_rotate(cr, turn);
            drawTooth(cr, 0, 0, kToothW, kToothH, kEnamel, !upper, 3);
            cairo_restore(cr);
            // Drawn after the restore, so it is placed in layer coordinates. The offset goes
            // towards the biting edge: down on the upper row, up on the lower.
            if (r.variant == 3) drawSparkle(cr, x + 8, y + (upper ? -10 : 12), 7, 0.9);
        }
    }
}

void paintPlaque(Canvas& c, const AssetRecipe&) {
    c.useLayerCoords(kMouth);
    cairo_t* cr = c.cr();
    clipToOpening(cr);
    for (int i = 0; i < 9; ++i) {
        // Blots 68 wide at steps of 25 merge into one uneven band, and the sine moves their
        // centres up or down by at most 18. They are filled one by one at 0.55, so overlaps come
        // out denser.
        ellipsePath(cr, 290 + i * 25, 490 + 18 * std::sin(i * 1.7), 34, 22);
        fillPlain(cr, {200, 210, 90}, 0.55);
    }
    for (int i = 0; i < 14; ++i) {
        // The multipliers scatter the specks in a fixed pattern: i = 5 gives x = 270 + 265 % 240 =
        // 295 and y = 440 + 185 % 100 = 525.
        ellipsePath(cr, 270 + (i * 53) % 240, 440 + (i * 37) % 100, 5, 4);
        fillPlain(cr, {230, 200, 140}, 0.9);
    }
}

void paintTongueCoat(Canvas& c, const AssetRecipe&) {
    c.useLayerCoords(kMouth);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 8; ++i) {
        // Two rows of four overlapping blots: i % 4 is the column and i / 4 the row, so i = 5 lies
        // at (366, 476).
        ellipsePath(cr, 320 + (i % 4) * 46, 450 + (i / 4) * 26, 30, 16);
        fillPlain(cr, {170, 120, 70}, 0.8);
    }
}

// Works in the picture's own pixels, unlike the other full-mouth painters around it. The path is
// kept after the fill so that the pale rim follows the same ellipse.
void paintWater(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    ellipsePath(cr, cx(c), cy(c), cx(c) - 8, cy(c) - 10);
    setColour(cr, {110, 190, 255}, 0.7);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColour(cr, {230, 250, 255}, 0.9);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) gloss(cr, c.width() * (0.3 + 0.2 * i), c.height() * (0.55 + 0.1 * (i % 2)), 26, 6, 0.6);
}

void paintTeethFilm(Canvas& c, const AssetRecipe&) {
    c.useLayerCoords(kMouth);
    cairo_t* cr = c.cr();
    // Covers the positions in kTeethX but not the two outer teeth that paintTeeth adds, and does
    // not follow the lean and lift of the crooked variant.
    for (float y : {kUpperTeethY, kLowerTeethY})
        for (float x : kTeethX) {
            // Slightly smaller than the tooth, so a margin of enamel stays visible. Teeth below
            // the mouth's centre have their crowns up, as in paintTeeth.
            toothPath(cr, x, y, kToothW * 0.95, kToothH * 0.9, y < kMouth.y);
            fillPlain(cr, {220, 190, 60}, 0.75);
        }
}

void paintSpot(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double s = c.width() / 2.0;
    // Leaves no current point, so the first cairo_line_to starts the outline instead of joining it
    // to an earlier shape.
    cairo_new_sub_path(cr);
    for (int i = 0; i <= 36; ++i) {
        double a = i * kPi / 18;
        // Five waves run round the outline, between 0.64 and 0.92 of the half width: a picture 100
        // wide gets radii from 32 to 46. The green part of the colour shifts the waves, so
        // changing the colour can change the shape too.
        double rr = s * (0.78 + 0.14 * std::sin(a * 5 + r.main.g));
        cairo_line_to(cr, s + rr * std::cos(a), s + rr * std::sin(a));
    }
    cairo_close_path(cr);
    fillOutlined(cr, r.main, 2.5);
    // The comma makes the fill part of the loop body, so the four dots, two by two, are filled one
    // at a time.
    for (int i = 0; i < 4; ++i) ellipsePath(cr, s * (0.6 + 0.25 * (i % 2)), s * (0.6 + 0.3 * (i / 2)), s * 0.1, s * 0.1),
        fillPlain(cr, darker(r.main, 0.3));
}

// Shared by the lying and the raised tongue; the caller must have set layer coordinates. The
// groove and the gloss scale with ry, so with ry = 62 the groove runs 37.2 units above and below
// the centre.
void tongueShape(cairo_t* cr, double y, double ry) {
    ellipsePath(cr, kMouth.x, y, 132, ry);
    fillOutlined(cr, kTongue, 4);
    cairo_move_to(cr, kMouth.x, y + ry * 0.6);
    cairo_line_to(cr, kMouth.x, y - ry * 0.6);
    cairo_set_line_width(cr, 4);
    setColour(cr, darker(kTongue, 0.2));
    cairo_stroke(cr);
    gloss(cr, kMouth.x - 60, y + ry * 0.3, 30, 8, 0.35);
}

void paintTongue(Canvas& c, const AssetRecipe&) {
    c.useLayerCoords(kMouth);
    tongueShape(c.cr(), 462, 62);
}

// Raised tongue: its lower edge ends above the germs' heads so they peek out under it.
void paintTongueUp(Canvas& c, const AssetRecipe&) {
    c.useLayerCoords(kMouth);
    cairo_t* cr = c.cr();
    // The lower edge is at 522 - 52 = 470, against 462 - 62 = 400 for the lying tongue, which
    // frees 70 units below it.
    tongueShape(cr, 522, 52);
    // The sign mirrors one curve about the tongue's middle line.
    for (int s : {-1, 1}) {  // veins on the underside
        cairo_move_to(cr, kMouth.x + s * 20, 478);
        cairo_curve_to(cr, kMouth.x + s * 40, 500, kMouth.x + s * 30, 520, kMouth.x + s * 50, 540);
        cairo_set_line_width(cr, 3);
        setColour(cr, {170, 80, 160}, 0.6);
        cairo_stroke(cr);
    }
}

void paintBadBreath(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    cloudPath(cr, cx(c), cy(c), c.width() * 0.85, c.height() * 0.6);
    setColour(cr, {150, 200, 60}, 0.55);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {  // stink curls
        double x = c.width() * (0.3 + 0.2 * i);
        cairo_move_to(cr, x, c.height() * 0.3);
        // The control points pull left and then right, which bends the stroke into an S while both
        // ends stay at the same x.
        cairo_curve_to(cr, x - 25, c.height() * 0.45, x + 25, c.height() * 0.55, x, c.height() * 0.7);
        cairo_set_line_width(cr, 7);
        setColour(cr, {90, 140, 30}, 0.8);
        cairo_stroke(cr);
    }
}

void paintFragment(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The corners are fractions of the picture's size, so the shard stretches with the size given
    // in its recipe.
    cairo_move_to(cr, w * 0.1, h * 0.3);
    cairo_line_to(cr, w * 0.35, h * 0.9);
    cairo_line_to(cr, w * 0.55, h * 0.65);
    cairo_line_to(cr, w * 0.9, h * 0.8);
    cairo_line_to(cr, w * 0.8, h * 0.15);
    cairo_line_to(cr, w * 0.3, h * 0.08);
    cairo_close_path(cr);
    fillOutlined(cr, {235, 225, 200}, 2.5);
}

void paintBlood(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    ellipsePath(cr, cx(c), cy(c), cx(c) - 5, cy(c) - 8);
    fillOutlined(cr, {210, 30, 40}, 2.5);
    gloss(cr, cx(c) - 6, cy(c) + 5, 6, 4, 0.5);
}

// Tooth designs of the new teeth (variant % 100), 0 is the decayed bad tooth.
const Colour kDesigns[9] = {{190, 150, 80}, kEnamel, {255, 205, 60}, kEnamel, {255, 170, 200},
                            {150, 210, 255}, kEnamel, {205, 215, 230}, {160, 235, 200}};

// x and y are the tooth's centre. The design indexes kDesigns unchecked and must be 0 to 8. Design
// 6 is painted as stripes, so its entry in kDesigns serves just the backdrop in paintToothChoice.
// Designs 1, 2 and 6 get no mark on the crown.
void designedTooth(cairo_t* cr, double x, double y, double w, double h, int design, bool crownUp) {
    if (design == 6) {  // rainbow
        toothPath(cr, x, y, w, h, crownUp);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        const Colour bands[5] = {{255, 90, 90}, {255, 180, 60}, {255, 235, 80}, {100, 210, 100}, {90, 160, 255}};
        for (int i = 0; i < 5; ++i) {
            // Stripes go from the bottom up and are made one unit too high, so the next one
            // overlaps and no gap shows between them. They are wider than the tooth, and the clip
            // trims them to its outline.
            cairo_rectangle(cr, x - w, y - h / 2 + i * h / 5, 2 * w, h / 5 + 1);
            fillPlain(cr, bands[i]);
        }
        cairo_restore(cr);
        cairo_set_line_width(cr, 2.5);
        setColour(cr, {80, 60, 70});
        cairo_stroke(cr);
    } else {
        drawTooth(cr, x, y, w, h, kDesigns[design], crownUp, 2.5);
    }
    // Marks belong on the crown, 0.22 of the height from the centre: with y = 50 and h = 100 that
    // is 72 for a crown pointing up and 28 for one pointing down. The marks themselves are not
    // turned over.
    const double gy = y + (crownUp ? 0.22 : -0.22) * h;
    switch (design) {
        case 0:
            // Three decay spots from left to right, each 0.05 of the height lower than the one
            // before; the comma keeps the fill inside the loop.
            for (int i = 0; i < 3; ++i) ellipsePath(cr, x - w * 0.2 + i * w * 0.2, gy - h * 0.05 * i, w * 0.1, w * 0.08),
                fillPlain(cr, {60, 40, 20});
            break;
        case 3: drawStar(cr, x, gy, w * 0.22, {255, 215, 60}); break;
        case 4:
            // A heart made of two circles above a triangle that points down. The parts share one
            // solid colour, so the joins do not show.
            ellipsePath(cr, x - w * 0.08, gy + w * 0.05, w * 0.1, w * 0.1);
            ellipsePath(cr, x + w * 0.08, gy + w * 0.05, w * 0.1, w * 0.1);
            fillPlain(cr, {230, 60, 110});
            cairo_move_to(cr, x - w * 0.18, gy + w * 0.03);
            cairo_line_to(cr, x, gy - w * 0.18);
            cairo_line_to(cr, x + w * 0.18, gy + w * 0.03);
            cairo_close_path(cr);
            fillPlain(cr, {230, 60, 110});
            break;
        case 5: drawSparkle(cr, x, gy, w * 0.25); break;
        case 7:
            starPath(cr, x, gy, w * 0.2, w * 0.12, 4);
            fillOutlined(cr, {150, 230, 255}, 1.5);
            break;
        case 8:
            drawEyes(cr, x, gy + w * 0.05, w * 0.3, w * 0.07, Mood::Happy);
            drawMouthLine(cr, x, gy - w * 0.1, w * 0.25, Mood::Happy, 1.5);
            break;
        default: break;
    }
}

void paintTooth(Canvas& c, const AssetRecipe& r) {
    // The variant carries two things: the last two digits are the design, and 100 or more means
    // crown up. So 103 is design 3 with its crown up and 3 is the same design with its crown down.
    // The 6 units taken off leave room for the outline.
    designedTooth(c.cr(), cx(c), cy(c), c.width() - 6, c.height() - 6, r.variant % 100, r.variant >= 100);
}

// Here the variant is the bare design, 0 to 8, without the 100 that paintTooth understands, and
// the crown always points up.
void paintToothChoice(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    ellipsePath(cr, cx(c), cy(c), cx(c) - 6, cy(c) - 6);
    fillOutlined(cr, kWhite, 5);
    ellipsePath(cr, cx(c), cy(c), cx(c) - 16, cy(c) - 16);
    // The disc takes a pale tint of the design's own colour and leaves a white ring 10 units wide
    // around it.
    fillPlain(cr, lighter(kDesigns[r.variant], 0.7));
    designedTooth(cr, cx(c), cy(c), c.width() * 0.5, c.height() * 0.62, r.variant, true);
}

void paintCrack(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Variant 1 brings its own tooth; otherwise the crack is drawn alone on a transparent picture,
    // to lie over a tooth drawn elsewhere.
    if (r.variant == 1) drawTooth(cr, w / 2, h / 2, w - 6, h - 6, {225, 225, 215}, false, 3);
    cairo_move_to(cr, w * 0.45, h * 0.95);
    cairo_line_to(cr, w * 0.6, h * 0.7);
    cairo_line_to(cr, w * 0.38, h * 0.5);
    cairo_line_to(cr, w * 0.6, h * 0.28);
    cairo_line_to(cr, w * 0.48, h * 0.08);
    cairo_set_line_width(cr, 5);
    setColour(cr, {70, 50, 50});
    cairo_stroke(cr);
}

void paintFilling(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    cloudPath(cr, cx(c), cy(c), c.width() * 0.85, c.height() * 0.6);
    fillOutlined(cr, kWhite, 2.5);
    gloss(cr, cx(c) - 6, cy(c) + 4, 6, 4, 0.9);
}

// variant 0 small germ in the mouth, 1 big grinning germ, 2 knocked out.
void paintGerm(Canvas& c, const AssetRecipe& r) {
    // Variants 0 and 1 run the same code and differ just by the recipe's size and colour. The size
    // follows the width alone, so the height has to suit it.
    drawGerm(c.cr(), cx(c), cy(c), c.width() * 0.44, r.main,
             r.variant == 2 ? Mood::KnockedOut : Mood::Grin);
}

void paintAllergy(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 5; ++i) {
        // Odd blots sit 0.15 of the height above the even ones, which breaks up the row.
        ellipsePath(cr, c.width() * (0.25 + 0.12 * i), c.height() * (0.4 + 0.15 * (i % 2)), 16, 13);
        setColour(cr, {235, 60, 60}, 0.7);
        cairo_fill(cr);
    }
}

void paintCandy(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    const Colour colours[5] = {{255, 90, 120}, {90, 170, 255}, {255, 200, 50}, {130, 220, 90}, {190, 110, 240}};
    const Colour col = colours[r.variant % 5];
    // Variants count from 1. The shape repeats after 7 and the colour after 5, so shape and colour
    // index pair up differently for variants 1 to 35: 1 and 8 are both lollipops, but with colours
    // 1 and 3. The chocolate and the candy cane ignore the colour.
    switch ((r.variant - 1) % 7) {
        case 0:  // lollipop
            drawBar(cr, {float(s * 0.5), 2}, {float(s * 0.5), float(s * 0.5)}, 5, kWhite);
            ellipsePath(cr, s * 0.5, s * 0.64, s * 0.32, s * 0.32);
            fillOutlined(cr, col, 2.5);
            // Keeps the arc from being joined by a line to an earlier point. The arc stops at 5
            // radians, short of a full turn, which leaves the ring open like a swirl.
            cairo_new_sub_path(cr);
            cairo_arc(cr, s * 0.5, s * 0.64, s * 0.16, 0, 5);
            cairo_set_line_width(cr, 3);
            setColour(cr, kWhite);
            cairo_stroke(cr);
            break;
        case 1:  // wrapped sweet
            // The wrapper's ends come first: their tips reach in to 0.3 and 0.7 of the width, and
            // the sweet, from 0.26 to 0.74, then covers them.
            for (int sd : {-1, 1}) {
                cairo_move_to(cr, s * 0.5 + sd * s * 0.2, s * 0.5);
                cairo_line_to(cr, s * 0.5 + sd * s * 0.47, s * 0.75);
                cairo_line_to(cr, s * 0.5 + sd * s * 0.47, s * 0.25);
                cairo_close_path(cr);
                fillOutlined(cr, lighter(col, 0.3), 2);
            }
            ellipsePath(cr, s * 0.5, s * 0.5, s * 0.24, s * 0.2);
            fillOutlined(cr, col, 2.5);
            break;
        case 2:  // gummy bear
            // Body and head share one fill, so the translucent colour is not laid on twice where
            // they overlap.
            ellipsePath(cr, s * 0.5, s * 0.35, s * 0.22, s * 0.26);
            ellipsePath(cr, s * 0.5, s * 0.72, s * 0.18, s * 0.16);
            setColour(cr, col, 0.85);
            cairo_fill(cr);
            for (int sd : {-1, 1}) ellipsePath(cr, s * 0.5 + sd * s * 0.14, s * 0.87, s * 0.07, s * 0.07), fillPlain(cr, col, 0.85);
            drawEyes(cr, s * 0.5, s * 0.74, s * 0.14, s * 0.035, Mood::Happy);
            break;
        case 3:  // chocolate
            roundRectPath(cr, s * 0.15, s * 0.15, s * 0.7, s * 0.7, 5);
            fillOutlined(cr, {120, 70, 40}, 2.5);
            cairo_move_to(cr, s * 0.5, s * 0.15);
            cairo_line_to(cr, s * 0.5, s * 0.85);
            cairo_move_to(cr, s * 0.15, s * 0.5);
            cairo_line_to(cr, s * 0.85, s * 0.5);
            cairo_set_line_width(cr, 2);
            setColour(cr, {80, 45, 25});
            cairo_stroke(cr);
            break;
        case 4:  // jelly bean
            ellipsePath(cr, s * 0.5, s * 0.5, s * 0.38, s * 0.24);
            fillOutlined(cr, col, 2.5);
            gloss(cr, s * 0.42, s * 0.58, s * 0.12, s * 0.05, 0.7);
            break;
        case 5: {  // candy cane
            cairo_move_to(cr, s * 0.6, s * 0.08);
            cairo_line_to(cr, s * 0.6, s * 0.62);
            cairo_arc_negative(cr, s * 0.45, s * 0.62, s * 0.15, 0, kPi);
            cairo_set_line_width(cr, 9);
            setColour(cr, kWhite);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 9);
            const double dash[2] = {5, 6};
            cairo_set_dash(cr, dash, 2, 0);
            setColour(cr, {235, 50, 60});
            cairo_stroke(cr);
            // The dash pattern stays set on the context, so it is cleared before anything else is
            // stroked.
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
        default:  // gum ball
            ellipsePath(cr, s * 0.5, s * 0.5, s * 0.36, s * 0.36);
            fillOutlined(cr, col, 2.5);
            gloss(cr, s * 0.4, s * 0.62, s * 0.1, s * 0.07, 0.8);
    }
}

void paintHole(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    ellipsePath(cr, cx(c), cy(c), cx(c) - 4, cy(c) - 6);
    fillOutlined(cr, {80, 50, 35}, 3);
    // The dark inside is moved 2 down, which leaves a rim of 8 at the top and 4 at the bottom and
    // gives the hole depth.
    ellipsePath(cr, cx(c), cy(c) - 2, cx(c) - 11, cy(c) - 12);
    fillPlain(cr, {40, 25, 20});
}

void paintDirt(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 6; ++i) {
        // Blots alternate between two heights, and the variant's parity decides which come first:
        // with an even variant blot 0 is low, with an odd one it is high.
        ellipsePath(cr, c.width() * (0.2 + 0.12 * i), c.height() * (0.35 + 0.25 * ((i + r.variant) % 2)), 13, 10);
        setColour(cr, {190, 150, 60}, 0.85);
        cairo_fill(cr);
    }
}

void paintPimple(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double s = c.width() / 2.0;
    // Variant 3 is flatter and paler, with no mark on top. Variant 1 gets a round light tip and
    // variant 2 a pointed light burst; other values stay plain red.
    ellipsePath(cr, s, s, s - 3, (r.variant == 3 ? 0.6 : 0.9) * (s - 3));
    fillOutlined(cr, {235, 90, 90}, 2.5, r.variant == 3 ? 0.6 : 1.0);
    if (r.variant == 1) {
        ellipsePath(cr, s, s + 3, s * 0.35, s * 0.35);
        fillPlain(cr, {255, 250, 220});
    } else if (r.variant == 2) {
        starPath(cr, s, s + 2, s * 0.75, s * 0.3, 6);
        fillPlain(cr, {255, 250, 220}, 0.95);
    }
}

void paintGum(Canvas& c, const AssetRecipe&) {
    ellipsePath(c.cr(), cx(c), cy(c), cx(c) - 3, cy(c) - 5);
    fillOutlined(c.cr(), {255, 150, 190}, 2.5);
    gloss(c.cr(), cx(c) - 4, cy(c) + 4, 5, 3, 0.8);
}

void paintPinRow(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Variant 0 sags and any other value arches. With bend = -10 the ends lie 5 above the middle
    // height and the curve's midpoint 6.25 below it, since the control points count for three
    // quarters there.
    const double bend = r.variant == 0 ? -10 : 10;
    cairo_move_to(cr, 10, h / 2 - bend / 2);
    cairo_curve_to(cr, w * 0.3, h / 2 + bend, w * 0.7, h / 2 + bend, w - 10, h / 2 - bend / 2);
    cairo_set_line_width(cr, 7);
    setColour(cr, {120, 130, 150});
    // The path is kept so that the thin light stroke runs along the same curve, leaving 2 units of
    // dark edge on both sides.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, {235, 240, 250});
    cairo_stroke(cr);
}

void paintPin(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    roundRectPath(cr, 4, 4, c.width() - 8, c.height() - 8, 6);
    fillOutlined(cr, kSteelC, 2.5);
    cairo_rectangle(cr, 4, cy(c) - 3, c.width() - 8, 6);
    fillPlain(cr, {130, 140, 160});
}

// s is roughly half the mark's size. The cases just build a path, and the fill after the switch
// paints it. Any kind outside 1 to 5 gets the diamond. paintStick and paintWish both pass their
// variant, so equal variants carry equal marks.
void kindMark(cairo_t* cr, int kind, double x, double y, double s) {
    switch (kind) {  // a shape per kind as well as a colour
        case 1: ellipsePath(cr, x, y, s, s); break;
        case 2:
            cairo_move_to(cr, x, y + s);
            cairo_line_to(cr, x + s, y - s * 0.8);
            cairo_line_to(cr, x - s, y - s * 0.8);
            cairo_close_path(cr);
            break;
        case 3: starPath(cr, x, y, s * 1.1, s * 0.5, 5); break;
        case 4: cairo_rectangle(cr, x - s * 0.85, y - s * 0.85, s * 1.7, s * 1.7); break;
        case 5: starPath(cr, x, y, s * 1.1, s * 0.8, 4, kPi / 4); break;
        default:
            cairo_move_to(cr, x, y + s);
            cairo_line_to(cr, x + s * 0.8, y);
            cairo_line_to(cr, x, y - s);
            cairo_line_to(cr, x - s * 0.8, y);
            cairo_close_path(cr);
    }
    fillPlain(cr, kWhite, 0.95);
}

void paintStick(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    // The picture's width, not the variant, tells the two uses apart, so resizing a recipe across
    // 60 changes what is drawn. At 40 wide the ring is 8.8 thick with 5.6 of colour, leaving 1.6
    // of dark edge on either side.
    if (s < 60) {  // the elastic ring around a bracket
        ellipsePath(cr, s / 2, s / 2, s / 2 - 3, s / 2 - 3);
        cairo_set_line_width(cr, s * 0.22);
        setColour(cr, darker(r.main, 0.3));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.14);
        setColour(cr, r.main);
        cairo_stroke(cr);
        return;
    }
    drawBar(cr, {float(s * 0.18), float(s * 0.18)}, {float(s * 0.82), float(s * 0.82)}, s * 0.3, r.main);
    kindMark(cr, r.variant, s / 2, s / 2, s * 0.11);
}

void paintBracket(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    roundRectPath(cr, 3, 3, s - 6, s - 6, 6);
    fillOutlined(cr, kSteelC, 2.5);
    // Just the ring takes the recipe's colour; the plate stays steel.
    ellipsePath(cr, s / 2, s / 2, s * 0.3, s * 0.3);
    cairo_set_line_width(cr, s * 0.14);
    setColour(cr, r.main);
    cairo_stroke(cr);
}

void paintClock(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double s = c.width() / 2.0;
    // The bells come before the case so that it overlaps their lower parts. Heights are measured
    // from the half width and reach 1.92 of it, so the picture needs to be about square.
    for (int sd : {-1, 1}) {
        ellipsePath(cr, s + sd * s * 0.6, s * 1.72, s * 0.25, s * 0.2);
        fillOutlined(cr, {255, 200, 60}, 4);
    }
    ellipsePath(cr, s, s * 0.95, s * 0.86, s * 0.86);
    fillOutlined(cr, {255, 110, 110}, 6);
    ellipsePath(cr, s, s * 0.95, s * 0.72, s * 0.72);
    fillOutlined(cr, kWhite, 3);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        // Every third dot is larger, marking the quarter hours: i = 3 is a quarter turn from the
        // right, which is the top with y up.
        ellipsePath(cr, s + std::cos(a) * s * 0.6, s * 0.95 + std::sin(a) * s * 0.6, i % 3 ? 5 : 9, i % 3 ? 5 : 9);
        fillPlain(cr, {70, 60, 90});
    }
}

void paintClockHand(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    drawBar(cr, {float(w / 2), float(h * 0.15)}, {float(w / 2), float(h * 0.92)}, w * 0.35, {230, 60, 70});
    // The hub is centred where the bar starts, at 0.15 of the height, so the hand turns properly
    // about that point and not about the picture's middle.
    ellipsePath(cr, w / 2, h * 0.15, w * 0.4, w * 0.4);
    fillOutlined(cr, {70, 60, 90}, 2.5);
}

// Brace arch with six teeth; the brackets (arch points of the braces scene) sit on them.
void paintArch(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const bool upper = r.variant == 0;
    // With h = 100 the upper gum covers y 45 to 98 and the lower one 2 to 55, so the teeth hang
    // from one and rise from the other.
    roundRectPath(cr, 6, upper ? h * 0.45 : 2, w - 12, h * 0.55 - 2, 24);
    fillOutlined(cr, kGum, 3);
    // Plain pixels, not fractions of the width: the last tooth ends at 307 + 23 = 330, so the
    // picture must be wider than that, and the values have to move along with the bracket points.
    const double xs[6] = {45, 97, 148, 201, 255, 307};
    for (int i = 0; i < 6; ++i) drawTooth(cr, xs[i], h * (upper ? 0.42 : 0.58), 46, 50, kEnamel, !upper, 2.5);
    cairo_move_to(cr, 20, h * 0.45);
    cairo_line_to(cr, w - 20, h * 0.45);
    cairo_set_line_width(cr, 4);
    setColour(cr, {150, 160, 180});
    cairo_stroke(cr);
}

void paintWish(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    if (r.variant == 0) {
        drawText(cr, "?", cx(c), cy(c), c.height() * 0.8, {170, 110, 230}, {70, 40, 110}, 8);
        return;
    }
    const double s = c.height();
    cairo_save(cr);
    // The stick is laid out in a square as high as the picture and centred across it: 120 x 80
    // shifts it by 20. Bar thickness and mark use the same proportions as in paintStick, so the
    // wish resembles the stick it asks for.
    cairo_translate(cr, (c.width() - s) / 2, 0);
    drawBar(cr, {float(s * 0.18), float(s * 0.25)}, {float(s * 0.82), float(s * 0.75)}, s * 0.3, r.main);
    kindMark(cr, r.variant, s / 2, s / 2, s * 0.11);
    cairo_restore(cr);
}

}  // namespace

// The painters are local to their source file, so this table is the way to reach them, and a new
// one needs a line here. Slots are indexed by the Look's value, and a second assignment to a slot
// replaces the first.
void addMouthPainters(PainterTable& t) {
    t[std::size_t(Look::MouthBack)] = paintMouthBack;
    t[std::size_t(Look::MouthFront)] = paintMouthFront;
    t[std::size_t(Look::Teeth)] = paintTeeth;
    t[std::size_t(Look::Plaque)] = paintPlaque;
    t[std::size_t(Look::TongueCoat)] = paintTongueCoat;
    t[std::size_t(Look::Water)] = paintWater;
    t[std::size_t(Look::TeethFilm)] = paintTeethFilm;
    t[std::size_t(Look::Spot)] = paintSpot;
    t[std::size_t(Look::Tongue)] = paintTongue;
    t[std::size_t(Look::TongueUp)] = paintTongueUp;
    t[std::size_t(Look::BadBreath)] = paintBadBreath;
    t[std::size_t(Look::Fragment)] = paintFragment;
    t[std::size_t(Look::Blood)] = paintBlood;
    t[std::size_t(Look::Tooth)] = paintTooth;
    t[std::size_t(Look::ToothChoice)] = paintToothChoice;
    t[std::size_t(Look::Crack)] = paintCrack;
    t[std::size_t(Look::Filling)] = paintFilling;
    t[std::size_t(Look::Germ)] = paintGerm;
    t[std::size_t(Look::Allergy)] = paintAllergy;
    t[std::size_t(Look::Candy)] = paintCandy;
    t[std::size_t(Look::Hole)] = paintHole;
    t[std::size_t(Look::Dirt)] = paintDirt;
    t[std::size_t(Look::Pimple)] = paintPimple;
    t[std::size_t(Look::Gum)] = paintGum;
    t[std::size_t(Look::PinRow)] = paintPinRow;
    t[std::size_t(Look::Pin)] = paintPin;
    t[std::size_t(Look::Stick)] = paintStick;
    t[std::size_t(Look::Bracket)] = paintBracket;
    t[std::size_t(Look::Clock)] = paintClock;
    t[std::size_t(Look::ClockHand)] = paintClockHand;
    t[std::size_t(Look::Arch)] = paintArch;
    t[std::size_t(Look::WishPicture)] = paintWish;
}

}  // namespace art
