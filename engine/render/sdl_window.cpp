#include "engine/render/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/application.hpp"
#include "engine/core/director.hpp"
#include "engine/core/log.hpp"
#include "engine/render/picture_textures.hpp"

namespace engine {
namespace {

// Share of the usable desktop the window may take, leaving room for its frame.
constexpr float kDesktopShare = 0.92f;
constexpr SDL_Keycode kBackKeys[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK};
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// Drivers that open windows nobody sees: a display only when asked for by name.
constexpr const char* kUnseenDrivers[] = {"offscreen", "dummy", "evdev"};
// Window events that send the game to the background and bring it back. RESTORED also ends
// a maximized state, so it only counts after a minimize.
constexpr Uint8 kToBackground[] = {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN};
constexpr Uint8 kToForeground[] = {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN,
                                   SDL_WINDOWEVENT_MAXIMIZED};

template <typename T, std::size_t N>
bool contains(const T (&table)[N], T value) {
    return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

std::string lower(const char* text) {
    std::string s = text ? text : "";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

struct Texture {
    SDL_Texture* handle = nullptr;
    const std::uint8_t* pixels = nullptr;  // to notice an Image reborn at the same address
    int width = 0, height = 0;
};

SDL_FPoint toPixel(const Affine& m, float x, float y) {
    const Vec2 p = m.apply(Vec2{x, y});
    return {p.x, p.y};
}

}  // namespace

struct SdlWindow::Impl {
    Size design = kDesignSize;
    bool video = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<const Image*, Texture> textures;
    PictureTextures pictures;
    DrawList last;
    bool mouseDown = false;
    Vec2 lastTouch;
    bool input = true;
    bool background = false;

    ~Impl() {
        dropTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void dropTextures() {
        for (auto& [image, t] : textures)
            if (t.handle) SDL_DestroyTexture(t.handle);
        textures.clear();
        pictures.clear();
    }

    // The texture of an image, made on first use; null when SDL cannot hold it.
    SDL_Texture* textureFor(const Image& img) {
        Texture& t = textures[&img];
        if (t.handle && t.pixels == img.rgba.data() && t.width == img.width && t.height == img.height)
            return t.handle;
        if (t.handle) SDL_DestroyTexture(t.handle);
        t = {};
        t.handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     img.width, img.height);
        if (!t.handle) {
            log(std::string("window: cannot make a texture of ") + std::to_string(img.width) + "x" +
                std::to_string(img.height) + " (" + SDL_GetError() + ")");
            return nullptr;
        }
        SDL_UpdateTexture(t.handle, nullptr, img.rgba.data(), img.width * 4);
        t.pixels = img.rgba.data();
        t.width = img.width;
        t.height = img.height;
        return t.handle;
    }

    [[nodiscard]] Affine worldToPixel() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {float(w) / design.width, 0, 0, -float(h) / design.height, 0, float(h)};
    }

    void drawFrame(const DrawList& list) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderClear(renderer);
        const Affine toPixel = worldToPixel();
        for (const DrawQuad& q : list.quads) {
            const bool clipped = q.clip >= 0 && std::size_t(q.clip) < list.clips.size();
            drawQuad(q, toPixel, clipped ? &list.clips[std::size_t(q.clip)] : nullptr);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void drawQuad(const DrawQuad& q, const Affine& worldToPixel, const std::vector<Rect>* clip) {
        if (q.tint.a == 0 || q.size.width <= 0 || q.size.height <= 0) return;
        SDL_Texture* tex = nullptr;
        Size texels{1, 1};
        if (q.image) {
            if (q.image->width <= 0 || q.image->height <= 0) return;
            tex = textureFor(*q.image);
            texels = {float(q.image->width), float(q.image->height)};
        } else if (q.picture) {
            tex = pictures.textureFor(*q.picture, renderer, texels);
        }
        if ((q.image || q.picture) && !tex) return;
        const Affine m = worldToPixel * q.transform;
        const float w = q.size.width, h = q.size.height;
        // Corners in local points and where they sit in the source (0..1, top row at y = h).
        const float local[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const float fx[4] = {0, 1, 1, 0}, fy[4] = {1, 1, 0, 0};
        const float iw = texels.width, ih = texels.height;
        const SDL_Color colour{q.tint.r, q.tint.g, q.tint.b, q.tint.a};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const float sx = q.flipX ? 1 - fx[i] : fx[i], sy = q.flipY ? 1 - fy[i] : fy[i];
            v[i].position = toPixel(m, local[i][0], local[i][1]);
            v[i].color = colour;
            v[i].tex_coord = {(q.source.minX() + sx * q.source.size.width) / iw,
                              (q.source.minY() + sy * q.source.size.height) / ih};
        }
        const SDL_BlendMode mode = q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (tex)
            SDL_SetTextureBlendMode(tex, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer, mode);
        if (!clip) {
            SDL_RenderGeometry(renderer, tex, v, 4, kQuadIndices, 6);
            return;
        }
        // A union of rectangles: once per rectangle (the game's stencils do not overlap).
        for (const Rect& r : *clip) {
            const Vec2 lo = worldToPixel.apply(Vec2{r.minX(), r.maxY()});
            const Vec2 hi = worldToPixel.apply(Vec2{r.maxX(), r.minY()});
            const SDL_Rect px{int(std::lround(lo.x)), int(std::lround(lo.y)),
                              int(std::lround(hi.x) - std::lround(lo.x)),
                              int(std::lround(hi.y) - std::lround(lo.y))};
            if (px.w <= 0 || px.h <= 0) continue;  // SDL would take an empty clip for none
            SDL_RenderSetClipRect(renderer, &px);
            SDL_RenderGeometry(renderer, tex, v, 4, kQuadIndices, 6);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void queueKey(SDL_Keycode key) {
        Director::get().queueKey(contains(kBackKeys, key) ? Key::Back : Key::Other);
    }

    void setBackground(bool away) {
        if (away == background) return;
        background = away;
        // A finger held while the app leaves is lifted, or the tool would stay stuck to it.
        if (away && mouseDown) {
            mouseDown = false;
            Director::get().queueTouchEnded(lastTouch);
        }
        Application* app = Application::instance();
        if (!app) return;
        if (away)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    }

    void windowEvent(Uint8 what) {
        if (contains(kToBackground, what)) setBackground(true);
        if (contains(kToForeground, what)) setBackground(false);
    }

    void mouse(const SDL_Event& e, Vec2 at) {
        const bool left = e.type == SDL_MOUSEMOTION || e.button.button == SDL_BUTTON_LEFT;
        if (!left) return;
        Director& director = Director::get();
        if (e.type == SDL_MOUSEBUTTONDOWN && !mouseDown) {
            mouseDown = true;
            director.queueTouchBegan(at);
        } else if (e.type == SDL_MOUSEMOTION && mouseDown) {
            director.queueTouchMoved(at);
        } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown) {
            mouseDown = false;
            director.queueTouchEnded(at);
        } else {
            return;
        }
        lastTouch = at;
    }
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() = default;

bool SdlWindow::isOpen() const { return impl_->renderer != nullptr; }

bool SdlWindow::open(const char* title, Size design) {
    if (isOpen()) return true;
    Impl& s = *impl_;
    s.design = design;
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
        fit = std::min({1.0f, kDesktopShare * float(usable.w) / design.width,
                        kDesktopShare * float(usable.h) / design.height});
    const int w = std::max(1, int(std::lround(design.width * fit)));
    const int h = std::max(1, int(std::lround(design.height * fit)));
    s.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        log(std::string("window: cannot open (") + SDL_GetError() + ")");
        return false;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        log(std::string("window: no renderer (") + SDL_GetError() + ")");
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    s.pictures.listen();
    // Making the renderer may hide and show the window again: that was no trip away.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return true;
}

// SDL picks "offscreen" by itself when there is no X11 or Wayland display: a window there
// would play on unseen, where the caller would rather run the demo.
bool SdlWindow::countsAsDisplay(const char* driver, const char* asked) {
    const std::string name = lower(driver);
    const bool unseen = std::any_of(std::begin(kUnseenDrivers), std::end(kUnseenDrivers),
                                    [&](const char* d) { return name == d; });
    return !name.empty() && (!unseen || lower(asked).find(name) != std::string::npos);
}

bool SdlWindow::pumpEvents() {
    Impl& s = *impl_;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            s.windowEvent(e.window.event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            s.setBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            s.setBackground(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (s.input) s.mouse(e, toDesign(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (s.input) s.mouse(e, toDesign(e.motion.x, e.motion.y));
            break;
        case SDL_KEYUP:
            if (s.input && !e.key.repeat) s.queueKey(e.key.keysym.sym);
            break;
        default:
            break;
        }
    }
    return open;
}

void SdlWindow::setInputEnabled(bool on) {
    Impl& s = *impl_;
    if (!on && s.mouseDown) Director::get().queueTouchEnded(s.lastTouch);
    s.mouseDown = false;
    s.input = on;
}

bool SdlWindow::inBackground() const { return impl_->background; }

void SdlWindow::present(const DrawList& list) {
    if (!isOpen()) return;
    impl_->drawFrame(list);
    SDL_RenderPresent(impl_->renderer);
    impl_->last = list;
}

Image SdlWindow::screenshot() {
    Image img;
    if (!isOpen()) return img;
    // The presented buffer is gone after a flip: draw the frame again and read it back.
    impl_->drawFrame(impl_->last);
    const Size px = pixelSize();
    img.width = int(px.width);
    img.height = int(px.height);
    img.rgba.resize(std::size_t(img.width) * std::size_t(img.height) * 4);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(),
                             img.width * 4) != 0) {
        log(std::string("window: cannot read the frame back (") + SDL_GetError() + ")");
        return {};
    }
    return img;
}

void SdlWindow::forgetTextures() { impl_->dropTextures(); }

Size SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return {float(w), float(h)};
}

Vec2 SdlWindow::toDesign(int windowX, int windowY) const {
    int w = 1, h = 1;
    if (impl_->window) SDL_GetWindowSize(impl_->window, &w, &h);
    const Size d = impl_->design;
    return {(float(windowX) + 0.5f) * d.width / float(std::max(1, w)),
            d.height - (float(windowY) + 0.5f) * d.height / float(std::max(1, h))};
}

}  // namespace engine
