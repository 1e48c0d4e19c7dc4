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

// A picture's texels with two clear texels all round, so that every pixel that reaches the
// picture at all (and one a hair beyond it, where a row's reach is worked out in floating
// point) reads its four texels with no test at the edges; each texel stored beside the one
// below it, so that a pixel's four texels are four words in a row: (ix, iy), (ix, iy + 1),
// (ix + 1, iy), (ix + 1, iy + 1). Made once per picture drawn turned, kept with it.
class BorderedTexels {
public:
    static constexpr int kBorder = 2;
    // Sizes whose texel places (16.16) and word offsets (16-bit multiplies) fit.
    static constexpr bool fits(int width, int height) { return width < (1 << 13) && height < (1 << 13); }
    BorderedTexels(const std::uint32_t* bits, int width, int height, int strideWords);
    // The four texels of a pixel whose first texel is (0, 0); rows stride() words apart, two
    // words a column; kBorder clear columns and rows all round.
    [[nodiscard]] const std::uint32_t* origin() const { return words_.data() + (stride_ + 2) * kBorder; }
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

// n pixels of a row, every one of which reaches the picture, drawn onto out[0..n). The
// `room` words from out (n at least) may be read and written back as they were: a kernel
// may work whole blocks past the row's end, leaving those pixels as they are.
struct Row {
    RowWalk walk;
    int n, room;
    std::uint32_t* out;
};
// Draws a quad's rows, a batch at a time (never empty, all stepping alike: the same ux, uy),
// so that what every row shares is set up once.
using RowsDrawer = void (*)(const BorderedTexels&, std::span<const Row>, const Blend&);
struct Kernel {
    const char* name;
    RowsDrawer rows;
};
// Every kernel this processor runs, the fastest first (the one the renderer uses).
std::span<const Kernel> kernels();

// Half-open pixel rectangle of the target.
struct Area {
    int x0, y0, x1, y1;
};

// A target: `height` rows of `stride` words.
struct Target {
    std::uint32_t* pixels;
    int stride, height;
};

// The pixels of `area` of the target as pixman composites the picture through `toTexel`
// (pixel centre to texel place, as pixman's image transform).
void draw(const BorderedTexels& texels, const pixman_transform_t& toTexel, const Blend& blend,
          const Area& area, const Target& target, const Kernel& kernel = kernels()[0]);

}  // namespace engine::turned
