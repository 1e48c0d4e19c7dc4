#include "runner/window_run.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/png_loader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/director.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/file_settings.hpp"
#include "engine/platform/open_address.hpp"
#include "engine/sdl/sdl_mixer_player.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "runner/autoplay.hpp"
#include "runner/recorder.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"
#include "runner/step_clock.hpp"

namespace runner {
namespace {

constexpr auto kBackgroundNap = std::chrono::milliseconds(50);  // minimized: look up now and then
constexpr const char* kIconFile = "AppIcon.png";

// Of the demo's events, the ones a person watching wants: the figures and what went wrong.
constexpr const char* kDemoEvents[] = {"\"ev\":\"autoplay", "\"ev\":\"log\""};

int demoWithoutDisplay(const Options& o) {
    const std::string dir = o.screenshots.empty() ? "clinic-demo" : o.screenshots;
    std::filesystem::create_directories(dir);
    std::cout << "No display found: running the autoplay demo instead, screenshots in "
              << std::filesystem::absolute(dir).string() << std::endl;
    std::ostringstream events;
    bool done = false;
    {
        Session session(events);
        session.setSeed(o.seed);
        session.setFrame(o.frame);
        Autoplay player(session);
        player.setScreenshotDir(dir);
        done = player.tour();
    }
    std::istringstream lines(events.str());
    for (std::string line; std::getline(lines, line);)
        if (std::any_of(std::begin(kDemoEvents), std::end(kDemoEvents),
                        [&](const char* ev) { return line.find(ev) != std::string::npos; }))
            std::cout << line << '\n';
    return done ? 0 : 1;
}

// The sound device and the settings file of a window run, made before its session, and
// the grown-up check before any address leaves the game (its outcome told as a "gate" line).
struct LiveDevices {
    std::unique_ptr<engine::AudioPlayer> speaker = engine::openSdlAudio();
    engine::FileSettings settings;
    Session* session = nullptr;  // set once the session exists
    bool gateWasUp = false;      // the loop was held by the check: that time is not played

    LiveServices services() {
        if (!speaker) engine::log("sound device unavailable: playing without sound");
        return {.speaker = speaker.get(), .settings = &settings,
                .openInBrowser = [this](const std::string& url) { return openPastGate(url); }, .exitEndsRun = true};
    }

    bool openPastGate(const std::string& url) {
        const bool passed = engine::passGrownUpGate(url);
        gateWasUp = true;
        if (session) session->events().emit("gate", {{"url", url}, {"passed", passed}});
        return passed && engine::openInSystemBrowser(url);
    }
};

// Hands what the window brought on: inputs to the game (and the recorder), trips away and
// back to the application. False once the window is to close.
bool deliver(const std::vector<engine::WindowEvent>& events, Session& session, ScriptRecorder* recorder) {
    using Kind = engine::WindowEvent::Kind;
    bool open = true;
    for (const engine::WindowEvent& e : events) {
        engine::Application* app = engine::Application::instance();
        switch (e.kind) {
            case Kind::Input:
                if (recorder) recorder->input(e.input);
                session.input(e.input);
                break;
            case Kind::Away:
                if (app) app->applicationDidEnterBackground();
                break;
            case Kind::Back:
                if (app) app->applicationWillEnterForeground();
                break;
            case Kind::Close: open = false; break;
        }
    }
    return open;
}

// A run the child only watches (a recorded script, or the autoplay's tour), with the window
// showing each step at its pace and with sound. The mouse and keys are ignored, or they
// would mix with the run's own inputs; closing the window (or SIGTERM) ends it.
int watch(const Options& o, engine::SdlWindow& window, const std::function<bool(Session&)>& run) {
    window.setInputEnabled(false);
    LiveDevices devices;
    LiveServices live = devices.services();
    live.settings = nullptr;  // watching changes no settings: they print as headless
    Session session(std::cout, live);
    devices.session = &session;
    session.setSeed(o.seed);
    session.setFrame(o.frame);
    StepClock clock;
    FramePainter painter(window);
    session.onFrame = [&] {
        const bool open = deliver(window.pumpEvents(), session, nullptr);
        if (!window.inBackground()) painter.paint();
        clock.sleep();
        clock.due();  // one step per frame: a slow frame slows the run, never skips
        return open;
    };
    try {
        return run(session) ? 0 : 1;
    } catch (const Session::Stopped&) {
        return 0;  // closed, or the game left through the host's exit
    }
}

int replay(const Options& o, engine::SdlWindow& window) {
    std::ifstream file(o.replay);
    if (!file) {
        std::cerr << "clinic: cannot read '" << o.replay << "'\n";
        return 2;
    }
    try {
        const auto commands = parseScript(file);
        return watch(o, window, [&](Session& session) {
            for (const Command& c : commands) {
                if (session.stopped()) break;
                runScript({c}, session);
            }
            return true;
        });
    } catch (const ScriptError& e) {
        std::cerr << "clinic: " << o.replay << ": " << e.what() << '\n';
        return 2;
    }
}

// The autoplay's tour in real time: every operation played from the main menu.
int tour(const Options& o, engine::SdlWindow& window) {
    return watch(o, window, [](Session& session) { return Autoplay(session).tour(); });
}

int play(const Options& o, engine::SdlWindow& window) {
    std::ofstream recordFile;
    std::unique_ptr<ScriptRecorder> recorder;
    if (!o.record.empty()) {
        recordFile.open(o.record);
        if (!recordFile) {
            std::cerr << "clinic: cannot write '" << o.record << "'\n";
            return 2;
        }
        recorder = std::make_unique<ScriptRecorder>(recordFile, o.seed, o.frame);
    }
    LiveDevices devices;
    Session session(std::cout, devices.services());
    devices.session = &session;
    session.setSeed(o.seed);
    session.setFrame(o.frame);
    session.launch();

    const auto& director = engine::Director::get();
    StepClock clock;
    FramePainter painter(window);
    while (!session.stopped() && deliver(window.pumpEvents(), session, recorder.get())) {
        // In the background the game neither moves nor draws (the application stops it).
        if (!director.isAnimating()) {
            std::this_thread::sleep_for(kBackgroundNap);
            clock.restart();
            continue;
        }
        const long steps = clock.due();
        for (long i = 0; i < steps && !session.stopped(); ++i) {
            session.frames(1);
            if (recorder) recorder->frame();
        }
        if (devices.gateWasUp) {
            devices.gateWasUp = false;
            clock.restart();
        }
        painter.paint();
        clock.sleep();
    }
    if (recorder) recorder->finish();
    return 0;
}

void showIcon(engine::SdlWindow& window) {
    const auto bytes = engine::readAssetFile(kIconFile);
    if (!bytes) return;  // already told which file and why
    if (const auto icon = engine::decodePng(*bytes, kIconFile)) window.setIcon(*icon);
}

}  // namespace

int runWindow(const Options& o) {
    engine::SdlWindow window;
    if (!window.open("Smile Clinic", engine::SdlWindow::kDesignSize, o.frame)) return demoWithoutDisplay(o);
    showIcon(window);
    if (!o.replay.empty()) return replay(o, window);
    return o.autoplay ? tour(o, window) : play(o, window);
}

FramePainter::FramePainter(engine::SdlWindow& window) : window_(window) {
    list_.decodeImages = window.needsDecodedPictures();  // else the window keeps textures
}

void FramePainter::paint() {
    const auto& director = engine::Director::get();
    const std::uint64_t now = director.visualGeneration();
    if (now == drawn_) return;
    drawn_ = now;
    list_.clear();
    director.render(list_);
    window_.setDesign(director.visibleSize());
    window_.present(list_);
}

}  // namespace runner
