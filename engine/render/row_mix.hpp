// pixman's bilinear mixing of premultiplied ARGB texels with 7-bit weights, in the vector
// unit of the processor compiled for (SSE2 on x86-64, NEON on 64-bit ARM, the compiler's
// portable vectors elsewhere); every kernel gives exactly the bytes of the rule.
// - mixRow: two rows, byte by byte, the texel above and the one below:
//   (a * (128 - w) + b * w) >> 7, sixteen bytes at a time, the last few one by one.
// - mixFour: one pixel from two texels side by side in each of two rows:
//   ((tl (128 - wx) + tr wx) (128 - wy) + (bl (128 - wx) + br wx) wy) >> 14 per channel.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace engine::rowmix {

// The rule itself, for the bytes past the last whole block. w is 0..127.
inline std::uint8_t mixByte(std::uint8_t a, std::uint8_t b, int w) {
    return std::uint8_t((a * (128 - w) + b * w) >> 7);
}

// The four-texel rule, channel by channel.
inline std::uint32_t mixFourByRule(const std::uint32_t* top, const std::uint32_t* bottom, int wx, int wy) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = [&](std::uint32_t t) { return t >> shift & 255; };
        const std::uint32_t sum = (c(top[0]) * (128 - wx) + c(top[1]) * wx) * (128 - wy) +
                                  (c(bottom[0]) * (128 - wx) + c(bottom[1]) * wx) * wy;
        out |= (sum >> 14) << shift;
    }
    return out;
}

// Each kernel: its weights, set up once a row, and sixteen bytes mixed by them. The sums
// stay below 128 * 255, so 16-bit lanes hold them and the shifted results fit a byte. Its
// mixFour mixes down the columns in 16-bit lanes, then across in 32-bit ones.
#if defined(__SSE2__)
struct Sse2Kernel {
    static constexpr const char* kName = "SSE2";
    struct Weights {
        __m128i above, below;
        explicit Weights(int w) : above(_mm_set1_epi16(short(128 - w))), below(_mm_set1_epi16(short(w))) {}
    };
    static void mix16(const std::uint8_t* a, const std::uint8_t* b, const Weights& w, std::uint8_t* out) {
        const __m128i zero = _mm_setzero_si128();
        const auto mix = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, w.above), _mm_mullo_epi16(y, w.below)), 7);
        };
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                      y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_packus_epi16(mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero)),
                                          mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero))));
    }
    static std::uint32_t mixFour(const std::uint32_t* top, const std::uint32_t* bottom, int wx, int wy) {
        const __m128i zero = _mm_setzero_si128(), down = _mm_set1_epi16(short(wy));
        const __m128i column = _mm_add_epi16(  // channels of both columns: 16 bits
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero),
                            _mm_sub_epi16(_mm_set1_epi16(128), down)),
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero),
                            down));
        // [left channels | right channels] -> pairs (left c, right c) weighted (128 - wx, wx).
        const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
        const __m128i mixed = _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32((wx << 16) | (128 - wx))), 14);
        return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(mixed, zero), zero)));
    }
};
#endif

#if defined(__ARM_NEON)
struct NeonKernel {
    static constexpr const char* kName = "NEON";
    struct Weights {
        uint8x16_t above, below;  // 128 - w fits a byte: w is at least 0
        explicit Weights(int w) : above(vdupq_n_u8(std::uint8_t(128 - w))), below(vdupq_n_u8(std::uint8_t(w))) {}
    };
    static void mix16(const std::uint8_t* a, const std::uint8_t* b, const Weights& w, std::uint8_t* out) {
        const uint8x16_t x = vld1q_u8(a), y = vld1q_u8(b);
        // Widening multiply-accumulate into 16-bit lanes, then narrowing shifts by 7.
        const uint16x8_t low = vmlal_u8(vmull_u8(vget_low_u8(x), vget_low_u8(w.above)), vget_low_u8(y),
                                        vget_low_u8(w.below));
        const uint16x8_t high = vmlal_high_u8(vmull_high_u8(x, w.above), y, w.below);
        vst1q_u8(out, vshrn_high_n_u16(vshrn_n_u16(low, 7), high, 7));
    }
    static std::uint32_t mixFour(const std::uint32_t* top, const std::uint32_t* bottom, int wx, int wy) {
        const uint16x8_t column =  // left texel's channels, then the right one's: 16 bits
            vmlal_u8(vmull_u8(vld1_u8(reinterpret_cast<const std::uint8_t*>(top)), vdup_n_u8(std::uint8_t(128 - wy))),
                     vld1_u8(reinterpret_cast<const std::uint8_t*>(bottom)), vdup_n_u8(std::uint8_t(wy)));
        const uint32x4_t sum =
            vmlal_n_u16(vmull_n_u16(vget_low_u16(column), std::uint16_t(128 - wx)), vget_high_u16(column), std::uint16_t(wx));
        const uint16x4_t narrow = vshrn_n_u32(sum, 14);
        return vget_lane_u32(vreinterpret_u32_u8(vmovn_u16(vcombine_u16(narrow, narrow))), 0);
    }
};
#endif

// GCC's and Clang's vector extensions: the compiler picks the instructions, on any processor.
struct PortableKernel {
    static constexpr const char* kName = "portable vectors";
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Lanes = std::uint16_t __attribute__((vector_size(32)));
    struct Weights {
        Lanes above, below;
        explicit Weights(int w) : above(Lanes{} + std::uint16_t(128 - w)), below(Lanes{} + std::uint16_t(w)) {}
    };
    static void mix16(const std::uint8_t* a, const std::uint8_t* b, const Weights& w, std::uint8_t* out) {
        Bytes x, y;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        const Lanes sum = __builtin_convertvector(x, Lanes) * w.above + __builtin_convertvector(y, Lanes) * w.below;
        const Bytes mixed = __builtin_convertvector(sum >> 7, Bytes);
        std::memcpy(out, &mixed, sizeof mixed);
    }
    static std::uint32_t mixFour(const std::uint32_t* top, const std::uint32_t* bottom, int wx, int wy) {
        return mixFourByRule(top, bottom, wx, wy);  // one pixel: too little for portable vectors
    }
};

#if defined(__SSE2__)
using RowKernel = Sse2Kernel;
#elif defined(__ARM_NEON)
using RowKernel = NeonKernel;
#else
using RowKernel = PortableKernel;
#endif

// `bytes` bytes of rows a and b into out by weight w; `ahead` (the rows to mix next) is
// fetched into the cache meanwhile, a cache line at a time.
template <class Kernel = RowKernel>
void mixRow(const std::uint8_t* a, const std::uint8_t* b, int w, std::uint8_t* out, int bytes,
            const std::uint8_t* ahead) {
    const typename Kernel::Weights weights(w);
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        if (i % 64 == 0) __builtin_prefetch(ahead + i);
        Kernel::mix16(a + i, b + i, weights, out + i);
    }
    for (; i < bytes; ++i) out[i] = mixByte(a[i], b[i], w);
}

// One pixel: texels top[0] top[1] side by side, bottom[0] bottom[1] the row below.
template <class Kernel = RowKernel>
std::uint32_t mixFour(const std::uint32_t* top, const std::uint32_t* bottom, int wx, int wy) {
    return Kernel::mixFour(top, bottom, wx, wy);
}

}  // namespace engine::rowmix
