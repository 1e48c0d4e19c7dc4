#include "engine/render/turned_rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/row_mix.hpp"
#include "engine/render/turned_blend.hpp"

namespace engine::turned {

BorderedTexels::BorderedTexels(const std::uint32_t* bits, int width, int height, int strideWords)
    : width_(width), height_(height), stride_(2 * (width + 2 * kBorder)),
      words_(std::size_t(stride_) * std::size_t(height + 2 * kBorder - 1), 0u) {
    const auto texel = [&](int x, int y) {
        return x < 0 || y < 0 || x >= width || y >= height ? 0u : bits[std::size_t(y) * std::size_t(strideWords) + std::size_t(x)];
    };
    std::uint32_t* out = words_.data();
    for (int y = -kBorder; y < height + kBorder - 1; ++y)
        for (int x = -kBorder; x < width + kBorder; ++x) *out++ = texel(x, y), *out++ = texel(x, y + 1);
}

namespace {

// One pixel at a time: row_mix's four-texel mixer (the processor's vector unit), then the
// blend by the rule.
void rowOneByOne(const BorderedTexels& t, RowWalk w, int n, const Blend& blend, std::uint32_t* out) {
    std::uint32_t x = std::uint32_t(w.fx), y = std::uint32_t(w.fy);
    for (int i = 0; i < n; ++i, x += std::uint32_t(w.ux), y += std::uint32_t(w.uy)) {
        const std::int32_t sx = std::int32_t(x), sy = std::int32_t(y);
        const std::uint32_t* four = t.origin() + std::ptrdiff_t(sy >> 16) * t.stride() + 2 * (sx >> 16);
        const std::uint32_t top[2] = {four[0], four[2]}, bottom[2] = {four[1], four[3]};
        const std::uint32_t s = rowmix::mixFour(top, bottom, (sx >> 9) & 127, (sy >> 9) & 127);
        if (s != 0) out[i] = blendByRule(s, out[i], blend);  // a clear sample changes nothing
    }
}

void rowsOneByOne(const BorderedTexels& t, std::span<const Row> rows, const Blend& blend) {
    for (const Row& r : rows) rowOneByOne(t, r.walk, r.n, blend, r.out);
}

constexpr Kernel kOneByOne{"one pixel at a time", rowsOneByOne};

// The steps i in [0, n) of a row whose four texels are not all beyond the picture: f + i df
// inside [lo, hi] on both axes (16.16), for ix in [-1, width - 1] and iy likewise. Worked out
// in floating point and widened by a millionth of a step each way for its rounding: a step
// it takes in wrongly lies less than a texel further out, where the border reads clear, so
// its pixel stays as it is.
struct Steps {
    int from = 0, to = 0;
};

class Reach {
public:
    Reach(const BorderedTexels& t, std::int32_t ux, std::int32_t uy, int n)
        : x_(ux, double(-kOne), double(std::int64_t(t.width()) * kOne - 1)),
          y_(uy, double(-kOne), double(std::int64_t(t.height()) * kOne - 1)), n_(n) {}

    [[nodiscard]] Steps of(std::int32_t fx, std::int32_t fy) const {
        double a = 0, b = n_ - 1;
        x_.narrow(fx, a, b);
        y_.narrow(fy, a, b);
        if (!(a <= b + 2 * kSlack)) return {};
        return {int(std::ceil(a - kSlack)), int(std::floor(b + kSlack)) + 1};
    }

private:
    static constexpr std::int64_t kOne = pixman_fixed_1;
    static constexpr double kSlack = 1e-6;
    struct Axis {
        std::int32_t step;
        double lo, hi, perStep;
        Axis(std::int32_t step, double lo, double hi) : step(step), lo(lo), hi(hi), perStep(step ? 1.0 / step : 0) {}
        // [a, b] narrowed to the steps from f that lie in [lo, hi].
        void narrow(double f, double& a, double& b) const {
            if (step == 0) {
                if (f < lo || f > hi) a = 1, b = -1;
                return;
            }
            double t0 = (lo - f) * perStep, t1 = (hi - f) * perStep;
            if (step < 0) std::swap(t0, t1);
            a = std::max(a, t0), b = std::min(b, t1);
        }
    };
    Axis x_, y_;
    int n_;
};

}  // namespace

// The AVX2 kernel (turned_rows_avx2.cpp): null where it is not built or the processor lacks it.
const Kernel* avx2Kernel();

std::span<const Kernel> kernels() {
    static const std::vector<Kernel> all = [] {
        std::vector<Kernel> k;
        if (const Kernel* wide = avx2Kernel()) k.push_back(*wide);
        k.push_back(kOneByOne);
        return k;
    }();
    return all;
}

void draw(const BorderedTexels& texels, const pixman_transform_t& toTexel, const Blend& blend,
          const Area& area, const Target& target, const Kernel& kernel) {
    if (area.x0 >= area.x1 || area.y0 >= area.y1) return;
    constexpr pixman_fixed_t half = pixman_fixed_1 / 2;
    pixman_vector_t v = {{pixman_int_to_fixed(area.x0) + half, pixman_int_to_fixed(area.y0) + half, pixman_fixed_1}};
    if (!pixman_transform_point_3d(&toTexel, &v)) return;  // beyond pixman's fixed point
    // pixman maps each row's first pixel centre afresh; one row down adds exactly the
    // matrix's second column, as its integer part rises by one and its fraction stays.
    const std::int32_t ux = toTexel.matrix[0][0], uy = toTexel.matrix[1][0];
    const std::uint32_t downX = std::uint32_t(toTexel.matrix[0][1]), downY = std::uint32_t(toTexel.matrix[1][1]);
    std::uint32_t fx = std::uint32_t(v.vector[0] - half), fy = std::uint32_t(v.vector[1] - half);
    const int n = area.x1 - area.x0;
    const Reach reach(texels, ux, uy, n);
    const std::ptrdiff_t words = std::ptrdiff_t(target.stride) * target.height;
    // The rows gathered a batch at a time and handed to the kernel together.
    constexpr int kBatch = 64;
    Row batch[kBatch];
    int count = 0;
    for (int y = area.y0; y < area.y1; ++y, fx += downX, fy += downY) {
        const Steps s = reach.of(std::int32_t(fx), std::int32_t(fy));
        if (s.from >= s.to) continue;
        const RowWalk walk{std::int32_t(fx + std::uint32_t(s.from) * std::uint32_t(ux)),
                           std::int32_t(fy + std::uint32_t(s.from) * std::uint32_t(uy)), ux, uy};
        const std::ptrdiff_t at = std::ptrdiff_t(y) * target.stride + area.x0 + s.from;
        batch[count++] = {walk, s.to - s.from, int(std::min<std::ptrdiff_t>(words - at, 1 << 30)), target.pixels + at};
        if (count == kBatch) kernel.rows(texels, {batch, std::size_t(count)}, blend), count = 0;
    }
    if (count > 0) kernel.rows(texels, {batch, std::size_t(count)}, blend);
}

}  // namespace engine::turned
