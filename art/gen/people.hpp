// The four patients' looks and the head drawing shared by the operation pictures and the
// waiting-room skeletons, so patient i looks the same in both.
#pragma once

#include <cairo.h>

#include "art/gen/shapes.hpp"

namespace art {

enum class HairStyle { Pigtails, Curls, Spikes, Ponytail };

struct PatientLook {
    const char* skeleton;  // waiting-room skeleton of the same child
    bool girl;
    Colour skin;
    Colour hair;
    Colour top;
    HairStyle hairStyle;
    bool freckles;
};

// Patients 1 to 4 (CharNo).
[[nodiscard]] const PatientLook& patientLook(int patient);

enum class FacePart { All, BackHair, Face, FrontHair };

// Head of radius u at (cx, cy), y up. An open mouth is the dark cavity the mouth layers
// cover; otherwise the mouth follows the mood.
void drawHead(cairo_t* cr, const PatientLook& look, double cx, double cy, double u, Mood mood,
              bool openMouth, bool eyes = true);
void drawEyeLids(cairo_t* cr, const PatientLook& look, double cx, double cy, double u);
void drawTearStreams(cairo_t* cr, double cx, double cy, double u);

}  // namespace art
