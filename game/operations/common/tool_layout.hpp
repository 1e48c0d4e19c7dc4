// Where the tools sit and work: how far below the panel a tool set waits before it slides
// in, and each in-hand picture's working tip from the finger (the point that must meet the
// tooth, the spot or the germ). The scenes place their probes with these, the autoplay
// aims the finger with them and the tests touch through them, so a tool drawn anew is moved
// here once. The art's own table (art/manifest.cpp) draws the pictures to the same tips.
#pragma once

#include "engine/core/math.hpp"

namespace op {

// A tool set waits this far (plus the tall layout's T) below its panel homes.
inline constexpr float kOffPanel = 500;
// A hopping hint hand points from this far above its spot.
inline constexpr engine::Vec2 kJumpHintAbove{0, 50};

namespace tip {

using engine::Vec2;

// Operations 1 and 3 share the suction tube, the toothpaste tube and the brush.
inline constexpr Vec2 kSuctionTube{55, 165};
inline constexpr Vec2 kPasteTube{50, 0};
inline constexpr Vec2 kBrush{-150, 20};
// operation 1
inline constexpr Vec2 kDrill{-95, 135};
inline constexpr Vec2 kTongueCleaner{60, 110};
inline constexpr Vec2 kSpray{0, 100};
inline constexpr Vec2 kScraper{-150, 0};
// operation 2
inline constexpr Vec2 kTweezers{-125, -150};
inline constexpr Vec2 kPliers{0, 150};  // the jaws ride above the finger
inline constexpr Vec2 kSwab{135, 50};
inline constexpr Vec2 kPlacer{0, 210};
inline constexpr Vec2 kFiller{110, 135};
// operation 3
inline constexpr Vec2 kFillingMachine{-80, 75};
inline constexpr Vec2 kMagnifier{0, 200};
inline constexpr Vec2 kCandyRemover{-180, 0};
inline constexpr Vec2 kXray{0, -70};
inline constexpr Vec2 kGermSpray{-20, 90};
// operation 4
inline constexpr Vec2 kGel{0, 170};
inline constexpr Vec2 kPinInHand{0, 50};  // a pin in hand rides this far above the finger
inline constexpr Vec2 kPopper{-115, -130};

}  // namespace tip
}  // namespace op
