// Pictures only scaled (and mirrored), sampled as pixman samples them with PAD at the edges,
// drawn row by row. pixman's bilinear filter mixes each pixel's four texels with 7-bit weights
// and truncates once: ((tl (128 - wx) + tr wx) (128 - wy) + (bl (128 - wx) + br wx) wy) >> 14.
// The sum is the same mixed down first, and a row's columns all share its two source rows and
// weight: so a row mixes its source rows once per source column touched (16 bits a channel,
// exact), then each pixel is one weighted pair of those, shifted down by 14, blended at once.
// The columns' texels and weights are the same for every row, worked out once per span.
// Nearest sampling is the same with weights 128 and 0. The sums, the truncation and the
// blends' rounding are pixman's own, so the pixels are the very same.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::scaledrows {

// A picture's texels: `strideWords` words from one row to the next.
struct Texels {
    const std::uint32_t* bits = nullptr;
    int width = 0, height = 0, strideWords = 0;
};

// What a row does with its samples: writes them (for pixman to composite through a mask),
// or puts them over or adds them to what the row holds, as pixman's OVER and ADD do (faded
// first by an opacity, as through pixman's one-colour mask).
enum class Blend { Copy, Over, Add };

// The vector units a row can be worked in; every one gives the same bytes.
enum class Kernel { Portable, Sse2, Avx2, Neon };
// Those this processor runs, the fastest last.
std::span<const Kernel> kernelsHere();
const char* nameOf(Kernel k);

class ScaledRows {
public:
    explicit ScaledRows(Kernel kernel = kernelsHere().back()) : kernel_(kernel) {}

    // A span of n pixels across `texels`: the first pixel's texel place fx (16.16, less half a
    // texel for bilinear, less pixman_fixed_e for nearest, as pixman takes it), a step of ux
    // a pixel. Allocates only when a span is wider than any before.
    void setColumns(const Texels& texels, bool smooth, std::int64_t fx, std::int64_t ux, int n);
    // The span's row at texel row place fy (taken as fx is), into or onto out[0, n); a row
    // put over or added is faded by `opacity` (255: not at all).
    void drawRow(std::int64_t fy, std::uint32_t* out, Blend blend, std::uint8_t opacity = 255);

private:
    Kernel kernel_;
    Texels texels_;
    bool smooth_ = false;
    int count_ = 0;
    int firstColumn_ = 0, columns_ = 0;  // the source columns the rows mix: [first, first + columns)
    // Per pixel: the byte offset of its left texel's mix in `mixed_`, and its weights
    // (128 - wx, wx) four times over, 16 bytes; in the order the kernel reads them.
    std::vector<std::int32_t> offsets_;
    std::vector<std::uint16_t> weights_;
    std::vector<std::uint16_t> mixed_;  // this row's source columns mixed down, 16 bits a channel
};

}  // namespace engine::scaledrows
