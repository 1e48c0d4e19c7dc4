// How fast the game runs without a window: idle frames of the cleaning operation, and the
// autoplay's whole tour from the main menu through the cleaning operation and back.
#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/core/director.hpp"
#include "runner/autoplay.hpp"
#include "runner/session.hpp"
#include "game/app/globals.hpp"
#include "game/operations/cleaning/surgery1.hpp"

namespace {

void IdleCleaningFrames(benchmark::State& state) {
    std::ostringstream sink;
    runner::Session session(sink);
    session.launch();
    CharNo = 1;
    engine::Director::get().replaceScene(Surgery1::createScene());
    session.wait(3);  // tools in, first hint up: from here the scene only idles
    for (auto _ : state) session.frames(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(IdleCleaningFrames);

void AutoplayTour(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream sink;
        runner::Session session(sink);
        runner::Autoplay player(session);
        benchmark::DoNotOptimize(player.tour());
    }
}
BENCHMARK(AutoplayTour)->Unit(benchmark::kMillisecond);

}  // namespace
