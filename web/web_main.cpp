// The Smile Clinic page: the game on the canvas, or one of the runner's headless runs with
// its JSON lines on the page, as the address's parameters ask (page_options.hpp).
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "bench/web_page/web_page_bench.hpp"
#include "engine/core/director.hpp"
#include "engine/core/grown_up_gate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/quoted.hpp"
#include "engine/web/local_storage_settings.hpp"
#include "engine/web/page.hpp"
#include "engine/web/page_input.hpp"
#include "engine/web/web_audio_player.hpp"
#include "engine/web/webgl_renderer.hpp"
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

// The game on the canvas with the page's sound, storage and tabs, handed to the session as
// the window hands its own: played by the visitor, or by recorded inputs (the visible tour)
// at their frames.
class LivePlay {
public:
    explicit LivePlay(const PageOptions& o, std::vector<runner::RecordedInput> inputs = {})
        : replay_(std::move(inputs)), speaker_(engine::WebAudioPlayer::open()), session_(pageOut(), services()) {
        if (!speaker_) engine::log("Web Audio unavailable: playing without sound");
        // A finger let go as the page hides is taken at once, before the game stops.
        engine::onPageHidden([this](bool lifted) {
            deliverInput();
            if (lifted) replay_.step(session_);
            save();
        });
        engine::Director::get().onInputQueued = [](const engine::InputEvent& e) { clinic_count_input(int(e.kind)); };
        session_.setSeed(o.seed);
        session_.launch();
    }

    ~LivePlay() {
        engine::onPageHidden(nullptr);
        engine::Director::get().onInputQueued = nullptr;
    }

    void frame(engine::WebGlRenderer& renderer) {
        auto& director = engine::Director::get();
        deliverInput();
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
    // An address leaves the game only past the grown-up check; until it is answered the
    // game stands still under it. Settings go to the page's storage.
    runner::LiveServices services() {
        return {.speaker = speaker_.get(), .settings = &settings_,
                .openInBrowser = [this](const std::string& url) { return askGrownUp(url); }};
    }

    // The touches and keys the page queued since the last frame, to the game as the window's.
    void deliverInput() {
        for (const engine::InputEvent& e : engine::takePageInput()) session_.input(e);
    }

    bool askGrownUp(const std::string& url) {
        if (gate_) return false;  // one check at a time
        gate_.emplace(engine::pageRandomWord());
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
    std::unique_ptr<engine::AudioPlayer> speaker_;
    engine::LocalStorageSettings settings_;
    runner::Session session_;  // after the services it is handed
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
bool fitCanvas() { return engine::fitPageCanvas(engine::kDesignSize); }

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

// The page's calls into the live game: the grown-up check's taps, saving as the page goes
// away, and a whole redraw of the frame shown (to compare with its repainted boxes).
void answerThePage() {
    engine::answerPageCalls({
        .gateTap = [](int digit) { if (auto& play = page().play) play->gateTap(digit); },
        .gateCancel = [] { if (auto& play = page().play) play->gateCancel(); },
        .save = [] { if (auto& play = page().play) play->save(); },
        .redrawWhole = [] { page().renderer.redrawWhole(); },
    });
}

}  // namespace
}  // namespace web

int main() {
    using namespace web;
    std::string faults;
    const PageOptions o = parsePageOptions(engine::pageQuery(), faults);
    if (!faults.empty()) std::cerr << faults;
    if (o.headless || !o.script.empty()) {
        if (!o.script.empty()) headlessScript(o);
        else if (o.autoplay) headlessTour(o);
        else std::cerr << "clinic: ?headless needs ?script=FILE or ?autoplay\n";
        clinic_done();
        return 0;
    }
    if (o.bench) {
        (void)bench::benchPage(o.seed, page().renderer, pageOut());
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
    answerThePage();
    page().play = std::make_unique<LivePlay>(o, o.autoplay ? runner::recordTour(o.seed) : std::vector<runner::RecordedInput>{});
    engine::runEveryAnimationFrame(onAnimationFrame);
    return 0;
}
