// The desktop window's frame time on the tour's busiest frame (the one drawing the most
// area), the counterpart of the page's ?bench in bench/web_bench.sh, which runs both side by
// side. Needs a display (the script starts Xvfb). Time per iteration: the frame and a blank
// one presented in turn. Argument 1: SDL draws the quads, as on a GPU (the window's own
// raster otherwise where SDL's renderer is a CPU one); "calls" is then the SDL drawing calls
// of the frame painted whole.
//   xvfb-run -a build/bench/window_frame_bench
#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/core/director.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "runner/session.hpp"
#include "runner/tour_recording.hpp"

namespace {

void BusiestFramePresent(benchmark::State& state) {
    engine::SdlWindow window;
    window.setSdlDrawing(state.range(0) != 0);
    if (!window.open("Smile Clinic benchmark")) {
        state.SkipWithError("no display");
        return;
    }
    const runner::BusiestFrame busiest = runner::findBusiestFrame(1);
    std::ostringstream sink;
    runner::Session session(sink);
    session.launch();
    runner::InputReplay replay(busiest.inputs);
    while (replay.frame() < busiest.frame) replay.step(session);
    engine::DrawList list;
    list.decodeImages = window.needsDecodedPictures();  // on a GPU, pictures as textures only
    engine::Director::get().render(list);
    const std::size_t quads = list.quads.size();
    // The window repaints only what changed: each iteration shows the frame over a blank
    // one and the blank again, two whole repaints, as the page's benchmark does.
    for (auto _ : state) {
        engine::DrawList frame = list, blank;
        window.present(frame);
        window.present(blank);
    }
    state.counters["frame"] = double(busiest.frame);
    state.counters["quads"] = double(quads);
    engine::DrawList whole = list;
    window.present(whole);  // after a blank: painted whole
    state.counters["calls"] = window.lastDrawCalls();
}
BENCHMARK(BusiestFramePresent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
