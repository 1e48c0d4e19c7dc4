// The window's memory through autoplay tours: every few frames drawn into a real SDL window
// (run it under a display, e.g. xvfb-run; SDL_RENDER_DRIVER=software or opengl picks the
// renderer). Arguments: tours, and 1 to have SDL draw the quads as on a GPU (pictures kept
// as textures, their decoded copies freed) instead of the window's own raster where SDL's
// renderer is a CPU one. Counters: resident megabytes after the first and the last tour,
// and the peak. Run one case alone (--benchmark_filter), as the peak is the process's.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/director.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sdl_window.hpp"
#include "runner/autoplay.hpp"
#include "runner/session.hpp"
#include "bench/process_memory.hpp"

namespace {

constexpr long kDrawEvery = 30;  // frames: every scene and phase is drawn, in a sane time

void WindowTourMemory(benchmark::State& state) {
    engine::SdlWindow window;
    window.setSdlDrawing(state.range(1) != 0);
    state.SetLabel(state.range(1) != 0 ? "textures" : "as the window chooses");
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
                }
                (void)window.pumpEvents();  // the bench plays on whatever the window hears
                return true;
            };
            if (!player.tour()) state.SkipWithError("the tour did not finish");
            if (tour == 0) state.counters["rss_first_mb"] = statusMegabytes("VmRSS");
            state.counters["frames_drawn"] = double(drawn);
        }
        state.counters["rss_last_mb"] = statusMegabytes("VmRSS");
        state.counters["peak_mb"] = statusMegabytes("VmHWM");
    }
}
BENCHMARK(WindowTourMemory)
    ->Args({1, 0})
    ->Args({20, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
