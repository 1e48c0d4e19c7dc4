// The SDL window on SDL's dummy video driver: no display, but the real renderer path
// (software fallback, geometry, clip rectangles, read-back), the real event pump, resizing
// and the trip to the background and back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/application.hpp"
#include "engine/core/director.hpp"
#include "engine/core/input.hpp"
#include "engine/core/layer.hpp"
#include "engine/render/software_renderer.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override { open(false); }
    void open(bool sdlDrawing) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::get().reset();
        Director::get().setDesignResolution(SdlWindow::kDesignSize, FitPolicy::ExactFit);
        window.setSdlDrawing(sdlDrawing);
        ASSERT_TRUE(window.open("render test"));
    }
    void TearDown() override { Director::get().reset(); }

    Color pixel(const Image& img, float designX, float designY) const {
        const int x = int(designX / 768 * float(img.width));
        const int y = int((1024 - designY) / 1024 * float(img.height));
        return render_test::texel(img, x, y);
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    SdlWindow window;
};

// Hands the window's events on as the runner does: inputs to the director, trips away and
// back to the application. False once closing was asked for.
bool pumpInto(SdlWindow& w) {
    bool open = true;
    for (const WindowEvent& e : w.pumpEvents()) {
        Application* app = Application::instance();
        switch (e.kind) {
            case WindowEvent::Kind::Input: Director::get().queueInput(e.input); break;
            case WindowEvent::Kind::Away: if (app) app->applicationDidEnterBackground(); break;
            case WindowEvent::Kind::Back: if (app) app->applicationWillEnterForeground(); break;
            case WindowEvent::Kind::Close: open = false; break;
        }
    }
    return open;
}

// The drawing tests run on both ways of painting: our software renderer into a streaming
// canvas (SDL's software renderer) and SDL's own quads into a render target (as on a GPU).
class DrawingPaths : public DummyWindow, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { open(GetParam()); }
};

// The one SDL window the fixture opened (the dummy driver numbers them from 1).
SDL_Window* openWindow() {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A scene noting every touch ('b', 'm', 'e') and key it gets.
struct Witness {
    std::vector<std::pair<char, Vec2>> touches;
    std::vector<Key> keys;

    void run() {
        auto scene = std::make_unique<Scene>("Witness");
        TouchListener l;
        l.began = [this](Vec2 p) { touches.emplace_back('b', p); return true; };
        l.moved = [this](Vec2 p) { touches.emplace_back('m', p); };
        l.ended = [this](Vec2 p) { touches.emplace_back('e', p); };
        scene->addTouchListener(l);
        scene->addKeyListener({[this](Key k) { keys.push_back(k); }});
        Director::get().runWithScene(std::move(scene));
    }
    [[nodiscard]] std::string kinds() const {
        std::string s;
        for (const auto& t : touches) s += t.first;
        return s;
    }
};

// Counts what the window tells the application.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++away; }
    void applicationWillEnterForeground() override { ++back; }
    int away = 0, back = 0;
};

DrawQuad solid(Rect r, Color c) {
    DrawQuad q;
    q.size = r.size;
    q.transform = Affine::translation(r.origin);
    q.tint = c;
    return q;
}

}  // namespace

TEST_P(DrawingPaths, FitsPortraitAndDrawsTheListExactly) {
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

// A landscape frame: the game settles on a landscape design once it has launched, and the
// window draws and maps the mouse through that design from then on.
TEST(SdlWindowDesign, FollowsTheDesignTheGameSettledOn) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindow window;
    ASSERT_TRUE(window.open("landscape", SdlWindow::kDesignSize, {1024, 768}));
    window.setDesign({1024, 768});
    DrawList list;
    list.add(solid(Rect(0, 0, 512, 768), kRed));
    list.add(solid(Rect(512, 0, 512, 768), kBlue));
    window.present(list);
    const Image shot = window.screenshot();
    ASSERT_GT(shot.width, 0);
    EXPECT_COLOR(render_test::texel(shot, int(shot.width * 0.4), shot.height / 2), kRed, 0);
    EXPECT_COLOR(render_test::texel(shot, int(shot.width * 0.6), shot.height / 2), kBlue, 0);
    const Size px = window.pixelSize();
    const Vec2 topRight = window.toDesign(int(px.width) - 1, 0);
    EXPECT_NEAR(topRight.x, 1024, 4);
    EXPECT_NEAR(topRight.y, 768, 4);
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
    ASSERT_TRUE(pumpInto(window));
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
    ASSERT_TRUE(pumpInto(window));
    Director::get().tick(1.0 / 60);
    EXPECT_EQ(keys, (std::vector<Key>{Key::Back, Key::Back, Key::Back, Key::Other}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(pumpInto(window));
}

// Resized to any shape, the window shows the frame at its own shape, as large as fits, with
// black bars; the design still fills that frame exactly, and the mouse maps through it.
TEST_P(DrawingPaths, ResizedWindowKeepsTheFrameShapeBetweenBars) {
    struct Case {
        const char* name;
        int w, h;
        Rect frame;  // where the 768 x 1024 frame shows, pixels from the top left
    };
    const Case cases[] = {
        {"narrow: bars above and below", 300, 700, Rect(0, 150, 300, 400)},
        {"wide: bars left and right", 900, 400, Rect(300, 0, 300, 400)},
        {"the frame's own shape: no bars", 384, 512, Rect(0, 0, 384, 512)},
    };
    SDL_Window* w = openWindow();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_SetWindowSize(w, c.w, c.h);
        ASSERT_TRUE(pumpInto(window));
        ASSERT_EQ(window.pixelSize(), (Size{float(c.w), float(c.h)}));
        EXPECT_EQ(window.viewport(), c.frame);

        DrawList list;
        list.add(solid(Rect(0, 0, 384, 512), kRed));
        list.add(solid(Rect(384, 512, 384, 512), kGreen));
        window.present(list);
        const Image shot = window.screenshot();
        ASSERT_EQ(shot.width, c.w);
        auto at = [&](float fx, float fy) {  // a point of the frame, 0..1 from the top left
            const int x = int(c.frame.minX() + fx * c.frame.size.width);
            const int y = int(c.frame.minY() + fy * c.frame.size.height);
            return render_test::texel(shot, x, y);
        };
        EXPECT_COLOR(at(0.02f, 0.98f), kRed, 0);
        EXPECT_COLOR(at(0.48f, 0.52f), kRed, 0);
        EXPECT_COLOR(at(0.52f, 0.48f), kGreen, 0);
        EXPECT_COLOR(at(0.98f, 0.02f), kGreen, 0);
        EXPECT_COLOR(at(0.98f, 0.98f), kBlack, 0);
        if (c.frame.minY() > 0) {
            EXPECT_COLOR(at(0.02f, -0.05f), kBlack, 0);  // a bar
        }
        if (c.frame.minX() > 0) {
            EXPECT_COLOR(at(-0.05f, 0.98f), kBlack, 0);
        }

        const float tol = 2 * 1024.0f / c.frame.size.height;
        const Vec2 lo = window.toDesign(int(c.frame.minX()), int(c.frame.maxY()) - 1);
        const Vec2 hi = window.toDesign(int(c.frame.maxX()) - 1, int(c.frame.minY()));
        EXPECT_NEAR(lo.x, 0, tol);
        EXPECT_NEAR(lo.y, 0, tol);
        EXPECT_NEAR(hi.x, 768, tol);
        EXPECT_NEAR(hi.y, 1024, tol);
    }
}

// Window events in turn, and how often the application heard of leaving and coming back.
TEST_F(DummyWindow, MinimizingSendsTheGameToTheBackground) {
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        int away, back;
    };
    const Case cases[] = {
        {"minimize and restore", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, 1, 1},
        {"hidden, then shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, 1, 1},
        {"minimize also hides: once", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}, 1, 0},
        {"away twice, back once", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, 1, 1},
        {"minimized, then maximized", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, 1, 1},
        {"focus alone changes nothing", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingApp app;
        for (Uint8 what : c.events) push(windowEvent(what));
        ASSERT_TRUE(pumpInto(window));
        EXPECT_EQ(app.away, c.away);
        EXPECT_EQ(app.back, c.back);
        EXPECT_EQ(window.inBackground(), c.away > c.back);
        push(windowEvent(SDL_WINDOWEVENT_RESTORED));  // the next case starts in front
        ASSERT_TRUE(pumpInto(window));
    }
}

TEST_F(DummyWindow, HeldTouchIsLiftedWhenTheAppLeaves) {
    Witness seen;
    seen.run();
    CountingApp app;
    push(mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    push(mouseEvent(SDL_MOUSEMOTION, 20, 20));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(mouseEvent(SDL_MOUSEBUTTONUP, 30, 30));  // comes too late: the touch is over
    ASSERT_TRUE(pumpInto(window));
    Director::get().tick(1.0 / 60);
    EXPECT_EQ(seen.kinds(), "bme");
    EXPECT_EQ(seen.touches.back().second, seen.touches[1].second);  // lifted where it was
}

TEST_F(DummyWindow, WithoutInputOnlyClosingCounts) {
    Witness seen;
    seen.run();
    push(mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    ASSERT_TRUE(pumpInto(window));
    window.setInputEnabled(false);  // the touch already down is lifted
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_ESCAPE;
    for (const SDL_Event& e : {mouseEvent(SDL_MOUSEMOTION, 20, 20), mouseEvent(SDL_MOUSEBUTTONUP, 30, 30),
                               mouseEvent(SDL_MOUSEBUTTONDOWN, 40, 40), key})
        push(e);
    ASSERT_TRUE(pumpInto(window));
    Director::get().tick(1.0 / 60);
    EXPECT_EQ(seen.kinds(), "be");
    EXPECT_TRUE(seen.keys.empty());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(pumpInto(window));
}

TEST(SdlWindowDriver, UnseenDriversCountOnlyWhenAskedFor) {
    struct Case {
        const char* driver;
        const char* asked;
        bool display;
    };
    const Case cases[] = {
        {"x11", nullptr, true},          {"wayland", "", true},         {"KMSDRM", nullptr, true},
        {"offscreen", nullptr, false},   {"dummy", "", false},          {"offscreen", "x11", false},
        {"offscreen", "offscreen", true}, {"dummy", "x11,DUMMY", true}, {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "(none)") + " / " + (c.asked ? c.asked : "(unset)"));
        EXPECT_EQ(SdlWindow::countsAsDisplay(c.driver, c.asked), c.display);
    }
}

// Frames that differ in small places are repainted only there, and the window then shows
// exactly what painting the whole frame would.
TEST_P(DrawingPaths, SmallChangesRepaintOnlyTheirPlaceAndLookTheSameAsAWholeFrame) {
    const Image texture = solidImage(8, 8, kGreen);
    auto frame = [&](float buttonX, std::uint8_t titleAlpha) {
        DrawList l;
        l.add(solid(Rect(0, 0, 768, 1024), kBlue));
        DrawQuad title = solid(Rect(100, 800, 300, 100), kWhite);
        title.tint.a = titleAlpha;
        l.add(title);
        DrawQuad button = solid(Rect(buttonX, 300, 120, 120), kWhite);
        button.image = &texture;
        button.source = Rect(0, 0, 8, 8);
        l.add(button);
        return l;
    };
    struct Step {
        const char* name;
        float buttonX;
        std::uint8_t titleAlpha;
        double mostShare;
    };
    const Step steps[] = {
        {"the first frame is painted whole", 500, 255, 1.0},
        {"the same frame again paints nothing", 500, 255, 0.0},
        {"the button moves", 505, 255, 0.05},
        {"the title fades while the button moves back", 500, 128, 0.1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        DrawList list = frame(s.buttonX, s.titleAlpha);
        window.present(list);
        EXPECT_LE(window.lastRepaintShare(), s.mostShare);
        const Image partial = window.screenshot();
        window.forgetTextures();  // paints the last frame whole for the next read
        const Image whole = window.screenshot();
        ASSERT_EQ(partial.argb.size(), whole.argb.size());
        EXPECT_TRUE(partial.argb == whole.argb);
    }
}

TEST_F(DummyWindow, TheCursorHidesWhileTheFingerIsDown) {
    Witness seen;
    seen.run();
    ASSERT_TRUE(window.cursorShown());
    push(mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    ASSERT_TRUE(pumpInto(window));
    EXPECT_FALSE(window.cursorShown());
    push(mouseEvent(SDL_MOUSEMOTION, 20, 20));
    ASSERT_TRUE(pumpInto(window));
    EXPECT_FALSE(window.cursorShown());
    push(mouseEvent(SDL_MOUSEBUTTONUP, 20, 20));
    ASSERT_TRUE(pumpInto(window));
    EXPECT_TRUE(window.cursorShown());

    push(mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));  // held while the app leaves
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(pumpInto(window));
    EXPECT_TRUE(window.cursorShown());
}

// F11 and Alt+Enter turn fullscreen on and off; their keys never reach the game, Enter
// alone does.
TEST_F(DummyWindow, FullscreenShortcutsToggleAndStayOutOfTheGame) {
    Witness seen;
    seen.run();
    auto key = [&](Uint32 type, SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        push(e);
    };
    struct Case {
        const char* name;
        SDL_Keycode sym;
        Uint16 mod;
        bool fullscreenAfter;
        std::size_t keysHeard;
    };
    const Case cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, true, 0},
        {"F11 again", SDLK_F11, KMOD_NONE, false, 0},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, true, 0},
        {"Enter alone", SDLK_RETURN, KMOD_NONE, true, 1},
        {"Alt+Enter on the keypad", SDLK_KP_ENTER, KMOD_RALT, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key(SDL_KEYDOWN, c.sym, c.mod);
        key(SDL_KEYUP, c.sym, c.mod);
        ASSERT_TRUE(pumpInto(window));
        Director::get().tick(1.0 / 60);
        EXPECT_EQ(window.isFullscreen(), c.fullscreenAfter);
        EXPECT_EQ(seen.keys.size(), c.keysHeard);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, DrawingPaths, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "SdlQuads" : "OurRenderer";
                         });

class SdlQuadsWindow : public DummyWindow {
protected:
    void SetUp() override { open(true); }
};

// Quads in a row that share a picture (a skeleton's parts on its atlas page, a particle
// system's sparks) go to SDL in one call; what they show is the same as one call each.
TEST_F(SdlQuadsWindow, QuadsSharingATextureShareADrawingCall) {
    const Image sparks = solidImage(4, 4, kGreen), page = solidImage(4, 4, kRed);
    DrawList list;
    auto add = [&](const Image* img, Rect r) {
        DrawQuad q = solid(r, kWhite);
        q.image = img;
        if (img) q.source = Rect(0, 0, 4, 4);
        list.add(q);
    };
    for (int i = 0; i < 12; ++i) add(&sparks, Rect(float(i) * 60, 100, 40, 40));
    add(nullptr, Rect(0, 300, 768, 50));
    for (int i = 0; i < 3; ++i) add(&page, Rect(float(i) * 200, 600, 100, 100));
    window.present(list);
    EXPECT_EQ(window.lastDrawCalls(), 3);
    const Image shot = window.screenshot();
    EXPECT_COLOR(pixel(shot, 20 + 11 * 60, 120), kGreen, 0);
    EXPECT_COLOR(pixel(shot, 384, 325), kWhite, 0);
    EXPECT_COLOR(pixel(shot, 450, 650), kRed, 0);
    EXPECT_COLOR(pixel(shot, 384, 800), kBlack, 0);
}

namespace {

// Solid pictures of given sizes and colours.
class ColourLoader : public PictureLoader {
public:
    struct Look {
        Size size;
        Color colour;
    };
    explicit ColourLoader(std::unordered_map<std::string, Look> looks) : looks_(std::move(looks)) {}
    std::optional<Size> probe(const std::string& name) override {
        const auto it = looks_.find(name);
        if (it == looks_.end()) return std::nullopt;
        return it->second.size;
    }
    std::optional<Image> decode(const std::string& name) override {
        const auto it = looks_.find(name);
        if (it == looks_.end()) return std::nullopt;
        const Color c = it->second.colour;
        Image img;
        img.width = int(it->second.size.width);
        img.height = int(it->second.size.height);
        img.argb.assign(std::size_t(img.width * img.height),
                        0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        return img;
    }

private:
    std::unordered_map<std::string, Look> looks_;
};

}  // namespace

// Small pictures share a page of texels, so quads in a row showing different small pictures
// are one call; each is found at its exact place on the page (blown up ten times, a picture
// shows its own colour up to its edges, not its page neighbour's); a large picture has a
// texture of its own.
TEST_F(SdlQuadsWindow, SmallPicturesShareAPageAndKeepTheirEdgesClean) {
    PictureCache::get().setLoader(std::make_shared<ColourLoader>(std::unordered_map<std::string, ColourLoader::Look>{
        {"red.png", {{40, 40}, kRed}}, {"green.png", {{30, 30}, kGreen}}, {"blue.png", {{50, 20}, kBlue}},
        {"wall.png", {{600, 300}, kWhite}}}));
    DrawList list;
    list.decodeImages = false;
    auto add = [&](const char* name, Rect r) {
        const Picture* p = PictureCache::get().picture(name);
        DrawQuad q = solid(r, kWhite);
        q.picture = p;
        q.source = Rect(0, 0, p->size.width, p->size.height);
        list.add(q);
    };
    add("red.png", Rect(0, 0, 200, 200));
    add("green.png", Rect(300, 300, 300, 300));  // ten times its size
    add("blue.png", Rect(0, 800, 100, 40));
    add("wall.png", Rect(600, 800, 100, 100));
    window.present(list);
    EXPECT_EQ(window.lastDrawCalls(), 2);
    const Image shot = window.screenshot();
    EXPECT_COLOR(pixel(shot, 100, 100), kRed, 0);
    EXPECT_COLOR(pixel(shot, 50, 820), kBlue, 0);
    EXPECT_COLOR(pixel(shot, 650, 850), kWhite, 0);
    for (Vec2 edge : {Vec2{302, 450}, Vec2{598, 450}, Vec2{450, 302}, Vec2{450, 598}})
        EXPECT_COLOR(pixel(shot, edge.x, edge.y), kGreen, 0) << edge.x << "," << edge.y;
    PictureCache::get().setLoader(nullptr);
}

// The list present hands back is refilled for the next frame: it keeps asking for what the
// caller asked (pictures only, where SDL keeps them as textures), or every other frame would
// carry decoded copies, differ from the last in every quad and be painted whole.
TEST_F(SdlQuadsWindow, TheListHandedBackKeepsAskingForPicturesOnly) {
    DrawList list;
    list.decodeImages = false;
    for (int frame = 0; frame < 3; ++frame) {
        list.clear();
        list.add(solid(Rect(0, 0, 768, 1024), kBlue));
        window.present(list);
        EXPECT_FALSE(list.decodeImages) << "frame " << frame;
    }
}

namespace {

// A 96 x 72 picture showing smooth ramps of every channel (half-transparent too) in the box
// x 20..69, y 14..53 only; "whole.png" keeps all its pixels, "cut.png" only its box
// (one transparent texel around what shows), as the game's pictures are.
constexpr int kPicW = 96, kPicH = 72;
constexpr PixelBox kShownBox{19, 13, 52, 42};
constexpr int kRampStep = 8;  // what a channel may change from one texel to the next
constexpr int kCornerPixels = 4;  // SDL's rounding of a turned quad's corners, at most
// SDL's software renderer samples the nearest texel where the headless renderer filters:
// the picture's soft edges differ in a band a few pixels wide. A part read from the wrong
// texels, or a picture in the wrong place, differs over ten times as much.
constexpr float kSdlSamplingShare = 0.02f;

class CutPictureLoader : public PictureLoader {
public:
    std::optional<Size> probe(const std::string&) override { return Size{kPicW, kPicH}; }
    std::optional<Image> decode(const std::string&) override {
        Image img = solidImage(kPicW, kPicH, {0, 0, 0, 0});
        for (int y = 14; y <= 53; ++y)
            for (int x = 20; x <= 69; ++x)
                setTexel(img, x, y, {std::uint8_t(x * 3), std::uint8_t(255 - y * 4), std::uint8_t((x + y) * 2),
                                     std::uint8_t(std::min(255, 90 + 2 * x + y))});
        return img;  // the cache cuts it to its box
    }
    std::optional<PixelBox> keptBox(const std::string& name) override {
        if (name == "whole.png") return std::nullopt;
        return kShownBox;
    }
};

struct PictureCase {
    const char* what;
    Rect source;  // in the whole picture's pixels
    Rect at;      // where the quad's unturned box goes (world)
    float turn;
    bool flipX, flipY;
    std::vector<Rect> stencil;  // none: unclipped
};

// The frame: a background, the case's quad of `name`, a small marker at `markerX` (moved
// between frames, so that the second frame repaints only where it changed).
DrawList frameWith(const char* name, const PictureCase& c, bool decode, float markerX) {
    DrawList list;
    list.decodeImages = decode;
    list.add(solid(Rect(0, 0, 768, 1024), {40, 60, 90, 255}));
    const Picture* p = PictureCache::get().picture(name);
    DrawQuad q;
    q.picture = p;
    q.image = list.pixelsOf(*p);
    q.source = c.source;
    q.size = c.at.size;
    q.transform = Affine::translation(c.at.center()) * Affine::rotation(c.turn) *
                  Affine::translation({-c.at.size.width / 2, -c.at.size.height / 2});
    q.flipX = c.flipX;
    q.flipY = c.flipY;
    if (!c.stencil.empty()) list.pushClip(c.stencil);
    list.add(q);
    if (!c.stencil.empty()) list.popClip();
    list.add(solid(Rect(markerX, 40, 30, 30), kWhite));
    return list;
}

// The largest difference of a colour channel between two pixel words (0..255).
int channelGap(std::uint32_t x, std::uint32_t y) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((x >> shift) & 255) - int((y >> shift) & 255)));
    return d;
}

// How many pixels differ between two shots, and by how much at worst.
std::pair<int, int> difference(const Image& a, const Image& b) {
    int differ = 0, worst = 0;
    for (std::size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i) {
        const int d = channelGap(a.argb[i], b.argb[i]);
        differ += d > 0;
        worst = std::max(worst, d);
    }
    return {differ, worst};
}

// Pixels of `a` with no pixel of `b` within one pixel of their place and `tolerance` of
// their colour, and the other way round: what sampling one texel off cannot explain.
int unexplained(const Image& a, const Image& b, int tolerance) {
    auto lost = [&](const Image& from, const Image& in) {
        int n = 0;
        for (int y = 0; y < from.height; ++y)
            for (int x = 0; x < from.width; ++x) {
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        const int u = std::clamp(x + dx, 0, in.width - 1), v = std::clamp(y + dy, 0, in.height - 1);
                        found = channelGap(from.argb[std::size_t(y * from.width + x)],
                                           in.argb[std::size_t(v * in.width + u)]) <= tolerance;
                    }
                n += !found;
            }
        return n;
    };
    return lost(a, b) + lost(b, a);
}

// The frame as the headless renderer draws it at the size of the window's frame.
Image headlessFrame(const DrawList& list, Rect viewport) {
    SoftwareRenderer renderer(int(viewport.size.width), int(viewport.size.height), {768, 1024});
    renderer.render(list);
    return renderer.image();
}

// The part of a window's shot that shows the frame (without the bars).
Image viewportOf(const Image& shot, Rect viewport) {
    Image out;
    out.width = int(viewport.size.width);
    out.height = int(viewport.size.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.argb.push_back(shot.argb[std::size_t((y + int(viewport.minY())) * shot.width + x + int(viewport.minX()))]);
    return out;
}

const PictureCase kPictureCases[] = {
    {"as it is, away from the origin", Rect(0, 0, kPicW, kPicH), Rect(300, 500, 96, 72), 0, false, false, {}},
    {"blown up", Rect(0, 0, kPicW, kPicH), Rect(100, 300, 480, 360), 0, false, false, {}},
    {"turned", Rect(0, 0, kPicW, kPicH), Rect(200, 400, 288, 216), 30, false, false, {}},
    {"flipped across", Rect(0, 0, kPicW, kPicH), Rect(150, 350, 384, 288), 0, true, false, {}},
    {"flipped upside down and turned", Rect(0, 0, kPicW, kPicH), Rect(150, 350, 384, 288), -20, false, true, {}},
    {"a part across the box's edge", Rect(8, 30, 40, 30), Rect(250, 450, 320, 240), 0, false, false, {}},
    {"a part inside the box, flipped", Rect(30, 20, 24, 16), Rect(250, 450, 240, 160), 0, true, true, {}},
    {"through a stencil of two boxes", Rect(0, 0, kPicW, kPicH), Rect(100, 300, 480, 360), 0, false, false,
     {Rect(120, 320, 200, 150), Rect(360, 480, 180, 160)}},
};

}  // namespace

// A picture cut to the box of what it shows draws, on every way of painting the window,
// what the whole picture draws there: first frame whole, then a frame repainted only where
// a marker moved. Our renderer draws the same pixels; SDL's software renderer, standing in
// for a GPU here, rounds its quads' corners to whole pixels, so a quad moved onto the kept
// pixels may sample one texel over at a texel's edge (a ramp step, or the edge's margin).
// Each shot is also held against the headless renderer's frame.
TEST_P(DrawingPaths, ACutPictureDrawsWhereTheWholeOneDid) {
    PictureCache::get().setLoader(std::make_shared<CutPictureLoader>());
    const bool decode = window.needsDecodedPictures();
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE(c.what);
        Image shots[2][2];  // [whole, cut][first frame, repainted in part]
        for (int cut = 0; cut < 2; ++cut) {
            const char* name = cut ? "cut.png" : "whole.png";
            for (int step = 0; step < 2; ++step) {
                DrawList list = frameWith(name, c, decode, step ? 700 : 600);
                window.present(list);
                shots[cut][step] = window.screenshot();
            }
            window.forgetTextures();  // the next picture starts on a fresh canvas
        }
        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step ? "repainted where the marker moved" : "the first frame");
            ASSERT_EQ(shots[0][step].argb.size(), shots[1][step].argb.size());
            const auto [differ, worst] = difference(shots[0][step], shots[1][step]);
            if (!GetParam()) {
                EXPECT_EQ(differ, 0) << "worst by " << worst;
            }
            EXPECT_LE(unexplained(shots[0][step], shots[1][step], kRampStep), GetParam() ? kCornerPixels : 0)
                << differ << " differ, worst by " << worst;
            // And what the headless renderer draws of the whole picture: a reference that
            // shares no texture code with the window, so a fault there cannot cancel out.
            const Image reference = headlessFrame(frameWith("whole.png", c, true, step ? 700 : 600), window.viewport());
            const Image shown = viewportOf(shots[1][step], window.viewport());
            const int most = GetParam() ? int(kSdlSamplingShare * float(shown.width * shown.height)) : 0;
            EXPECT_LE(unexplained(shown, reference, kRampStep), most) << "against headless";
        }
    }
    PictureCache::get().setLoader(nullptr);
}
