#include "engine/render/software_renderer.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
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

struct Rgba {
    float r, g, b, a;  // colour 0..255, alpha 0..1
};

// Reads texels of one quad's source rectangle, never outside it (atlas neighbours stay out).
class Sampler {
public:
    Sampler(const Image& img, const Rect& src, Sampling mode) : img_(img), mode_(mode) {
        x0_ = std::clamp(int(std::floor(src.minX())), 0, img.width - 1);
        y0_ = std::clamp(int(std::floor(src.minY())), 0, img.height - 1);
        x1_ = std::clamp(int(std::ceil(src.maxX())) - 1, x0_, img.width - 1);
        y1_ = std::clamp(int(std::ceil(src.maxY())) - 1, y0_, img.height - 1);
    }

    [[nodiscard]] Rgba at(float tx, float ty) const {
        if (mode_ == Sampling::Nearest) {
            const std::uint8_t* p = texel(clampX(int(std::floor(tx))), clampY(int(std::floor(ty))));
            return {float(p[0]), float(p[1]), float(p[2]), float(p[3])};
        }
        const float fx = tx - 0.5f, fy = ty - 0.5f;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const float wx = fx - float(ix), wy = fy - float(iy);
        const std::uint8_t* p00 = texel(clampX(ix), clampY(iy));
        const std::uint8_t* p10 = texel(clampX(ix + 1), clampY(iy));
        const std::uint8_t* p01 = texel(clampX(ix), clampY(iy + 1));
        const std::uint8_t* p11 = texel(clampX(ix + 1), clampY(iy + 1));
        float out[4];
        for (int k = 0; k < 4; ++k) {
            const float top = float(p00[k]) + (float(p10[k]) - float(p00[k])) * wx;
            const float bottom = float(p01[k]) + (float(p11[k]) - float(p01[k])) * wx;
            out[k] = top + (bottom - top) * wy;
        }
        return {out[0], out[1], out[2], out[3]};
    }

private:
    [[nodiscard]] int clampX(int x) const { return std::clamp(x, x0_, x1_); }
    [[nodiscard]] int clampY(int y) const { return std::clamp(y, y0_, y1_); }
    [[nodiscard]] const std::uint8_t* texel(int x, int y) const {
        return &img_.rgba[(std::size_t(y) * std::size_t(img_.width) + std::size_t(x)) * 4];
    }

    const Image& img_;
    Sampling mode_;
    int x0_, y0_, x1_, y1_;
};

std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

void blend(std::uint8_t* d, const Rgba& s, bool additive) {
    if (s.a <= 0) return;
    const float src[3] = {s.r, s.g, s.b};
    const float da = d[3] / 255.0f;
    if (additive) {
        for (int k = 0; k < 3; ++k) d[k] = toByte(d[k] + src[k] * s.a);
        d[3] = toByte(std::min(1.0f, da + s.a) * 255);
        return;
    }
    // Straight-alpha "over", exact also on a transparent target.
    const float outA = s.a + da * (1 - s.a);
    for (int k = 0; k < 3; ++k) d[k] = toByte((src[k] * s.a + d[k] * da * (1 - s.a)) / outA);
    d[3] = toByte(outA * 255);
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
    for (std::size_t i = 0; i < target_.rgba.size(); i += 4) {
        target_.rgba[i] = clear_.r;
        target_.rgba[i + 1] = clear_.g;
        target_.rgba[i + 2] = clear_.b;
        target_.rgba[i + 3] = clear_.a;
    }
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
    const Sampler* sampler = nullptr;
    std::optional<Sampler> own;
    if (q.image) sampler = &own.emplace(*q.image, src, sampling_);
    const Rgba solid{float(q.tint.r), float(q.tint.g), float(q.tint.b), q.tint.a / 255.0f};
    const float tr = q.tint.r / 255.0f, tg = q.tint.g / 255.0f, tb = q.tint.b / 255.0f;
    const float ta = q.tint.a / (255.0f * 255.0f);

    std::vector<Span> spans;
    for (int y = box.y0; y < box.y1; ++y) {
        rowSpans(clip ? &clipPixels : nullptr, y, box.x0, box.x1, spans);
        const float py = float(y) + 0.5f;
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
                const Rgba t = sampler->at(ox + kx * u, oy + ky * v);
                blend(d, {t.r * tr, t.g * tg, t.b * tb, t.a * ta}, q.additive);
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
