#include "bench/web_page/web_page_bench.hpp"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <utility>

#include "engine/core/design.hpp"
#include "engine/core/director.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/layer.hpp"
#include "engine/web/page.hpp"
#include "engine/web/stb_picture_loader.hpp"
#include "engine/web/webgl_renderer.hpp"
#include "runner/event_log.hpp"
#include "runner/session.hpp"
#include "runner/tour_recording.hpp"

namespace bench {
namespace {

constexpr int kBenchFrames = 200;
constexpr long kDrawEvery = 30;

// Every picture of the site decoded once by the module's decoder: {count, milliseconds}.
std::pair<int, double> decodeEveryPicture() {
    engine::StbPictureLoader loader;
    int count = 0;
    const double start = engine::pageNowMs();
    for (const auto& entry : std::filesystem::directory_iterator(CLINIC_ASSET_DIR)) {
        if (entry.path().extension() != ".png") continue;
        count += loader.decode(entry.path().filename().string()).has_value();
    }
    return {count, engine::pageNowMs() - start};
}

// One "bench-calls" line: the most draw calls of a frame in each scene of the tour, every
// 30th frame drawn (as the window's memory benchmark counts them).
void callsByScene(std::uint32_t seed, engine::WebGlRenderer& renderer, std::ostream& out) {
    nlohmann::json most = nlohmann::json::object();
    engine::DrawList list;
    (void)runner::recordTour(seed, [&](long frame) {
        const engine::Scene* scene = engine::Director::get().runningScene();
        if (frame % kDrawEvery != 0 || !scene) return;
        list.clear();
        engine::Director::get().render(list);
        renderer.forgetKeptFrame();  // a whole frame's calls
        renderer.present(list);
        auto& calls = most[scene->name()];
        calls = std::max(calls.is_number() ? calls.get<int>() : 0, renderer.lastDrawCalls());
    });
    runner::EventLog(out).emit("bench-calls", {{"calls", most}});
}

// The tour's busiest frame and a blank one presented in turn kBenchFrames times, as the
// window's benchmark does; one "bench" line with the milliseconds per pair, the GPU waited
// for after each.
bool busiestFrame(std::uint32_t seed, engine::WebGlRenderer& renderer, std::ostream& out) {
    const runner::BusiestFrame busiest = runner::findBusiestFrame(seed);
    std::ostringstream unseen;
    runner::Session session(unseen);
    session.setSeed(seed);
    session.launch();
    runner::InputReplay replay(busiest.inputs);
    while (replay.frame() < busiest.frame) replay.step(session);
    engine::fitPageCanvas(engine::kDesignSize);
    if (!renderer.open()) return false;
    engine::DrawList list;
    engine::Director::get().render(list);
    renderer.present(list);
    const int drawCalls = renderer.lastDrawCalls();
    const double start = engine::pageNowMs();
    const engine::DrawList blank;
    for (int i = 0; i < kBenchFrames; ++i) {  // whole frames, as the window's benchmark draws
        renderer.forgetKeptFrame();
        renderer.present(list);
        renderer.finish();
        renderer.forgetKeptFrame();
        renderer.present(blank);
        renderer.finish();
    }
    const double ms = (engine::pageNowMs() - start) / kBenchFrames;
    const auto [pictures, decodeMs] = decodeEveryPicture();
    runner::EventLog(out).emit("bench", {{"frame", busiest.frame}, {"quads", list.quads.size()},
                                         {"drawCalls", drawCalls}, {"pairMs", ms},
                                         {"pictures", pictures}, {"decodeMs", decodeMs}});
    return true;
}

}  // namespace

bool benchPage(std::uint32_t seed, engine::WebGlRenderer& renderer, std::ostream& out) {
    if (!busiestFrame(seed, renderer, out)) return false;
    callsByScene(seed, renderer, out);
    return true;
}

}  // namespace bench
