// The software renderer per kind of quad, in nanoseconds a covered pixel, against pixman drawing
// the same quads itself (the way the renderer drew every scaled and turned picture before):
// pictures scaled down and up (and faded), turned, magnified 2x and 4x, and small tinted
// particles added up, each kind a few hundred thousand pixels, bilinear. Counters: the
// renderer's and pixman's ns a pixel and their ratio, and whether both drew the same pixels
// (1) or not (0).
//   build/bench/quad_kinds_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/render/software_renderer.hpp"

using namespace engine;

namespace {

constexpr int kWidth = 768, kHeight = 1024;

// Premultiplied noise, a quarter clear, a quarter opaque, over a soft disc.
Image picture(int side, unsigned seed) {
    std::mt19937 rng(seed);
    Image img{side, side, {}, {}};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - side / 2.0, y - side / 2.0) / (side / 2.0);
            const unsigned roll = rng() % 4;
            const std::uint32_t a = d > 1 || roll == 0 ? 0 : roll == 1 ? 255 : rng() % 256;
            const auto c = [&] { return a ? std::uint32_t(rng() % (a + 1)) : 0u; };
            img.argb.push_back(packArgb(std::uint8_t(a), std::uint8_t(c()), std::uint8_t(c()), std::uint8_t(c())));
        }
    return img;
}

struct Kind {
    const char* name;
    int texels;       // the picture's side
    float scale;      // pixels a texel
    float degrees;    // turned clockwise
    int count;        // quads
    bool particle;    // tinted, faded, added
    std::uint8_t opacity = 255;
};
const Kind kKinds[] = {
    {"scaled-0.7", 256, 0.7f, 0, 24, false},  {"scaled-1.3", 256, 1.3f, 0, 8, false},
    {"turned-30", 256, 1.0f, 30, 12, false},  {"turned-scaled-0.7", 256, 0.7f, 75, 24, false},
    {"magnified-2x", 96, 2.0f, 0, 12, false}, {"magnified-4x", 48, 4.0f, 0, 12, false},
    {"scaled-1.3-faded", 256, 1.3f, 0, 8, false, 160},
    {"particles", 32, 1.4f, 20, 400, true},
};

DrawList quadsOf(const Kind& k, const Image& img) {
    DrawList list;
    std::mt19937 rng(7);
    const float side = float(k.texels) * k.scale;
    for (int i = 0; i < k.count; ++i) {
        DrawQuad q;
        q.image = &img;
        q.source = Rect(0, 0, float(k.texels), float(k.texels));
        q.size = {side, side};
        const Vec2 at{float(rng() % unsigned(kWidth - side * 0.7f)) + side * 0.2f,
                      float(rng() % unsigned(kHeight - side * 0.7f)) + side * 0.2f};
        // Turned about its centre: the affine of a node at `at` with its anchor in the middle.
        const float r = k.degrees * float(M_PI) / 180, c = std::cos(r), s = std::sin(r);
        q.transform = {c, -s, s, c, at.x - c * side / 2 - s * side / 2, at.y + s * side / 2 - c * side / 2};
        q.tint.a = k.opacity;
        if (k.particle) {
            q.tint = {255, std::uint8_t(120 + i % 100), std::uint8_t(60 + i % 150), std::uint8_t(90 + i % 160)};
            q.additive = i % 2 == 0;
        }
        list.add(q);
    }
    return list;
}

struct Unref {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, Unref>;

// The same quads drawn by pixman alone: each through its pixel-to-texel transform, bilinear,
// padded when only scaled, clear beyond its edges when turned, masked by its tint as the
// renderer does (out-reverse by the opacity, then the tinted colours added).
struct PixmanAlone {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t(kWidth) * kHeight);
    PixmanImage target{pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4)};

    void render(const DrawList& list) {
        pixman_fill(pixels.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xff000000u);
        for (const DrawQuad& q : list.quads) draw(q);
    }
    void draw(const DrawQuad& q) {
        const Image& img = *q.image;
        PixmanImage src(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, img.width, img.height,
                                                          const_cast<std::uint32_t*>(img.argb.data()), img.width * 4));
        // Design points are pixels here, y up: pixel (x, y) is design (x, kHeight - y).
        const Affine toPixel = Affine{1, 0, 0, -1, 0, float(kHeight)} * q.transform;
        const pixman_f_transform local{{{toPixel.a, toPixel.c, toPixel.tx}, {toPixel.b, toPixel.d, toPixel.ty}, {0, 0, 1}}};
        pixman_f_transform toLocal, toTexel, f;
        pixman_f_transform_invert(&toLocal, &local);
        toTexel = {{{img.width / q.size.width, 0, 0}, {0, -img.height / q.size.height, double(img.height)}, {0, 0, 1}}};
        pixman_f_transform_multiply(&f, &toTexel, &toLocal);
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(src.get(), &t);
        const bool turned = std::abs(f.m[0][1]) > 1e-4 || std::abs(f.m[1][0]) > 1e-4;
        pixman_image_set_repeat(src.get(), turned ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD);
        pixman_image_set_filter(src.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const Rect box = toPixel.apply(Rect(0, 0, q.size.width, q.size.height));
        const int x0 = std::max(0, int(std::ceil(box.minX() - 0.5f))), x1 = std::min(kWidth, int(std::ceil(box.maxX() - 0.5f)));
        const int y0 = std::max(0, int(std::ceil(box.minY() - 0.5f))), y1 = std::min(kHeight, int(std::ceil(box.maxY() - 0.5f)));
        const std::uint8_t a = q.tint.a;
        const auto scaled = [a](std::uint8_t c) { return std::uint8_t((c * a + 127) / 255); };
        const bool tinted = q.tint.r != 255 || q.tint.g != 255 || q.tint.b != 255;
        std::uint32_t tintPixel = packArgb(a, scaled(q.tint.r), scaled(q.tint.g), scaled(q.tint.b));
        PixmanImage tint(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, 1, 1, &tintPixel, 4));
        pixman_image_set_repeat(tint.get(), PIXMAN_REPEAT_NORMAL);
        pixman_image_set_component_alpha(tint.get(), 1);
        std::uint32_t fadePixel = packArgb(a, a, a, a);
        PixmanImage fade(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, 1, 1, &fadePixel, 4));
        pixman_image_set_repeat(fade.get(), PIXMAN_REPEAT_NORMAL);
        pixman_image_t* opacity = a < 255 ? fade.get() : nullptr;
        const auto composite = [&](pixman_op_t op, pixman_image_t* mask) {
            pixman_image_composite32(op, src.get(), mask, target.get(), x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
        };
        if (!tinted) return composite(q.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, opacity);
        if (!q.additive) composite(PIXMAN_OP_OUT_REVERSE, opacity);
        composite(PIXMAN_OP_ADD, tint.get());
    }
};

double coveredPixels(const DrawList& list) {
    double sum = 0;
    for (const DrawQuad& q : list.quads) sum += double(q.size.width) * q.size.height;  // turning keeps the area
    return sum;
}

void QuadKind(benchmark::State& state, const Kind& kind) {
    const Image img = picture(kind.texels, 3);
    const DrawList list = quadsOf(kind, img), empty;
    SoftwareRenderer renderer(kWidth, kHeight, {float(kWidth), float(kHeight)});
    PixmanAlone pixman;
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    double rendererSeconds = 0, pixmanSeconds = 0, clearSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        renderer.render(list);
        const auto t1 = Clock::now();
        pixman.render(list);
        const auto t2 = Clock::now();
        renderer.render(empty);  // the clearing alone, taken off both
        const auto t3 = Clock::now();
        rendererSeconds += seconds(t0, t1);
        pixmanSeconds += seconds(t1, t2);
        clearSeconds += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t1));
    }
    renderer.render(list);
    pixman.render(list);
    const double n = double(state.iterations()), pixels = coveredPixels(list);
    const double ours = (rendererSeconds - clearSeconds) / n, theirs = (pixmanSeconds - clearSeconds) / n;
    state.counters["renderer_ns_px"] = 1e9 * ours / pixels;
    state.counters["pixman_ns_px"] = 1e9 * theirs / pixels;
    state.counters["ratio"] = ours / theirs;
    state.counters["same_pixels"] = renderer.image().argb == pixman.pixels;
}

const bool registered = [] {
    for (const Kind& k : kKinds)
        benchmark::RegisterBenchmark((std::string("QuadKind/") + k.name).c_str(),
                                     [&k](benchmark::State& s) { QuadKind(s, k); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
