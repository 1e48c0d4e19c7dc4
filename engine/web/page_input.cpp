#include "engine/web/page_input.hpp"

#include <emscripten/emscripten.h>

#include "engine/core/application.hpp"
#include "engine/core/director.hpp"
#include "engine/web/page.hpp"

namespace engine {
namespace {

struct PageState {
    bool visible = true;
    bool held = false;
    bool fingerDown = false;
    Vec2 lastTouch;
    std::function<void(bool)> hidden;
};

PageState& page() {
    static PageState state;
    return state;
}

enum TouchKind { Began = 0, Moved = 1, Ended = 2 };

}  // namespace

void listenToPage(Size design) { clinic_listen(design.width, design.height); }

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
    Director& director = Director::get();
    if (kind == Began && !s.fingerDown && !s.held) {
        s.fingerDown = true;
        director.queueTouchBegan(at);
    } else if (kind == Moved && s.fingerDown) {
        director.queueTouchMoved(at);
    } else if (kind == Ended && s.fingerDown) {
        s.fingerDown = false;
        director.queueTouchEnded(at);
    } else {
        return;
    }
    s.lastTouch = at;
}

EMSCRIPTEN_KEEPALIVE void clinic_web_key(int back) {
    if (engine::page().held) return;
    engine::Director::get().queueKey(back ? engine::Key::Back : engine::Key::Other);
}

EMSCRIPTEN_KEEPALIVE void clinic_web_visible(int visible) {
    using namespace engine;
    PageState& s = page();
    if (bool(visible) == s.visible) return;
    s.visible = visible;
    const bool lifted = !visible && s.fingerDown;
    if (lifted) {
        s.fingerDown = false;
        Director::get().queueTouchEnded(s.lastTouch);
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
