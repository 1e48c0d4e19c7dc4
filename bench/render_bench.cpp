// The software renderer against the floor: for the busiest frame of each operation (the
// draw list covering the most pixels, caught while the autoplay plays the tour), each
// iteration draws the frame with the renderer and then with a minimal premultiplied loop
// over the same quads and pixels, and times both. Counters: the renderer's and the loop's
// milliseconds, their ratio, and the mean per-channel difference of the two pictures.
//   build/bench/render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/render/software_renderer.hpp"
#include "runner/autoplay.hpp"
#include "runner/session.hpp"

using namespace engine;

namespace {

// ---- the floor -------------------------------------------------------------------------

// Pixels as 16-bit lanes (B, G, R, A per pixel); lanes times f / 256 for f in 0..256.
__m128i times(__m128i v, __m128i f) { return _mm_srli_epi16(_mm_mullo_epi16(v, f), 8); }
__m128i weight(int f) { return _mm_set1_epi16(short(f)); }
int toGain(int c) { return c + (c >> 7); }  // 0..255 -> 0..256

// The bilinear mix of [a0 a1] over [b0 b1] (two texel pairs, 8-bit) by wx, wy in 0..255.
[[gnu::always_inline]] inline std::uint32_t mix(__m128i top, __m128i bottom, int wx, int wy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i column = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), weight(256 - wy)),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), weight(wy))),
        8);
    const __m128i across =
        _mm_mullo_epi16(column, _mm_unpacklo_epi64(weight(256 - wx), weight(wx)));
    const __m128i px = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(px, px)));
}

// Four premultiplied pixels: s over d (or added), s first scaled by `gain`.
[[gnu::always_inline]] inline __m128i blend4(__m128i s, __m128i d, __m128i gain, bool gained,
                                             bool additive) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    if (gained) lo = times(lo, gain), hi = times(hi, gain), s = _mm_packus_epi16(lo, hi);
    if (additive) return _mm_adds_epu8(s, d);
    const __m128i alpha = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xffff) return s;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) return d;
    const __m128i keep =
        _mm_sub_epi16(weight(256), _mm_packs_epi32(alpha, alpha));  // 256 - a, pixels 0-3 twice
    const __m128i pairs = _mm_unpacklo_epi16(keep, keep);
    const __m128i keepLo = _mm_unpacklo_epi32(pairs, pairs),
                  keepHi = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i dLo = times(_mm_unpacklo_epi8(d, zero), keepLo),
                  dHi = times(_mm_unpackhi_epi8(d, zero), keepHi);
    return _mm_adds_epu8(s, _mm_packus_epi16(dLo, dHi));
}

// Each quad inverse-mapped over the pixels of its box whose centres it covers: a row's
// texels fetched in 16.16 fixed point (clamped to the source rectangle, premultiplied),
// then blended four at a time with SSE2; no clip beyond the first rectangle (the game's
// clips are single rectangles).
struct Floor {
    int width, height;
    Affine worldToPixel;
    std::vector<std::uint32_t> target;
    std::vector<std::uint32_t> row = std::vector<std::uint32_t>(std::size_t(width));

    void render(const DrawList& list, bool bilinear) {
        std::fill(target.begin(), target.end(), 0xff000000u);
        for (const DrawQuad& q : list.quads) {
            const Rect* clip =
                q.clip >= 0 && !list.clips[q.clip].empty() ? list.clips[q.clip].data() : nullptr;
            draw(q, clip, bilinear);
        }
    }

    void draw(const DrawQuad& q, const Rect* clip, bool bilinear) {
        if (q.tint.a == 0 || q.size.width <= 0 || q.size.height <= 0) return;
        const Affine toPixel = worldToPixel * q.transform, toLocal = toPixel.inverted();
        Rect box = toPixel.apply(Rect(0, 0, q.size.width, q.size.height));
        if (clip) box = meet(box, worldToPixel.apply(*clip));
        const int x0 = std::max(0, int(std::ceil(box.minX() - 0.5f))),
                  x1 = std::min(width, int(std::ceil(box.maxX() - 0.5f)));
        const int y0 = std::max(0, int(std::ceil(box.minY() - 0.5f))),
                  y1 = std::min(height, int(std::ceil(box.maxY() - 0.5f)));
        const Image* img = q.image;
        const Rect src = img ? q.source : Rect(0, 0, 1, 1);
        const float kx = (q.flipX ? -src.size.width : src.size.width) / q.size.width,
                    ox = q.flipX ? src.maxX() : src.minX();
        const float ky = (q.flipY ? src.size.height : -src.size.height) / q.size.height,
                    oy = q.flipY ? src.minY() : src.maxY();
        const int sx0 = int(src.minX()), sy0 = int(src.minY());
        const int sx1 = std::max(sx0, int(std::ceil(src.maxX())) - 1),
                  sy1 = std::max(sy0, int(std::ceil(src.maxY())) - 1);
        const int a = q.tint.a;
        const bool gained = img && (a < 255 || q.tint.r < 255 || q.tint.g < 255 || q.tint.b < 255);
        const __m128i g =
            _mm_setr_epi16(short(toGain(q.tint.b * a / 255)), short(toGain(q.tint.g * a / 255)),
                           short(toGain(q.tint.r * a / 255)), short(toGain(a)), 0, 0, 0, 0);
        const __m128i gain = _mm_unpacklo_epi64(g, g);
        const std::uint32_t solid = premultiply(packArgb(q.tint.a, q.tint.r, q.tint.g, q.tint.b));
        const float half = bilinear ? 0.5f : 0;
        const int dfx = int(std::lround(kx * toLocal.a * 65536)),
                  dfy = int(std::lround(ky * toLocal.b * 65536));
        const auto line = [&](int iy) {
            return img->argb.data() + std::clamp(iy, sy0, sy1) * img->width;
        };
        const bool turned = toLocal.b != 0 || toLocal.c != 0;
        for (int y = y0; y < y1; ++y) {
            // The part of the row whose centres the quad covers (a turned quad fills half its box).
            float lo = float(x0), hi = float(x1);
            if (turned) {
                narrow(toLocal.a, toLocal.c * (y + 0.5f) + toLocal.tx, q.size.width, lo, hi);
                narrow(toLocal.b, toLocal.d * (y + 0.5f) + toLocal.ty, q.size.height, lo, hi);
            }
            const int from = std::max(x0, int(std::ceil(lo - 0.5f))),
                      to = std::min(x1, int(std::ceil(hi - 0.5f)));
            if (from >= to) continue;
            const float u = toLocal.a * (from + 0.5f) + toLocal.c * (y + 0.5f) + toLocal.tx;
            const float v = toLocal.b * (from + 0.5f) + toLocal.d * (y + 0.5f) + toLocal.ty;
            int fx = int(std::lround((ox + kx * u - half) * 65536)),
                fy = int(std::lround((oy + ky * v - half) * 65536));
            const int n = to - from;
            if (!img) {
                std::fill_n(row.data(), n, solid);
            } else {
                // Rows stay put along the row of an unturned quad.
                const std::uint32_t *top = line(fy >> 16), *bottom = line((fy >> 16) + 1);
                for (int i = 0; i < n; ++i, fx += dfx, fy += dfy) {
                    if (dfy != 0) top = line(fy >> 16), bottom = line((fy >> 16) + 1);
                    const int ix = fx >> 16;
                    if (!bilinear) {
                        row[i] = top[std::clamp(ix, sx0, sx1)];
                    } else if (ix >= sx0 && ix < sx1) {  // both texels inside: one load a row
                        row[i] = mix(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + ix)),
                                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + ix)),
                                     (fx >> 8) & 255, (fy >> 8) & 255);
                    } else {
                        const int l = std::clamp(ix, sx0, sx1), r = std::clamp(ix + 1, sx0, sx1);
                        row[i] = mix(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(top[l])),
                                                        _mm_cvtsi32_si128(int(top[r]))),
                                     _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(bottom[l])),
                                                        _mm_cvtsi32_si128(int(bottom[r]))),
                                     (fx >> 8) & 255, (fy >> 8) & 255);
                    }
                }
            }
            std::uint32_t* d = &target[std::size_t(y) * width + from];
            int i = 0;
            for (; i + 4 <= n; i += 4) {
                __m128i* at = reinterpret_cast<__m128i*>(d + i);
                _mm_storeu_si128(
                    at, blend4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + i)),
                               _mm_loadu_si128(at), gain, gained, q.additive));
            }
            for (; i < n; ++i) {
                const __m128i one = blend4(_mm_cvtsi32_si128(int(row[i])),
                                           _mm_cvtsi32_si128(int(d[i])), gain, gained, q.additive);
                d[i] = std::uint32_t(_mm_cvtsi128_si32(one));
            }
        }
    }

    // Narrows [lo, hi) to the x where k * x + c0 lies in [0, limit).
    static void narrow(float k, float c0, float limit, float& lo, float& hi) {
        if (std::abs(k) < 1e-9f) {
            if (c0 < 0 || c0 >= limit) hi = lo;
            return;
        }
        const float a = -c0 / k, b = (limit - c0) / k;
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    }

    static Rect meet(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
        return {x0, y0, std::max(0.0f, std::min(a.maxX(), b.maxX()) - x0),
                std::max(0.0f, std::min(a.maxY(), b.maxY()) - y0)};
    }
};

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
        const Rect r =
            Floor::meet((worldToPixel * q.transform).apply(Rect(0, 0, q.size.width, q.size.height)),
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
    Tour& tour = Tour::get();
    const Frame& frame = tour.busiest[scene];
    SoftwareRenderer renderer(int(kFrame.width), int(kFrame.height), tour.design);
    renderer.setSampling(sampling);
    Floor floor{int(kFrame.width),
                int(kFrame.height),
                {kFrame.width / tour.design.width, 0, 0, -kFrame.height / tour.design.height, 0,
                 kFrame.height},
                std::vector<std::uint32_t>(std::size_t(kFrame.width * kFrame.height))};
    renderer.render(frame.list);  // untimed: pictures' first use
    floor.render(frame.list, sampling == Sampling::Bilinear);
    using Clock = std::chrono::steady_clock;
    double rendererSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        renderer.render(frame.list);
        const auto t1 = Clock::now();
        floor.render(frame.list, sampling == Sampling::Bilinear);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(renderer.image().argb.data());
        benchmark::DoNotOptimize(floor.target.data());
        const double r = std::chrono::duration<double>(t1 - t0).count();
        rendererSeconds += r;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(r);
    }
    const double n = double(state.iterations());
    state.counters["renderer_ms"] = 1e3 * rendererSeconds / n;
    state.counters["floor_ms"] = 1e3 * floorSeconds / n;
    state.counters["ratio"] = rendererSeconds / floorSeconds;
    state.counters["mean_diff"] = meanDifference(renderer.image().argb, floor.target);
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
