// The real window on a private X display, played as a user would with xdotool: resizing
// keeps the frame's shape between bars, F11 goes fullscreen and back, Escape in the menu
// leaves with status 0, a click lands on what the frame shows, and a replay that ends in the
// autoplay still hears the close button and SIGTERM; the autoplay plays in the window in
// real time.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <string>

#include "x_session.hpp"

namespace {

using xtest::Box;

constexpr int kScreenW = 1366, kScreenH = 768;
constexpr double kFrameShape = 768.0 / 1024.0;  // the default frame, portrait
constexpr double kStartSeconds = 20;  // the program starts and shows the loading screen
constexpr double kMenuSeconds = 15;   // the loading screen, then the menu with its title

class RealWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x = new xtest::XSession(kScreenW, kScreenH); }
    static void TearDownTestSuite() {
        delete x;
        x = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(x->ok()) << "Xvfb and evilwm are needed (scripts/deps.sh installs them)";
        home = std::filesystem::temp_directory_path() / ("clinic_window_" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    // `driver`: SDL's renderer by name ("" lets the window choose).
    std::unique_ptr<xtest::Child> start(std::vector<std::string> args = {}, const std::string& driver = "") {
        args.insert(args.begin(), CLINIC_BINARY);
        std::filesystem::remove(events());  // nothing of an earlier run is read as this one's
        std::vector<std::string> env{"DISPLAY=" + x->display(), "SDL_AUDIODRIVER=dummy",
                                     "XDG_DATA_HOME=" + home.string(), "HOME=" + home.string()};
        if (!driver.empty()) env.push_back("SDL_RENDER_DRIVER=" + driver);
        return std::make_unique<xtest::Child>(args, env, events().string());
    }
    std::filesystem::path events() const { return home / "events.jsonl"; }
    // The program printed a line holding `text`.
    bool printed(const std::string& text) const {
        std::ifstream in(events());
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // The frame inside the window: the lit pixels (the bars are black).
    Box frameIn(const std::string& window) const { return x->litBox(x->geometry(window)); }

    static xtest::XSession* x;
    std::filesystem::path home;
};

xtest::XSession* RealWindow::x = nullptr;

double shape(const Box& b) { return b.h > 0 ? double(b.w) / b.h : 0; }

// The frame fills the window along one side, keeps its shape and sits in the middle.
::testing::AssertionResult fitsBetweenBars(const Box& window, const Box& frame) {
    const bool full = std::abs(frame.w - window.w) <= 2 || std::abs(frame.h - window.h) <= 2;
    const bool shaped = std::abs(shape(frame) - kFrameShape) < 0.02;
    const int left = frame.x - window.x, right = window.x + window.w - frame.x - frame.w;
    const int top = frame.y - window.y, bottom = window.y + window.h - frame.y - frame.h;
    const bool centred = std::abs(left - right) <= 2 && std::abs(top - bottom) <= 2;
    if (full && shaped && centred) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "window " << window.w << "x" << window.h << " at " << window.x << "," << window.y << ", frame "
           << frame.w << "x" << frame.h << " at " << frame.x << "," << frame.y;
}

}  // namespace

// The window as it chooses to draw (here, with no graphics card: SDL's software renderer)
// and through OpenGL, whose canvas is drawn another way.
class RealWindowDrivers : public RealWindow, public ::testing::WithParamInterface<std::string> {};

TEST_P(RealWindowDrivers, ResizeKeepsTheShapeF11GoesFullscreenAndBackEscapeLeaves) {
    auto game = start({}, GetParam());
    const std::string window = x->findWindow("Smile Clinic", kStartSeconds);
    ASSERT_FALSE(window.empty());
    // The title says its name once it has landed in the menu.
    ASSERT_TRUE(xtest::eventually(kMenuSeconds, [&] { return printed("TitleVac.mp3"); }));

    struct Size {
        int w, h;
    };
    for (const Size s : {Size{900, 500}, Size{400, 700}, Size{700, 700}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        x->xdotool({"windowsize", window, std::to_string(s.w), std::to_string(s.h)});
        ASSERT_TRUE(xtest::eventually(5, [&] {
            const Box g = x->geometry(window);
            return g.w == s.w && g.h == s.h && fitsBetweenBars(g, frameIn(window));
        }));
        EXPECT_TRUE(fitsBetweenBars(x->geometry(window), frameIn(window)));
    }

    x->xdotool({"key", "--window", window, "F11"});
    EXPECT_TRUE(xtest::eventually(5, [&] {
        const Box g = x->geometry(window);
        return g.w == kScreenW && g.h == kScreenH && fitsBetweenBars(g, frameIn(window));
    })) << "fullscreen: " << x->geometry(window).w << "x" << x->geometry(window).h;
    x->xdotool({"key", "--window", window, "F11"});
    EXPECT_TRUE(xtest::eventually(5, [&] {
        const Box g = x->geometry(window);
        return g.w == 700 && g.h == 700;
    })) << "back from fullscreen: " << x->geometry(window).w << "x" << x->geometry(window).h;

    x->xdotool({"key", "--window", window, "Escape"});  // the menu's back key: the host's exit
    EXPECT_EQ(game->waitExit(10), std::optional<int>(0));
}

// Where a node sits in world points once the menu is up, read off a headless run's dump.
std::pair<double, double> menuNodeAt(const std::string& path) {
    const std::string dump = xtest::output(
        {"sh", "-c", "printf 'wait 8\\ndump " + path + "\\n' | " CLINIC_BINARY " --headless --script -"}, "");
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex(R"re("world":\[([-0-9.e]+),([-0-9.e]+)\])re"))) return {-1, -1};
    return {std::stod(m[1]), std::stod(m[2])};
}

// A click in a window with bars lands where the frame shows the button: the mouse goes
// through the same transform as the picture.
TEST_F(RealWindow, AClickBetweenTheBarsHitsWhatTheFrameShows) {
    const auto [px, py] = menuNodeAt("HelloWorld/playButton");
    ASSERT_GT(px, 0);
    auto game = start();
    const std::string window = x->findWindow("Smile Clinic", kStartSeconds);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(xtest::eventually(kMenuSeconds, [&] { return printed("TitleVac.mp3"); }));
    x->xdotool({"windowsize", window, "900", "500"});
    ASSERT_TRUE(xtest::eventually(5, [&] { return fitsBetweenBars(x->geometry(window), frameIn(window)); }));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the play button has grown in
    const Box f = frameIn(window);
    const int sx = f.x + int(px / 768 * f.w), sy = f.y + int((1 - py / 1024) * f.h);
    x->xdotool({"mousemove", std::to_string(sx), std::to_string(sy), "click", "1"});
    EXPECT_TRUE(xtest::eventually(5, [&] { return printed(R"("scene":"LevelScreen")"); }));
}

// In the middle of a replayed autoplay the window still hears both ways of being told to
// go: the window manager's close (evilwm closes the window under the pointer on
// Ctrl+Alt+Escape) and SIGTERM.
TEST_F(RealWindow, AReplayInTheAutoplayEndsOnCloseAndOnSigterm) {
    struct Case {
        const char* name;
        std::function<void(xtest::Child&, const std::string& window)> tell;
    };
    const Case cases[] = {
        {"SIGTERM", [](xtest::Child& c, const std::string&) { c.signal(SIGTERM); }},
        {"the close button",
         [](xtest::Child&, const std::string& window) {
             const Box g = x->geometry(window);
             x->xdotool({"mousemove", std::to_string(g.x + g.w / 2), std::to_string(g.y + g.h / 2)});
             std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the pointer gives focus
             x->xdotool({"key", "ctrl+alt+Escape"});
         }},
    };
    const std::filesystem::path script = home / "tour.script";
    std::ofstream(script) << "seed 2\nwait 7\ntap-node HelloWorld/playButton\nwait 5\nautoplay 600\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto replay = start({"--replay", script.string()});
        const std::string window = x->findWindow("Smile Clinic", kStartSeconds);
        ASSERT_FALSE(window.empty());
        // In the waiting room, then past the script's last wait: the autoplay runs.
        ASSERT_TRUE(xtest::eventually(30, [&] { return printed(R"("scene":"LevelScreen")"); }));
        std::this_thread::sleep_for(std::chrono::seconds(7));
        ASSERT_TRUE(replay->running());
        c.tell(*replay, window);
        EXPECT_EQ(replay->waitExit(10), std::optional<int>(0));
    }
}

// The autoplay in the window plays the tour at a child's pace, to be watched: an operation
// comes on screen long before a headless tour would have ended, and closing still ends it.
TEST_F(RealWindow, TheAutoplayPlaysTheTourInRealTime) {
    auto tour = start({"--autoplay"});
    ASSERT_FALSE(x->findWindow("Smile Clinic", kStartSeconds).empty());
    ASSERT_TRUE(xtest::eventually(40, [&] { return printed(R"("scene":"Surgery)"); }));
    EXPECT_TRUE(printed(R"("ev":"sound")"));
    EXPECT_FALSE(printed(R"("ev":"autoplay")")) << "no operation ends within seconds when played in real time";
    tour->signal(SIGTERM);
    EXPECT_EQ(tour->waitExit(10), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Window, RealWindowDrivers, ::testing::Values("", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             return p.param.empty() ? std::string("AsChosen") : p.param;
                         });
