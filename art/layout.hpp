// Where things sit in the scenes, in design points: the pictures are sized and drawn from
// these so that every tip, drop zone and child lands where the scenes put it.
#pragma once

namespace art {

struct Pt {
    float x = 0;
    float y = 0;
};

// Full-screen layers are squashed to 0.8 about the screen centre, so a background has to
// reach 128 points past the top and bottom of the 1024-point design to fill the screen.
inline constexpr int kScreenW = 768;
inline constexpr int kScreenH = 1024;
inline constexpr int kTallBgH = 1280;

// Hidden hit markers and probes: a five-year-old's fingertip plus some slack.
inline constexpr int kMarkerSize = 80;

// The patient sits at (385, 390); its tear drops start at (598, 1100) and (186, 1100) of
// the picture, and the mouth layers are centred at (389, 492) of the layer.
inline constexpr int kPatientW = 784;
inline constexpr int kPatientH = 1400;
inline constexpr Pt kPatientPos{385, 390};
inline constexpr Pt kEyeLeft{186, 1112};
inline constexpr Pt kEyeRight{598, 1112};

// Mouth layers: one frame size for every full-mouth picture, centred on the mouth.
inline constexpr Pt kMouth{389, 492};
inline constexpr int kMouthW = 440;
inline constexpr int kMouthH = 320;
inline constexpr float kMouthOpenRx = 182;
inline constexpr float kMouthOpenRy = 126;

// Tooth rows in layer coordinates (centres), shared by the teeth, x-ray and puzzle art.
inline constexpr float kUpperTeethY = 574;
inline constexpr float kLowerTeethY = 410;
inline constexpr float kTeethX[6] = {289, 329, 369, 410, 450, 490};
inline constexpr float kToothW = 38;
inline constexpr float kToothH = 58;

}  // namespace art
