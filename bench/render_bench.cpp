// The software renderer against the floors: for the busiest frame of each operation (the
// draw list covering the most pixels, caught while the autoplay plays the tour), each
// iteration draws the frame with the renderer, with the hand-written SSSE3 loop of
// reference_loop.hpp, with the AVX2 loop of fused_floor.hpp (rows mixed once per span) and
// with the copy-only loop (the bandwidth bound) over the same quads and pixels, and times
// each. Counters: each one's milliseconds, the renderer's ratio to each, and the mean
// per-channel difference of the renderer's picture and the SSSE3 loop's.
//   build/bench/render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/fused_floor.hpp"
#include "bench/reference_loop.hpp"
#include "engine/core/argb.hpp"
#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/render/software_renderer.hpp"
#include "runner/autoplay.hpp"
#include "runner/session.hpp"

using namespace engine;

namespace {

// ---- the frames --------------------------------------------------------------------------

// A draw list that owns copies of the pictures it shows, so that it outlives the tour.
struct Frame {
    DrawList list;
    std::vector<std::unique_ptr<Image>> images;
    double pixels = 0;
};

double coveredPixels(const DrawList& list, const Affine& worldToPixel, Size frame) {
    double sum = 0;
    for (const DrawQuad& q : list.quads) {
        const Rect r = reference::Loop::meet(
            (worldToPixel * q.transform).apply(Rect(0, 0, q.size.width, q.size.height)),
            Rect(0, 0, frame.width, frame.height));
        sum += double(r.size.width) * r.size.height;
    }
    return sum;
}

Frame keep(const DrawList& list, double pixels) {
    Frame f{list, {}, pixels};
    std::map<const Image*, const Image*> copies;
    for (DrawQuad& q : f.list.quads) {
        if (!q.image) continue;
        auto [it, fresh] = copies.emplace(q.image, nullptr);
        if (fresh) it->second = f.images.emplace_back(std::make_unique<Image>(*q.image)).get();
        q.image = it->second;
    }
    return f;
}

constexpr Size kFrame{768, 1024};

struct Tour {
    std::map<std::string, Frame> busiest;  // by scene
    Size design;

    Tour() {
        std::ostringstream sink;
        runner::Session session(sink);
        session.launch();
        design = Director::get().visibleSize();
        const Affine toPixel{kFrame.width / design.width,    0, 0,
                             -kFrame.height / design.height, 0, kFrame.height};
        DrawList list;
        session.onFrame = [&] {
            const Scene* scene = Director::get().runningScene();
            if (!scene || (scene->name().rfind("Surgery", 0) != 0 && scene->name() != "BraceGame"))
                return true;
            list.clear();
            Director::get().render(list);
            const double pixels = coveredPixels(list, toPixel, kFrame);
            Frame& best = busiest[scene->name()];
            if (pixels > best.pixels) best = keep(list, pixels);
            return true;
        };
        runner::Autoplay(session).tour();
        session.onFrame = nullptr;
    }
    static Tour& get() {
        static Tour tour;
        return tour;
    }
};

double meanDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255));
    return sum / (3.0 * double(a.size()));
}

void BusiestFrame(benchmark::State& state, const std::string& scene, Sampling sampling) {
    if (!__builtin_cpu_supports("avx2")) return state.SkipWithError("the floors need AVX2");
    Tour& tour = Tour::get();
    const Frame& frame = tour.busiest[scene];
    SoftwareRenderer renderer(int(kFrame.width), int(kFrame.height), tour.design);
    renderer.setSampling(sampling);
    const reference::Loop loop{int(kFrame.width),
                               int(kFrame.height),
                               {kFrame.width / tour.design.width, 0, 0,
                                -kFrame.height / tour.design.height, 0, kFrame.height},
                               std::vector<std::uint32_t>(std::size_t(kFrame.width * kFrame.height))};
    reference::Loop floor = loop;
    reference::FusedLoop fused{loop, {}};
    reference::CopyLoop copy{loop};
    const bool bilinear = sampling == Sampling::Bilinear;
    renderer.render(frame.list);  // untimed: pictures' first use
    floor.render(frame.list, bilinear);
    fused.render(frame.list, bilinear);
    copy.render(frame.list, bilinear);
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    double rendererSeconds = 0, floorSeconds = 0, fusedSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        renderer.render(frame.list);
        const auto t1 = Clock::now();
        floor.render(frame.list, bilinear);
        const auto t2 = Clock::now();
        fused.render(frame.list, bilinear);
        const auto t3 = Clock::now();
        copy.render(frame.list, bilinear);
        const auto t4 = Clock::now();
        benchmark::DoNotOptimize(renderer.image().argb.data());
        benchmark::DoNotOptimize(floor.target.data());
        benchmark::DoNotOptimize(fused.target.data());
        benchmark::DoNotOptimize(copy.target.data());
        rendererSeconds += seconds(t0, t1);
        floorSeconds += seconds(t1, t2);
        fusedSeconds += seconds(t2, t3);
        copySeconds += seconds(t3, t4);
        state.SetIterationTime(seconds(t0, t1));
    }
    const double n = double(state.iterations());
    state.counters["renderer_ms"] = 1e3 * rendererSeconds / n;
    state.counters["floor_ms"] = 1e3 * floorSeconds / n;
    state.counters["avx2_ms"] = 1e3 * fusedSeconds / n;
    state.counters["copy_ms"] = 1e3 * copySeconds / n;
    state.counters["ratio"] = rendererSeconds / floorSeconds;
    state.counters["ratio_avx2"] = rendererSeconds / fusedSeconds;
    state.counters["ratio_copy"] = rendererSeconds / copySeconds;
    state.counters["mean_diff"] = meanDifference(renderer.image().argb, floor.target);
    state.counters["avx2_diff"] = meanDifference(fused.target, floor.target);
    state.counters["quads"] = double(frame.list.quads.size());
    state.counters["Mpixels"] = frame.pixels / 1e6;
}

const bool registered = [] {
    for (const char* scene : {"Surgery1", "Surgery2", "Surgery3", "Surgery4", "BraceGame"})
        for (auto [name, sampling] :
             {std::pair{"Bilinear", Sampling::Bilinear}, std::pair{"Nearest", Sampling::Nearest}})
            benchmark::RegisterBenchmark(
                (std::string("BusiestFrame/") + scene + "/" + name).c_str(),
                [scene, sampling](benchmark::State& s) { BusiestFrame(s, scene, sampling); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
