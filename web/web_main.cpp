// The Smile Clinic page: the game on the canvas, or one of the runner's headless runs with
// its JSON lines on the page, as the address's parameters ask (page_options.hpp).
#include <emscripten/emscripten.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/audio/silent_player.hpp"
#include "engine/core/director.hpp"
#include "engine/core/input.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/quoted.hpp"
#include "engine/web/local_storage_settings.hpp"
#include "engine/web/page.hpp"
#include "engine/web/page_input.hpp"
#include "engine/web/stb_picture_loader.hpp"
#include "engine/web/web_audio_player.hpp"
#include "engine/web/webgl_renderer.hpp"
#include "game/platform/desktop_host.hpp"
#include "runner/autoplay.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"
#include "runner/step_clock.hpp"
#include "runner/tour_recording.hpp"
#include "web/page_options.hpp"
#include "web/page_stream.hpp"

namespace web {
namespace {

// Where the page puts the text of ?script=FILE before the module starts.
constexpr const char* kScriptPath = "/page/script.txt";

PageStream& pageOut() {
    static PageStream out;
    return out;
}

void headlessTour(const PageOptions& o) {
    runner::Session session(pageOut());
    session.setSeed(o.seed);
    runner::Autoplay(session).tour();
}

void headlessScript(const PageOptions& o) {
    std::ifstream file(kScriptPath);
    if (!file) {
        std::cerr << "clinic: cannot read script " << engine::quoted(o.script) << '\n';
        return;
    }
    try {
        const auto commands = runner::parseScript(file);
        runner::Session session(pageOut());
        session.setSeed(o.seed);
        runner::runScript(commands, session);
    } catch (const runner::ScriptError& e) {
        std::cerr << "clinic: " << engine::shortened(o.script) << ": " << e.what() << '\n';
    }
}

// The game on the canvas with the page's sound, storage and tabs: played by the visitor,
// or by recorded inputs (the visible tour) at their frames.
class LivePlay {
public:
    explicit LivePlay(const PageOptions& o, std::vector<runner::RecordedInput> inputs = {})
        : replay_(std::move(inputs)), session_(pageOut()) {
        auto& director = engine::Director::get();
        audio_ = engine::WebAudioPlayer::open();
        if (!audio_) audio_ = std::make_unique<engine::SilentPlayer>();
        director.setAudio(audio_.get());
        director.setSettings(&settings_);
        if (auto* desktop = dynamic_cast<DesktopHostBridge*>(&host()))
            desktop->openInBrowser = [](const std::string& url) { return clinic_open_tab(url.c_str()) != 0; };
        session_.setSeed(o.seed);
        session_.launch();
    }

    void frame(engine::WebGlRenderer& renderer) {
        if (!engine::pageVisible() || !engine::Director::get().isAnimating()) {
            clock_.restart();
            return;
        }
        const long steps = clock_.due();
        for (long i = 0; i < steps; ++i) replay_.step(session_);
        if (steps > 0) present(renderer);
    }

    static void present(engine::WebGlRenderer& renderer) {
        engine::DrawList list;
        engine::Director::get().render(list);
        renderer.present(list);
        // For the benchmark of page load to first frame.
        EM_ASM({ if (!window.clinicFirstFrame) window.clinicFirstFrame = performance.now(); });
    }

private:
    runner::InputReplay replay_;
    runner::Session session_;
    std::unique_ptr<engine::AudioPlayer> audio_;
    engine::LocalStorageSettings settings_;
    runner::StepClock clock_;
};

struct Page {
    engine::WebGlRenderer renderer;
    std::unique_ptr<LivePlay> play;
    std::unique_ptr<runner::Session> held;
};

Page& page() {
    static Page p;
    return p;
}

void fitCanvas() { clinic_fit_canvas(engine::kDesignSize.width, engine::kDesignSize.height); }

void onAnimationFrame() {
    fitCanvas();
    page().play->frame(page().renderer);
}

// S seconds from launch without input, drawn once and held.
void holdFrameAt(const PageOptions& o) {
    auto& held = page().held;
    held = std::make_unique<runner::Session>(pageOut());
    held->setSeed(o.seed);
    held->launch();
    held->wait(*o.at);
    fitCanvas();
    if (page().renderer.open()) LivePlay::present(page().renderer);
    clinic_done();
}

// Every picture of the site decoded once by the module's decoder: {count, milliseconds}.
std::pair<int, double> decodeEveryPicture() {
    engine::StbPictureLoader loader;
    int count = 0;
    const double start = emscripten_get_now();
    for (const auto& entry : std::filesystem::directory_iterator(CLINIC_ASSET_DIR)) {
        if (entry.path().extension() != ".png") continue;
        count += loader.decode(entry.path().filename().string()).has_value();
    }
    return {count, emscripten_get_now() - start};
}

// One "bench-calls" line: the most draw calls of a frame in each scene of the tour, every
// 30th frame drawn (as the window's memory benchmark counts them).
void benchCallsByScene(const PageOptions& o) {
    constexpr long kDrawEvery = 30;
    engine::WebGlRenderer& renderer = page().renderer;  // opened by benchBusiestFrame
    nlohmann::json most = nlohmann::json::object();
    engine::DrawList list;
    (void)runner::recordTour(o.seed, [&](long frame) {
        const engine::Scene* scene = engine::Director::get().runningScene();
        if (frame % kDrawEvery != 0 || !scene) return;
        list.clear();
        engine::Director::get().render(list);
        renderer.present(list);
        auto& calls = most[scene->name()];
        calls = std::max(calls.is_number() ? calls.get<int>() : 0, renderer.lastDrawCalls());
    });
    runner::EventLog(pageOut()).emit("bench-calls", {{"calls", most}});
}

// The tour's busiest frame and a blank one presented in turn kBenchFrames times, as the
// window's benchmark does; one "bench" line with the milliseconds per pair, the GPU waited
// for after each. False when the page has no WebGL.
bool benchBusiestFrame(const PageOptions& o) {
    constexpr int kBenchFrames = 200;
    const runner::BusiestFrame busiest = runner::findBusiestFrame(o.seed);
    std::ostringstream unseen;
    runner::Session session(unseen);
    session.setSeed(o.seed);
    session.launch();
    runner::InputReplay replay(busiest.inputs);
    while (replay.frame() < busiest.frame) replay.step(session);
    fitCanvas();
    engine::WebGlRenderer& renderer = page().renderer;
    if (!renderer.open()) return false;
    engine::DrawList list;
    engine::Director::get().render(list);
    renderer.present(list);
    const int drawCalls = renderer.lastDrawCalls();
    const double start = emscripten_get_now();
    const engine::DrawList blank;
    for (int i = 0; i < kBenchFrames; ++i) {
        renderer.present(list);
        renderer.finish();
        renderer.present(blank);
        renderer.finish();
    }
    const double ms = (emscripten_get_now() - start) / kBenchFrames;
    const auto [pictures, decodeMs] = decodeEveryPicture();
    runner::EventLog(pageOut()).emit("bench", {{"frame", busiest.frame}, {"quads", list.quads.size()},
                                               {"drawCalls", drawCalls}, {"pairMs", ms},
                                               {"pictures", pictures}, {"decodeMs", decodeMs}});
    return true;
}

}  // namespace
}  // namespace web

int main() {
    using namespace web;
    std::string faults;
    const PageOptions o = parsePageOptions(emscripten_run_script_string("location.search"), faults);
    if (!faults.empty()) std::cerr << faults;
    if (o.headless || !o.script.empty()) {
        if (!o.script.empty()) headlessScript(o);
        else if (o.autoplay) headlessTour(o);
        else std::cerr << "clinic: ?headless needs ?script=FILE or ?autoplay\n";
        clinic_done();
        return 0;
    }
    if (o.bench) {
        if (benchBusiestFrame(o)) benchCallsByScene(o);
        clinic_done();
        return 0;
    }
    if (o.at) {
        holdFrameAt(o);
        return 0;
    }
    fitCanvas();
    if (!page().renderer.open()) return 1;
    engine::listenToPage();
    page().play = std::make_unique<LivePlay>(o, o.autoplay ? runner::recordTour(o.seed) : std::vector<runner::RecordedInput>{});
    emscripten_set_main_loop(onAnimationFrame, 0, 0);
    return 0;
}
