// The AVX2 kernel of turned_rows.hpp: eight pixels a step. Each pixel's two texel pairs (the
// texel and its right neighbour, in its row and the row below) are read as two 64-bit words;
// the pairs are mixed across by one multiply-add of bytes, then down by one of 16-bit lanes,
// and the eight pixels are blended in 16-bit lanes onto the eight under them. Compiled for
// AVX2 function by function and chosen at run time, so the program still runs without it.
#include "engine/render/turned_rows.hpp"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include <cstddef>
#include <cstring>

#define CLINIC_AVX2 __attribute__((target("avx2")))
#define CLINIC_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace engine::turned {
namespace {

// 16-bit lanes hold the channels of four pixels a register: `lo` those of pixels 0 1 | 4 5,
// `hi` of 2 3 | 6 7 (the halves of a 256-bit register work apart), the order in which
// unpacking eight target pixels lays them out.
struct Eight {
    __m256i lo, hi;
};

// x * y / 255 rounded as pixman rounds, lanes 0..255.
CLINIC_AVX2_INLINE __m256i times(__m256i x, __m256i y) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Each pixel's alpha in all four of its lanes.
CLINIC_AVX2_INLINE __m256i alphas(__m256i s) {
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
                                            6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    return _mm256_shuffle_epi8(s, spread);
}

CLINIC_AVX2_INLINE __m256i inverse(__m256i a) { return _mm256_xor_si256(a, _mm256_set1_epi16(255)); }

// Where eight pixels read: each pixel's four texels from the border's corner on, rows
// `stride` words apart; places as many texels further on either axis than pixman's as the
// border is wide, so never below zero.
struct Texels {
    const std::uint32_t* corner;
    __m256i rowAndColumn;  // 16-bit (2, stride): 2 column + row * stride in one multiply-add
};

// The four texels of each of eight pixels at the 16.16 places x, y (moved on as above), in
// words past the corner.
CLINIC_AVX2_INLINE __m256i firstTexels(const Texels& t, __m256i x, __m256i y) {
    return _mm256_madd_epi16(_mm256_blend_epi16(_mm256_srli_epi32(x, 16), y, 0xAA), t.rowAndColumn);
}

// Two pixels [a | b]: their four texels each, mixed down by the bytes (128 - wy, wy), then
// across by the 16-bit (128 - wx, wx) of each half. Texels are taken as signed bytes (less
// 128) so that the weights, up to 128, can be the unsigned side of the byte multiply-add: the
// sums come out less 128 * 128 * 128, which is 128 after the shift by 14.
CLINIC_AVX2_INLINE __m256i mixTwo(const std::uint32_t* corner, std::uint32_t a, std::uint32_t b, __m256i down, __m256i across) {
    const __m256i texels = _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(corner + a)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(corner + b)));
    // Each channel's texel above and below, left column then right: the sums down come out
    // left and right side by side, as the multiply-add across wants them.
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                           0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i signedTexels = _mm256_xor_si256(_mm256_shuffle_epi8(texels, order), _mm256_set1_epi8(char(0x80)));
    return _mm256_srai_epi32(_mm256_madd_epi16(_mm256_maddubs_epi16(down, signedTexels), across), 14);
}

// Eight samples at the places x, y, whose texels are at[0..7] words past the corner.
CLINIC_AVX2_INLINE Eight sample(const Texels& t, const std::uint32_t* at, __m256i x, __m256i y) {
    // The weights from the 16-bit lanes of the places' fractions: down, the byte pair
    // (128 - wy, wy) in both halves of a pixel's 32 bits; across, (128 - wx, wx) as 16 bits.
    const __m256i wx = _mm256_srli_epi16(x, 9), wy = _mm256_srli_epi16(y, 9), full = _mm256_set1_epi16(128);
    const __m256i downPair = _mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(wy, 8), wy), full);
    const __m256i down = _mm256_blend_epi16(downPair, _mm256_slli_epi32(downPair, 16), 0xAA);
    const __m256i across = _mm256_blend_epi16(_mm256_sub_epi16(full, wx), _mm256_slli_epi32(wx, 16), 0xAA);
    const __m256i p04 = mixTwo(t.corner, at[0], at[4], _mm256_shuffle_epi32(down, 0x00), _mm256_shuffle_epi32(across, 0x00));
    const __m256i p15 = mixTwo(t.corner, at[1], at[5], _mm256_shuffle_epi32(down, 0x55), _mm256_shuffle_epi32(across, 0x55));
    const __m256i p26 = mixTwo(t.corner, at[2], at[6], _mm256_shuffle_epi32(down, 0xAA), _mm256_shuffle_epi32(across, 0xAA));
    const __m256i p37 = mixTwo(t.corner, at[3], at[7], _mm256_shuffle_epi32(down, 0xFF), _mm256_shuffle_epi32(across, 0xFF));
    return {_mm256_add_epi16(_mm256_packs_epi32(p04, p15), full), _mm256_add_epi16(_mm256_packs_epi32(p26, p37), full)};
}

enum class Mode { Over, Add, TintedOver, TintedAdd };

struct Factors {
    __m256i opacity, tint;  // 16-bit lanes: the opacity everywhere; the tint's channels a pixel
};

// Eight samples onto the eight pixels under them.
template <Mode mode, bool faded>
CLINIC_AVX2_INLINE __m256i blend(Eight s, __m256i under, const Factors& f) {
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (mode == Mode::TintedAdd)
        return _mm256_adds_epu8(_mm256_packus_epi16(times(s.lo, f.tint), times(s.hi, f.tint)), under);
    if constexpr (mode == Mode::Add) {
        if constexpr (faded) s = {times(s.lo, f.opacity), times(s.hi, f.opacity)};
        return _mm256_adds_epu8(_mm256_packus_epi16(s.lo, s.hi), under);
    }
    const __m256i lo = _mm256_unpacklo_epi8(under, zero), hi = _mm256_unpackhi_epi8(under, zero);
    if constexpr (mode == Mode::TintedOver) {
        __m256i aLo = alphas(s.lo), aHi = alphas(s.hi);
        if constexpr (faded) aLo = times(aLo, f.opacity), aHi = times(aHi, f.opacity);
        // Sums above 255 saturate in the pack, as pixman's byte additions do.
        return _mm256_packus_epi16(_mm256_add_epi16(times(lo, inverse(aLo)), times(s.lo, f.tint)),
                                   _mm256_add_epi16(times(hi, inverse(aHi)), times(s.hi, f.tint)));
    }
    if constexpr (faded) s = {times(s.lo, f.opacity), times(s.hi, f.opacity)};
    return _mm256_packus_epi16(_mm256_add_epi16(s.lo, times(lo, inverse(alphas(s.lo)))),
                               _mm256_add_epi16(s.hi, times(hi, inverse(alphas(s.hi)))));
}

// A row a stretch at a time, in three passes, each a short chain that the processor runs
// many steps of at once: every pixel's first texel; the samples; the blend.
constexpr int kStretch = 64;

constexpr int kBorder = BorderedTexels::kBorder;

// The steps of a batch's rows (all alike): to the eight pixels of a group, and on a group.
struct Strides {
    __m256i eachX, eachY, eightX, eightY;
    CLINIC_AVX2_INLINE explicit Strides(const RowWalk& w) {
        const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        eachX = _mm256_mullo_epi32(steps, _mm256_set1_epi32(w.ux)), eachY = _mm256_mullo_epi32(steps, _mm256_set1_epi32(w.uy));
        eightX = _mm256_set1_epi32(int(8u * std::uint32_t(w.ux))), eightY = _mm256_set1_epi32(int(8u * std::uint32_t(w.uy)));
    }
};

template <Mode mode, bool faded>
CLINIC_AVX2_INLINE void row(const Texels& texels, const Factors& f, const Strides& st, RowWalk w, int n, int room, std::uint32_t* out) {
    constexpr int border = kBorder;
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i x = _mm256_add_epi32(_mm256_set1_epi32(w.fx + border * pixman_fixed_1), st.eachX);
    __m256i y = _mm256_add_epi32(_mm256_set1_epi32(w.fy + border * pixman_fixed_1), st.eachY);
    const __m256i eightX = st.eightX, eightY = st.eightY;
    alignas(32) std::uint32_t at[kStretch];
    Eight samples[kStretch / 8];
    for (int from = 0; from < n; from += kStretch) {
        const int count = n - from < kStretch ? n - from : kStretch, groups = (count + 7) / 8;
        const __m256i x0 = x, y0 = y;
        for (int g = 0; g < groups; ++g, x = _mm256_add_epi32(x, eightX), y = _mm256_add_epi32(y, eightY)) {
            if (8 * g + 8 <= count) {
                _mm256_store_si256(reinterpret_cast<__m256i*>(at + 8 * g), firstTexels(texels, x, y));
                continue;
            }
            // The lanes beyond the row's end read the last pixel's texels.
            const __m256i last = _mm256_min_epi32(steps, _mm256_set1_epi32(count - 8 * g - 1));
            _mm256_store_si256(reinterpret_cast<__m256i*>(at + 8 * g),
                               firstTexels(texels, _mm256_permutevar8x32_epi32(x, last), _mm256_permutevar8x32_epi32(y, last)));
        }
        __m256i sx = x0, sy = y0;
        for (int g = 0; g < groups; ++g, sx = _mm256_add_epi32(sx, eightX), sy = _mm256_add_epi32(sy, eightY))
            samples[g] = sample(texels, at + 8 * g, sx, sy);
        std::uint32_t* target = out + from;
        for (int g = 0; g < groups; ++g, target += 8) {
            Eight s = samples[g];
            if (_mm256_testz_si256(_mm256_or_si256(s.lo, s.hi), _mm256_or_si256(s.lo, s.hi))) continue;  // all clear
            const int left = count - 8 * g;
            if (left < 8) {
                // Past the row's end a clear sample, which leaves a pixel as it is.
                const __m256i own = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), steps);
                s = {_mm256_and_si256(s.lo, _mm256_unpacklo_epi32(own, own)), _mm256_and_si256(s.hi, _mm256_unpackhi_epi32(own, own))};
            }
            if (from + 8 * g + 8 <= room) {
                auto* p = reinterpret_cast<__m256i*>(target);
                _mm256_storeu_si256(p, blend<mode, faded>(s, _mm256_loadu_si256(p), f));
                continue;
            }
            // The target's last pixels: only the row's own are read and written back.
            const std::size_t bytes = std::size_t(left) * 4;
            alignas(32) std::uint32_t under[8];
            std::memcpy(under, target, bytes);
            auto* p = reinterpret_cast<__m256i*>(under);
            _mm256_store_si256(p, blend<mode, faded>(s, _mm256_load_si256(p), f));
            std::memcpy(target, under, bytes);
        }
    }
}

// What every row of a quad shares, set up once for all of them.
template <Mode mode, bool faded>
CLINIC_AVX2 void rows(const BorderedTexels& t, std::span<const Row> rows, const Blend& b) {
    const Factors f{_mm256_set1_epi16(b.opacity), _mm256_cvtepu8_epi16(_mm_set1_epi32(int(b.tint)))};
    const Texels texels{t.origin() - (t.stride() + 2) * kBorder, _mm256_set1_epi32(t.stride() << 16 | 2)};
    const Strides strides(rows[0].walk);
    for (const Row& r : rows) row<mode, faded>(texels, f, strides, r.walk, r.n, r.room, r.out);
}

template <Mode mode>
CLINIC_AVX2 void rowsOf(const BorderedTexels& t, std::span<const Row> r, const Blend& b) {
    if (b.opacity < 255) return rows<mode, true>(t, r, b);
    rows<mode, false>(t, r, b);
}

void rowsAvx2(const BorderedTexels& t, std::span<const Row> r, const Blend& b) {
    constexpr RowsDrawer byMode[2][2] = {{rowsOf<Mode::Over>, rowsOf<Mode::Add>},
                                         {rowsOf<Mode::TintedOver>, rowsOf<Mode::TintedAdd>}};
    byMode[b.tinted][b.additive](t, r, b);
}

}  // namespace

const Kernel* avx2Kernel() {
    static const Kernel kernel{"AVX2", rowsAvx2};
    return __builtin_cpu_supports("avx2") ? &kernel : nullptr;
}

}  // namespace engine::turned

#else

namespace engine::turned {
const Kernel* avx2Kernel() { return nullptr; }
}  // namespace engine::turned

#endif
