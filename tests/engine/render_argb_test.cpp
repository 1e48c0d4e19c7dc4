// Premultiplied pixel words: what pictures and frames hold, and their straight colours.
#include <gtest/gtest.h>

#include "engine/core/argb.hpp"

using namespace engine;

TEST(ArgbWords, EveryPremultipliedWordSurvivesTheTripToStraightAndBack) {
    // Screenshots and textures go through straight colour: nothing may drift on the way.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c <= a; ++c) {
            const std::uint32_t w = packArgb(std::uint8_t(a), std::uint8_t(c), std::uint8_t(a - c), std::uint8_t(c / 2));
            ASSERT_EQ(premultiply(unpremultiply(w)), a == 0 ? 0u : w) << a << " " << c;
        }
}

TEST(ArgbWords, PremultiplyScalesColoursByAlphaRounded) {
    struct Case {
        std::uint32_t straight, premultiplied;
    } cases[] = {
        {packArgb(255, 10, 20, 30), packArgb(255, 10, 20, 30)},
        {packArgb(128, 255, 255, 255), packArgb(128, 128, 128, 128)},
        {packArgb(64, 255, 100, 0), packArgb(64, 64, 25, 0)},
        {packArgb(0, 255, 255, 255), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(premultiply(c.straight), c.premultiplied) << std::hex << c.straight;
}
