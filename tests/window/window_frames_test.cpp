// The window draws the picture the headless renderer draws. A script's moments, one of every
// scene of the tour (tour_moments.script), are held in the real window on a private X
// display (window_moments) and read back from the X server; each is held against the
// headless screenshot of the same moment of the same script, tile by tile, so that one
// picture drawn wrong, cut or left out fails it even when the whole frame's mean is small.
// Every way the window draws: SDL's software renderer and OpenGL (our renderer drawing the
// changed boxes, OpenGL putting up only those: the frame on screen is made of many partial
// presents), and OpenGL drawing the pictures from its textures and atlas pages as on a
// graphics card.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/png_loader.hpp"
#include "engine/core/argb.hpp"
#include "x_session.hpp"

namespace {

namespace fs = std::filesystem;

// A screen tall enough for the design's 768 x 1024 frame at its own size.
constexpr int kScreenSide = 1280;
constexpr int kFrameW = 768, kFrameH = 1024;
constexpr int kTile = 32;
// A tile's bounds. Filtering and rounding move an edge by a pixel at most: a tile's mean
// stays within a few levels and few of its pixels are far off. A picture drawn in the
// wrong place, cut or missing changes whole tiles.
constexpr double kMostTileMean = 4;       // of 255, mean over the tile's pixels and channels
constexpr double kMostTileFarShare = 0.04;  // pixels off by more than kFar on a channel
constexpr int kFar = 64;
constexpr double kStartSeconds = 20, kMomentSeconds = 240;

fs::path shots;  // the headless screenshots of the moments

struct TileReport {
    double rmse = 0;       // the whole frame, 0..1
    double worstMean = 0;  // of the worst tile
    double worstFar = 0;
    int tileX = 0, tileY = 0;  // the worst tile's top-left pixel
};

int channel(std::uint32_t rgb, int shift) { return int((rgb >> shift) & 255u); }

// `shown`: 0xRRGGBB words of the window's frame; `reference`: the headless screenshot.
TileReport compareTiles(const std::vector<std::uint32_t>& shown, const engine::Image& reference) {
    TileReport r;
    double squares = 0;
    for (int ty = 0; ty < kFrameH; ty += kTile)
        for (int tx = 0; tx < kFrameW; tx += kTile) {
            double sum = 0;
            int far = 0, pixels = 0;
            for (int y = ty; y < std::min(ty + kTile, kFrameH); ++y)
                for (int x = tx; x < std::min(tx + kTile, kFrameW); ++x) {
                    const std::uint32_t want = engine::unpremultiply(reference.argb[std::size_t(y * kFrameW + x)]);
                    const std::uint32_t got = shown[std::size_t(y * kFrameW + x)];
                    int worst = 0;
                    for (int shift : {0, 8, 16}) {
                        const int d = std::abs(channel(got, shift) - channel(want, shift));
                        sum += d;
                        squares += double(d) * d;
                        worst = std::max(worst, d);
                    }
                    far += worst > kFar;
                    ++pixels;
                }
            const double mean = sum / (3.0 * pixels), farShare = double(far) / pixels;
            if (mean > r.worstMean || farShare > r.worstFar) {
                r.worstMean = std::max(r.worstMean, mean);
                r.worstFar = std::max(r.worstFar, farShare);
                r.tileX = tx;
                r.tileY = ty;
            }
        }
    r.rmse = std::sqrt(squares / (3.0 * kFrameW * kFrameH)) / 255;
    return r;
}

struct WindowPath {
    const char* name;
    const char* driver;  // SDL_RENDER_DRIVER
    bool sdlDrawing;     // SDL draws the quads from textures, as on a graphics card
    int every;           // frames drawn: every one, or every Nth where drawing is slow
    bool changedBoxesOnly;  // the window puts up only the boxes that changed
};
void PrintTo(const WindowPath& p, std::ostream* os) { *os << p.name; }

class WindowFrames : public ::testing::TestWithParam<WindowPath> {
protected:
    static void SetUpTestSuite() {
        x = new xtest::XSession(kScreenSide, kScreenSide);
        shots = fs::temp_directory_path() / ("clinic_frames_" + std::to_string(::getpid()));
        fs::create_directories(shots);
        // The headless screenshots: a reference the window's drawing code takes no part in.
        xtest::output({"sh", "-c", "cd '" + shots.string() + "' && " CLINIC_BINARY " --headless --script " MOMENTS_SCRIPT},
                      "");
    }
    static void TearDownTestSuite() {
        delete x;
        x = nullptr;
        fs::remove_all(shots);
    }

    // The moment names the script holds, in order.
    static std::vector<std::string> moments() {
        std::ifstream in(MOMENTS_SCRIPT);
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("screenshot ", 0) == 0) names.push_back(line.substr(11));
        return names;
    }

    static bool printed(const fs::path& out, const std::string& line) {
        std::ifstream in(out);
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        return false;
    }

    static xtest::XSession* x;
};

xtest::XSession* WindowFrames::x = nullptr;

std::optional<engine::Image> readPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return engine::decodePng(bytes.str(), file.string());
}

// A frame that failed, beside the headless one, for a person to look at: in
// CLINIC_FRAMES_KEPT when set.
void keepForLooking(const std::vector<std::uint32_t>& shown, const std::string& moment, const std::string& path) {
    const char* dir = std::getenv("CLINIC_FRAMES_KEPT");
    if (!dir || !*dir) return;
    engine::Image img;
    img.width = kFrameW;
    img.height = kFrameH;
    for (std::uint32_t rgb : shown) img.argb.push_back(0xFF000000u | rgb);
    fs::create_directories(dir);
    (void)engine::writePng(img, (fs::path(dir) / (path + "-" + moment)).string());
    fs::copy_file(shots / moment, fs::path(dir) / ("headless-" + moment), fs::copy_options::overwrite_existing);
}

}  // namespace

TEST_P(WindowFrames, EveryMomentOfTheTourShowsWhatTheHeadlessRendererDraws) {
    ASSERT_TRUE(x->ok()) << "Xvfb and evilwm are needed (scripts/deps.sh installs them)";
    const WindowPath& path = GetParam();
    const std::vector<std::string> names = moments();
    ASSERT_GE(names.size(), 8u);
    const fs::path out = shots / (std::string(path.name) + ".out");
    std::vector<std::string> argv{MOMENTS_BINARY, MOMENTS_SCRIPT};
    if (path.sdlDrawing) argv.push_back("--sdl-drawing");
    argv.insert(argv.end(), {"--every", std::to_string(path.every)});
    xtest::Child player(argv,
                        {"DISPLAY=" + x->display(), "SDL_AUDIODRIVER=dummy",
                         std::string("SDL_RENDER_DRIVER=") + path.driver},
                        out.string());
    const std::string window = x->findWindow("Smile Clinic moments", kStartSeconds);
    ASSERT_FALSE(window.empty());
    const std::string boxes = std::string("changed boxes only: ") + (path.changedBoxesOnly ? "yes" : "no");
    ASSERT_TRUE(xtest::eventually(5, [&] { return printed(out, boxes); })) << "not " << boxes;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(xtest::eventually(kMomentSeconds, [&] { return printed(out, "held " + name); }));
        const xtest::Box g = x->geometry(window);
        ASSERT_EQ(g.w, kFrameW);
        ASSERT_EQ(g.h, kFrameH);
        // What the X server shows once the frame has gone up: the same read twice running.
        std::vector<std::uint32_t> shown, again = x->pixels(window);
        ASSERT_TRUE(xtest::eventually(5, [&] {
            shown = std::move(again);
            again = x->pixels(window);
            return !shown.empty() && shown == again;
        }));
        const auto reference = readPng(shots / name);
        ASSERT_TRUE(reference.has_value());
        ASSERT_EQ(reference->width, kFrameW);
        ASSERT_EQ(shown.size(), std::size_t(kFrameW * kFrameH));
        const TileReport r = compareTiles(shown, *reference);
        std::printf("%s %-18s rmse %.4f  worst tile (%d,%d): mean %.2f, far %.3f\n", path.name, name.c_str(), r.rmse,
                    r.tileX, r.tileY, r.worstMean, r.worstFar);
        if (r.worstMean > kMostTileMean || r.worstFar > kMostTileFarShare) keepForLooking(shown, name, path.name);
        EXPECT_LE(r.worstMean, kMostTileMean) << "tile at " << r.tileX << "," << r.tileY;
        EXPECT_LE(r.worstFar, kMostTileFarShare) << "tile at " << r.tileX << "," << r.tileY;
        player.signal(SIGUSR1);
    }
    EXPECT_EQ(player.waitExit(10), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Window, WindowFrames,
                         // OpenGL drawing every quad on Mesa's llvmpipe takes 20 ms a frame.
                         ::testing::Values(WindowPath{"software", "software", false, 1, true},
                                           WindowPath{"opengl", "opengl", false, 1, true},
                                           WindowPath{"opengl_textures", "opengl", true, 4, false}),
                         [](const ::testing::TestParamInfo<WindowPath>& p) { return std::string(p.param.name); });
