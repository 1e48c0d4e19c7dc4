#include "runner/window_run.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/audio/sdl_mixer_player.hpp"
#include "engine/audio/silent_player.hpp"
#include "engine/core/application.hpp"
#include "engine/core/director.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/file_settings.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sdl_window.hpp"
#include "engine/assets/png_loader.hpp"
#include "game/app/app_entry.hpp"
#include "game/app/globals.hpp"
#include "game/platform/desktop_host.hpp"
#include "runner/autoplay.hpp"
#include "runner/recorder.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"

namespace runner {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStep = Session::kStep;
constexpr double kMaxCatchUp = 0.25;  // a stalled frame never fast-forwards the game further
constexpr auto kBackgroundNap = std::chrono::milliseconds(50);  // minimized: look up now and then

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

// Paces the simulation in whole steps of 1/60 s against the wall clock, so that the window
// plays exactly as a script with the same inputs does.
class StepClock {
public:
    // Steps due since the last call.
    long due() {
        const auto t = Clock::now();
        pending_ += std::min(kMaxCatchUp, std::chrono::duration<double>(t - last_).count());
        last_ = t;
        const long steps = static_cast<long>(pending_ / kStep);
        pending_ -= static_cast<double>(steps) * kStep;
        return steps;
    }
    // Sleeps until the next step is due.
    void sleep() const {
        const double left = kStep - pending_ - std::chrono::duration<double>(Clock::now() - last_).count();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    // After a pause: the time away is not played.
    void restart() {
        last_ = Clock::now();
        pending_ = 0;
    }

private:
    Clock::time_point last_ = Clock::now();
    double pending_ = 0;
};

void present(engine::SdlWindow& window) {
    engine::DrawList list;
    list.decodeImages = false;  // the window keeps pictures as textures
    engine::Director::get().render(list);
    window.present(list);
}

// The recorded script, run with the window showing each step at its pace. The mouse and keys
// are ignored, or they would mix with the recorded inputs and the play would no longer be the
// recorded one; closing the window ends the replay.
int replay(const Options& o, engine::SdlWindow& window) {
    std::ifstream file(o.replay);
    if (!file) {
        std::cerr << "clinic: cannot read '" << o.replay << "'\n";
        return 2;
    }
    window.setInputEnabled(false);
    try {
        const auto commands = parseScript(file);
        Session session(std::cout);
        session.setSeed(o.seed);
        session.setFrame(o.frame);
        StepClock clock;
        session.onFrame = [&] {
            if (!window.inBackground()) present(window);
            clock.sleep();
            clock.due();  // one step per frame: a slow frame slows the replay, never skips
            return window.pumpEvents();
        };
        for (const Command& c : commands) {
            if (session.stopped()) break;
            runScript({c}, session);
        }
    } catch (const ScriptError& e) {
        std::cerr << "clinic: " << o.replay << ": " << e.what() << '\n';
        return 2;
    }
    return 0;
}

int play(const Options& o, engine::SdlWindow& window) {
    auto& director = engine::Director::get();
    director.reset();
    resetGlobals();
    engine::installAssetPictures();
    std::unique_ptr<engine::AudioPlayer> audio = engine::openSdlAudio();
    if (!audio) {
        engine::log("sound device unavailable: playing without sound");
        audio = std::make_unique<engine::SilentPlayer>();
    }
    engine::FileSettings settings;
    director.setAudio(audio.get());
    director.setSettings(&settings);
    auto host = std::make_unique<DesktopHostBridge>();
    host->openInBrowser = true;
    setHost(std::move(host));

    std::ofstream recordFile;
    std::unique_ptr<ScriptRecorder> recorder;
    if (!o.record.empty()) {
        recordFile.open(o.record);
        if (!recordFile) {
            std::cerr << "clinic: cannot write '" << o.record << "'\n";
            return 2;
        }
        recorder = std::make_unique<ScriptRecorder>(recordFile, o.seed, o.frame);
        director.onInputQueued = [&](const engine::InputEvent& e) { recorder->input(e); };
    }

    engine::random().seed(o.seed);
    director.setFrameSize(o.frame);
    createApplication();
    engine::Application::instance()->applicationDidFinishLaunching();

    StepClock clock;
    while (window.pumpEvents()) {
        // In the background the game neither moves nor draws (the application stops it).
        if (!director.isAnimating()) {
            std::this_thread::sleep_for(kBackgroundNap);
            clock.restart();
            continue;
        }
        const long steps = clock.due();
        for (long i = 0; i < steps; ++i) {
            director.tick(kStep);
            if (recorder) recorder->frame();
        }
        if (steps > 0) present(window);
        clock.sleep();
    }
    if (recorder) recorder->finish();
    director.onInputQueued = nullptr;
    director.reset();
    director.setAudio(nullptr);
    director.setSettings(nullptr);
    setHost(nullptr);
    return 0;
}

}  // namespace

int runWindow(const Options& o) {
    engine::SdlWindow window;
    if (!window.open("Smile Clinic")) return demoWithoutDisplay(o);
    return o.replay.empty() ? play(o, window) : replay(o, window);
}

}  // namespace runner
