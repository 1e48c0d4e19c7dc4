// How fast and how big the game runs without a window: idle frames of the cleaning
// operation, the autoplay's whole tour and the same tour's inputs replayed without the
// player, the longest frame of the tour (scene builds are frames too), each scene's build,
// the memory of tours with screenshots, and a screenshot's PNG writing against libpng's
// default settings.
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

#include <png.h>

#include "engine/assets/png_loader.hpp"
#include "engine/core/argb.hpp"
#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/render/software_renderer.hpp"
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
// between frames is not counted), in CPU microseconds of this thread. Argument: the seed
// (each seed's tour plays other moments); the label names the scene and the simulated
// second of the longest frame. The first tour of the process (its first allocations) counts.
void TourLongestFrame(benchmark::State& state) {
    std::vector<double> gaps;
    double longest = 0;
    std::string where;
    for (auto _ : state) {
        std::ostringstream sink;
        runner::Session session(sink);
        session.setSeed(std::uint32_t(state.range(0)));
        runner::Autoplay player(session);
        double start = 0;
        long frame = 0;
        session.beforeFrame = [&] { start = threadMicroseconds(); };
        session.onFrame = [&] {
            const double gap = threadMicroseconds() - start;
            gaps.push_back(gap);
            ++frame;
            if (gap > longest) {
                longest = gap;
                const engine::Scene* scene = engine::Director::get().runningScene();
                where = (scene ? scene->name() : std::string("none")) + " at " +
                        std::to_string(double(frame) * runner::Session::kStep).substr(0, 6) + " s";
            }
            return true;
        };
        benchmark::DoNotOptimize(player.tour());
    }
    std::sort(gaps.begin(), gaps.end());
    if (gaps.empty()) return;
    state.SetLabel("longest: " + where);
    state.counters["max_us"] = gaps.back();
    state.counters["p999_us"] = gaps[gaps.size() * 999 / 1000];
    state.counters["over_200us"] = double(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 200; }));
}
BENCHMARK(TourLongestFrame)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->Iterations(5);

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

// A screenshot of the cleaning operation at work, written by the game's writer and then with
// libpng's default settings (filters chosen per row, zlib's default level), in turn. Counters:
// each one's milliseconds, their ratio, the files' size ratio, and whether both decode to the
// same pixels (1) or not (0).
double fileBytes(const std::filesystem::path& file) { return double(std::filesystem::file_size(file)); }

bool writeDefaultPng(const engine::Image& image, const std::string& path) {
    const std::vector<std::uint32_t> straight = engine::straightPixels(image);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    return png_image_write_to_file(&png, path.c_str(), 0, straight.data(), 0, nullptr) != 0;
}

void ScreenshotWrite(benchmark::State& state) {
    std::ostringstream sink;
    runner::Session session(sink);
    session.launch();
    CharNo = 1;
    engine::Director::get().replaceScene(Surgery1::createScene());
    session.wait(3);
    engine::DrawList list;
    engine::Director::get().render(list);
    const engine::Size size = engine::Director::get().visibleSize();
    engine::SoftwareRenderer renderer(int(size.width), int(size.height), size);
    renderer.render(list);
    const auto dir = std::filesystem::temp_directory_path() / "clinic-bench-png";
    std::filesystem::create_directories(dir);
    const auto game = dir / "game.png", former = dir / "default.png";
    double gameSeconds = 0, formerSeconds = 0;
    for (auto _ : state) {
        const double t0 = threadMicroseconds();
        engine::writePng(renderer.image(), game.string());
        const double t1 = threadMicroseconds();
        writeDefaultPng(renderer.image(), former.string());
        const double t2 = threadMicroseconds();
        gameSeconds += (t1 - t0) / 1e6;
        formerSeconds += (t2 - t1) / 1e6;
    }
    const auto readBack = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::decodePng(bytes, file.string());
    };
    const auto a = readBack(game), b = readBack(former);
    const double n = double(state.iterations());
    state.counters["game_ms"] = 1e3 * gameSeconds / n;
    state.counters["default_ms"] = 1e3 * formerSeconds / n;
    state.counters["ratio"] = gameSeconds / formerSeconds;
    state.counters["size_ratio"] = fileBytes(game) / fileBytes(former);
    state.counters["same_pixels"] = a && b && a->argb == b->argb && a->argb == renderer.image().argb;
    std::filesystem::remove_all(dir);
}
BENCHMARK(ScreenshotWrite)->Unit(benchmark::kMillisecond);

}  // namespace
