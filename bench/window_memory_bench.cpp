// The window's memory through autoplay tours: every few frames drawn into a real SDL window
// (run it under a display, e.g. xvfb-run; SDL_RENDER_DRIVER=software or opengl picks the
// renderer). Arguments: tours, 1 to have SDL draw the quads as on a GPU (pictures kept
// as textures, their decoded copies freed) instead of the window's own raster where SDL's
// renderer is a CPU one, and 0 to give small pictures textures of their own instead of
// atlas pages. Counters: resident megabytes after the first and the last tour, the peak
// after the first tour and at the end (growth shows between the two peaks); where SDL draws,
// the most SDL drawing calls of a frame in each scene ("calls_" and
// the scene's name). Run one case alone (--benchmark_filter), as the peak is the process's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench/process_memory.hpp"
#include "engine/core/director.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/layer.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "runner/autoplay.hpp"
#include "runner/session.hpp"

namespace {

constexpr long kDrawEvery = 30;  // frames: every scene and phase is drawn, in a sane time

void WindowTourMemory(benchmark::State& state) {
    engine::SdlWindow window;
    window.setSdlDrawing(state.range(1) != 0);
    window.shareSmallPictures(state.range(2) != 0);
    state.SetLabel(std::string(state.range(1) != 0 ? "textures" : "as the window chooses") +
                   (state.range(2) != 0 ? "" : ", no atlas"));
    std::map<std::string, int> mostCalls;  // by scene
    if (!window.open("Smile Clinic bench")) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        for (long tour = 0; tour < state.range(0); ++tour) {
            std::ostringstream sink;
            runner::Session session(sink);
            runner::Autoplay player(session);
            long frame = 0;
            long drawn = 0;
            session.onFrame = [&] {
                if (++frame % kDrawEvery == 0) {
                    engine::DrawList list;
                    list.decodeImages = window.needsDecodedPictures();
                    engine::Director::get().render(list);
                    window.present(list);
                    ++drawn;
                    if (const engine::Scene* scene = engine::Director::get().runningScene()) {
                        int& most = mostCalls[scene->name()];
                        most = std::max(most, window.lastDrawCalls());
                    }
                }
                (void)window.pumpEvents();  // the bench plays on whatever the window hears
                return true;
            };
            if (!player.tour()) state.SkipWithError("the tour did not finish");
            if (tour == 0) countMemory(state, MemoryAfter::FirstRun);
            state.counters["frames_drawn"] = double(drawn);
        }
        countMemory(state, MemoryAfter::LastRun);
    }
    if (state.range(1) != 0)
        for (const auto& [scene, calls] : mostCalls) state.counters["calls_" + scene] = calls;
}
BENCHMARK(WindowTourMemory)
    ->Args({1, 0, 1})
    ->Args({20, 0, 1})
    ->Args({1, 1, 1})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
