#include "engine/render/turned_rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/row_mix.hpp"
#include "engine/render/turned_blend.hpp"

namespace engine::turned {

BorderedTexels::BorderedTexels(const std::uint32_t* bits, int width, int height, int strideWords)
    : width_(width), height_(height), stride_(width + 2),
      words_(std::size_t(width + 2) * std::size_t(height + 2), 0u) {
    for (int y = 0; y < height; ++y)
        std::copy_n(bits + std::size_t(y) * std::size_t(strideWords), width,
                    words_.begin() + std::ptrdiff_t(y + 1) * stride_ + 1);
}

namespace {

// One pixel at a time: row_mix's four-texel mixer (the processor's vector unit), then the
// blend by the rule.
void rowOneByOne(const BorderedTexels& t, RowWalk w, int n, const Blend& blend, std::uint32_t* out) {
    std::uint32_t x = std::uint32_t(w.fx), y = std::uint32_t(w.fy);
    for (int i = 0; i < n; ++i, x += std::uint32_t(w.ux), y += std::uint32_t(w.uy)) {
        const std::int32_t sx = std::int32_t(x), sy = std::int32_t(y);
        const std::uint32_t* top = t.origin() + std::ptrdiff_t(sy >> 16) * t.stride() + (sx >> 16);
        const std::uint32_t s = rowmix::mixFour(top, top + t.stride(), (sx >> 9) & 127, (sy >> 9) & 127);
        if (s != 0) out[i] = blendByRule(s, out[i], blend);  // a clear sample changes nothing
    }
}

constexpr Kernel kOneByOne{"one pixel at a time", rowOneByOne};

// The steps i in [0, n) whose four texels are not all beyond the picture: f + i df inside
// [lo, hi] on both axes (16.16), for ix in [-1, width - 1] and iy likewise. Worked out in
// floating point, widened by a step each way, then narrowed by exact tests: no division on
// integers, one or two tests a row.
struct Steps {
    int from = 0, to = 0;
};

void narrowTo(double lo, double hi, double f, double df, double& a, double& b) {
    if (df == 0) {
        if (f < lo || f > hi) a = 1, b = 0;
        return;
    }
    double t0 = (lo - f) / df, t1 = (hi - f) / df;
    if (df < 0) std::swap(t0, t1);
    a = std::max(a, t0), b = std::min(b, t1);
}

Steps reaching(const BorderedTexels& t, std::int32_t fx, std::int32_t fy, std::int32_t ux,
               std::int32_t uy, int n) {
    constexpr std::int64_t one = pixman_fixed_1;
    const std::int64_t xHi = std::int64_t(t.width()) * one - 1, yHi = std::int64_t(t.height()) * one - 1;
    const auto inside = [&](int i) {
        const std::int64_t x = fx + std::int64_t(i) * ux, y = fy + std::int64_t(i) * uy;
        return x >= -one && x <= xHi && y >= -one && y <= yHi;
    };
    double a = 0, b = n - 1;
    narrowTo(double(-one), double(xHi), fx, ux, a, b);
    narrowTo(double(-one), double(yHi), fy, uy, a, b);
    a = std::clamp(a, -1.0, double(n)), b = std::clamp(b, -1.0, double(n));
    Steps s{std::clamp(int(std::ceil(a)) - 1, 0, n), std::clamp(int(std::floor(b)) + 2, 0, n)};
    while (s.from < s.to && !inside(s.from)) ++s.from;
    while (s.to > s.from && !inside(s.to - 1)) --s.to;
    return s;
}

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
          const Area& area, std::uint32_t* target, int stride, const Kernel& kernel) {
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
    for (int y = area.y0; y < area.y1; ++y, fx += downX, fy += downY) {
        const Steps s = reaching(texels, std::int32_t(fx), std::int32_t(fy), ux, uy, n);
        if (s.from >= s.to) continue;
        const RowWalk walk{std::int32_t(fx + std::uint32_t(s.from) * std::uint32_t(ux)),
                           std::int32_t(fy + std::uint32_t(s.from) * std::uint32_t(uy)), ux, uy};
        kernel.row(texels, walk, s.to - s.from, blend,
                   target + std::ptrdiff_t(y) * stride + area.x0 + s.from);
    }
}

}  // namespace engine::turned
