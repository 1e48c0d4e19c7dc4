// How fast and how big the game runs without a window: idle frames of the cleaning
// operation, the autoplay's whole tour and the same tour's inputs replayed without the
// player, the longest frame of the tour (scene builds are
// frames too), each scene's build, and the memory of tours with screenshots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "game/app/globals.hpp"
#include "game/menus/hello_world.hpp"
#include "game/menus/level_screen.hpp"
#include "game/menus/loading_screen.hpp"
#include "game/operations/braces/brace_game.hpp"
#include "game/operations/braces/surgery4.hpp"
#include "game/operations/cleaning/surgery1.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "runner/autoplay.hpp"
#include "runner/session.hpp"
#include "runner/tour_recording.hpp"
#include "bench/process_memory.hpp"

namespace {

// The thread's own CPU time: a frame's cost without the time the system took the CPU away.
double threadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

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

// The same tour's game without its player: the inputs the autoplay gave, replayed at their
// frames. Side by side with AutoplayTour it shows what the player's looking costs.
void TourInputsReplayed(benchmark::State& state) {
    long tourFrames = 0;
    const std::vector<runner::RecordedInput> inputs =
        runner::recordTour(1, [&](long frame) { tourFrames = frame; });
    for (auto _ : state) {
        std::ostringstream sink;
        runner::Session session(sink);
        session.launch();
        runner::InputReplay replay(inputs);
        while (replay.frame() < tourFrames) replay.step(session);
    }
}
BENCHMARK(TourInputsReplayed)->Unit(benchmark::kMillisecond);

// The longest frame of the tour, scene builds included (the player's look at the screen
// between frames is not counted), in CPU microseconds of this thread.
void TourLongestFrame(benchmark::State& state) {
    std::vector<double> gaps;
    for (auto _ : state) {
        std::ostringstream sink;
        runner::Session session(sink);
        runner::Autoplay player(session);
        double start = 0;
        session.beforeFrame = [&] { start = threadMicroseconds(); };
        session.onFrame = [&] {
            gaps.push_back(threadMicroseconds() - start);
            return true;
        };
        benchmark::DoNotOptimize(player.tour());
    }
    std::sort(gaps.begin(), gaps.end());
    if (gaps.empty()) return;
    state.counters["max_us"] = gaps.back();
    state.counters["p999_us"] = gaps[gaps.size() * 999 / 1000];
    state.counters["over_200us"] = double(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 200; }));
}
BENCHMARK(TourLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

struct SceneMaker {
    const char* name;
    std::function<std::unique_ptr<engine::Scene>()> make;
};
const SceneMaker kScenes[] = {
    {"loading", [] { return LoadingScreen::createScene(); }},
    {"menu", [] { return HelloWorld::createScene(); }},
    {"waiting-room", [] { return LevelScreen::createScene(); }},
    {"cleaning", [] { return Surgery1::createScene(); }},
    {"extraction", [] { return Surgery2::createScene(); }},
    {"germs", [] { return Surgery3::createScene(); }},
    {"gums", [] { return Surgery4::createScene(); }},
    {"braces-game", [] { return BraceGame::createScene(); }},
};

// One scene built and shown for its first frame, the scene before it freed in that frame.
void SceneBuild(benchmark::State& state) {
    const SceneMaker& maker = kScenes[state.range(0)];
    state.SetLabel(maker.name);
    std::ostringstream sink;
    runner::Session session(sink);
    session.launch();
    CharNo = 1;
    session.frames(1);
    for (auto _ : state) {
        engine::Director::get().replaceScene(maker.make());
        session.frames(1);
    }
}
BENCHMARK(SceneBuild)->DenseRange(0, std::size(kScenes) - 1)->Unit(benchmark::kMicrosecond);

// Tours with a screenshot at every phase: the resident memory and the peak after the first
// tour, and after the last, in megabytes.
void TourMemory(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "clinic-bench-shots";
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        for (long tour = 0; tour < state.range(0); ++tour) {
            std::ostringstream sink;
            runner::Session session(sink);
            runner::Autoplay player(session);
            player.setScreenshotDir(dir.string());
            benchmark::DoNotOptimize(player.tour());
            if (tour == 0) countMemory(state, MemoryAfter::FirstRun);
        }
        countMemory(state, MemoryAfter::LastRun);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(TourMemory)->Arg(20)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
