// Where the CPU draws (OpenGL on Mesa's llvmpipe, SDL's software renderer), a frame that
// changed in a few boxes goes up to the screen as those boxes alone and the rest of the
// screen keeps the frame before: what the screen shows must still be each new frame whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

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

// Many frames in a row each go up as their boxes alone, with no whole frame between them to
// hide a box put up wrong, out of place or not at all; then a resize puts the frame between
// bars (off the window's corner) and more frames go up in boxes from there.
TEST_P(PartialPresent, BoxesPutUpInARowAddUpToTheFrameWhole) {
    xtest::XSession x(800, 600);
    ASSERT_TRUE(x.ok()) << "Xvfb and evilwm are needed (scripts/deps.sh installs them)";
    setenv("DISPLAY", x.display().c_str(), 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam().c_str());
    engine::SdlWindow window;
    ASSERT_TRUE(window.open("Boxes in a row", kFrame, kFrame));
    const std::string id = x.findWindow("Boxes in a row", 10);
    ASSERT_FALSE(id.empty());

    // The red square walks down and right, the green one left, a few pixels a frame.
    auto walk = [](int step) {
        const float t = float(step);
        return frame(Rect(5 + 7 * t, 12 + 5 * t, 30, 30), Rect(170 - 6 * t, 150 - 2 * t, 20, 20));
    };
    auto playFrom = [&](int first, int last) {
        for (int step = first; step <= last; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            DrawList list = walk(step);
            window.present(list);
            if (step > first) {
                EXPECT_LT(window.lastRepaintShare(), 0.5) << "a few boxes, not the whole frame";
            }
            window.pumpEvents();
        }
        DrawList again = walk(last);
        window.present(again);
        EXPECT_EQ(window.lastRepaintShare(), 0) << "the same frame again paints nothing";
    };
    auto screenShowsTheFrameWhole = [&] {
        // Read from the screen first: the read-back draws the frame whole into the back buffer.
        std::vector<std::uint32_t> shown;
        xtest::eventually(1, [&] { return !(shown = x.pixels(id)).empty(); });
        const std::vector<std::uint32_t> whole = rgb(window.screenshot());
        ASSERT_FALSE(whole.empty());
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_TRUE(shown == whole);
    };

    playFrom(0, 12);
    {
        SCOPED_TRACE("after thirteen frames");
        screenShowsTheFrameWhole();
    }
    x.xdotool({"windowsize", id, "260", "230"});
    ASSERT_TRUE(xtest::eventually(5, [&] {
        window.pumpEvents();
        return window.pixelSize().width == 260 && window.pixelSize().height == 230;
    }));
    ASSERT_GT(window.viewport().origin.x, 0) << "the frame sits between bars";
    playFrom(13, 20);
    {
        SCOPED_TRACE("after the resize and eight more frames");
        screenShowsTheFrameWhole();
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, PartialPresent, ::testing::Values("opengl", "software", ""),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             return p.param.empty() ? std::string("AsChosen") : p.param;
                         });

}  // namespace
