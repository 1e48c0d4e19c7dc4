#include "engine/sdl/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/argb.hpp"
#include "engine/core/log.hpp"
#include "engine/sdl/partial_present.hpp"
#include "engine/sdl/sdl_canvas.hpp"

namespace engine {
namespace {

// Share of the usable desktop the window may take, leaving room for its frame.
constexpr float kDesktopShare = 0.92f;
constexpr SDL_Keycode kBackKeys[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK};
constexpr SDL_Keycode kEnterKeys[] = {SDLK_RETURN, SDLK_KP_ENTER};
// Drivers that open windows nobody sees: a display only when asked for by name.
constexpr const char* kUnseenDrivers[] = {"offscreen", "dummy", "evdev"};
// Window events that send the game to the background and bring it back. RESTORED also ends
// a maximized state, so it only counts after a minimize.
constexpr Uint8 kToBackground[] = {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN};
constexpr Uint8 kToForeground[] = {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN,
                                   SDL_WINDOWEVENT_MAXIMIZED};
// Window events after which the picture must be put up again.
constexpr Uint8 kRepaint[] = {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED,
                              SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED,
                              SDL_WINDOWEVENT_SHOWN};

template <typename T, std::size_t N>
bool contains(const T (&table)[N], T value) {
    return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

std::string lower(const char* text) {
    std::string s = text ? text : "";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The software renderer's picture goes to the window as it is (SDL_FRAMEBUFFER_ACCELERATION,
// when set, still has the last word).
void keepSoftwareOffOpenGl() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// Where OpenGL is Mesa's llvmpipe our own renderer draws and llvmpipe only copies the
// changed boxes: waking its many threads for that costs three times the copying. Read once,
// when OpenGL first starts; a value in the environment still wins. No other driver reads it.
void keepLlvmpipeOnOneThread() { SDL_setenv("LP_NUM_THREADS", "0", 0); }

// OpenGL drivers that draw on the CPU (Mesa's llvmpipe and softpipe, the old swrast).
constexpr const char* kCpuOpenGl[] = {"llvmpipe", "softpipe", "software rasterizer", "swrast"};

// SDL's video drivers of Linux desktops, where OpenGL without a graphics card is Mesa's.
constexpr const char* kLinuxDesktops[] = {"x11", "wayland"};
// A graphics card's devices under /dev: DRM render nodes (dri/renderD128 ...) and NVIDIA's
// control device (its driver may run without render nodes).
constexpr const char* kRenderNodePrefix = "renderD";
constexpr const char* kNvidiaControl = "nvidiactl";

bool usable(const std::filesystem::path& device) { return ::access(device.c_str(), R_OK | W_OK) == 0; }

bool hasGraphicsDevice(const std::filesystem::path& devices) {
    if (usable(devices / kNvidiaControl)) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", ec))
        if (entry.path().filename().string().rfind(kRenderNodePrefix, 0) == 0 && usable(entry.path()))
            return true;
    return false;
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL's software renderer, or OpenGL drawn by the CPU: our own renderer draws the changed
// boxes faster than either draws quads.
bool drawnByTheCpu(SDL_Renderer* renderer) {
    if (isSoftware(renderer)) return true;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (lower(info.name).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    const std::string gl = lower(reinterpret_cast<const char*>(name));
    return std::any_of(std::begin(kCpuOpenGl), std::end(kCpuOpenGl),
                       [&](const char* cpu) { return gl.find(cpu) != std::string::npos; });
}

// F11, or Alt with Enter: the usual ways to ask for fullscreen and back.
bool isFullscreenShortcut(const SDL_Keysym& key) {
    return key.sym == SDLK_F11 || ((key.mod & KMOD_ALT) != 0 && contains(kEnterKeys, key.sym));
}

// The largest rectangle of the frame's shape inside w x h, centred.
SDL_Rect fitted(int w, int h, Size frame) {
    if (w <= 0 || h <= 0 || frame.width <= 0 || frame.height <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
    const double scale = std::min(double(w) / frame.width, double(h) / frame.height);
    const int vw = std::clamp(int(std::lround(frame.width * scale)), 1, w);
    const int vh = std::clamp(int(std::lround(frame.height * scale)), 1, h);
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

}  // namespace

struct SdlWindow::Impl {
    Size design = kDesignSize;
    Size frame = kDesignSize;
    bool video = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::optional<SdlCanvas> canvas;
    std::optional<PartialPresent> partial;  // OpenGL drawn by the CPU: changed boxes only
    bool surfaceBoxes = false;  // SDL's software renderer: changed boxes of the window's surface only
    bool picturesOnSurface = false;  // surfaceBoxes: our renderer's boxes go straight into the surface
    std::vector<WindowEvent> events;  // the front `handed` were given out by the last pump
    std::size_t handed = 0;
    bool mouseDown = false;
    Vec2 lastTouch;
    bool input = true;
    bool background = false;
    SDL_Keycode swallowRelease = SDLK_UNKNOWN;  // the shortcut's key, whose release is ours
    bool repaint = false;
    bool sdlDrawing = false;  // SDL draws the quads even on its software renderer (tests)
    bool atlas = true;        // small pictures share atlas pages

    ~Impl() {
        canvas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    [[nodiscard]] SDL_Rect viewport() const {
        int w = 0, h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
        return fitted(w, h, frame);
    }

    void placeCanvas() {
        if (canvas) canvas->place(viewport(), design);
    }

    void emit(WindowEvent::Kind kind, InputEvent input = {}) { events.push_back({kind, input}); }

    void touch(InputEvent::Kind kind, Vec2 at) {
        emit(WindowEvent::Kind::Input, {kind, at});
        lastTouch = at;
    }

    // A held finger is lifted where it last was (leaving the app, input turned off).
    void lift() {
        if (!mouseDown) return;
        mouseDown = false;
        SDL_ShowCursor(SDL_ENABLE);
        emit(WindowEvent::Kind::Input, {InputEvent::Kind::TouchEnded, lastTouch});
    }

    void setBackground(bool away) {
        if (away == background) return;
        background = away;
        // A finger held while the app leaves is lifted, or the tool would stay stuck to it.
        if (away) lift();
        emit(away ? WindowEvent::Kind::Away : WindowEvent::Kind::Back);
    }

    void windowEvent(Uint8 what) {
        if (contains(kToBackground, what)) setBackground(true);
        if (contains(kToForeground, what)) setBackground(false);
        if (contains(kRepaint, what)) repaint = true;
    }

    void mouse(const SDL_Event& e, Vec2 at) {
        const bool left = e.type == SDL_MOUSEMOTION || e.button.button == SDL_BUTTON_LEFT;
        if (!left) return;
        if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown) {
            mouseDown = true;
            SDL_ShowCursor(SDL_DISABLE);  // the tool in hand is what the child watches
            touch(InputEvent::Kind::TouchBegan, at);
        } else if (e.type == SDL_MOUSEMOTION && mouseDown) {
            touch(InputEvent::Kind::TouchMoved, at);
        } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown) {
            mouseDown = false;
            SDL_ShowCursor(SDL_ENABLE);
            touch(InputEvent::Kind::TouchEnded, at);
        }
    }

    void keyDown(const SDL_KeyboardEvent& k) {
        if (k.repeat || !isFullscreenShortcut(k.keysym)) return;
        swallowRelease = k.keysym.sym;
        toggleFullscreen();
    }

    void keyUp(const SDL_KeyboardEvent& k) {
        if (k.keysym.sym == swallowRelease) {
            swallowRelease = SDLK_UNKNOWN;
            return;
        }
        if (!input || k.repeat) return;
        emit(WindowEvent::Kind::Input, {InputEvent::Kind::Key, {}, contains(kBackKeys, k.keysym.sym) ? Key::Back : Key::Other});
    }

    void toggleFullscreen() {
        if (!window) return;
        const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log(std::string("window: cannot change fullscreen (") + SDL_GetError() + ")");
        repaint = true;
    }

    void repaintNow() {
        repaint = false;
        if (!canvas || !canvas->hasFrame()) return;
        placeCanvas();
        presentWhole();
    }

    void presentWhole() {
        canvas->show();
        SDL_RenderPresent(renderer);
        if (partial) partial->swapped();
    }

    // Only the boxes the canvas painted, where the screen holds the frame before.
    bool presentPainted() {
        if (!(partial || surfaceBoxes) || repaint) return false;
        if (partial && partial->copiesPictures()) return putUpPictureBoxes();
        if (surfaceBoxes && picturesOnSurface) return putUpPictureOnSurface();
        const std::vector<SDL_Rect> boxes = canvas->showPainted();
        if (boxes.empty()) return false;
        if (surfaceBoxes) return putUpSurfaceBoxes(boxes);
        return partial->putUp(renderer, boxes, outputSize());
    }

    [[nodiscard]] SDL_Point outputSize() const {
        SDL_Point size{0, 0};
        SDL_GetRendererOutputSize(renderer, &size.x, &size.y);
        return size;
    }

    // OpenGL drawn by the CPU: the boxes of our renderer's picture are copied to the back
    // buffer and put up, with no drawing by SDL. Where the copy fails, SDL draws them from
    // the next frame on, and this frame goes up whole.
    bool putUpPictureBoxes() {
        const std::vector<SDL_Rect>& boxes = canvas->painted();
        const Image* picture = canvas->picture();
        if (boxes.empty() || !picture) return false;
        if (partial->putUpFrom(renderer, *picture, boxes, canvas->origin(), outputSize())) return true;
        if (!partial->copiesPictures()) canvas->keepBoxesInPicture(false);
        return false;
    }

    // SDL's software renderer draws into the window's surface, which holds our renderer's
    // words: the boxes of its picture are copied straight in and put up, one copy each where
    // SDL would make two (into its canvas texture, then from there). Where the surface cannot
    // be had or holds other words, SDL copies them from the next frame on.
    bool putUpPictureOnSurface() {
        const std::vector<SDL_Rect>& boxes = canvas->painted();
        const Image* picture = canvas->picture();
        if (boxes.empty() || !picture) return false;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || !holdsPictureWords(*surface)) {
            picturesOnSurface = false;
            canvas->keepBoxesInPicture(false);
            return false;
        }
        SDL_RenderFlush(renderer);
        return putUpSurfaceBoxes(copyBoxes(*picture, boxes, *surface, canvas->origin()));
    }

    // SDL's software renderer draws into the window's surface, which keeps the frame before
    // between presents (there is no swap): the boxes alone go up to the screen. Refused (a
    // surface lost to a resize not yet heard of), the frame goes up whole instead.
    bool putUpSurfaceBoxes(const std::vector<SDL_Rect>& boxes) const {
        SDL_RenderFlush(renderer);
        if (SDL_UpdateWindowSurfaceRects(window, boxes.data(), int(boxes.size())) == 0) return true;
        logOnce(std::string("window: cannot put up the changed boxes, the frame goes up whole (") + SDL_GetError() + ")");
        return false;
    }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() = default;

bool SdlWindow::isOpen() const { return impl_->renderer != nullptr; }

bool SdlWindow::open(const char* title, Size design, Size frame) {
    if (isOpen()) return true;
    Impl& s = *impl_;
    s.design = design;
    s.frame = frame.width > 0 && frame.height > 0 ? frame : design;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!s.video) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        if (!countsAsDisplay(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        s.video = true;
    }
    float fit = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        fit = std::min({1.0f, kDesktopShare * float(usable.w) / s.frame.width,
                        kDesktopShare * float(usable.h) / s.frame.height});
    const int w = std::max(1, int(std::lround(s.frame.width * fit)));
    const int h = std::max(1, int(std::lround(s.frame.height * fit)));
    s.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        log(std::string("window: cannot open (") + SDL_GetError() + ")");
        return false;
    }
    // SDL's software renderer would show its picture through OpenGL unless told not to:
    // where OpenGL is itself drawn in software that costs three times the drawing.
    const std::string asked = lower(SDL_GetHint(SDL_HINT_RENDER_DRIVER));
    if (asked == "software") keepSoftwareOffOpenGl();
    keepLlvmpipeOnOneThread();
    const bool cpuOnly = asked.empty() && openGlOnlyOnTheCpu(SDL_GetCurrentVideoDriver(), "/dev",
                                                             SDL_getenv("LIBGL_ALWAYS_SOFTWARE"));
    if (!cpuOnly)
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // OpenGL drawn by the CPU (no graphics card) only adds work to the software renderer's:
    // unless OpenGL was asked for by name, the software renderer does it alone.
    if (s.renderer && asked.empty() && drawnByTheCpu(s.renderer) && !isSoftware(s.renderer)) {
        SDL_DestroyRenderer(s.renderer);
        s.renderer = nullptr;
    }
    if (!s.renderer) {
        keepSoftwareOffOpenGl();
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
        log(std::string("window: no renderer (") + SDL_GetError() + ")");
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    const bool ownRaster = drawnByTheCpu(s.renderer) && !s.sdlDrawing;
    s.canvas.emplace(s.renderer, ownRaster);
    if (ownRaster && !isSoftware(s.renderer)) s.partial = PartialPresent::ofCurrentContext();
    if (s.partial && s.partial->copiesPictures()) s.canvas->keepBoxesInPicture(true);
    s.surfaceBoxes = ownRaster && isSoftware(s.renderer);
    SDL_Surface* surface = s.surfaceBoxes ? SDL_GetWindowSurface(s.window) : nullptr;
    s.picturesOnSurface = surface && holdsPictureWords(*surface);
    if (s.picturesOnSurface) s.canvas->keepBoxesInPicture(true);
    s.canvas->shareSmallPictures(s.atlas);
    s.placeCanvas();
    // Making the renderer may hide and show the window again: that was no trip away.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return true;
}

void SdlWindow::setSdlDrawing(bool on) { impl_->sdlDrawing = on; }

void SdlWindow::shareSmallPictures(bool on) { impl_->atlas = on; }

void SdlWindow::setIcon(const Image& icon) {
    if (!impl_->window || icon.width <= 0 || icon.height <= 0) return;
    std::vector<std::uint32_t> straight = straightPixels(icon);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        straight.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(impl_->window, surface);
    SDL_FreeSurface(surface);
}

// SDL picks "offscreen" by itself when there is no X11 or Wayland display: a window there
// would play on unseen, where the caller would rather run the demo.
bool SdlWindow::countsAsDisplay(const char* driver, const char* asked) {
    const std::string name = lower(driver);
    const bool unseen = std::any_of(std::begin(kUnseenDrivers), std::end(kUnseenDrivers),
                                    [&](const char* d) { return name == d; });
    return !name.empty() && (!unseen || lower(asked).find(name) != std::string::npos);
}

// Mesa draws OpenGL on the CPU when no graphics card's device can be opened (or when told to):
// asking it costs the start a context, tens of milliseconds and of megabytes, for nothing.
bool SdlWindow::openGlOnlyOnTheCpu(const char* driver, const char* devices, const char* alwaysSoftware) {
    const std::string name = lower(driver);
    const bool linuxDesktop = std::any_of(std::begin(kLinuxDesktops), std::end(kLinuxDesktops),
                                          [&](const char* d) { return name == d; });
    if (!linuxDesktop) return false;
    const std::string software = alwaysSoftware ? alwaysSoftware : "";
    if (!software.empty() && software != "0" && lower(software.c_str()) != "false") return true;
    return devices && !hasGraphicsDevice(devices);
}

const std::vector<WindowEvent>& SdlWindow::pumpEvents() {
    Impl& s = *impl_;
    s.events.erase(s.events.begin(), s.events.begin() + std::ptrdiff_t(s.handed));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: s.emit(WindowEvent::Kind::Close); break;
        case SDL_WINDOWEVENT: s.windowEvent(e.window.event); break;
        case SDL_APP_WILLENTERBACKGROUND: s.setBackground(true); break;
        case SDL_APP_DIDENTERFOREGROUND: s.setBackground(false); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (s.canvas) s.canvas->invalidate();
            s.repaint = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (s.input) s.mouse(e, toDesign(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (s.input) s.mouse(e, toDesign(e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN: s.keyDown(e.key); break;
        case SDL_KEYUP: s.keyUp(e.key); break;
        default: break;
        }
    }
    if (s.repaint) s.repaintNow();
    s.handed = s.events.size();
    return s.events;
}

void SdlWindow::setInputEnabled(bool on) {
    Impl& s = *impl_;
    if (!on) s.lift();
    s.input = on;
}

bool SdlWindow::inBackground() const { return impl_->background; }

void SdlWindow::setDesign(Size design) {
    if (design.width <= 0 || design.height <= 0 || design == impl_->design) return;
    impl_->design = design;
    impl_->repaint = true;
}

void SdlWindow::present(DrawList& frame) {
    Impl& s = *impl_;
    if (!isOpen()) return;
    s.placeCanvas();
    const bool changed = s.canvas->take(frame);
    if (changed && s.presentPainted()) return;
    if (!changed && !s.repaint) return;
    s.repaint = false;
    s.presentWhole();
}

bool SdlWindow::needsDecodedPictures() const {
    return impl_->canvas && impl_->canvas->needsDecodedPictures();
}

bool SdlWindow::presentsChangedBoxesOnly() const { return impl_->partial.has_value() || impl_->surfaceBoxes; }

int SdlWindow::lastDrawCalls() const { return impl_->canvas ? impl_->canvas->lastDrawCalls() : 0; }

double SdlWindow::lastRepaintShare() const { return impl_->canvas ? impl_->canvas->lastShare() : 0; }

Image SdlWindow::screenshot() {
    Image img;
    if (!isOpen()) return img;
    // The presented buffer is gone after a flip: put the frame up again and read it back.
    impl_->placeCanvas();
    impl_->canvas->show();
    const Size px = pixelSize();
    img.width = int(px.width);
    img.height = int(px.height);
    img.argb.resize(std::size_t(img.width) * std::size_t(img.height));
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, img.argb.data(),
                             img.width * 4) != 0) {
        log(std::string("window: cannot read the frame back (") + SDL_GetError() + ")");
        return {};
    }
    return img;
}

void SdlWindow::forgetTextures() {
    if (impl_->canvas) impl_->canvas->dropTextures();
}

Size SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return {float(w), float(h)};
}

Rect SdlWindow::viewport() const {
    const SDL_Rect v = impl_->viewport();
    return {float(v.x), float(v.y), float(v.w), float(v.h)};
}

void SdlWindow::toggleFullscreen() { impl_->toggleFullscreen(); }

bool SdlWindow::isFullscreen() const {
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::cursorShown() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

Vec2 SdlWindow::toDesign(int windowX, int windowY) const {
    const Impl& s = *impl_;
    int w = 1, h = 1;
    if (s.window) SDL_GetWindowSize(s.window, &w, &h);
    const Size px = pixelSize();
    // Window points to drawing pixels (they differ on a high-density screen), then into
    // the frame's place.
    const float rx = px.width > 0 ? px.width / float(std::max(1, w)) : 1;
    const float ry = px.height > 0 ? px.height / float(std::max(1, h)) : 1;
    const SDL_Rect v = s.viewport();
    const float vw = float(std::max(1, v.w)), vh = float(std::max(1, v.h));
    return {((float(windowX) + 0.5f) * rx - float(v.x)) * s.design.width / vw,
            s.design.height - ((float(windowY) + 0.5f) * ry - float(v.y)) * s.design.height / vh};
}

}  // namespace engine
