// window_moments SCRIPT [--sdl-drawing] [--every N]: plays a script in the desktop window,
// every frame (or every Nth) drawn as the window draws it (only where it changed), as fast
// as it can, and holds each
// `screenshot NAME` moment on screen: it prints "held NAME" and waits for SIGUSR1 before it
// goes on, repainting when the window is uncovered. Its first line says whether the window
// puts up only the boxes that changed. The window tests read the held frames
// off the X server and hold them against the headless screenshots of the same script.
// SDL_RENDER_DRIVER chooses the renderer as for the game; --sdl-drawing has SDL draw the
// quads from its textures (the graphics card's way) where our renderer would draw them.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/director.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"
#include "runner/window_run.hpp"

namespace {

volatile sig_atomic_t goOn = 0;

// Keeps the frame up until told to go on; false when the window was closed meanwhile.
bool hold(engine::SdlWindow& window, const std::string& name) {
    goOn = 0;
    std::cout << "held " << name << std::endl;
    while (!goOn) {
        for (const engine::WindowEvent& e : window.pumpEvents())
            if (e.kind == engine::WindowEvent::Kind::Close) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: window_moments SCRIPT [--sdl-drawing] [--every N]\n";
        return 2;
    }
    bool sdlDrawing = false;
    long every = 1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sdl-drawing") == 0) {
            sdlDrawing = true;
        } else if (std::strcmp(argv[i], "--every") == 0 && i + 1 < argc && std::atol(argv[i + 1]) > 0) {
            every = std::atol(argv[++i]);
        } else {
            std::cerr << "window_moments: unknown or bad argument '" << argv[i] << "'\n";
            return 2;
        }
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::cerr << "window_moments: cannot read '" << argv[1] << "'\n";
        return 2;
    }
    std::vector<runner::Command> commands;
    try {
        commands = runner::parseScript(file);
    } catch (const runner::ScriptError& e) {
        std::cerr << "window_moments: " << argv[1] << ": " << e.what() << '\n';
        return 2;
    }
    struct sigaction go {};
    go.sa_handler = [](int) { goOn = 1; };
    sigaction(SIGUSR1, &go, nullptr);

    engine::SdlWindow window;
    window.setSdlDrawing(sdlDrawing);
    if (!window.open("Smile Clinic moments")) {
        std::cerr << "window_moments: no window\n";
        return 3;
    }
    window.setInputEnabled(false);
    std::cout << "changed boxes only: " << (window.presentsChangedBoxesOnly() ? "yes" : "no") << std::endl;
    std::ostringstream events;  // the run's lines are the headless run's: not needed here
    runner::Session session(events);
    runner::FramePainter painter(window);
    bool open = true;
    long frame = 0;
    session.onFrame = [&] {
        for (const engine::WindowEvent& e : window.pumpEvents())
            if (e.kind == engine::WindowEvent::Kind::Close) open = false;
        if (++frame % every == 0) painter.paint();
        return open;
    };
    try {
        for (const runner::Command& c : commands) {
            if (c.name != "screenshot") {
                runner::runScript({c}, session);
                continue;
            }
            session.launch();
            painter.paint();
            if (!hold(window, c.args[0])) return 0;
        }
    } catch (const runner::ScriptError& e) {
        std::cerr << "window_moments: " << argv[1] << ": " << e.what() << '\n';
        return 2;
    } catch (const runner::Session::Stopped&) {
    }
    return 0;
}
