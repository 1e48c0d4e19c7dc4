// The SDL window on SDL's dummy video driver: no display, but the real renderer path
// (software fallback, geometry, clip rectangles, read-back) and the real event pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/director.hpp"
#include "engine/core/input.hpp"
#include "engine/core/layer.hpp"
#include "engine/render/sdl_window.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::get().reset();
        Director::get().setDesignResolution(SdlWindow::kDesignSize, FitPolicy::ExactFit);
        ASSERT_TRUE(window.open("render test"));
    }
    void TearDown() override { Director::get().reset(); }

    Color pixel(const Image& img, float designX, float designY) const {
        const int x = int(designX / 768 * float(img.width));
        const int y = int((1024 - designY) / 1024 * float(img.height));
        const std::uint8_t* p = &img.rgba[std::size_t(y * img.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    SdlWindow window;
};

DrawQuad solid(Rect r, Color c) {
    DrawQuad q;
    q.size = r.size;
    q.transform = Affine::translation(r.origin);
    q.tint = c;
    return q;
}

}  // namespace

TEST_F(DummyWindow, FitsPortraitAndDrawsTheListExactly) {
    const Size px = window.pixelSize();
    EXPECT_GT(px.width, 0);
    EXPECT_NEAR(px.height / px.width, 1024.0 / 768, 0.01);  // portrait, the design's shape

    const Image texture = solidImage(8, 8, kGreen);
    DrawList list;
    list.add(solid(Rect(0, 0, 384, 1024), kRed));
    DrawQuad q = solid(Rect(500, 100, 200, 200), kWhite);
    q.image = &texture;
    q.source = Rect(0, 0, 8, 8);
    list.add(q);
    list.pushClip({Rect(400, 600, 100, 100)});
    list.add(solid(Rect(0, 0, 768, 1024), kBlue));
    list.popClip();
    window.present(list);
    const Image shot = window.screenshot();
    ASSERT_EQ(shot.width, int(px.width));
    EXPECT_COLOR(pixel(shot, 100, 500), kRed, 0);
    EXPECT_COLOR(pixel(shot, 600, 200), kGreen, 0);
    EXPECT_COLOR(pixel(shot, 450, 650), kBlue, 0);
    EXPECT_COLOR(pixel(shot, 600, 650), kBlack, 0);
    EXPECT_COLOR(pixel(shot, 450, 550), kBlack, 0);
}

TEST_F(DummyWindow, MouseBecomesTouchesInDesignPoints) {
    std::vector<std::pair<char, Vec2>> seen;
    auto scene = std::make_unique<Scene>("Touches");
    TouchListener l;
    l.began = [&](Vec2 p) { seen.emplace_back('b', p); return true; };
    l.moved = [&](Vec2 p) { seen.emplace_back('m', p); };
    l.ended = [&](Vec2 p) { seen.emplace_back('e', p); };
    scene->addTouchListener(l);
    Director::get().runWithScene(std::move(scene));

    const Size px = window.pixelSize();
    const int w = int(px.width), h = int(px.height);
    SDL_Event down{}, move{}, up{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 0;
    down.button.y = h - 1;  // bottom-left corner
    move.type = SDL_MOUSEMOTION;
    move.motion.x = w / 2;
    move.motion.y = h / 2;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = w - 1;
    up.button.y = 0;  // top-right corner
    for (const SDL_Event& e : {down, move, up}) push(e);
    ASSERT_TRUE(window.pumpEvents());
    Director::get().tick(1.0 / 60);

    ASSERT_EQ(seen.size(), 3u);
    const float tol = 2 * 1024.0f / float(h);
    EXPECT_EQ(seen[0].first, 'b');
    EXPECT_NEAR(seen[0].second.x, 0, tol);
    EXPECT_NEAR(seen[0].second.y, 0, tol);
    EXPECT_NEAR(seen[1].second.x, 384, tol);
    EXPECT_NEAR(seen[1].second.y, 512, tol);
    EXPECT_EQ(seen[2].first, 'e');
    EXPECT_NEAR(seen[2].second.x, 768, tol);
    EXPECT_NEAR(seen[2].second.y, 1024, tol);
}

TEST_F(DummyWindow, BackKeysAndQuit) {
    std::vector<Key> keys;
    auto scene = std::make_unique<Scene>("Keys");
    scene->addKeyListener({[&](Key k) { keys.push_back(k); }});
    Director::get().runWithScene(std::move(scene));

    const SDL_Keycode pressed[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_a};
    for (SDL_Keycode k : pressed) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        push(e);
    }
    ASSERT_TRUE(window.pumpEvents());
    Director::get().tick(1.0 / 60);
    EXPECT_EQ(keys, (std::vector<Key>{Key::Back, Key::Back, Key::Back, Key::Other}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window.pumpEvents());
}
