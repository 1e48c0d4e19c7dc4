// Turned pictures sampled bilinearly, drawn straight onto the target row by row: each pixel
// mixes its four texels and is blended where it lands, in one pass, with no band in between
// and nothing done for the pixels of a row that the picture does not reach. The pixels are
// exactly pixman's: its 16.16 steps from each row's first pixel centre, its 7-bit weights and
// its sum of weighted texels shifted down by 14, clear beyond the picture's edges (its NONE
// repeat), and its rounding in every blend (OVER, ADD, OUT_REVERSE, a per-channel tint).
// Kernels: AVX2 eight pixels a step where the processor has it (chosen at run time), else one
// pixel at a time through row_mix's four-texel mixer (SSE2, NEON or portable vectors).
#pragma once

#include <pixman.h>

#include <cstdint>
#include <span>
#include <vector>

namespace engine::turned {

// A picture's texels with one clear texel all round, so that every pixel that reaches the
// picture at all reads its four texels with no test at the edges. Made once per picture
// drawn turned, kept with it.
class BorderedTexels {
public:
    BorderedTexels(const std::uint32_t* bits, int width, int height, int strideWords);
    // Texel (0, 0); rows stride() words apart; columns -1 and width(), rows -1 and height() clear.
    [[nodiscard]] const std::uint32_t* origin() const { return words_.data() + stride_ + 1; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] int stride() const { return stride_; }

private:
    int width_, height_, stride_;
    std::vector<std::uint32_t> words_;
};

// How a quad's pixels meet those under them. Normal: OVER; additive: ADD. An opacity below
// 255 scales the picture first. A tint (premultiplied by the opacity) scales each channel:
// normal, what is covered is taken away by the faded alpha (OUT_REVERSE) and the tinted
// colours added; additive, the tinted colours are added.
struct Blend {
    bool additive = false;
    bool tinted = false;
    std::uint8_t opacity = 255;
    std::uint32_t tint = 0;  // a8r8g8b8, when tinted
};

// Pixel i of a row reads around texel place (fx + i ux, fy + i uy): 16.16, half a texel
// already taken off, stepped in 32 bits as pixman does.
struct RowWalk {
    std::int32_t fx, fy, ux, uy;
};

// Draws n pixels of a row, every one of which reaches the picture, onto out[0..n).
using RowDrawer = void (*)(const BorderedTexels&, RowWalk, int n, const Blend&, std::uint32_t* out);
struct Kernel {
    const char* name;
    RowDrawer row;
};
// Every kernel this processor runs, the fastest first (the one the renderer uses).
std::span<const Kernel> kernels();

// Half-open pixel rectangle of the target.
struct Area {
    int x0, y0, x1, y1;
};

// The pixels of `area` (rows of `target` `stride` words apart) as pixman composites the
// picture through `toTexel` (pixel centre to texel place, as pixman's image transform).
void draw(const BorderedTexels& texels, const pixman_transform_t& toTexel, const Blend& blend,
          const Area& area, std::uint32_t* target, int stride, const Kernel& kernel = kernels()[0]);

}  // namespace engine::turned
