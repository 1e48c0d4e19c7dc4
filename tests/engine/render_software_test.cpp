// The software target on hand-made draw lists: one design point per pixel, so every
// expectation is a pixel count.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/png_loader.hpp"
#include "engine/render/software_renderer.hpp"
#include "render_reference_frame.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

constexpr Size kDesign{64, 64};

DrawQuad solid(Rect r, Color c) {
    DrawQuad q;
    q.size = r.size;
    q.transform = Affine::translation(r.origin);
    q.tint = c;
    return q;
}

DrawQuad textured(const Image& img, Rect r) {
    DrawQuad q = solid(r, kWhite);
    q.image = &img;
    q.source = Rect(0, 0, float(img.width), float(img.height));
    return q;
}

// 2x2: top row red, green; bottom row blue, white.
Image quadrants() {
    Image img = solidImage(2, 2, kRed);
    setTexel(img, 1, 0, kGreen);
    setTexel(img, 0, 1, kBlue);
    setTexel(img, 1, 1, kWhite);
    return img;
}

struct Target : SoftwareRenderer {
    Target() : SoftwareRenderer(64, 64, kDesign) { setSampling(Sampling::Nearest); }
    bool untouched() const {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (!sameColor(pixel(x, y), kBlack)) return false;
        return true;
    }
};

}  // namespace

TEST(SoftwareRenderer, SolidQuadCoversExactlyItsPixels) {
    DrawList list;
    list.add(solid(Rect(10, 20, 5, 4), kRed));  // rows 64-24 .. 64-20
    Target t;
    t.render(list);
    struct { int x, y; bool inside; } cases[] = {
        {10, 40, true}, {14, 43, true}, {9, 40, false}, {15, 40, false}, {10, 39, false}, {10, 44, false}};
    for (auto c : cases)
        EXPECT_COLOR(t.pixel(c.x, c.y), c.inside ? kRed : kBlack, 0) << c.x << "," << c.y;
    EXPECT_COLOR(t.pixelAt({12, 22}), kRed, 0);
}

TEST(SoftwareRenderer, BlendsByOpacityNormallyOrAdditively) {
    struct Case {
        const char* what;
        Color under, over;
        bool additive;
        Color expected;
    } cases[] = {
        {"half white on black", kBlack, {255, 255, 255, 128}, false, {128, 128, 128, 255}},
        {"opaque replaces", kBlue, kRed, false, kRed},
        {"added and clamped", {100, 0, 0, 255}, {200, 10, 0, 255}, true, {255, 10, 0, 255}},
        {"added by opacity", {100, 0, 0, 255}, {200, 0, 0, 128}, true, {200, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.add(solid(Rect(0, 0, 64, 64), c.under));
        DrawQuad q = solid(Rect(0, 0, 64, 64), c.over);
        q.additive = c.additive;
        list.add(q);
        Target t;
        t.render(list);
        EXPECT_COLOR(t.pixel(5, 5), c.expected, 1) << c.what;
    }
}

TEST(SoftwareRenderer, LaterQuadsDrawOverEarlierOnes) {
    DrawList list;
    list.add(solid(Rect(0, 0, 40, 40), kRed));
    list.add(solid(Rect(20, 20, 40, 40), kGreen));
    Target t;
    t.render(list);
    EXPECT_COLOR(t.pixelAt({30, 30}), kGreen, 0);
    EXPECT_COLOR(t.pixelAt({10, 10}), kRed, 0);
}

TEST(SoftwareRenderer, TopImageRowLandsAtTheTopAndFlipsMirror) {
    const Image img = quadrants();
    struct Case {
        bool flipX, flipY;
        Color topLeft, bottomRight;
    } cases[] = {{false, false, kRed, kWhite},
                 {true, false, kGreen, kBlue},
                 {false, true, kBlue, kGreen},
                 {true, true, kWhite, kRed}};
    for (const Case& c : cases) {
        DrawList list;
        DrawQuad q = textured(img, Rect(10, 10, 20, 20));
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        list.add(q);
        Target t;
        t.render(list);
        EXPECT_COLOR(t.pixelAt({15, 25}), c.topLeft, 0) << c.flipX << c.flipY;
        EXPECT_COLOR(t.pixelAt({25, 15}), c.bottomRight, 0) << c.flipX << c.flipY;
    }
}

TEST(SoftwareRenderer, TintMultipliesTheImage) {
    const Image img = solidImage(4, 4, {200, 100, 50, 255});
    DrawList list;
    DrawQuad q = textured(img, Rect(0, 0, 64, 64));
    q.tint = {255, 128, 0, 255};
    list.add(q);
    Target t;
    t.render(list);
    const Color expected{200, 50, 0, 255};
    EXPECT_COLOR(t.pixel(30, 30), expected, 1);
}

TEST(SoftwareRenderer, RotationTurnsClockwise) {
    DrawList list;
    DrawQuad q = solid(Rect(0, 0, 20, 10), kRed);
    // (1, 0) goes to (0, -1): the bar hangs down from (32, 32).
    q.transform = Affine::translation({32, 32}) * Affine::rotation(90);
    list.add(q);
    Target t;
    t.render(list);
    EXPECT_COLOR(t.pixelAt({37, 20}), kRed, 0);
    EXPECT_COLOR(t.pixelAt({45, 35}), kBlack, 0);
    EXPECT_COLOR(t.pixelAt({28, 20}), kBlack, 0);
}

TEST(SoftwareRenderer, FlatOrEmptyQuadsDrawNothing) {
    const Image img = quadrants();
    DrawQuad flat = textured(img, Rect(0, 0, 30, 30));
    flat.transform = Affine::scaling(0, 1);
    DrawQuad transparent = solid(Rect(0, 0, 30, 30), {255, 0, 0, 0});
    DrawQuad noSize = solid(Rect(5, 5, 0, 30), kRed);
    DrawQuad offScreen = solid(Rect(-500, 700, 30, 30), kRed);
    for (const DrawQuad& q : {flat, transparent, noSize, offScreen}) {
        DrawList list;
        list.add(q);
        Target t;
        t.render(list);
        EXPECT_TRUE(t.untouched());
    }
}

TEST(SoftwareRenderer, ClipIsAUnionDrawnOnceWhereRectanglesOverlap) {
    DrawList list;
    list.pushClip({Rect(0, 0, 20, 20), Rect(10, 10, 20, 20)});
    list.add(solid(Rect(0, 0, 64, 64), {255, 255, 255, 128}));
    list.popClip();
    Target t;
    t.render(list);
    const Color half{128, 128, 128, 255};
    EXPECT_COLOR(t.pixelAt({5, 5}), half, 1);
    EXPECT_COLOR(t.pixelAt({15, 15}), half, 1);  // in both rectangles, blended once
    EXPECT_COLOR(t.pixelAt({25, 25}), half, 1);
    EXPECT_COLOR(t.pixelAt({25, 5}), kBlack, 0);
    EXPECT_COLOR(t.pixelAt({40, 40}), kBlack, 0);
}

TEST(SoftwareRenderer, NestedClipsIntersectAndPoppedClipsEnd) {
    DrawList list;
    list.pushClip({Rect(0, 0, 30, 64)});
    list.pushClip({Rect(20, 0, 40, 30)});
    list.add(solid(Rect(0, 0, 64, 64), kRed));
    list.popClip();
    list.add(solid(Rect(0, 40, 64, 10), kGreen));
    list.popClip();
    list.add(solid(Rect(0, 55, 64, 5), kBlue));
    list.pushClip({});
    list.add(solid(Rect(0, 0, 64, 64), kWhite));  // an empty stencil lets nothing through
    list.popClip();
    Target t;
    t.render(list);
    EXPECT_COLOR(t.pixelAt({25, 10}), kRed, 0);
    EXPECT_COLOR(t.pixelAt({10, 10}), kBlack, 0);
    EXPECT_COLOR(t.pixelAt({40, 10}), kBlack, 0);
    EXPECT_COLOR(t.pixelAt({10, 45}), kGreen, 0);
    EXPECT_COLOR(t.pixelAt({40, 45}), kBlack, 0);
    EXPECT_COLOR(t.pixelAt({60, 57}), kBlue, 0);
}

TEST(SoftwareRenderer, SamplesStayInsideTheSourceRectangle) {
    // An atlas page: left half red, right half green; the quad shows the left half only.
    Image page = solidImage(4, 2, kRed);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) setTexel(page, x, y, kGreen);
    for (Sampling s : {Sampling::Nearest, Sampling::Bilinear}) {
        DrawList list;
        DrawQuad q = textured(page, Rect(0, 0, 64, 64));
        q.source = Rect(0, 0, 2, 2);
        list.add(q);
        SoftwareRenderer t(64, 64, kDesign);
        t.setSampling(s);
        t.render(list);
        for (int x : {0, 31, 63}) EXPECT_COLOR(t.pixel(x, 32), kRed, 0) << x;
    }
}

TEST(SoftwareRenderer, BilinearBlendsNeighbouringTexels) {
    Image img = solidImage(2, 1, kBlack);
    setTexel(img, 1, 0, kWhite);
    DrawList list;
    list.add(textured(img, Rect(0, 0, 64, 64)));
    SoftwareRenderer t(64, 64, kDesign);
    t.render(list);
    EXPECT_COLOR(t.pixel(0, 0), kBlack, 0);
    EXPECT_COLOR(t.pixel(63, 0), kWhite, 0);
    const Color mid = t.pixel(32, 0);
    EXPECT_GT(mid.r, 100);
    EXPECT_LT(mid.r, 155);
}

TEST(SoftwareRenderer, StretchesTheDesignOntoTheTarget) {
    DrawList list;
    list.add(solid(Rect(0, 0, 384, 512), kRed));  // the lower-left quarter of the design
    SoftwareRenderer t(192, 256);
    t.render(list);
    EXPECT_COLOR(t.pixel(95, 128), kRed, 0);
    EXPECT_COLOR(t.pixel(96, 128), kBlack, 0);
    EXPECT_COLOR(t.pixel(95, 127), kBlack, 0);
}

TEST(SoftwareRenderer, SeeThroughTexelsAddNoColourOfTheirOwn) {
    // White fading to nothing over white: a fringe of the transparent texel's black would show.
    Image img = solidImage(2, 1, kWhite);
    setTexel(img, 1, 0, {0, 0, 0, 0});
    for (bool turned : {false, true}) {
        DrawList list;
        list.add(solid(Rect(0, 0, 64, 64), kWhite));
        DrawQuad q = textured(img, Rect(8, 8, 48, 48));
        if (turned) q.transform = Affine::translation({32, 6}) * Affine::rotation(45) * Affine::translation({-24, -24});
        list.add(q);
        SoftwareRenderer t(64, 64, kDesign);
        t.render(list);
        for (int x = 0; x < 64; ++x) EXPECT_COLOR(t.pixel(x, 32), kWhite, 1) << x << (turned ? " turned" : "");
    }
}

TEST(SoftwareRenderer, PicturePixelsMadeAnewShowOnTheNextFrame) {
    Image img = solidImage(4, 4, kRed);
    DrawList list;
    list.add(textured(img, Rect(0, 0, 64, 64)));
    Target t;
    t.render(list);
    EXPECT_COLOR(t.pixel(30, 30), kRed, 0);
    img = solidImage(8, 8, kBlue);  // decoded again: other pixels, elsewhere in memory
    list.quads[0].source = Rect(0, 0, 8, 8);
    t.render(list);
    EXPECT_COLOR(t.pixel(30, 30), kBlue, 0);
}

TEST(SoftwareRenderer, PicturesBlendByTintAndOpacity) {
    struct Case {
        const char* what;
        Color texel, tint, under;
        bool additive;
        Color expected;
    } cases[] = {
        {"tinted and half faded", {200, 100, 50, 255}, {255, 128, 0, 128}, kBlue, false, {100, 25, 127, 255}},
        {"tinted and added", {200, 100, 50, 255}, {255, 128, 0, 128}, {0, 0, 100, 255}, true, {100, 25, 100, 255}},
        {"half see-through picture", {200, 100, 50, 128}, kWhite, kBlue, false, {100, 50, 152, 255}},
        {"see-through, tinted, faded", {200, 100, 50, 128}, {0, 255, 255, 128}, kRed, false, {191, 25, 13, 255}},
    };
    for (const Case& c : cases) {
        const Image img = solidImage(4, 4, c.texel);
        for (Sampling s : {Sampling::Nearest, Sampling::Bilinear}) {
            DrawList list;
            list.add(solid(Rect(0, 0, 64, 64), c.under));
            DrawQuad q = textured(img, Rect(0, 0, 64, 64));
            q.tint = c.tint;
            q.additive = c.additive;
            list.add(q);
            SoftwareRenderer t(64, 64, kDesign);
            t.setSampling(s);
            t.render(list);
            EXPECT_COLOR(t.pixel(30, 30), c.expected, 2) << c.what;
        }
    }
}

TEST(SoftwareRenderer, APictureCutManyWaysShowsEachCut) {
    // A strip of 200 columns, each its own shade, shown one column a frame (a moving window).
    Image strip = solidImage(200, 1, kBlack);
    for (int x = 0; x < 200; ++x) setTexel(strip, x, 0, {std::uint8_t(x), 0, std::uint8_t(255 - x), 255});
    DrawList list;
    list.add(textured(strip, Rect(0, 0, 64, 64)));
    Target t;
    for (int x = 0; x < 200; x += 3) {
        list.quads[0].source = Rect(float(x), 0, 1, 1);
        t.render(list);
        const Color want{std::uint8_t(x), 0, std::uint8_t(255 - x), 255};
        ASSERT_TRUE(sameColor(t.pixel(20, 20), want)) << x << ": got " << str(t.pixel(20, 20));
    }
}

TEST(SoftwareRenderer, ClipsOfAnEarlierFrameDoNotLinger) {
    Target t;
    DrawList clipped;
    clipped.pushClip({Rect(0, 0, 10, 10)});
    clipped.add(solid(Rect(0, 0, 64, 64), kRed));
    clipped.popClip();
    t.render(clipped);
    EXPECT_COLOR(t.pixelAt({40, 40}), kBlack, 0);
    DrawList open;
    open.add(solid(Rect(0, 0, 64, 64), kGreen));
    DrawList strayIndex = open;
    strayIndex.quads[0].clip = 0;  // names a clip this frame does not have: drawn unclipped
    for (const DrawList* list : {&open, &strayIndex}) {
        t.render(*list);
        EXPECT_COLOR(t.pixelAt({40, 40}), kGreen, 0);
    }
}

TEST(SoftwareRenderer, DrawsTheReferenceFrameAsBefore) {
    const ReferencePictures pictures = referencePictures();
    const DrawList list = referenceFrame(pictures);
    for (auto [sampling, name] :
         {std::pair{Sampling::Bilinear, "bilinear"}, std::pair{Sampling::Nearest, "nearest"}}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(RENDER_FRAMES_DIR) + "/reference-" + name + ".png";
        std::ifstream in(path, std::ios::binary);
        const auto reference = decodePng(std::string(std::istreambuf_iterator<char>(in), {}), path);
        ASSERT_TRUE(reference);
        SoftwareRenderer t(kReferenceWidth, kReferenceHeight, kReferenceDesign);
        t.setSampling(sampling);
        t.render(list);
        ASSERT_EQ(reference->width, kReferenceWidth);
        ASSERT_EQ(reference->height, kReferenceHeight);
        // Edges may differ (see-through texels no longer darken them); the picture may not.
        double sum = 0;
        int farOff = 0;
        for (int y = 0; y < kReferenceHeight; ++y)
            for (int x = 0; x < kReferenceWidth; ++x) {
                const Color a = t.pixel(x, y), b = texel(*reference, x, y);
                const int d[3] = {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)};
                sum += d[0] + d[1] + d[2];
                farOff += std::max({d[0], d[1], d[2]}) > 32;
            }
        const double pixels = double(kReferenceWidth) * kReferenceHeight;
        EXPECT_LT(sum / (3 * pixels), 0.5) << "mean difference per channel";
        EXPECT_LT(farOff, pixels / 200) << "pixels off by more than 32";
    }
}
