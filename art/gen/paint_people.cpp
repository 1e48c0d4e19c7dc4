// The patient in the chair (784 x 1400): its own eyes sit where the tear drops start and its
// open mouth lies under the mouth layers at (389, 492) of the layer.
#include "art/gen/painters.hpp"
#include "art/gen/people.hpp"

namespace art {
namespace {

// Head centre and radius in picture points, from the eye and mouth points of the layout.
constexpr double kHeadU = 370;
constexpr Pt kHead{392, 990};

// Mouth-layer positions are layer points; in the patient picture they are offset by this.
constexpr Pt kLayerToPatient{kPatientW / 2.0f - kPatientPos.x, kPatientH / 2.0f - kPatientPos.y};

void body(cairo_t* cr, const PatientLook& l) {
    roundRectPath(cr, 300, 480, 184, 160, 40);  // neck
    fillOutlined(cr, l.skin, 8);
    cairo_move_to(cr, 20, 0);
    cairo_curve_to(cr, 20, 380, 120, 520, 392, 520);
    cairo_curve_to(cr, 664, 520, 764, 380, 764, 0);
    cairo_close_path(cr);
    fillOutlined(cr, l.top, 10);
    cairo_move_to(cr, 200, 80);  // dentist's bib
    cairo_line_to(cr, 584, 80);
    cairo_line_to(cr, 600, 500);
    cairo_curve_to(cr, 500, 540, 284, 540, 184, 500);
    cairo_close_path(cr);
    fillOutlined(cr, {200, 235, 255}, 8);
    for (int i = 0; i < 3; ++i) drawSparkle(cr, 300 + i * 90, 300 - (i % 2) * 60, 18, 0.9);
}

// The eyes and mouth fix the head's size, which leaves no room above it for the hair: the
// crown above the brows is drawn squashed so the tallest hair ends inside the picture.
constexpr int kCrownLine = 1215;   // just above the brows
constexpr double kCrownSquash = 0.62;

void paintPatient(Canvas& c, const AssetRecipe& r) {
    const PatientLook& l = patientLook(r.variant);
    const bool healed = r.accent.r != 0;
    const Mood mood = healed ? Mood::Happy : Mood::Sad;
    cairo_t* cr = c.cr();
    body(cr, l);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, c.width(), kCrownLine);
    cairo_clip(cr);
    drawHead(cr, l, kHead.x, kHead.y, kHeadU, mood, !healed);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, kCrownLine, c.width(), c.height() - kCrownLine);
    cairo_clip(cr);
    cairo_translate(cr, 0, kCrownLine);
    cairo_scale(cr, 1, kCrownSquash);
    cairo_translate(cr, 0, -kCrownLine);
    drawHead(cr, l, kHead.x, kHead.y, kHeadU, mood, !healed);
    cairo_restore(cr);
}

void paintTears(Canvas& c, const AssetRecipe&) { drawTearStreams(c.cr(), kHead.x, kHead.y, kHeadU); }

void paintBlink(Canvas& c, const AssetRecipe& r) {
    drawEyeLids(c.cr(), patientLook(r.variant), kHead.x, kHead.y, kHeadU);
}

void paintTearDrop(Canvas& c, const AssetRecipe&) {
    dropPath(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() - 8, c.height() - 6);
    fillOutlined(c.cr(), {150, 215, 255}, 3);
    gloss(c.cr(), c.width() * 0.38, c.height() * 0.35, 5, 8, 0.8);
}

// X-ray film: skull, jaw and the two tooth rows where the mouth layers have them.
void paintXRay(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    const bool healed = r.accent.r != 0;
    vGradient(cr, 0, 0, c.width(), c.height(), {15, 30, 60}, {30, 60, 100});
    const Colour bone{200, 230, 255};
    ellipsePath(cr, kHead.x, kHead.y + 20, kHeadU * 0.95, kHeadU * 0.98);  // skull, inside the film
    setColour(cr, bone, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 14);
    setColour(cr, bone, 0.6);
    cairo_stroke(cr);
    for (Pt eye : {kEyeLeft, kEyeRight}) {
        ellipsePath(cr, eye.x, eye.y, 90, 80);
        fillPlain(cr, {10, 20, 40}, 0.9);
    }
    cairo_translate(cr, kLayerToPatient.x, kLayerToPatient.y);
    for (float rowY : {kUpperTeethY, kLowerTeethY}) {
        bool crownUp = rowY < kMouth.y;
        for (int i = -1; i <= 6; ++i) {
            double x = i < 0 ? 249 : i > 5 ? 530 : kTeethX[i];
            toothPath(cr, x, rowY + (crownUp ? -14 : 14), kToothW, kToothH * 1.6, crownUp);
            setColour(cr, bone, 0.85);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            setColour(cr, {255, 255, 255}, 0.9);
            cairo_stroke(cr);
        }
    }
    if (!healed) {  // the cracked tooth next to the x-ray's target
        cairo_set_line_width(cr, 5);
        setColour(cr, {255, 70, 70});
        cairo_move_to(cr, 252, 600);
        cairo_line_to(cr, 262, 575);
        cairo_line_to(cr, 250, 556);
        cairo_line_to(cr, 264, 530);
        cairo_stroke(cr);
    }
}

}  // namespace

void addPeoplePainters(PainterTable& t) {
    t[std::size_t(Look::Patient)] = paintPatient;
    t[std::size_t(Look::PatientTears)] = paintTears;
    t[std::size_t(Look::PatientBlink)] = paintBlink;
    t[std::size_t(Look::TearDrop)] = paintTearDrop;
    t[std::size_t(Look::XRay)] = paintXRay;
}

}  // namespace art
