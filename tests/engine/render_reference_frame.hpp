// A small frame with every kind of quad the game draws (scaled, turned, mirrored, tinted,
// faded, added, solid, clipped, atlas halves), squashed onto its target as the tall layout
// is. frames/reference-*.png hold it as the first software renderer drew it.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/draw_list.hpp"
#include "render_support.hpp"

namespace render_test {

constexpr engine::Size kReferenceDesign{320, 400};
constexpr int kReferenceWidth = 256, kReferenceHeight = 256;  // 0.8 across, 0.64 down

struct ReferencePictures {
    engine::Image glow, checker, atlas;
};

inline ReferencePictures referencePictures() {
    ReferencePictures p;
    // A soft disc, its colour running left to right and top to bottom so a mirror shows.
    p.glow = solidImage(48, 40, {0, 0, 0, 0});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            const double d = std::hypot((x - 23.5) / 24, (y - 19.5) / 20);
            const int a = std::clamp(int(std::lround(255 * (1.2 - d * 1.2))), 0, 255);
            setTexel(p.glow, x, y, {255, std::uint8_t(250 - 5 * x), std::uint8_t(6 * y), std::uint8_t(a)});
        }
    p.checker = solidImage(16, 16, kWhite);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x / 4 + y / 4) % 2) setTexel(p.checker, x, y, {30, 60, 200, 255});
    // Left half red, right half a green that fades out to the right.
    p.atlas = solidImage(32, 16, kRed);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) setTexel(p.atlas, x, y, {0, 255, 0, std::uint8_t(255 - 12 * (x - 16))});
    return p;
}

inline engine::DrawList referenceFrame(const ReferencePictures& p) {
    using namespace engine;
    DrawList list;
    const auto quad = [&](const Image* img, Rect src, Size size, Affine at, Color tint = kWhite) {
        DrawQuad q;
        q.image = img;
        q.source = src;
        q.size = size;
        q.transform = at;
        q.tint = tint;
        list.add(q);
        return &list.quads.back();
    };
    const Rect wholeGlow(0, 0, 48, 40), wholeChecker(0, 0, 16, 16);
    quad(&p.checker, wholeChecker, {320, 400}, Affine::identity());
    quad(nullptr, {}, {300, 60}, Affine::translation({10, 330}), {250, 240, 200, 180});
    quad(&p.glow, wholeGlow, {48, 40}, Affine::translation({20, 20}));
    quad(&p.glow, wholeGlow, {110, 92}, Affine::translation({80, 20}));
    quad(&p.glow, wholeGlow, {48, 40}, Affine::translation({220, 40}))->flipX = true;
    quad(&p.glow, wholeGlow, {48, 40}, Affine::translation({270, 40}))->flipY = true;
    quad(&p.glow, wholeGlow, {90, 75},
         Affine::translation({90, 200}) * Affine::rotation(30) * Affine::translation({-45, -37}));
    quad(&p.glow, wholeGlow, {70, 58}, Affine::translation({200, 160}), {255, 128, 64, 200});
    quad(&p.glow, wholeGlow, {70, 58}, Affine::translation({240, 180}), {255, 255, 255, 110});
    quad(&p.glow, wholeGlow, {80, 66},
         Affine::translation({160, 280}) * Affine::rotation(-70) * Affine::translation({-40, -33}),
         {120, 200, 255, 220})->additive = true;
    quad(&p.atlas, Rect(0, 0, 16, 16), {40, 40}, Affine::translation({20, 250}));
    quad(&p.atlas, Rect(16, 0, 16, 16), {40, 40},
         Affine::translation({100, 270}) * Affine::rotation(45) * Affine::translation({-20, -20}));
    quad(nullptr, {}, {60, 20},
         Affine::translation({250, 300}) * Affine::rotation(20) * Affine::translation({-30, -10}),
         {20, 20, 120, 200});
    list.pushClip({Rect(200, 220, 90, 70), Rect(240, 250, 70, 80)});
    quad(&p.glow, wholeGlow, {140, 117}, Affine::translation({180, 210}));
    list.popClip();
    return list;
}

}  // namespace render_test
