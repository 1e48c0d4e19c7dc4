// A full 768 x 1024 frame drawn in software: a background and about a hundred sprites,
// some turned, some faded, some additive, as an operation scene has them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/argb.hpp"
#include "engine/render/software_renderer.hpp"

using namespace engine;

namespace {

constexpr int kSprites = 100;

Image picture(int w, int h, std::uint8_t shade) {
    Image img;
    img.width = w;
    img.height = h;
    img.argb.resize(std::size_t(w) * h);
    for (std::size_t i = 0; i < img.argb.size(); ++i) {
        const std::uint8_t alpha = i % 7 == 0 ? 0 : 255;  // some see-through texels
        img.argb[i] = premultiply(packArgb(alpha, shade, std::uint8_t(i % 251), std::uint8_t(255 - shade)));
    }
    return img;
}

DrawQuad quad(const Image& img, Affine transform, std::uint8_t opacity, bool additive) {
    DrawQuad q;
    q.image = &img;
    q.source = Rect(0, 0, float(img.width), float(img.height));
    q.size = {float(img.width), float(img.height)};
    q.transform = transform;
    q.tint.a = opacity;
    q.additive = additive;
    return q;
}

void renderFrame(benchmark::State& state, Sampling sampling) {
    const Image background = picture(768, 1024, 40);
    const Image tool = picture(128, 128, 200);
    DrawList list;
    list.add(quad(background, Affine::identity(), 255, false));
    for (int i = 0; i < kSprites; ++i) {
        const Affine at = Affine::translation({float(i % 10) * 70 + 40, float(i / 10) * 95 + 40});
        const Affine turn = Affine::rotation(float(i * 37 % 360));
        list.add(quad(tool, at * turn * Affine::translation({-64, -64}),
                      std::uint8_t(i % 3 == 0 ? 180 : 255), i % 10 == 0));
    }
    SoftwareRenderer target(768, 1024);
    target.setSampling(sampling);
    for (auto _ : state) {
        target.render(list);
        benchmark::DoNotOptimize(target.image().argb.data());
    }
}

void BM_FrameBilinear(benchmark::State& s) { renderFrame(s, Sampling::Bilinear); }
void BM_FrameNearest(benchmark::State& s) { renderFrame(s, Sampling::Nearest); }

}  // namespace

BENCHMARK(BM_FrameBilinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameNearest)->Unit(benchmark::kMillisecond);
