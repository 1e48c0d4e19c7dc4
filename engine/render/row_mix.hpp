// Two rows of premultiplied ARGB bytes mixed with a 7-bit weight, byte by byte, as pixman's
// bilinear filter mixes the texel above and the one below: (a * (128 - w) + b * w) >> 7.
// Sixteen bytes at a time in the vector unit of the processor compiled for (SSE2 on x86-64,
// NEON on 64-bit ARM, the compiler's portable vectors elsewhere), the last few bytes one by
// one; every kernel gives exactly the bytes of the rule.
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

// Each kernel: its weights, set up once a row, and sixteen bytes mixed by them. The sums
// stay below 128 * 255, so 16-bit lanes hold them and the shifted results fit a byte.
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

}  // namespace engine::rowmix
