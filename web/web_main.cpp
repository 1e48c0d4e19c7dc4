// The Smile Clinic page: the game on the canvas, or one of the runner's headless runs with
// its JSON lines on the page, as the address's parameters ask (page_options.hpp).
#include <emscripten/emscripten.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/audio/silent_player.hpp"
#include "engine/core/director.hpp"
#include "engine/core/grown_up_gate.hpp"
#include "engine/core/input.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/log.hpp"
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
        // An address leaves the game only past the grown-up check; until it is answered
        // the game stands still under it.
        if (auto* desktop = dynamic_cast<DesktopHostBridge*>(&host()))
            desktop->openInBrowser = [this](const std::string& url) { return askGrownUp(url); };
        // A finger let go as the page hides is taken at once, before the game stops.
        engine::onPageHidden([this](bool lifted) {
            if (lifted) replay_.step(session_);
            save();
        });
        director.onInputQueued = [](const engine::InputEvent& e) { clinic_count_input(int(e.kind)); };
        session_.setSeed(o.seed);
        session_.launch();
    }

    ~LivePlay() {
        engine::onPageHidden(nullptr);
        engine::Director::get().onInputQueued = nullptr;
    }

    void frame(engine::WebGlRenderer& renderer) {
        auto& director = engine::Director::get();
        if (!engine::pageVisible() || !director.isAnimating() || gate_) {
            clock_.restart();
            return;
        }
        const long steps = clock_.due();
        for (long i = 0; i < steps && !gate_; ++i) replay_.step(session_);
        if (steps > 0 && director.visualGeneration() != drawn_) {
            drawn_ = director.visualGeneration();
            present(renderer, list_);
        }
    }

    // Refilled in place; the renderer repaints only where it differs from the last frame.
    static void present(engine::WebGlRenderer& renderer, engine::DrawList& list) {
        list.clear();
        engine::Director::get().render(list);
        renderer.present(list);
        clinic_count_paint(renderer.lastShare());
    }

    void save() { settings_.flush(); }

    void gateTap(int digit) {
        if (!gate_) return;
        gate_->tap(digit);
        decideGate();
    }
    void gateCancel() {
        if (!gate_) return;
        gate_->cancel();
        decideGate();
    }

private:
    bool askGrownUp(const std::string& url) {
        if (gate_) return false;  // one check at a time
        gate_.emplace(static_cast<std::uint32_t>(emscripten_random() * 4294967295.0));
        gateUrl_ = url;
        engine::holdPageInput(true);
        clinic_audio_hold(1);
        clinic_gate_show(url.c_str(), gate_->question().c_str(), "");
        return true;  // handed to the check
    }

    // Called from the check's own taps, so a new tab opened here is the visitor's doing.
    void decideGate() {
        using State = engine::GrownUpGate::State;
        if (gate_->state() == State::Asking) {
            clinic_gate_show(gateUrl_.c_str(), gate_->question().c_str(), gate_->typed().c_str());
            return;
        }
        const bool passed = gate_->state() == State::Passed;
        gate_.reset();
        clinic_gate_hide();
        engine::holdPageInput(false);
        clinic_audio_hold(0);
        session_.events().emit("gate", {{"url", gateUrl_}, {"passed", passed}});
        if (passed && !clinic_open_tab(gateUrl_.c_str()))
            engine::log("open " + gateUrl_ + ": the browser kept the new tab from opening");
    }

    runner::InputReplay replay_;
    runner::Session session_;
    std::unique_ptr<engine::AudioPlayer> audio_;
    engine::LocalStorageSettings settings_;
    runner::StepClock clock_;
    engine::DrawList list_;
    std::uint64_t drawn_ = std::numeric_limits<std::uint64_t>::max();
    std::optional<engine::GrownUpGate> gate_;
    std::string gateUrl_;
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

// True when the canvas took a new size (and lost its picture).
bool fitCanvas() { return clinic_fit_canvas(engine::kDesignSize.width, engine::kDesignSize.height) != 0; }

void onAnimationFrame() {
    // A turned or resized tablet: the frame shown is drawn again at once, even with the
    // game standing still (under the grown-up check, or a scene at rest).
    if (fitCanvas()) page().renderer.redrawWhole();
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
    engine::DrawList list;
    if (page().renderer.open()) LivePlay::present(page().renderer, list);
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
        renderer.forgetKeptFrame();  // a whole frame's calls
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
    for (int i = 0; i < kBenchFrames; ++i) {  // whole frames, as the window's benchmark draws
        renderer.forgetKeptFrame();
        renderer.present(list);
        renderer.finish();
        renderer.forgetKeptFrame();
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

// The page's calls into the live game: the grown-up check's taps, saving as the page goes
// away, and a whole redraw of the frame shown (to compare with its repainted boxes).
extern "C" {
EMSCRIPTEN_KEEPALIVE void clinic_web_gate_tap(int digit) {
    if (auto& play = web::page().play) play->gateTap(digit);
}
EMSCRIPTEN_KEEPALIVE void clinic_web_gate_cancel() {
    if (auto& play = web::page().play) play->gateCancel();
}
EMSCRIPTEN_KEEPALIVE void clinic_web_save() {
    if (auto& play = web::page().play) play->save();
}
EMSCRIPTEN_KEEPALIVE void clinic_web_redraw_whole() { web::page().renderer.redrawWhole(); }
}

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
