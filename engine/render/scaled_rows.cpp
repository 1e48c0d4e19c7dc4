#include "engine/render/scaled_rows.hpp"

#include <algorithm>
#include <cstring>

#include "engine/render/byte_products.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#define SCALED_ROWS_X86 1
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#define SCALED_ROWS_NEON 1
#endif

namespace engine::scaledrows {
namespace {

// The mixed texels' 14 bits of weight (7 down, 7 across) come off at the end, as in pixman.
constexpr int kWeightBits = 14;

// A row's kernel: the columns mixed down, then the pixels from them, blended.
struct Work {
    const std::uint8_t* mixed;     // 16-bit channels, four a column
    const std::int32_t* offsets;   // per pixel, its left column's byte offset in `mixed`
    const std::uint16_t* weights;  // per pixel, (128 - wx, wx) four times
    std::uint32_t* out;
    int count;
    std::uint32_t opacity;  // 255: samples as they are
};

template <Blend B>
inline std::uint32_t blendByRule(std::uint32_t s, std::uint32_t d) {
    if constexpr (B == Blend::Copy) return s;
    std::uint32_t out = 0;
    const std::uint32_t keep = 255 - (s >> 24);
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = s >> shift & 255, dc = d >> shift & 255;
        const std::uint32_t sum = sc + (B == Blend::Over ? byteProduct(dc, keep) : dc);
        out |= std::min<std::uint32_t>(sum, 255) << shift;
    }
    return out;
}

// The pixels [from, count) one by one, by the rule; the other kernels' tails.
template <Blend B>
void rowByRule(const Work& w, int from) {
    for (int i = from; i < w.count; ++i) {
        std::uint16_t pair[8];
        std::memcpy(pair, w.mixed + w.offsets[i], sizeof pair);
        const std::uint32_t left = w.weights[8 * i], right = w.weights[8 * i + 1];
        std::uint32_t s = 0;
        for (int c = 0; c < 4; ++c) s |= ((pair[c] * left + pair[4 + c] * right) >> kWeightBits) << (8 * c);
        if (w.opacity != 255) s = channelsByByte(s, w.opacity);
        w.out[i] = blendByRule<B>(s, w.out[i]);
    }
}

void mixDownByRule(const std::uint32_t* top, const std::uint32_t* bottom, int wy, std::uint16_t* out,
                   int from, int columns) {
    for (int c = from; c < columns; ++c)
        for (int ch = 0; ch < 4; ++ch)
            out[4 * c + ch] = std::uint16_t((top[c] >> (8 * ch) & 255) * (128 - wy) + (bottom[c] >> (8 * ch) & 255) * wy);
}

#if defined(SCALED_ROWS_X86)
// SSE2, every x86-64 processor: four columns mixed down at a time, one pixel a lane group.
void mixDownSse2(const std::uint32_t* top, const std::uint32_t* bottom, int wy, std::uint16_t* out, int columns) {
    const __m128i zero = _mm_setzero_si128(), up = _mm_set1_epi16(short(128 - wy)), down = _mm_set1_epi16(short(wy));
    int c = 0;
    for (; c + 4 <= columns; c += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c)),
                      b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), up),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), down));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), up),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), down));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * c), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * c + 8), hi);
    }
    mixDownByRule(top, bottom, wy, out, c, columns);
}

// One pixel: its two columns' channels paired up, weighed across, 32 bits a channel.
inline __m128i sampleSse2(const Work& w, int i) {
    const __m128i two = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.mixed + w.offsets[i]));
    const __m128i pairs = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
    const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.weights + 8 * i));
    return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), kWeightBits);
}

// pixman's OVER: s + d (255 - alpha of s) / 255, rounded as byteProduct, added with saturation.
inline __m128i overSse2(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), bytes = _mm_set1_epi16(0xff);
    const auto keep = [&](__m128i s16) {
        return _mm_xor_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff), bytes);
    };
    const auto times = [&](__m128i d16, __m128i k) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, k), _mm_set1_epi16(0x80));
        return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
    };
    const __m128i lo = times(_mm_unpacklo_epi8(d, zero), keep(_mm_unpacklo_epi8(s, zero)));
    const __m128i hi = times(_mm_unpackhi_epi8(d, zero), keep(_mm_unpackhi_epi8(s, zero)));
    return _mm_adds_epu8(_mm_packus_epi16(lo, hi), s);
}

// Each channel by the opacity (in every 16-bit lane of `opacity`), rounded as byteProduct.
inline __m128i fadedSse2(__m128i s, __m128i opacity) {
    const __m128i zero = _mm_setzero_si128();
    const auto times = [&](__m128i s16) {
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(s16, opacity), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x101));
    };
    return _mm_packus_epi16(times(_mm_unpacklo_epi8(s, zero)), times(_mm_unpackhi_epi8(s, zero)));
}

// Pixels four at a time, the last few by the rule.
template <Blend B>
void rowSse2(const Work& w) {
    const __m128i opacity = _mm_set1_epi16(short(w.opacity));
    int i = 0;
    for (; i + 4 <= w.count; i += 4) {
        __m128i s = _mm_packus_epi16(_mm_packs_epi32(sampleSse2(w, i), sampleSse2(w, i + 1)),
                                     _mm_packs_epi32(sampleSse2(w, i + 2), sampleSse2(w, i + 3)));
        if (B != Blend::Copy && w.opacity != 255) s = fadedSse2(s, opacity);
        auto* at = reinterpret_cast<__m128i*>(w.out + i);
        if constexpr (B == Blend::Copy) {
            _mm_storeu_si128(at, s);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_setzero_si128())) != 0xffff) {
            const __m128i d = _mm_loadu_si128(at);
            _mm_storeu_si128(at, B == Blend::Over ? overSse2(s, d) : _mm_adds_epu8(s, d));
        }
    }
    rowByRule<B>(w, i);
}

// AVX2, where the processor has it: two pixels a register, eight a round. A round's weights
// and offsets are laid out as its registers take them: pixels 0 and 4, 1 and 5, 2 and 6, 3 and
// 7, so that packing the four down puts the eight back in order.
#define SCALED_ROWS_AVX2 __attribute__((target("avx2")))

// Eight columns: each channel's pair (top, bottom) by (128 - wy, wy) in one multiply-add of
// bytes. The weights fit a signed byte but for wy = 0, when a row reads its top row alone:
// then the bottom row is the top one and both weigh 64 (as pixman does).
SCALED_ROWS_AVX2 inline void mixDownEightAvx2(__m256i t, __m256i b, __m256i weights, std::uint16_t* out) {
    const __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(t, b), weights),  // columns 0 1 | 4 5
        hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(t, b), weights);            // columns 2 3 | 6 7
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_permute2x128_si256(lo, hi, 0x31));
}

SCALED_ROWS_AVX2 void mixDownAvx2(const std::uint32_t* top, const std::uint32_t* bottom, int wy,
                                  std::uint16_t* out, int columns) {
    const int up = wy ? 128 - wy : 64, down = wy ? wy : 64;
    const __m256i weights = _mm256_set1_epi16(short(down << 8 | up));
    int c = 0;
    for (; c + 8 <= columns; c += 8)
        mixDownEightAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + c)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + c)), weights, out + 4 * c);
    // The last few through a mask: nothing past the row is read (the store of eight lands in
    // the buffer's slack).
    if (c < columns) {
        const __m256i within =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(columns - c), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        mixDownEightAvx2(_mm256_maskload_epi32(reinterpret_cast<const int*>(top + c), within),
                         _mm256_maskload_epi32(reinterpret_cast<const int*>(bottom + c), within), weights,
                         out + 4 * c);
    }
}

SCALED_ROWS_AVX2 inline __m256i sampleTwoAvx2(const Work& w, int slot) {
    const __m256i pairUp = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                            0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.mixed + w.offsets[slot])),
                  b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.mixed + w.offsets[slot + 1]));
    const __m256i pairs = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1), pairUp);
    const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w.weights + 8 * slot));
    return _mm256_srli_epi32(_mm256_madd_epi16(pairs, weights), kWeightBits);
}

SCALED_ROWS_AVX2 inline __m256i overAvx2(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), bytes = _mm256_set1_epi16(0xff);
    // Each pixel's alpha into its four 16-bit lanes, for the low and high two of each half.
    const __m256i alphaLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                             3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alphaHi = _mm256_add_epi8(alphaLo, _mm256_set1_epi16(8));
    const __m256i round = _mm256_set1_epi16(0x80), spread = _mm256_set1_epi16(0x101);
    const __m256i keepLo = _mm256_xor_si256(_mm256_shuffle_epi8(s, alphaLo), bytes),
                  keepHi = _mm256_xor_si256(_mm256_shuffle_epi8(s, alphaHi), bytes);
    const __m256i lo = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keepLo), round), spread);
    const __m256i hi = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keepHi), round), spread);
    return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), s);
}

SCALED_ROWS_AVX2 inline __m256i fadedAvx2(__m256i s, __m256i opacity) {
    const __m256i zero = _mm256_setzero_si256(), round = _mm256_set1_epi16(0x80), spread = _mm256_set1_epi16(0x101);
    const __m256i lo = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), opacity), round), spread);
    const __m256i hi = _mm256_mulhi_epu16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), opacity), round), spread);
    return _mm256_packus_epi16(lo, hi);
}

// The last round through a mask (its slots past the span are padding): this code never
// hands over to SSE2 code with the upper halves of the registers in use, which costs dearly.
template <Blend B>
SCALED_ROWS_AVX2 void rowAvx2(const Work& w) {
    const std::uint8_t* mixed = w.mixed;
    const std::int32_t* offsets = w.offsets;
    const std::uint16_t* weights = w.weights;
    std::uint32_t* out = w.out;
    const int count = w.count;
    const bool faded = B != Blend::Copy && w.opacity != 255;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), opacity = _mm256_set1_epi16(short(w.opacity));
    for (int i = 0; i < count; i += 8) {
        const Work round{mixed, offsets + i, weights + 8 * i, out + i, 8, 255};
        __m256i s = _mm256_packus_epi16(_mm256_packs_epi32(sampleTwoAvx2(round, 0), sampleTwoAvx2(round, 2)),
                                        _mm256_packs_epi32(sampleTwoAvx2(round, 4), sampleTwoAvx2(round, 6)));
        if (faded) s = fadedAvx2(s, opacity);
        auto* at = reinterpret_cast<__m256i*>(out + i);
        if (i + 8 <= count) {
            if constexpr (B == Blend::Copy) {
                _mm256_storeu_si256(at, s);
            } else if (!_mm256_testz_si256(s, s)) {  // all clear: nothing to put over or add
                const __m256i d = _mm256_loadu_si256(at);
                _mm256_storeu_si256(at, B == Blend::Over ? overAvx2(s, d) : _mm256_adds_epu8(s, d));
            }
            continue;
        }
        const __m256i within = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
        auto* last = reinterpret_cast<int*>(out + i);
        __m256i blended = s;
        if constexpr (B != Blend::Copy) {
            const __m256i d = _mm256_maskload_epi32(last, within);
            blended = B == Blend::Over ? overAvx2(s, d) : _mm256_adds_epu8(s, d);
        }
        _mm256_maskstore_epi32(last, within, blended);
    }
}
#endif

#if defined(SCALED_ROWS_NEON)
// NEON: two columns mixed down at a time; two pixels a round, each weighed across in 32 bits.
void mixDownNeon(const std::uint32_t* top, const std::uint32_t* bottom, int wy, std::uint16_t* out, int columns) {
    const uint8x8_t up = vdup_n_u8(std::uint8_t(128 - wy)), down = vdup_n_u8(std::uint8_t(wy));
    int c = 0;
    for (; c + 2 <= columns; c += 2) {
        const uint8x8_t t = vld1_u8(reinterpret_cast<const std::uint8_t*>(top + c)),
                        b = vld1_u8(reinterpret_cast<const std::uint8_t*>(bottom + c));
        vst1q_u16(out + 4 * c, vmlal_u8(vmull_u8(t, up), b, down));
    }
    mixDownByRule(top, bottom, wy, out, c, columns);
}

inline uint16x4_t sampleNeon(const Work& w, int i) {
    const uint16x8_t two = vld1q_u16(reinterpret_cast<const std::uint16_t*>(w.mixed + w.offsets[i]));
    const uint32x4_t sum = vmlal_n_u16(vmull_n_u16(vget_low_u16(two), w.weights[8 * i]), vget_high_u16(two),
                                       w.weights[8 * i + 1]);
    return vshrn_n_u32(sum, kWeightBits);
}

template <Blend B>
void rowNeon(const Work& w) {
    int i = 0;
    for (; i + 2 <= w.count; i += 2) {
        uint8x8_t s = vmovn_u16(vcombine_u16(sampleNeon(w, i), sampleNeon(w, i + 1)));
        if (B != Blend::Copy && w.opacity != 255) {  // each channel by the opacity, rounded as pixman
            const uint16x8_t t = vmull_u8(s, vdup_n_u8(std::uint8_t(w.opacity)));
            s = vraddhn_u16(t, vrshrq_n_u16(t, 8));
        }
        auto* at = reinterpret_cast<std::uint8_t*>(w.out + i);
        if constexpr (B == Blend::Copy) {
            vst1_u8(at, s);
        } else {
            const uint8x8_t d = vld1_u8(at);
            if constexpr (B == Blend::Add) {
                vst1_u8(at, vqadd_u8(s, d));
            } else {
                // The alphas (bytes 3 and 7) spread over their pixels; d (255 - a) rounded as pixman.
                const uint8x8_t keep = vmvn_u8(vtbl1_u8(s, vcreate_u8(0x0707070703030303ull)));
                const uint16x8_t t = vmull_u8(d, keep);
                vst1_u8(at, vqadd_u8(vraddhn_u16(t, vrshrq_n_u16(t, 8)), s));
            }
        }
    }
    rowByRule<B>(w, i);
}
#endif

using MixDown = void (*)(const std::uint32_t*, const std::uint32_t*, int, std::uint16_t*, int);
using Row = void (*)(const Work&);

template <Blend B>
void rowPortable(const Work& w) {
    rowByRule<B>(w, 0);
}
void mixDownPortable(const std::uint32_t* top, const std::uint32_t* bottom, int wy, std::uint16_t* out, int columns) {
    mixDownByRule(top, bottom, wy, out, 0, columns);
}

// Each kernel's functions, rows by blend (Copy, Over, Add).
struct KernelFunctions {
    MixDown mixDown;
    Row rows[3];
    bool roundsOfEight;  // its weights laid out eight pixels a round (see the AVX2 kernel)
};

const KernelFunctions& functionsOf(Kernel k) {
    static const KernelFunctions portable{mixDownPortable,
                                          {rowPortable<Blend::Copy>, rowPortable<Blend::Over>, rowPortable<Blend::Add>},
                                          false};
#if defined(SCALED_ROWS_X86)
    static const KernelFunctions sse2{mixDownSse2, {rowSse2<Blend::Copy>, rowSse2<Blend::Over>, rowSse2<Blend::Add>}, false};
    static const KernelFunctions avx2{mixDownAvx2, {rowAvx2<Blend::Copy>, rowAvx2<Blend::Over>, rowAvx2<Blend::Add>}, true};
    if (k == Kernel::Sse2) return sse2;
    if (k == Kernel::Avx2) return avx2;
#endif
#if defined(SCALED_ROWS_NEON)
    static const KernelFunctions neon{mixDownNeon, {rowNeon<Blend::Copy>, rowNeon<Blend::Over>, rowNeon<Blend::Add>}, false};
    if (k == Kernel::Neon) return neon;
#endif
    return portable;
}

// Where pixel i's offset and weights go: in plain order, or by rounds of eight.
int slotOf(int i, bool roundsOfEight) {
    const int round = i / 8 * 8, k = i % 8;
    if (!roundsOfEight) return i;
    return round + (k < 4 ? 2 * k : 2 * (k - 4) + 1);
}

}  // namespace

std::span<const Kernel> kernelsHere() {
    static const std::vector<Kernel> here = [] {
        std::vector<Kernel> ks{Kernel::Portable};
#if defined(SCALED_ROWS_X86)
        ks.push_back(Kernel::Sse2);
        if (__builtin_cpu_supports("avx2")) ks.push_back(Kernel::Avx2);
#elif defined(SCALED_ROWS_NEON)
        ks.push_back(Kernel::Neon);
#endif
        return ks;
    }();
    return here;
}

const char* nameOf(Kernel k) {
    constexpr const char* names[] = {"portable", "SSE2", "AVX2", "NEON"};
    return names[int(k)];
}

void ScaledRows::setColumns(const Texels& texels, bool smooth, std::int64_t fx, std::int64_t ux, int n) {
    texels_ = texels;
    smooth_ = smooth;
    count_ = std::max(0, n);
    columns_ = 0;
    if (count_ == 0) return;
    const bool roundsOfEight = functionsOf(kernel_).roundsOfEight;
    // Padded to whole rounds of eight: offset 0, weights 128 and 0.
    const std::size_t slots = (std::size_t(count_) + 7) / 8 * 8;
    offsets_.assign(slots, 0);
    weights_.resize(8 * slots);
    for (std::size_t k = 0; k < weights_.size(); k += 2) weights_[k] = 128, weights_[k + 1] = 0;
    // PAD: a pixel whose pair reaches past an edge reads the edge texel alone (weight 0 on its
    // neighbour): the same as pixman's pair of edge texels, which mix to the texel itself.
    const auto columnOf = [&](int i, int& weight) {
        const std::int64_t f = fx + ux * i;
        const int ix = int(std::clamp<std::int64_t>(f >> 16, -1, texels.width));
        weight = smooth ? int(f >> 9) & 127 : 0;
        if (ix < 0 || ix >= texels.width - 1) weight = 0;
        return std::clamp(ix, 0, texels.width - 1);
    };
    int first = texels.width, last = 0, weight = 0;
    for (int i = 0; i < count_; i += std::max(1, count_ - 1)) {  // the ends: columns run one way
        const int c = columnOf(i, weight);
        first = std::min(first, c), last = std::max(last, c);
    }
    firstColumn_ = first;
    columns_ = last - first + 2;  // each pixel's pair: the last column's right neighbour too
    // Beyond the picture's last column: weighed 0. Slack for a kernel's last store of eight.
    mixed_.assign(4 * std::size_t(columns_ + 8), 0);
    for (int i = 0; i < count_; ++i) {
        const int c = columnOf(i, weight), slot = slotOf(i, roundsOfEight);
        offsets_[std::size_t(slot)] = 8 * (c - first);
        for (int k = 0; k < 4; ++k) {
            weights_[8 * std::size_t(slot) + 2 * k] = std::uint16_t(128 - weight);
            weights_[8 * std::size_t(slot) + 2 * k + 1] = std::uint16_t(weight);
        }
    }
}

void ScaledRows::drawRow(std::int64_t fy, std::uint32_t* out, Blend blend, std::uint8_t opacity) {
    if (count_ == 0) return;
    const KernelFunctions& f = functionsOf(kernel_);
    const int iy = int(std::clamp<std::int64_t>(fy >> 16, -1, texels_.height));
    const int wy = smooth_ && iy >= 0 && iy < texels_.height - 1 ? int(fy >> 9) & 127 : 0;
    const auto row = [&](int y) {
        return texels_.bits + std::size_t(std::clamp(y, 0, texels_.height - 1)) * std::size_t(texels_.strideWords) +
               firstColumn_;
    };
    f.mixDown(row(iy), row(wy ? iy + 1 : iy), wy, mixed_.data(),
              std::min(columns_, texels_.width - firstColumn_));
    const Work work{reinterpret_cast<const std::uint8_t*>(mixed_.data()), offsets_.data(), weights_.data(), out,
                    count_, blend == Blend::Copy ? 255u : opacity};
    f.rows[int(blend)](work);
}

}  // namespace engine::scaledrows
