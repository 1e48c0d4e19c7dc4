// Buttons, title, popup card, hint hands, ticks and particle pictures.
#include <algorithm>
#include <cmath>

#include "art/gen/painters.hpp"
#include "art/gen/shapes.hpp"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kWhite{255, 255, 255};
const Colour kInk{60, 40, 50};

struct ButtonStyle {
    Colour colour;
};
// play, sound, mute, rate, more, home, level, next, yes, no
const ButtonStyle kButtons[10] = {
    {{90, 200, 80}}, {{70, 150, 240}}, {{150, 150, 165}}, {{255, 190, 40}}, {{160, 100, 230}},
    {{70, 150, 240}}, {{255, 140, 50}}, {{90, 200, 80}}, {{90, 200, 80}}, {{235, 80, 80}},
};

void speaker(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.18);
    cairo_line_to(cr, cx - s * 0.25, cy - s * 0.18);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.25, cy + s * 0.18);
    cairo_line_to(cr, cx - s * 0.5, cy + s * 0.18);
    cairo_close_path(cr);
    fillOutlined(cr, kWhite, s * 0.06);
}

void icon(cairo_t* cr, int variant, double cx, double cy, double s) {
    switch (variant) {
        case 0:
        case 7:  // play / next
            cairo_move_to(cr, cx - s * 0.3, cy - s * 0.4);
            cairo_line_to(cr, cx + s * 0.42, cy);
            cairo_line_to(cr, cx - s * 0.3, cy + s * 0.4);
            cairo_close_path(cr);
            fillOutlined(cr, kWhite, s * 0.07);
            break;
        case 1:
        case 2:
            speaker(cr, cx - s * 0.08, cy, s);
            cairo_set_line_width(cr, s * 0.08);
            if (variant == 1) {
                setColour(cr, kWhite);
                for (double r : {0.22, 0.38}) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, cx + s * 0.02, cy, s * r, -0.8, 0.8);
                }
                cairo_stroke(cr);
            } else {
                drawCross(cr, cx + s * 0.3, cy, s * 0.45, {230, 60, 60});
            }
            break;
        case 3: drawStar(cr, cx, cy, s * 0.45, {255, 250, 200}); break;
        case 4: {
            const Colour tiles[4] = {{255, 90, 90}, {90, 200, 90}, {80, 160, 255}, {255, 210, 60}};
            for (int i = 0; i < 4; ++i) {
                roundRectPath(cr, cx + (i % 2 ? 0.04 : -0.36) * s, cy + (i / 2 ? -0.36 : 0.04) * s, s * 0.32, s * 0.32, s * 0.06);
                fillOutlined(cr, tiles[i], s * 0.04);
            }
            break;
        }
        case 5:  // house
            cairo_move_to(cr, cx - s * 0.42, cy + s * 0.02);
            cairo_line_to(cr, cx, cy + s * 0.42);
            cairo_line_to(cr, cx + s * 0.42, cy + s * 0.02);
            cairo_line_to(cr, cx + s * 0.3, cy + s * 0.02);
            cairo_line_to(cr, cx + s * 0.3, cy - s * 0.38);
            cairo_line_to(cr, cx - s * 0.3, cy - s * 0.38);
            cairo_line_to(cr, cx - s * 0.3, cy + s * 0.02);
            cairo_close_path(cr);
            fillOutlined(cr, kWhite, s * 0.06);
            roundRectPath(cr, cx - s * 0.09, cy - s * 0.38, s * 0.18, s * 0.26, s * 0.04);
            fillPlain(cr, {255, 150, 60});
            break;
        case 6:  // pause bars
            for (int side : {-1, 1}) {
                roundRectPath(cr, cx + side * s * 0.16 - s * 0.09, cy - s * 0.32, s * 0.18, s * 0.64, s * 0.06);
                fillOutlined(cr, kWhite, s * 0.05);
            }
            break;
        case 8: drawTick(cr, cx, cy, s, kWhite); break;
        case 9: drawCross(cr, cx, cy, s * 1.1, kWhite); break;
    }
}

void paintButton(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Colour base = kButtons[r.variant % 10].colour;
    if (std::abs(w - h) < 2) {
        ellipsePath(cr, w / 2, h / 2 - 2, w / 2 - 4, h / 2 - 6);
        fillPlain(cr, darker(base, 0.5));
        ellipsePath(cr, w / 2, h / 2 + 2, w / 2 - 5, h / 2 - 6);
    } else {
        roundRectPath(cr, 4, 2, w - 8, h - 8, h * 0.35);
        fillPlain(cr, darker(base, 0.5));
        roundRectPath(cr, 4, 8, w - 8, h - 12, h * 0.35);
    }
    fillOutlined(cr, base, 4);
    gloss(cr, w / 2, h * 0.72, w * 0.3, h * 0.1, 0.4);
    icon(cr, r.variant, w / 2, h / 2 + 2, std::min(w, h) * 0.62);
}

void paintTitle(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cloudPath(cr, w / 2, h / 2, w * 0.95, h * 0.8);
    fillPlain(cr, {255, 255, 255}, 0.85);
    drawText(cr, "Smile", w * 0.42, h * 0.66, 92, {255, 120, 170}, {120, 30, 80}, 14);
    drawText(cr, "Clinic", w * 0.5, h * 0.3, 92, {80, 190, 240}, {30, 70, 130}, 14);
    drawTooth(cr, w * 0.84, h * 0.68, 70, 84, kWhite, true, 4);
    drawEyes(cr, w * 0.84, h * 0.74, 26, 7, Mood::Happy);
    drawMouthLine(cr, w * 0.84, h * 0.66, 22, Mood::Happy, 3);
    drawSparkle(cr, w * 0.93, h * 0.9, 16);
    drawSparkle(cr, w * 0.08, h * 0.8, 14);
}

void paintPopupFrame(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, 8, 8, w - 16, h - 16, 48);
    fillOutlined(cr, {88, 214, 190}, 6);
    roundRectPath(cr, 28, 28, w - 56, h - 56, 34);
    fillPlain(cr, {255, 252, 240});
    drawTooth(cr, w / 2, h * 0.74, 150, 170, kWhite, true, 5);
    drawEyes(cr, w / 2, h * 0.78, 52, 14, Mood::Worried);
    drawMouthLine(cr, w / 2, h * 0.7, 40, Mood::Worried, 5);
}

void paintQuestion(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, w * 0.12, h * 0.1, w * 0.3, h * 0.8, 10);  // door
    fillOutlined(cr, {160, 100, 60}, 4);
    ellipsePath(cr, w * 0.37, h * 0.5, 7, 7);
    fillPlain(cr, {255, 210, 60});
    drawBar(cr, {float(w * 0.48), float(h * 0.5)}, {float(w * 0.66), float(h * 0.5)}, 18, {255, 140, 50});
    cairo_move_to(cr, w * 0.64, h * 0.3);
    cairo_line_to(cr, w * 0.76, h * 0.5);
    cairo_line_to(cr, w * 0.64, h * 0.7);
    cairo_close_path(cr);
    fillOutlined(cr, {255, 140, 50}, 4);
    drawText(cr, "?", w * 0.88, h * 0.52, 110, {160, 100, 230}, {60, 30, 100}, 8);
}

void paintMarker(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    ellipsePath(cr, c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - 2, c.height() / 2.0 - 2);
    fillOutlined(cr, {255, 120, 120}, 3, 0.8);
    drawCross(cr, c.width() / 2.0, c.height() / 2.0, c.width() * 0.5, {255, 255, 255});
}

void paintTick(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    ellipsePath(cr, s / 2, s / 2, s / 2 - 4, s / 2 - 4);
    fillOutlined(cr, kWhite, 4);
    drawTick(cr, s / 2, s / 2, s * 0.8, {80, 200, 70});
}

// A pointing hand in units of the finger's width, fingertip at the origin and the finger
// along +y, so the rest of the hand lies below the tip. It spans x -1.5..2.05, y -5.4..0.
void pointingHand(cairo_t* cr, double f) {
    const Colour skin{255, 214, 170};
    const double line = std::max(2.5, f * 0.14);
    ellipsePath(cr, -1.2 * f, -3.0 * f, 0.32 * f, 0.75 * f);  // thumb along the palm's side
    fillOutlined(cr, skin, line);
    roundRectPath(cr, -1.2 * f, -4.6 * f, 3.2 * f, 2.95 * f, 0.8 * f);  // palm
    fillOutlined(cr, skin, line);
    for (int i = 0; i < 3; ++i) {  // the other fingers folded over the palm
        ellipsePath(cr, (0.75 + 0.58 * i) * f, -1.85 * f, 0.3 * f, 0.36 * f);
        fillOutlined(cr, skin, line * 0.8);
    }
    roundRectPath(cr, -0.5 * f, -2.6 * f, f, 2.6 * f, 0.5 * f);  // index finger
    fillOutlined(cr, skin, line);
    roundRectPath(cr, -1.3 * f, -5.4 * f, 3.35 * f, 0.95 * f, 0.3 * f);  // sleeve cuff
    fillOutlined(cr, {80, 160, 240}, line);
}

// Hint hands: the fingertip sits on the sprite's anchor, the whole hand inside the picture.
struct HandPose {
    Pt anchor;      // fraction of the picture, y up
    double turn;    // radians counter-clockwise: the finger leans left, the hand lies lower right
    double finger;  // finger width as a fraction of the picture's width
};
const HandPose kHandPoses[2] = {
    {{0.2f, 0.9f}, 0.5, 0.165},  // "Indication.png": points up and to the left
    {{0.5f, 1.0f}, 0.0, 0.21},   // "IndicationA.png": points straight up
};
constexpr double kTipInset = 6;  // keeps the rounded tip's outline clear of the top edge

void paintHand(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const HandPose& pose = kHandPoses[r.variant == 0 ? 0 : 1];
    const double w = c.width(), h = c.height();
    cairo_save(cr);
    cairo_translate(cr, w * pose.anchor.x, std::min(h * pose.anchor.y, h - kTipInset));
    cairo_rotate(cr, pose.turn);
    pointingHand(cr, w * pose.finger);
    cairo_restore(cr);
}

void paintVideoBadge(Canvas& c, const AssetRecipe&) {
    cairo_t* cr = c.cr();
    const double s = c.width();
    ellipsePath(cr, s / 2, s / 2, s / 2 - 4, s / 2 - 4);
    fillOutlined(cr, {235, 60, 60}, 4);
    icon(cr, 0, s / 2, s / 2, s * 0.55);
}

void paintParticle(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    switch (r.variant) {
        case 0:  // star, white so the plist can tint it
            starPath(cr, w / 2, h / 2, w * 0.48, w * 0.2, 5);
            fillPlain(cr, kWhite);
            break;
        case 1:  // confetti strip
            roundRectPath(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.4, 3);
            fillPlain(cr, kWhite);
            break;
        default: {  // soft round puff: foam or dust
            cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, r.variant == 2 ? 0.9 : 0.6);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
            if (r.variant == 2) gloss(cr, w * 0.38, h * 0.62, w * 0.1, h * 0.08, 1.0);
        }
    }
    (void)kPi;
    (void)kInk;
}

}  // namespace

void addUiPainters(PainterTable& t) {
    t[std::size_t(Look::Button)] = paintButton;
    t[std::size_t(Look::Title)] = paintTitle;
    t[std::size_t(Look::PopupFrame)] = paintPopupFrame;
    t[std::size_t(Look::PopupQuestion)] = paintQuestion;
    t[std::size_t(Look::Marker)] = paintMarker;
    t[std::size_t(Look::Tick)] = paintTick;
    t[std::size_t(Look::HintHand)] = paintHand;
    t[std::size_t(Look::VideoBadge)] = paintVideoBadge;
    t[std::size_t(Look::Particle)] = paintParticle;
}

}  // namespace art
