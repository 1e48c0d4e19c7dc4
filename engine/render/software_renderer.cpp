#include "engine/render/software_renderer.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// The renderer does its own little matrix work so that it stands on nothing but the
// draw list.
Affine compose(const Affine& m, const Affine& n) {  // m after n
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

Vec2 applyTo(const Affine& m, Vec2 p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

// Below this a quad is flat (a node at scale 0) and covers no pixel centre.
constexpr double kFlatDeterminant = 1e-12;

bool invert(const Affine& m, Affine& out) {
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    if (std::abs(det) < kFlatDeterminant) return false;
    const double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    out = {float(a), float(b), float(c), float(d), float(-(a * m.tx + c * m.ty)),
           float(-(b * m.tx + d * m.ty))};
    return true;
}

// Half-open pixel rectangle: the pixels whose centres lie inside.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

int centreIndex(float edge, int limit) {
    return std::clamp(int(std::ceil(edge - 0.5f)), 0, limit);
}

PixelRect pixelBox(Vec2 lo, Vec2 hi, int w, int h) {
    return {centreIndex(lo.x, w), centreIndex(lo.y, h), centreIndex(hi.x, w), centreIndex(hi.y, h)};
}

PixelRect boxOf(const Affine& toPixel, Vec2 a, Vec2 b, Vec2 c, Vec2 d, int w, int h) {
    const Vec2 p[4] = {applyTo(toPixel, a), applyTo(toPixel, b), applyTo(toPixel, c),
                       applyTo(toPixel, d)};
    Vec2 lo = p[0], hi = p[0];
    for (const Vec2& q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return pixelBox(lo, hi, w, h);
}

using Span = std::pair<int, int>;

// The parts of row y within [x0, x1) that the clip rectangles cover, merged so that
// overlapping rectangles do not draw a pixel twice.
void rowSpans(const std::vector<PixelRect>* clip, int y, int x0, int x1, std::vector<Span>& out) {
    out.clear();
    if (!clip) {
        out.emplace_back(x0, x1);
        return;
    }
    for (const PixelRect& r : *clip)
        if (y >= r.y0 && y < r.y1 && std::max(x0, r.x0) < std::min(x1, r.x1))
            out.emplace_back(std::max(x0, r.x0), std::min(x1, r.x1));
    std::sort(out.begin(), out.end());
    std::size_t kept = 0;
    for (const Span& s : out) {
        if (kept > 0 && s.first <= out[kept - 1].second)
            out[kept - 1].second = std::max(out[kept - 1].second, s.second);
        else
            out[kept++] = s;
    }
    out.resize(kept);
}

struct Texel {
    int r, g, b, a;  // 0..255
};

int fastFloor(float f) {
    const int i = int(f);
    return i - (f < float(i) ? 1 : 0);
}

// x / 255 rounded, for x in 0..255*255.
int div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Reads texels of one quad's source rectangle, never outside it (atlas neighbours stay out).
class Sampler {
public:
    Sampler(const Image& img, const Rect& src, Sampling mode)
        : base_(img.rgba.data()), stride_(std::size_t(img.width) * 4), mode_(mode) {
        x0_ = std::clamp(int(std::floor(src.minX())), 0, img.width - 1);
        y0_ = std::clamp(int(std::floor(src.minY())), 0, img.height - 1);
        x1_ = std::clamp(int(std::ceil(src.maxX())) - 1, x0_, img.width - 1);
        y1_ = std::clamp(int(std::ceil(src.maxY())) - 1, y0_, img.height - 1);
    }

    [[nodiscard]] Texel at(float tx, float ty) const {
        if (mode_ == Sampling::Nearest) {
            const std::uint8_t* p = texel(clampX(fastFloor(tx)), clampY(fastFloor(ty)));
            return {p[0], p[1], p[2], p[3]};
        }
        const float fx = tx - 0.5f, fy = ty - 0.5f;
        const int ix = fastFloor(fx), iy = fastFloor(fy);
        const std::uint32_t wx = std::uint32_t((fx - float(ix)) * 256);
        const std::uint32_t wy = std::uint32_t((fy - float(iy)) * 256);
        const int xa = clampX(ix), xb = clampX(ix + 1);
        const std::uint8_t* rowA = base_ + std::size_t(clampY(iy)) * stride_;
        const std::uint8_t* rowB = base_ + std::size_t(clampY(iy + 1)) * stride_;
        // Two channels per 32-bit word (red and blue, green and alpha), 8.8 fixed point.
        const std::uint32_t p00 = word(rowA + xa * 4), p10 = word(rowA + xb * 4);
        const std::uint32_t p01 = word(rowB + xa * 4), p11 = word(rowB + xb * 4);
        const std::uint32_t rb = lerp(lerp(p00 & kLanes, p10 & kLanes, wx), lerp(p01 & kLanes, p11 & kLanes, wx), wy);
        const std::uint32_t ga = lerp(lerp((p00 >> 8) & kLanes, (p10 >> 8) & kLanes, wx),
                                      lerp((p01 >> 8) & kLanes, (p11 >> 8) & kLanes, wx), wy);
        return {int(rb & 0xff), int(ga & 0xff), int((rb >> 16) & 0xff), int((ga >> 16) & 0xff)};
    }

private:
    [[nodiscard]] int clampX(int x) const { return std::clamp(x, x0_, x1_); }
    [[nodiscard]] int clampY(int y) const { return std::clamp(y, y0_, y1_); }
    [[nodiscard]] const std::uint8_t* texel(int x, int y) const {
        return base_ + std::size_t(y) * stride_ + std::size_t(x) * 4;
    }
    static constexpr std::uint32_t kLanes = 0x00ff00ff;
    static std::uint32_t word(const std::uint8_t* p) {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    // Both 8-bit lanes of a and b at once; w in 0..256.
    static std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
        return ((a * (256 - w) + b * w) >> 8) & kLanes;
    }

    const std::uint8_t* base_;
    std::size_t stride_;
    Sampling mode_;
    int x0_, y0_, x1_, y1_;
};

std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Blends one source pixel (straight alpha, 0..255) onto the target.
void blend(std::uint8_t* d, Texel s, bool additive) {
    if (s.a <= 0) return;
    if (additive) {
        d[0] = std::uint8_t(std::min(255, d[0] + div255(s.r * s.a)));
        d[1] = std::uint8_t(std::min(255, d[1] + div255(s.g * s.a)));
        d[2] = std::uint8_t(std::min(255, d[2] + div255(s.b * s.a)));
        d[3] = std::uint8_t(std::min(255, d[3] + s.a));
        return;
    }
    if (s.a == 255) {
        d[0] = std::uint8_t(s.r), d[1] = std::uint8_t(s.g), d[2] = std::uint8_t(s.b), d[3] = 255;
        return;
    }
    if (d[3] == 255) {  // the usual case: an opaque frame
        const int keep = 255 - s.a;
        d[0] = std::uint8_t(div255(s.r * s.a + d[0] * keep));
        d[1] = std::uint8_t(div255(s.g * s.a + d[1] * keep));
        d[2] = std::uint8_t(div255(s.b * s.a + d[2] * keep));
        return;
    }
    // Straight-alpha "over" on a see-through target.
    const float sa = float(s.a) / 255, da = float(d[3]) / 255;
    const float outA = sa + da * (1 - sa);
    const float src[3] = {float(s.r), float(s.g), float(s.b)};
    for (int k = 0; k < 3; ++k) d[k] = toByte((src[k] * sa + float(d[k]) * da * (1 - sa)) / outA);
    d[3] = toByte(outA * 255);
}

// The pixel-centre x range of one row where a local coordinate c = k * x + c0 lies in
// [0, limit); narrows [lo, hi].
void narrow(float k, float c0, float limit, float& lo, float& hi) {
    if (std::abs(k) < 1e-9f) {
        if (c0 < 0 || c0 >= limit) hi = lo - 1;
        return;
    }
    float a = -c0 / k, b = (limit - c0) / k;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

bool near(float a, float b) { return std::abs(a - b) < 1e-4f; }

// True when each pixel centre falls on a texel centre, one texel per pixel (a picture at
// its own size, unturned): bilinear then reads exactly what nearest reads, only slower.
bool alignedOneToOne(const Affine& toLocal, float kx, float ox, float ky, float oy) {
    const float dxx = kx * toLocal.a, dxy = kx * toLocal.c, dyx = ky * toLocal.b, dyy = ky * toLocal.d;
    if (!near(std::abs(dxx), 1) || !near(dxy, 0) || !near(dyx, 0) || !near(std::abs(dyy), 1))
        return false;
    const float tx = ox + kx * (toLocal.a * 0.5f + toLocal.c * 0.5f + toLocal.tx) - 0.5f;
    const float ty = oy + ky * (toLocal.b * 0.5f + toLocal.d * 0.5f + toLocal.ty) - 0.5f;
    return near(tx, std::round(tx)) && near(ty, std::round(ty));
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height, Size design) : design_(design) {
    target_.width = std::max(1, width);
    target_.height = std::max(1, height);
    target_.rgba.assign(std::size_t(target_.width) * std::size_t(target_.height) * 4, 0);
    const float sx = float(target_.width) / design.width, sy = float(target_.height) / design.height;
    worldToPixel_ = {sx, 0, 0, -sy, 0, float(target_.height)};
}

void SoftwareRenderer::render(const DrawList& list) {
    const std::uint8_t clear[4] = {clear_.r, clear_.g, clear_.b, clear_.a};
    for (std::size_t i = 0; i < target_.rgba.size(); i += 4) std::memcpy(&target_.rgba[i], clear, 4);
    for (const DrawQuad& q : list.quads) {
        const bool clipped = q.clip >= 0 && std::size_t(q.clip) < list.clips.size();
        drawQuad(q, clipped ? &list.clips[std::size_t(q.clip)] : nullptr);
    }
}

void SoftwareRenderer::drawQuad(const DrawQuad& q, const std::vector<Rect>* clip) {
    if (q.tint.a == 0 || q.size.width <= 0 || q.size.height <= 0) return;
    if (q.image && (q.image->width <= 0 || q.image->height <= 0 ||
                    q.image->rgba.size() < std::size_t(q.image->width) * q.image->height * 4))
        return;
    const int W = target_.width, H = target_.height;
    const Affine toPixel = compose(worldToPixel_, q.transform);
    Affine toLocal;
    if (!invert(toPixel, toLocal)) return;
    const float w = q.size.width, h = q.size.height;
    const PixelRect box = boxOf(toPixel, {0, 0}, {w, 0}, {0, h}, {w, h}, W, H);
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return;

    std::vector<PixelRect> clipPixels;
    if (clip) {
        for (const Rect& r : *clip)
            clipPixels.push_back(boxOf(worldToPixel_, r.origin, {r.maxX(), r.minY()},
                                       {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}, W, H));
    }

    // Texel coordinates are affine in local ones; the image's top row sits at local y = h.
    const Rect& src = q.source;
    const float kx = (q.flipX ? -src.size.width : src.size.width) / w;
    const float ox = q.flipX ? src.maxX() : src.minX();
    const float ky = (q.flipY ? src.size.height : -src.size.height) / h;
    const float oy = q.flipY ? src.minY() : src.maxY();
    std::optional<Sampler> sampler;
    if (q.image) {
        const bool aligned = alignedOneToOne(toLocal, kx, ox, ky, oy);
        sampler.emplace(*q.image, src, aligned ? Sampling::Nearest : sampling_);
    }
    const Texel solid{q.tint.r, q.tint.g, q.tint.b, q.tint.a};
    const bool tinted = q.tint.r != 255 || q.tint.g != 255 || q.tint.b != 255;

    std::vector<Span> spans;
    for (int y = box.y0; y < box.y1; ++y) {
        const float py = float(y) + 0.5f;
        // Only the part of the row the quad covers (a turned quad fills half its box).
        float lo = float(box.x0), hi = float(box.x1);
        narrow(toLocal.a, toLocal.c * py + toLocal.tx, w, lo, hi);
        narrow(toLocal.b, toLocal.d * py + toLocal.ty, h, lo, hi);
        if (hi < lo) continue;
        const int from = std::max(box.x0, int(std::floor(lo - 0.5f)));
        const int to = std::min(box.x1, int(std::ceil(hi - 0.5f)) + 1);
        rowSpans(clip ? &clipPixels : nullptr, y, from, to, spans);
        for (const Span& s : spans) {
            float u = toLocal.a * (float(s.first) + 0.5f) + toLocal.c * py + toLocal.tx;
            float v = toLocal.b * (float(s.first) + 0.5f) + toLocal.d * py + toLocal.ty;
            std::uint8_t* d = &target_.rgba[(std::size_t(y) * W + std::size_t(s.first)) * 4];
            for (int x = s.first; x < s.second; ++x, u += toLocal.a, v += toLocal.b, d += 4) {
                if (u < 0 || u >= w || v < 0 || v >= h) continue;
                if (!sampler) {
                    blend(d, solid, q.additive);
                    continue;
                }
                Texel t = sampler->at(ox + kx * u, oy + ky * v);
                if (tinted) t = {div255(t.r * q.tint.r), div255(t.g * q.tint.g), div255(t.b * q.tint.b), t.a};
                t.a = div255(t.a * q.tint.a);
                blend(d, t, q.additive);
            }
        }
    }
}

Color SoftwareRenderer::pixel(int x, int y) const {
    x = std::clamp(x, 0, target_.width - 1);
    y = std::clamp(y, 0, target_.height - 1);
    const std::uint8_t* p = &target_.rgba[(std::size_t(y) * target_.width + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Color SoftwareRenderer::pixelAt(Vec2 design) const {
    const Vec2 p = applyTo(worldToPixel_, design);
    return pixel(int(std::floor(p.x)), int(std::floor(p.y)));
}

bool writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        log("screenshot " + path + ": image has no pixels or a wrong size");
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        log("screenshot " + path + ": cannot write PNG (" + png.message + ")");
        return false;
    }
    return true;
}

}  // namespace engine
