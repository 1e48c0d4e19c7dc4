// The yardstick of the render benchmark: a minimal hand-written loop that draws a draw list
// as fast as plain SSE2/SSSE3 code can, so that the renderer's time has something honest to
// be compared with. Premultiplied pixels; each quad inverse-mapped onto the pixel centres
// it covers, the span of each row worked out up front; texels fetched four pixels a step
// (two 64-bit loads per pixel for bilinear, contiguous loads where a row steps one texel a
// pixel, clamped gathers only in the steps that reach past the source rectangle) and
// blended four pixels a step. Bilinear weights have seven bits, as pixman's. No clip beyond
// a clip's first rectangle (the game's clips are single rectangles).
#pragma once

#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/core/draw_list.hpp"

#pragma GCC push_options
#pragma GCC target("ssse3")

namespace reference {

using engine::Affine;
using engine::DrawList;
using engine::DrawQuad;
using engine::Rect;

// ---- four pixels at a time ------------------------------------------------------------

// x * y / 255 rounded, on 16-bit lanes holding 0..255.
inline __m128i times(__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// What a quad does to the pixels under it: premultiplied OVER, or a saturating ADD; a
// picture first scaled per channel by its tint and opacity (`gain`, 16-bit lanes B G R A).
struct Blend {
    __m128i gain;
    bool gained, additive;

    // Pixels s onto the Count (4 or 1) pixels at `at`: a clear source leaves them untouched,
    // an opaque one is stored without reading them.
    template <int Count>
    void apply(__m128i s, std::uint32_t* at) const {
        const __m128i zero = _mm_setzero_si128();
        if (gained)
            s = _mm_packus_epi16(times(_mm_unpacklo_epi8(s, zero), gain),
                                 times(_mm_unpackhi_epi8(s, zero), gain));
        const int all = Count == 4 ? 0xffff : 0x000f;
        if ((_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) & all) == all) return;
        if (additive) return store<Count>(at, _mm_adds_epu8(s, load<Count>(at)));
        const __m128i opaque = _mm_or_si128(s, _mm_set1_epi32(0x00ffffff));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi32(opaque, _mm_set1_epi32(-1))) & all) == all)
            return store<Count>(at, s);
        // 255 - alpha of each pixel, spread over its four 16-bit lanes.
        const __m128i spreadLo =
            _mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
        const __m128i spreadHi =
            _mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
        const __m128i full = _mm_set1_epi16(255), d = load<Count>(at);
        const __m128i keepLo = _mm_sub_epi16(full, _mm_shuffle_epi8(s, spreadLo)),
                      keepHi = _mm_sub_epi16(full, _mm_shuffle_epi8(s, spreadHi));
        const __m128i under = _mm_packus_epi16(times(_mm_unpacklo_epi8(d, zero), keepLo),
                                               times(_mm_unpackhi_epi8(d, zero), keepHi));
        store<Count>(at, _mm_adds_epu8(s, under));
    }

    template <int Count>
    static __m128i load(const std::uint32_t* at) {
        if (Count == 1) return _mm_cvtsi32_si128(int(*at));
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    }
    template <int Count>
    static void store(std::uint32_t* at, __m128i v) {
        if (Count == 1)
            *at = std::uint32_t(_mm_cvtsi128_si32(v));
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
    }
};

// Where a row's texels come from: 16.16 fixed point, stepping by (dfx, dfy) a pixel.
struct Walk {
    int fx, fy, dfx, dfy;
};

// A source rectangle of a picture: rows of texels, the first and last texel in each axis.
struct Texels {
    const std::uint32_t* bits;
    int stride, x0, x1, y0, y1;

    [[nodiscard]] const std::uint32_t* row(int iy) const {
        return bits + std::clamp(iy, y0, y1) * stride;
    }
};

// A texel and its right neighbour in the low 64 bits; clamped only when asked.
template <bool Clamped>
__m128i pairAt(const std::uint32_t* row, int ix, const Texels& t) {
    if (!Clamped) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + ix));
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(row[std::clamp(ix, t.x0, t.x1)])),
                              _mm_cvtsi32_si128(int(row[std::clamp(ix + 1, t.x0, t.x1)])));
}

// Byte weights (128 - w, w) for _mm_maddubs_epi16; w = 0 is read as w = 1 between a row and
// itself (128 does not fit a signed byte; 127 t + 1 t is 128 t all the same).
inline __m128i verticalWeights(int wy) { return _mm_set1_epi16(short(wy << 8 | (128 - wy))); }

// The rows a pixel mixes and their weights.
struct RowPair {
    const std::uint32_t *top, *bottom;
    __m128i weights;
};
inline RowPair rowsAt(int fy, const Texels& t) {
    const int wy = (fy >> 9) & 127;
    const std::uint32_t* top = t.row(fy >> 16);
    return wy == 0 ? RowPair{top, top, verticalWeights(1)}
                   : RowPair{top, t.row((fy >> 16) + 1), verticalWeights(wy)};
}

// Two bilinear pixels (channels as 16-bit lanes) of texel squares t = [left right] of
// pixel 0 then pixel 1 in the top rows, b the same in the bottom rows; wx0, wx1 are the
// horizontal weights (128 - w, w) as 16-bit pairs.
inline __m128i mixTwo(__m128i t, __m128i b, __m128i wy0, __m128i wy1, __m128i wx0, __m128i wx1) {
    // [l r] -> [l.b r.b l.g r.g ...] per pixel, so that each multiply-add below mixes a pair.
    const __m128i pairs = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    t = _mm_shuffle_epi8(t, pairs);
    b = _mm_shuffle_epi8(b, pairs);
    const __m128i v0 = _mm_maddubs_epi16(_mm_unpacklo_epi8(t, b), wy0),
                  v1 = _mm_maddubs_epi16(_mm_unpackhi_epi8(t, b), wy1);
    const __m128i half = _mm_set1_epi32(1 << 13);
    const __m128i p0 = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(v0, wx0), half), 14),
                  p1 = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(v1, wx1), half), 14);
    return _mm_packs_epi32(p0, p1);
}

// Four bilinear pixels from w on; rows fixed for the whole row unless Turned.
template <bool Clamped, bool Turned>
__m128i bilinearFour(const Texels& t, const Walk& w, const RowPair& fixed) {
    const __m128i fx =
        _mm_add_epi32(_mm_set1_epi32(w.fx), _mm_setr_epi32(0, w.dfx, 2 * w.dfx, 3 * w.dfx));
    const __m128i wx = _mm_and_si128(_mm_srai_epi32(fx, 9), _mm_set1_epi32(127));
    const __m128i wxs =
        _mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(_mm_set1_epi32(128), wx));
    RowPair r[4] = {fixed, fixed, fixed, fixed};
    if (Turned)
        for (int k = 0; k < 4; ++k) r[k] = rowsAt(w.fy + k * w.dfy, t);
    const int i0 = w.fx >> 16, i1 = (w.fx + w.dfx) >> 16, i2 = (w.fx + 2 * w.dfx) >> 16,
              i3 = (w.fx + 3 * w.dfx) >> 16;
    const __m128i top01 = _mm_unpacklo_epi64(pairAt<Clamped>(r[0].top, i0, t),
                                             pairAt<Clamped>(r[1].top, i1, t)),
                  bottom01 = _mm_unpacklo_epi64(pairAt<Clamped>(r[0].bottom, i0, t),
                                                pairAt<Clamped>(r[1].bottom, i1, t)),
                  top23 = _mm_unpacklo_epi64(pairAt<Clamped>(r[2].top, i2, t),
                                             pairAt<Clamped>(r[3].top, i3, t)),
                  bottom23 = _mm_unpacklo_epi64(pairAt<Clamped>(r[2].bottom, i2, t),
                                                pairAt<Clamped>(r[3].bottom, i3, t));
    return _mm_packus_epi16(mixTwo(top01, bottom01, r[0].weights, r[1].weights,
                                   _mm_shuffle_epi32(wxs, 0x00), _mm_shuffle_epi32(wxs, 0x55)),
                            mixTwo(top23, bottom23, r[2].weights, r[3].weights,
                                   _mm_shuffle_epi32(wxs, 0xaa), _mm_shuffle_epi32(wxs, 0xff)));
}

template <bool Clamped, bool Turned>
__m128i nearestFour(const Texels& t, const Walk& w, const RowPair& fixed) {
    const auto at = [&](int k) {
        const int ix = (w.fx + k * w.dfx) >> 16;
        const std::uint32_t* row = Turned ? t.row((w.fy + k * w.dfy) >> 16) : fixed.top;
        return _mm_cvtsi32_si128(int(row[Clamped ? std::clamp(ix, t.x0, t.x1) : ix]));
    };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(at(0), at(1)), _mm_unpacklo_epi32(at(2), at(3)));
}

// The same four pixels of a row that steps one texel a pixel: contiguous texels, one load
// (bilinear: one a row, two when the texels sit between pixel centres).
template <bool Clamped>
__m128i nearestUnit(const Texels& t, const Walk& w, const RowPair& rows) {
    if (Clamped) return nearestFour<true, false>(t, w, rows);
    const int ix = w.fx >> 16;
    // The rows to come, a cache line each fourth step (measured best).
    if ((ix & 12) == 0) __builtin_prefetch(t.row((w.fy >> 16) + 2) + ix + 16);
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.top + ix));
}

template <bool Clamped>
__m128i bilinearUnit(const Texels& t, const Walk& w, const RowPair& rows) {
    if (Clamped) return bilinearFour<true, false>(t, w, rows);
    const int ix = w.fx >> 16, wx = (w.fx >> 9) & 127;
    // Four texels from ix on, each mixed with the one below: two pixels per register.
    const auto columns = [&](int from, __m128i& lo, __m128i& hi) {
        const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.top + from)),
                      bottom =
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.bottom + from));
        lo = _mm_maddubs_epi16(_mm_unpacklo_epi8(top, bottom), rows.weights);
        hi = _mm_maddubs_epi16(_mm_unpackhi_epi8(top, bottom), rows.weights);
    };
    // The rows to come, each step (measured best).
    __builtin_prefetch(t.row((w.fy >> 16) + 2) + ix + 16);
    __m128i left01, left23;
    columns(ix, left01, left23);
    if (wx == 0) {
        const __m128i half = _mm_set1_epi16(64);
        return _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(left01, half), 7),
                                _mm_srli_epi16(_mm_add_epi16(left23, half), 7));
    }
    __m128i right01, right23;
    columns(ix + 1, right01, right23);
    const __m128i wxs = _mm_set1_epi32(wx << 16 | (128 - wx)), half = _mm_set1_epi32(1 << 13);
    const auto mix = [&](__m128i pairs) {
        return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, wxs), half), 14);
    };
    return _mm_packus_epi16(_mm_packs_epi32(mix(_mm_unpacklo_epi16(left01, right01)),
                                            mix(_mm_unpackhi_epi16(left01, right01))),
                            _mm_packs_epi32(mix(_mm_unpacklo_epi16(left23, right23)),
                                            mix(_mm_unpackhi_epi16(left23, right23))));
}

// The steps i (pixel index from the row's start) at which f + i * df lies in [lo, hi).
struct Steps {
    int from, to;
};
inline Steps stepsWithin(std::int64_t lo, std::int64_t hi, std::int64_t f, std::int64_t df, int n) {
    const auto floorDiv = [](std::int64_t a, std::int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
    };
    if (df == 0) return f >= lo && f < hi ? Steps{0, n} : Steps{0, 0};
    std::int64_t a, b;  // first step in, first step out
    if (df > 0) {
        a = -floorDiv(f - lo, df), b = -floorDiv(f - hi, df);
    } else {
        a = floorDiv(f - hi, -df) + 1, b = floorDiv(f - lo, -df) + 1;
    }
    return {int(std::clamp<std::int64_t>(a, 0, n)), int(std::clamp<std::int64_t>(b, 0, n))};
}

// ---- a row, a quad, a frame --------------------------------------------------------------

// One row's run of pixels under a quad.
struct Span {
    std::uint32_t* target;  // its first pixel
    int n;                  // pixels
    Walk walk;              // where its first pixel's texels are, and the step
    Steps safe;             // the steps that read without clamping
    Texels texels;          // bits null: a solid colour
    RowPair rows;           // the rows an unturned span reads
    Blend blend;
    std::uint32_t solid;
    bool turned, unit;
};

struct Loop {
    int width, height;
    Affine worldToPixel;
    std::vector<std::uint32_t> target;

    void render(const DrawList& list, bool bilinear) {
        std::fill(target.begin(), target.end(), 0xff000000u);
        for (const DrawQuad& q : list.quads) {
            const Rect* clip =
                q.clip >= 0 && !list.clips[q.clip].empty() ? list.clips[q.clip].data() : nullptr;
            draw(q, clip, bilinear);
        }
    }

    // n pixels from d on, four a step: `four(walk, clamped)` gives the source pixels; steps
    // wholly inside `safe` read without clamping.
    template <class Four>
    static void blendRow(std::uint32_t* d, int n, Walk w, Steps safe, const Blend& blend,
                         Four four) {
        for (int i = 0; i < n; i += 4) {
            const bool inside = i >= safe.from && i + 4 <= safe.to;
            const __m128i s = inside ? four(w, std::false_type{}) : four(w, std::true_type{});
            if (i + 4 <= n) {
                blend.apply<4>(s, d + i);
            } else {
                for (__m128i rest = s; i < n; ++i, rest = _mm_srli_si128(rest, 4))
                    blend.apply<1>(rest, d + i);
            }
            w.fx += 4 * w.dfx, w.fy += 4 * w.dfy;
        }
    }

    void draw(const DrawQuad& q, const Rect* clip, bool bilinear) {
        forEachSpan(q, clip, bilinear, [&](const Span& at) { drawSpan(at, bilinear); });
    }

    // One row's span of a quad, four pixels a step.
    static void drawSpan(const Span& at, bool bilinear) {
        std::uint32_t* d = at.target;
        const int n = at.n;
        const Blend& blend = at.blend;
        if (!at.texels.bits) {
            const __m128i s = _mm_set1_epi32(int(at.solid));
            blendRow(d, n, {}, {0, n}, blend, [&](const Walk&, auto) { return s; });
            return;
        }
        const Texels& texels = at.texels;
        const RowPair& rows = at.rows;
        const auto run = [&](auto four) { blendRow(d, n, at.walk, at.safe, blend, four); };
        if (bilinear && at.unit)
            run([&](const Walk& w, auto c) { return bilinearUnit<c.value>(texels, w, rows); });
        else if (bilinear && at.turned)
            run([&](const Walk& w, auto c) { return bilinearFour<c.value, true>(texels, w, rows); });
        else if (bilinear)
            run([&](const Walk& w, auto c) { return bilinearFour<c.value, false>(texels, w, rows); });
        else if (at.unit)
            run([&](const Walk& w, auto c) { return nearestUnit<c.value>(texels, w, rows); });
        else if (at.turned)
            run([&](const Walk& w, auto c) { return nearestFour<c.value, true>(texels, w, rows); });
        else
            run([&](const Walk& w, auto c) { return nearestFour<c.value, false>(texels, w, rows); });
    }

    // Each row's span of the quad: the pixels whose centres it covers, where their texels
    // start and how they step, and how they blend.
    template <class Each>
    void forEachSpan(const DrawQuad& q, const Rect* clip, bool bilinear, Each each) {
        if (q.tint.a == 0 || q.size.width <= 0 || q.size.height <= 0) return;
        const Affine toPixel = worldToPixel * q.transform, toLocal = toPixel.inverted();
        Rect box = toPixel.apply(Rect(0, 0, q.size.width, q.size.height));
        if (clip) box = meet(box, worldToPixel.apply(*clip));
        const int x0 = std::max(0, int(std::ceil(box.minX() - 0.5f))),
                  x1 = std::min(width, int(std::ceil(box.maxX() - 0.5f)));
        const int y0 = std::max(0, int(std::ceil(box.minY() - 0.5f))),
                  y1 = std::min(height, int(std::ceil(box.maxY() - 0.5f)));
        const engine::Image* img = q.image;
        const Rect src = img ? q.source : Rect(0, 0, 1, 1);
        const float kx = (q.flipX ? -src.size.width : src.size.width) / q.size.width,
                    ox = q.flipX ? src.maxX() : src.minX();
        const float ky = (q.flipY ? src.size.height : -src.size.height) / q.size.height,
                    oy = q.flipY ? src.minY() : src.maxY();
        Span at{};
        if (img) {
            const int sx0 = int(src.minX()), sy0 = int(src.minY());
            at.texels = {img->argb.data(),
                         img->width,
                         sx0,
                         std::max(sx0, int(std::ceil(src.maxX())) - 1),
                         sy0,
                         std::max(sy0, int(std::ceil(src.maxY())) - 1)};
        }
        at.blend = blendOf(q);
        at.solid = engine::premultiply(engine::packArgb(q.tint.a, q.tint.r, q.tint.g, q.tint.b));
        const float half = bilinear ? 0.5f : 0;
        const int dfx = int(std::lround(kx * toLocal.a * 65536)),
                  dfy = int(std::lround(ky * toLocal.b * 65536));
        at.turned = toLocal.b != 0 || toLocal.c != 0;
        at.unit = !at.turned && dfx == 1 << 16;
        // Bilinear reads a texel and its right neighbour, nearest the texel alone.
        const std::int64_t safeLo = std::int64_t(at.texels.x0) << 16,
                           safeHi = std::int64_t(at.texels.x1 + (bilinear ? 0 : 1)) << 16;
        for (int y = y0; y < y1; ++y) {
            // The part of the row whose centres the quad covers (a turned quad fills half its box).
            float lo = float(x0), hi = float(x1);
            if (at.turned) {
                narrow(toLocal.a, toLocal.c * (y + 0.5f) + toLocal.tx, q.size.width, lo, hi);
                narrow(toLocal.b, toLocal.d * (y + 0.5f) + toLocal.ty, q.size.height, lo, hi);
            }
            const int from = std::max(x0, int(std::ceil(lo - 0.5f))),
                      to = std::min(x1, int(std::ceil(hi - 0.5f)));
            if (from >= to) continue;
            at.target = &target[std::size_t(y) * width + from];
            at.n = to - from;
            if (img) {
                const float u = toLocal.a * (from + 0.5f) + toLocal.c * (y + 0.5f) + toLocal.tx;
                const float v = toLocal.b * (from + 0.5f) + toLocal.d * (y + 0.5f) + toLocal.ty;
                at.walk = {int(std::lround((ox + kx * u - half) * 65536)),
                           int(std::lround((oy + ky * v - half) * 65536)), dfx, dfy};
                // A turned quad's rows change along the row: its steps all clamp.
                at.safe = at.turned ? Steps{0, 0} : stepsWithin(safeLo, safeHi, at.walk.fx, dfx, at.n);
                at.rows = bilinear ? rowsAt(at.walk.fy, at.texels)
                                   : RowPair{at.texels.row(at.walk.fy >> 16), nullptr, {}};
            }
            each(at);
        }
    }

    static Blend blendOf(const DrawQuad& q) {
        const int a = q.tint.a;
        const auto scaled = [a](int c) { return short((c * a + 127) / 255); };
        const bool gained =
            q.image && (a < 255 || q.tint.r < 255 || q.tint.g < 255 || q.tint.b < 255);
        return {_mm_setr_epi16(scaled(q.tint.b), scaled(q.tint.g), scaled(q.tint.r), short(a),
                               scaled(q.tint.b), scaled(q.tint.g), scaled(q.tint.r), short(a)),
                gained, q.additive};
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

}  // namespace reference

#pragma GCC pop_options
