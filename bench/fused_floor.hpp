// Two more yardsticks of the render benchmark, on the very spans of reference_loop.hpp:
// - FusedLoop: AVX2. A span of an unturned quad mixes its two texel rows once over the
//   texels it reads (channels as 16-bit sums), then each pixel mixes its two columns, four
//   pixels a step; a turned quad gathers each pixel's four texels, four pixels a step. The
//   blend is the SSSE3 loop's. Bilinear only (nearest spans run as in the SSSE3 loop).
// - CopyLoop: each span copies as many texels from its first texel's row as it has pixels,
//   no mixing and no blending: the memory traffic every loop must make at least.
#pragma once

#include <immintrin.h>

#include <cstring>

#include "bench/reference_loop.hpp"

#pragma GCC push_options
#pragma GCC target("avx2")

namespace reference {

struct FusedLoop : Loop {
    std::vector<std::uint64_t> mixed;  // a span's columns mixed down

    void render(const DrawList& list, bool bilinear) {
        std::fill(target.begin(), target.end(), 0xff000000u);
        for (const DrawQuad& q : list.quads) {
            const Rect* clip = q.clip >= 0 && !list.clips[q.clip].empty() ? list.clips[q.clip].data() : nullptr;
            forEachSpan(q, clip, bilinear, [&](const Span& at) {
                if (!bilinear || !at.texels.bits) return drawSpan(at, bilinear);
                if (at.turned) return turnedSpan(at);
                if (at.unit) return unitSpan(at);
                scaledSpan(at);
            });
        }
    }

    // Four pixels (32-bit channel sums of [p0 | p1] and [p2 | p3]) to four bytes-per-channel pixels.
    static __m128i packFour(__m256i p02, __m256i p13) {
        const __m256i words = _mm256_packs_epi32(p02, p13);  // [p0 p1 | p2 p3] as 16-bit
        const __m256i bytes = _mm256_packus_epi16(words, words);
        return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 4, 5, 0, 1, 4, 5)));
    }

    // Horizontal weights (128 - wx, wx) of four steps from fx, spread for pixels [0 | 2] and [1 | 3].
    static void weights(int fx, int dfx, __m256i& w02, __m256i& w13) {
        const __m128i f = _mm_add_epi32(_mm_set1_epi32(fx), _mm_setr_epi32(0, dfx, 2 * dfx, 3 * dfx));
        const __m128i wx = _mm_and_si128(_mm_srai_epi32(f, 9), _mm_set1_epi32(127));
        const __m256i w = _mm256_castsi128_si256(_mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(_mm_set1_epi32(128), wx)));
        w02 = _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2));
        w13 = _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3));
    }

    // Pixels from [left | right] 16-bit columns of [p0 | p2] (lo) and [p1 | p3] (hi).
    static __m256i mixAcross(__m256i columns, __m256i w) {
        const __m256i pairs = _mm256_unpacklo_epi16(columns, _mm256_srli_si256(columns, 8));
        return _mm256_srli_epi32(_mm256_madd_epi16(pairs, w), 14);
    }

    void scaledSpan(const Span& at) {
        const Texels& t = at.texels;
        const Walk& w = at.walk;
        const int last = w.fx + (at.n - 1) * w.dfx;
        const int first = std::min(w.fx, last) >> 16, end = (std::max(w.fx, last) >> 16) + 2;
        mixed.resize(std::size_t(end - first) + 4);
        const int wy = (w.fy >> 9) & 127;
        const __m256i wt = _mm256_set1_epi16(short(wy == 0 ? 128 : 128 - wy)), wb = _mm256_set1_epi16(short(wy));
        std::uint64_t* m = mixed.data() - first;
        // Columns, four a step; those beyond the source rectangle repeat its edge.
        const std::uint32_t* ahead = t.row((w.fy >> 16) + 2);  // the rows to come
        for (int k = first; k < end; k += 4) {
            if (k >= t.x0 && k + 3 <= t.x1) {
                __builtin_prefetch(ahead + k + 16);
                const __m256i top = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at.rows.top + k))),
                              bottom = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at.rows.bottom + k)));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(m + k),
                                    _mm256_add_epi16(_mm256_mullo_epi16(top, wt), _mm256_mullo_epi16(bottom, wb)));
                continue;
            }
            for (int j = k; j < k + 4; ++j) {
                const int c = std::clamp(j, t.x0, t.x1);
                const __m128i top = _mm_cvtepu8_epi16(_mm_cvtsi32_si128(int(at.rows.top[c]))),
                              bottom = _mm_cvtepu8_epi16(_mm_cvtsi32_si128(int(at.rows.bottom[c])));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(m + j),
                                 _mm_add_epi16(_mm_mullo_epi16(top, _mm256_castsi256_si128(wt)),
                                               _mm_mullo_epi16(bottom, _mm256_castsi256_si128(wb))));
            }
        }
        int fx = w.fx;
        for (int i = 0; i < at.n; i += 4, fx += 4 * w.dfx) {
            const auto column = [&](int k) {  // steps past the span's end read its last column
                const int c = std::clamp((fx + k * w.dfx) >> 16, first, end - 2);
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + c));
            };
            __m256i w02, w13;
            weights(fx, w.dfx, w02, w13);
            const __m128i s = packFour(mixAcross(_mm256_setr_m128i(column(0), column(2)), w02),
                                       mixAcross(_mm256_setr_m128i(column(1), column(3)), w13));
            blendSome(s, at.target + i, at.n - i, at.blend);
        }
    }

    void turnedSpan(const Span& at) {
        const Texels& t = at.texels;
        Walk w = at.walk;
        for (int i = 0; i < at.n; i += 4, w.fx += 4 * w.dfx, w.fy += 4 * w.dfy) {
            const int lx = w.fx >> 16, ly = w.fy >> 16, rx = (w.fx + 3 * w.dfx) >> 16, ry = (w.fy + 3 * w.dfy) >> 16;
            const bool inside = std::min(lx, rx) >= t.x0 && std::max(lx, rx) + 1 <= t.x1 &&
                                std::min(ly, ry) >= t.y0 && std::max(ly, ry) + 1 <= t.y1;
            if (!inside) {
                const RowPair none{};
                blendSome(bilinearFour<true, true>(t, w, none), at.target + i, at.n - i, at.blend);
                continue;
            }
            const __m128i fx = _mm_add_epi32(_mm_set1_epi32(w.fx), _mm_setr_epi32(0, w.dfx, 2 * w.dfx, 3 * w.dfx)),
                          fy = _mm_add_epi32(_mm_set1_epi32(w.fy), _mm_setr_epi32(0, w.dfy, 2 * w.dfy, 3 * w.dfy));
            const __m128i index = _mm_add_epi32(_mm_mullo_epi32(_mm_srai_epi32(fy, 16), _mm_set1_epi32(t.stride)),
                                                _mm_srai_epi32(fx, 16));
            const auto* base = reinterpret_cast<const long long*>(t.bits);
            const __m256i top = _mm256_i32gather_epi64(base, index, 4),
                          bottom = _mm256_i32gather_epi64(reinterpret_cast<const long long*>(t.bits + t.stride), index, 4);
            // Vertical weights per pixel, [p0 | p2] and [p1 | p3] as the columns are laid out.
            const __m128i wyv = _mm_and_si128(_mm_srai_epi32(fy, 9), _mm_set1_epi32(127));
            const __m256i wy = _mm256_castsi128_si256(wyv);
            const auto spread = [](__m256i v, int a, int b) {
                return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(a, a, a, a, b, b, b, b));
            };
            const auto vertical = [&](__m256i tb_top, __m256i tb_bottom, __m256i weight) {
                const __m256i wb16 = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
                const __m256i wt16 = _mm256_sub_epi16(_mm256_set1_epi16(128), wb16);
                return _mm256_add_epi16(_mm256_mullo_epi16(tb_top, wt16), _mm256_mullo_epi16(tb_bottom, wb16));
            };
            // top holds pairs of p0 p1 p2 p3 (8 bytes each): widen [p0 | p2] and [p1 | p3].
            const __m256i top02 = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(_mm256_castsi256_si128(top), _mm256_extracti128_si256(top, 1))),
                          top13 = _mm256_cvtepu8_epi16(_mm_unpackhi_epi64(_mm256_castsi256_si128(top), _mm256_extracti128_si256(top, 1))),
                          bot02 = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(_mm256_castsi256_si128(bottom), _mm256_extracti128_si256(bottom, 1))),
                          bot13 = _mm256_cvtepu8_epi16(_mm_unpackhi_epi64(_mm256_castsi256_si128(bottom), _mm256_extracti128_si256(bottom, 1)));
            __m256i w02, w13;
            weights(w.fx, w.dfx, w02, w13);
            const __m128i s = packFour(mixAcross(vertical(top02, bot02, spread(wy, 0, 2)), w02),
                                       mixAcross(vertical(top13, bot13, spread(wy, 1, 3)), w13));
            blendSome(s, at.target + i, at.n - i, at.blend);
        }
    }

    // x * y / 255 rounded, on 16-bit lanes holding 0..255.
    static __m256i times(__m256i x, __m256i y) {
        const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
        return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
    }

    // Eight pixels s onto those at d, as Blend::apply does four.
    static void blendEight(__m256i s, std::uint32_t* d, const Blend& blend) {
        const __m256i zero = _mm256_setzero_si256();
        if (blend.gained) {
            const __m256i gain = _mm256_broadcastsi128_si256(blend.gain);
            s = _mm256_packus_epi16(times(_mm256_unpacklo_epi8(s, zero), gain), times(_mm256_unpackhi_epi8(s, zero), gain));
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, zero)) == -1) return;
        auto* at = reinterpret_cast<__m256i*>(d);
        const __m256i under = _mm256_loadu_si256(at);
        if (blend.additive) return _mm256_storeu_si256(at, _mm256_adds_epu8(s, under));
        const __m256i opaque = _mm256_or_si256(s, _mm256_set1_epi32(0x00ffffff));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(opaque, _mm256_set1_epi32(-1))) == -1) return _mm256_storeu_si256(at, s);
        const __m256i spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                                  3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
        const __m256i spreadHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                                  11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
        const __m256i full = _mm256_set1_epi16(255);
        const __m256i keepLo = _mm256_sub_epi16(full, _mm256_shuffle_epi8(s, spreadLo)),
                      keepHi = _mm256_sub_epi16(full, _mm256_shuffle_epi8(s, spreadHi));
        const __m256i kept = _mm256_packus_epi16(times(_mm256_unpacklo_epi8(under, zero), keepLo),
                                                 times(_mm256_unpackhi_epi8(under, zero), keepHi));
        _mm256_storeu_si256(at, _mm256_adds_epu8(s, kept));
    }

    // A span one texel a pixel across: eight pixels a step, each row pair mixed once, the
    // next column mixed in only where the texels sit between pixel centres.
    void unitSpan(const Span& at) {
        const Texels& t = at.texels;
        const int ix = at.walk.fx >> 16, wx = (at.walk.fx >> 9) & 127, wy = (at.walk.fy >> 9) & 127;
        const __m256i wrows = _mm256_set1_epi16(short(wy == 0 ? 128 : (wy << 8 | (128 - wy))));
        const __m256i wcols = _mm256_set1_epi32(wx << 16 | (128 - wx));
        const bool between = wx != 0;
        int i = 0;
        // Steps whose texels (and their right neighbours) lie inside the source rectangle.
        const int safeFrom = std::max(0, t.x0 - ix), safeTo = std::min(at.n, t.x1 - ix - (between ? 1 : 0) + 1);
        for (; i < safeFrom && i < at.n; i += 4) drawFourClamped(at, i);
        const std::uint32_t* ahead = t.row((at.walk.fy >> 16) + 2) + ix;  // the rows to come
        for (i = std::max(i, 0); i + 8 <= safeTo; i += 8) {
            const std::uint32_t* top = at.rows.top + ix + i;
            const std::uint32_t* bottom = at.rows.bottom + ix + i;
            __builtin_prefetch(ahead + i + 16);
            const auto column = [&](int k, __m256i& lo, __m256i& hi) {  // eight texels mixed down
                const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + k)),
                              b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + k));
                if (wy == 0) {
                    lo = _mm256_slli_epi16(_mm256_unpacklo_epi8(a, _mm256_setzero_si256()), 7);
                    hi = _mm256_slli_epi16(_mm256_unpackhi_epi8(a, _mm256_setzero_si256()), 7);
                    return;
                }
                lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), wrows);
                hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), wrows);
            };
            __m256i lo, hi;
            column(0, lo, hi);
            __m256i s;
            if (!between) {
                const __m256i half = _mm256_set1_epi16(64);
                s = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, half), 7),
                                        _mm256_srli_epi16(_mm256_add_epi16(hi, half), 7));
            } else {
                __m256i rlo, rhi;
                column(1, rlo, rhi);
                const __m256i half = _mm256_set1_epi32(1 << 13);
                const auto mix = [&](__m256i pairs) {
                    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs, wcols), half), 14);
                };
                s = _mm256_packus_epi16(_mm256_packs_epi32(mix(_mm256_unpacklo_epi16(lo, rlo)), mix(_mm256_unpackhi_epi16(lo, rlo))),
                                        _mm256_packs_epi32(mix(_mm256_unpacklo_epi16(hi, rhi)), mix(_mm256_unpackhi_epi16(hi, rhi))));
            }
            blendEight(s, at.target + i, at.blend);
        }
        for (; i < at.n; i += 4) drawFourClamped(at, i);
    }

    // Four pixels (fewer at the span's end) from step i, clamped, by the SSSE3 loop's code.
    static void drawFourClamped(const Span& at, int i) {
        Walk w = at.walk;
        w.fx += i * w.dfx;
        blendSome(bilinearFour<true, false>(at.texels, w, at.rows), at.target + i, at.n - i, at.blend);
    }

    static void blendSome(__m128i s, std::uint32_t* d, int left, const Blend& blend) {
        if (left >= 4) return blend.apply<4>(s, d);
        for (int k = 0; k < left; ++k, s = _mm_srli_si128(s, 4)) blend.apply<1>(s, d + k);
    }
};

struct CopyLoop : Loop {
    void render(const DrawList& list, bool bilinear) {
        std::fill(target.begin(), target.end(), 0xff000000u);
        for (const DrawQuad& q : list.quads) {
            const Rect* clip = q.clip >= 0 && !list.clips[q.clip].empty() ? list.clips[q.clip].data() : nullptr;
            forEachSpan(q, clip, bilinear, [&](const Span& at) {
                if (!at.texels.bits) return std::fill(at.target, at.target + at.n, at.solid);
                const Texels& t = at.texels;
                const int from = std::clamp(at.walk.fx >> 16, t.x0, t.x1);
                const int n = std::min(at.n, t.stride - from);  // a row's texels at most
                std::memcpy(at.target, t.row(at.walk.fy >> 16) + from, std::size_t(n) * 4);
            });
        }
    }
};

}  // namespace reference

#pragma GCC pop_options
