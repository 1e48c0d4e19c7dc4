// Small pictures on shared texture pages, where SDL draws the quads (as on a GPU): a frame
// of many different small pictures goes to SDL in a few calls and shows the same pixels as
// with a texture per picture. Run on SDL's software renderer (nearest texels) and on
// OpenGL through the offscreen driver (Mesa, linear filtering: there a picture's edge texels
// are blended with what lies beside them on the page, so its border copied from the edge
// is what keeps the edge as it was).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/director.hpp"
#include "engine/core/picture.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "render_support.hpp"

using namespace engine;

namespace {

struct Backend {
    const char* video;
    const char* renderer;  // null: SDL's choice
    int tolerance;         // per channel: filtering weights rounded otherwise on another page
    bool onePass;          // changed areas repainted in one pass (a GPU)
};
constexpr Backend kBackends[] = {
    {"dummy", nullptr, 0, false},
    {"offscreen", "opengl", 1, true},
    {"offscreen", "opengles2", 1, true},
};

// "pN.png": N-dependent size and a pattern of colours, its edges unlike its middle, so that
// a texel read from a neighbour on the page or off the edge shows.
class PatternLoader : public PictureLoader {
public:
    static Size sizeOf(int n) {
        if (n == kBig) return {600, 120};  // too big to share a page
        return {float(9 + n * 7 % 61), float(5 + n * 11 % 53)};
    }
    static constexpr int kBig = 99;
    std::optional<Size> probe(const std::string& name) override { return sizeOf(number(name)); }
    std::optional<Image> decode(const std::string& name) override {
        const int n = number(name);
        const Size s = sizeOf(n);
        Image img;
        img.width = int(s.width);
        img.height = int(s.height);
        img.argb.resize(std::size_t(img.width) * std::size_t(img.height));
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const bool edge = x == 0 || y == 0 || x == img.width - 1 || y == img.height - 1;
                const auto a = std::uint8_t(edge ? 128 : 255);
                render_test::setTexel(img, x, y,
                                      {std::uint8_t(n * 37), std::uint8_t(x * 255 / img.width),
                                       std::uint8_t(y * 255 / img.height), a});
            }
        return img;
    }

private:
    static int number(const std::string& name) { return std::stoi(name.substr(1)); }
};

class TextureAtlasTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", GetParam().video, 1);
        if (GetParam().renderer) ::setenv("SDL_RENDER_DRIVER", GetParam().renderer, 1);
        Director::get().reset();
        Director::get().setDesignResolution(SdlWindow::kDesignSize, FitPolicy::ExactFit);
        PictureCache::get().setLoader(std::make_shared<PatternLoader>());
    }
    void TearDown() override {
        ::unsetenv("SDL_RENDER_DRIVER");
        Director::get().reset();
        PictureCache::get().setLoader(nullptr);
    }

    // Forty small pictures in a grid, some turned, flipped, tinted, shown in part, scaled up
    // and down; the big one in the middle of them.
    static void fill(DrawList& list) {
        list.decodeImages = false;
        for (int n = 0; n < 41; ++n) {
            const int id = n == 20 ? PatternLoader::kBig : n;
            const Picture* p = PictureCache::get().picture("p" + std::to_string(id) + ".png");
            DrawQuad q;
            q.picture = p;
            q.source = n % 5 == 3 ? Rect(1, 2, p->size.width - 3, p->size.height - 2)
                                  : Rect(0, 0, p->size.width, p->size.height);
            q.size = {q.source.size.width * (0.6f + float(n % 4) * 0.45f),
                      q.source.size.height * (0.7f + float(n % 3) * 0.5f)};
            q.transform = Affine::translation({20.5f + float(n % 7) * 105, 30.25f + float(n / 7) * 160});
            if (n % 6 == 1) q.transform = q.transform * Affine::rotation(17);
            q.flipX = n % 4 == 2;
            q.flipY = n % 9 == 4;
            if (n % 5 == 0) q.tint = {200, 120, 255, 180};
            q.additive = n == 33;
            list.add(q);
        }
    }
    struct Drawn {
        Image shot;
        int calls = 0;
    };
    static std::optional<Drawn> draw(bool share) {
        SdlWindow window;
        window.setSdlDrawing(true);
        window.shareSmallPictures(share);
        if (!window.open("texture atlas")) return std::nullopt;
        DrawList list;
        fill(list);
        window.present(list);
        Drawn out{window.screenshot(), window.lastDrawCalls()};
        return out;
    }
};

TEST_P(TextureAtlasTest, ManySmallPicturesAreAFewCallsWithTheSamePixels) {
    const std::optional<Drawn> ownOr = draw(false);
    if (!ownOr) GTEST_SKIP() << "no window on " << GetParam().video << " here";
    const std::optional<Drawn> sharedOr = draw(true);
    ASSERT_TRUE(sharedOr);
    const Drawn &own = *ownOr, &shared = *sharedOr;
    // Each picture its own call before; now the small ones before the big, the big, the
    // small ones after it but the added one, the added one, the rest.
    EXPECT_EQ(own.calls, 41);
    EXPECT_EQ(shared.calls, 5);
    ASSERT_EQ(shared.shot.width, own.shot.width);
    ASSERT_EQ(shared.shot.height, own.shot.height);
    int worst = 0;
    for (std::size_t i = 0; i < own.shot.argb.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            worst = std::max(worst, std::abs(int(own.shot.argb[i] >> shift & 0xff) -
                                             int(shared.shot.argb[i] >> shift & 0xff)));
    EXPECT_LE(worst, GetParam().tolerance) << "pixels unlike a texture per picture";
}

// The largest difference of any channel of any pixel.
int worstDifference(const Image& a, const Image& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            worst = std::max(worst, std::abs(int(a.argb[i] >> shift & 0xff) - int(b.argb[i] >> shift & 0xff)));
    return worst;
}

// Pictures in a row under one stencil of two rectangles (an x-ray window, a popup's
// panes) are one call per rectangle, and look as drawn one by one.
TEST_P(TextureAtlasTest, StencilledPicturesInARowAreOneCallPerRectangle) {
    auto draw = [](bool share) -> std::optional<Drawn> {
        SdlWindow window;
        window.setSdlDrawing(true);
        window.shareSmallPictures(share);
        if (!window.open("stencil")) return std::nullopt;
        DrawList list;
        list.decodeImages = false;
        list.pushClip({Rect(50, 100, 300, 400), Rect(400, 550, 300, 300)});
        for (int n = 0; n < 12; ++n) {
            const Picture* p = PictureCache::get().picture("p" + std::to_string(n) + ".png");
            DrawQuad q;
            q.picture = p;
            q.source = Rect(0, 0, p->size.width, p->size.height);
            q.size = {90, 70};
            q.transform = Affine::translation({30.5f + float(n % 4) * 170, 80.25f + float(n / 4) * 280});
            list.add(q);
        }
        list.popClip();
        window.present(list);
        return Drawn{window.screenshot(), window.lastDrawCalls()};
    };
    const std::optional<Drawn> own = draw(false);
    if (!own) GTEST_SKIP() << "no window on " << GetParam().video << " here";
    const std::optional<Drawn> shared = draw(true);
    ASSERT_TRUE(shared);
    EXPECT_EQ(own->calls, 12 * 2);
    EXPECT_EQ(shared->calls, 2);
    EXPECT_LE(worstDifference(own->shot, shared->shot), GetParam().tolerance);
}


// Two small changes far apart are repainted as two areas but, on a GPU, in one pass: the pictures
// that cross both areas (a stretched one under everything, a turned one, a flipped one)
// are cut to each area, their runs are not broken by the areas, and the frame is the same
// as one painted whole.
TEST_P(TextureAtlasTest, ChangesFarApartRepaintInOnePassAndLookAsAWholeFrame) {
    SdlWindow window;
    window.setSdlDrawing(true);
    if (!window.open("two areas")) GTEST_SKIP() << "no window on " << GetParam().video << " here";
    auto frame = [](float shift) {
        DrawList list;
        list.decodeImages = false;
        auto add = [&](int n, Rect at, float turn = 0, bool flip = false) {
            const Picture* p = PictureCache::get().picture("p" + std::to_string(n) + ".png");
            DrawQuad q;
            q.picture = p;
            q.source = Rect(0, 0, p->size.width, p->size.height);
            q.size = at.size;
            q.transform = Affine::translation(at.origin) * Affine::rotation(turn);
            q.flipX = flip;
            list.add(q);
        };
        add(5, Rect(0, 0, 768, 1024));  // stretched under everything
        add(7, Rect(60, 40, 200, 200), 17);
        add(3, Rect(100 + shift, 100, 60, 60));  // moves
        add(PatternLoader::kBig, Rect(400, 700, 300, 120));
        add(9, Rect(450 + shift, 720, 60, 60));  // moves
        add(11, Rect(420, 680, 150, 100), 0, true);
        return list;
    };
    DrawList first = frame(0), second = frame(3);
    window.present(first);
    window.present(second);
    EXPECT_LT(window.lastRepaintShare(), 0.1);
    // The small pictures up to the big one, the big one, the small ones after it; where
    // each area has its pass, the first area's one call and the second's three.
    EXPECT_EQ(window.lastDrawCalls(), GetParam().onePass ? 3 : 4);
    const Image partial = window.screenshot();
    window.forgetTextures();  // the next read paints the frame whole
    const Image whole = window.screenshot();
    ASSERT_EQ(partial.argb.size(), whole.argb.size());
    EXPECT_LE(worstDifference(partial, whole), GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Renderers, TextureAtlasTest, ::testing::ValuesIn(kBackends),
                         [](const auto& info) {
                             return std::string(info.param.renderer ? info.param.renderer : "software");
                         });

}  // namespace
