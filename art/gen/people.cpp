#include "art/gen/people.hpp"

#include <cmath>

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;

const PatientLook kLooks[4] = {
    {"girl_1", true, {255, 220, 190}, {130, 80, 45}, {255, 120, 170}, HairStyle::Pigtails, false},
    {"boy_2", false, {170, 110, 75}, {40, 30, 35}, {70, 140, 235}, HairStyle::Curls, false},
    {"boy_1", false, {255, 215, 180}, {235, 120, 40}, {100, 200, 90}, HairStyle::Spikes, true},
    {"girl_2", true, {230, 180, 140}, {250, 210, 90}, {170, 110, 230}, HairStyle::Ponytail, false},
};

void backHair(cairo_t* cr, const PatientLook& l, double cx, double cy, double u) {
    switch (l.hairStyle) {
        case HairStyle::Pigtails:
            for (int s : {-1, 1}) {
                ellipsePath(cr, cx + s * 1.05 * u, cy + 0.15 * u, 0.32 * u, 0.5 * u);
                fillOutlined(cr, l.hair, u * 0.03);
                ellipsePath(cr, cx + s * 0.92 * u, cy + 0.62 * u, 0.14 * u, 0.1 * u);
                fillOutlined(cr, {255, 90, 150}, u * 0.025);
            }
            break;
        case HairStyle::Ponytail:
            ellipsePath(cr, cx + 0.95 * u, cy + 0.2 * u, 0.3 * u, 0.7 * u);
            fillOutlined(cr, l.hair, u * 0.03);
            ellipsePath(cr, cx, cy + 0.15 * u, 1.08 * u, 1.0 * u);
            fillOutlined(cr, l.hair, u * 0.03);
            break;
        default: break;
    }
}

void frontHair(cairo_t* cr, const PatientLook& l, double cx, double cy, double u) {
    const double top = cy + 1.08 * u;
    switch (l.hairStyle) {
        case HairStyle::Curls:
            for (int i = 0; i < 11; ++i) {
                double a = kPi * (0.1 + 0.08 * i);  // the lowest curls end just beside the eyes
                ellipsePath(cr, cx + std::cos(a) * 1.0 * u, cy + std::sin(a) * 0.92 * u + 0.12 * u, 0.22 * u, 0.2 * u);
                fillOutlined(cr, l.hair, u * 0.025);
            }
            break;
        case HairStyle::Spikes:
            cairo_move_to(cr, cx - 1.0 * u, cy + 0.45 * u);
            for (int i = 0; i <= 8; ++i) {
                double x = cx - 1.0 * u + i * 0.25 * u;
                cairo_line_to(cr, x, top + (i % 2 ? 0.25 : -0.2) * u - std::abs(i - 4) * 0.06 * u);
            }
            cairo_line_to(cr, cx + 1.0 * u, cy + 0.45 * u);
            cairo_curve_to(cr, cx + 0.6 * u, cy + 0.75 * u, cx - 0.6 * u, cy + 0.75 * u, cx - 1.0 * u, cy + 0.45 * u);
            cairo_close_path(cr);
            fillOutlined(cr, l.hair, u * 0.03);
            break;
        default:  // a fringe for both girls
            cairo_move_to(cr, cx - 1.02 * u, cy + 0.3 * u);
            cairo_curve_to(cr, cx - 1.0 * u, top + 0.3 * u, cx + 1.0 * u, top + 0.3 * u, cx + 1.02 * u, cy + 0.3 * u);
            cairo_curve_to(cr, cx + 0.7 * u, cy + 0.72 * u, cx + 0.2 * u, cy + 0.62 * u, cx - 0.05 * u, cy + 0.78 * u);
            cairo_curve_to(cr, cx - 0.4 * u, cy + 0.62 * u, cx - 0.8 * u, cy + 0.72 * u, cx - 1.02 * u, cy + 0.3 * u);
            cairo_close_path(cr);
            fillOutlined(cr, l.hair, u * 0.03);
            if (l.hairStyle == HairStyle::Ponytail) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy + 0.2 * u, 1.0 * u, kPi * 0.2, kPi * 0.8);
                cairo_set_line_width(cr, u * 0.09);
                setColour(cr, l.top);
                cairo_stroke(cr);
            }
    }
}

}  // namespace

const PatientLook& patientLook(int patient) { return kLooks[(patient - 1 + 4) % 4]; }

void drawHead(cairo_t* cr, const PatientLook& l, double cx, double cy, double u, Mood mood, bool openMouth, bool eyes) {
    backHair(cr, l, cx, cy, u);
    for (int s : {-1, 1}) {  // ears
        ellipsePath(cr, cx + s * 0.98 * u, cy + 0.02 * u, 0.16 * u, 0.22 * u);
        fillOutlined(cr, l.skin, u * 0.03);
    }
    ellipsePath(cr, cx, cy, u, 1.08 * u);
    fillOutlined(cr, l.skin, u * 0.035);
    for (int s : {-1, 1}) {  // cheeks
        ellipsePath(cr, cx + s * 0.62 * u, cy - 0.2 * u, 0.17 * u, 0.1 * u);
        fillPlain(cr, {255, 120, 130}, 0.35);
    }
    if (l.freckles)
        for (int i = 0; i < 6; ++i)
            ellipsePath(cr, cx + (i < 3 ? -1 : 1) * (0.5 + 0.1 * (i % 3)) * u, cy - (0.05 + 0.06 * (i % 2)) * u, 0.025 * u, 0.025 * u),
                fillPlain(cr, darker(l.skin, 0.3));
    if (eyes) drawEyes(cr, cx, cy + 0.33 * u, 1.114 * u, 0.17 * u, mood);
    ellipsePath(cr, cx, cy - 0.08 * u, 0.08 * u, 0.06 * u);  // nose
    fillPlain(cr, darker(l.skin, 0.15));
    if (openMouth) {
        ellipsePath(cr, cx + 0.011 * u, cy - 0.508 * u, 0.5 * u, 0.35 * u);
        fillOutlined(cr, {120, 20, 40}, u * 0.03);
    } else {
        drawMouthLine(cr, cx, cy - 0.45 * u, 0.5 * u, mood, u * 0.035);
    }
    frontHair(cr, l, cx, cy, u);
}

void drawEyeLids(cairo_t* cr, const PatientLook& l, double cx, double cy, double u) {
    for (int s : {-1, 1}) {
        double x = cx + s * 0.557 * u, y = cy + 0.33 * u;
        ellipsePath(cr, x, y, 0.2 * u, 0.22 * u);
        fillPlain(cr, l.skin);
        cairo_set_line_width(cr, u * 0.03);
        setColour(cr, {60, 40, 50});
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, x, y + 0.04 * u, 0.16 * u, -0.2, -kPi + 0.2);
        cairo_stroke(cr);
    }
}

void drawTearStreams(cairo_t* cr, double cx, double cy, double u) {
    for (int s : {-1, 1}) {
        double x = cx + s * 0.557 * u, y = cy + 0.22 * u;
        cairo_move_to(cr, x - 0.06 * u, y);
        cairo_curve_to(cr, x - 0.1 * u, y - 0.3 * u, x + s * 0.05 * u, y - 0.5 * u, x + s * 0.02 * u, y - 0.62 * u);
        cairo_line_to(cr, x + s * 0.1 * u, y - 0.6 * u);
        cairo_curve_to(cr, x + s * 0.14 * u, y - 0.45 * u, x + 0.1 * u, y - 0.3 * u, x + 0.06 * u, y);
        cairo_close_path(cr);
        setColour(cr, {140, 210, 255}, 0.75);
        cairo_fill(cr);
        ellipsePath(cr, x, y + 0.02 * u, 0.19 * u, 0.06 * u);  // wet lower lid
        setColour(cr, {140, 210, 255}, 0.6);
        cairo_fill(cr);
    }
}

}  // namespace art
