// Where the CPU draws (OpenGL on Mesa's llvmpipe, SDL's software renderer), a frame that
// changed in a few boxes goes up to the screen as those boxes alone and the rest of the
// screen keeps the frame before: what the screen shows must still be each new frame whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/argb.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "x_session.hpp"

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawQuad;
using engine::Rect;

constexpr engine::Size kFrame{200, 200};

DrawQuad solid(Rect r, Color c) {
    DrawQuad q;
    q.source = Rect(0, 0, 1, 1);
    q.size = r.size;
    q.transform = engine::Affine::translation(r.origin);
    q.tint = c;
    return q;
}

// A blue frame with a red and a green square somewhere on it.
DrawList frame(Rect red, Rect green) {
    DrawList l;
    l.add(solid(Rect(0, 0, kFrame.width, kFrame.height), {20, 40, 200, 255}));
    l.add(solid(red, {220, 30, 30, 255}));
    l.add(solid(green, {30, 200, 60, 200}));
    return l;
}

std::vector<std::uint32_t> rgb(const engine::Image& img) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t p : engine::straightPixels(img)) out.push_back(p & 0xffffff);
    return out;
}

// SDL's renderer by name ("" lets the window choose: SDL's software renderer on Xvfb).
class PartialPresent : public ::testing::TestWithParam<std::string> {};

TEST_P(PartialPresent, TheScreenShowsEachNewFrameWhole) {
    xtest::XSession x(800, 600);
    ASSERT_TRUE(x.ok()) << "Xvfb and evilwm are needed (scripts/deps.sh installs them)";
    setenv("DISPLAY", x.display().c_str(), 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam().c_str());
    engine::SdlWindow window;
    ASSERT_TRUE(window.open("Partial present", kFrame, kFrame));
    const std::string id = x.findWindow("Partial present", 10);
    ASSERT_FALSE(id.empty());
    // Xvfb has no graphics card: its OpenGL is always Mesa's, drawn by the CPU, and SDL's
    // software renderer keeps the window's surface.
    EXPECT_TRUE(window.presentsChangedBoxesOnly());

    struct Step {
        const char* name;
        Rect red, green;
    };
    const Step steps[] = {
        {"the first frame", Rect(10, 10, 30, 30), Rect(150, 150, 20, 20)},
        {"the red square goes up and right", Rect(140, 20, 30, 30), Rect(150, 150, 20, 20)},
        {"both move, far apart", Rect(20, 150, 30, 30), Rect(100, 10, 20, 20)},
        {"a change in one corner only", Rect(20, 150, 30, 30), Rect(178, 178, 20, 20)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        DrawList list = frame(s.red, s.green);
        window.present(list);
        window.pumpEvents();
        // The back buffer read back holds the frame drawn whole.
        const std::vector<std::uint32_t> whole = rgb(window.screenshot());
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(xtest::eventually(3, [&] { return x.pixels(id) == whole; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, PartialPresent, ::testing::Values("opengl", "software", ""),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             return p.param.empty() ? std::string("AsChosen") : p.param;
                         });

}  // namespace
