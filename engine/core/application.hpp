// The application object: what the platform (window, headless runner or Android host) calls
// into. The game derives its one application from it; the newest one is the instance.
#pragma once

namespace engine {

// Drawing surface wanted before it is made.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24;
    int stencil = 8;
};

class Application {
public:
    Application() { current() = this; }
    virtual ~Application() {
        if (current() == this) current() = nullptr;
    }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    [[nodiscard]] static Application* instance() { return current(); }

    [[nodiscard]] virtual ContextAttributes contextAttributes() const { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static Application*& current() {
        static Application* app = nullptr;
        return app;
    }
};

}  // namespace engine
