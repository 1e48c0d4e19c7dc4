#include "engine/web/page_input.hpp"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/core/application.hpp"
#include "engine/web/page.hpp"

namespace engine {
namespace {

struct PageState {
    bool visible = true;
    bool held = false;
    bool fingerDown = false;
    Vec2 lastTouch;
    std::vector<InputEvent> queued;
    std::function<void(bool)> hidden;

    void queueTouch(InputEvent::Kind kind, Vec2 at) {
        queued.push_back({.kind = kind, .point = at});
        lastTouch = at;
    }
};

PageState& page() {
    static PageState state;
    return state;
}

enum TouchKind { Began = 0, Moved = 1, Ended = 2 };

}  // namespace

void listenToPage(Size design) { clinic_listen(design.width, design.height); }

std::vector<InputEvent> takePageInput() { return std::exchange(page().queued, {}); }

bool pageVisible() { return page().visible; }

void onPageHidden(std::function<void(bool lifted)> handler) { page().hidden = std::move(handler); }

void holdPageInput(bool held) { page().held = held; }

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void clinic_web_touch(int kind, float x, float y) {
    using namespace engine;
    PageState& s = page();
    if (!s.visible) return;
    const Vec2 at{x, y};
    using Input = InputEvent::Kind;
    if (kind == Began && !s.fingerDown && !s.held) {
        s.fingerDown = true;
        s.queueTouch(Input::TouchBegan, at);
    } else if (kind == Moved && s.fingerDown) {
        s.queueTouch(Input::TouchMoved, at);
    } else if (kind == Ended && s.fingerDown) {
        s.fingerDown = false;
        s.queueTouch(Input::TouchEnded, at);
    }
}

EMSCRIPTEN_KEEPALIVE void clinic_web_key(int back) {
    if (engine::page().held) return;
    engine::page().queued.push_back(
        {.kind = engine::InputEvent::Kind::Key, .key = back ? engine::Key::Back : engine::Key::Other});
}

EMSCRIPTEN_KEEPALIVE void clinic_web_visible(int visible) {
    using namespace engine;
    PageState& s = page();
    if (bool(visible) == s.visible) return;
    s.visible = visible;
    const bool lifted = !visible && s.fingerDown;
    if (lifted) {
        s.fingerDown = false;
        s.queueTouch(InputEvent::Kind::TouchEnded, s.lastTouch);
    }
    if (!visible && s.hidden) s.hidden(lifted);
    Application* app = Application::instance();
    if (!app) return;
    if (visible)
        app->applicationWillEnterForeground();
    else
        app->applicationDidEnterBackground();
}

}  // extern "C"
