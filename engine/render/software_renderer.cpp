#include "engine/render/software_renderer.hpp"

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/render/row_mix.hpp"
#include "engine/render/turned_rows.hpp"
#include "engine/render/scaled_rows.hpp"

namespace engine {
namespace {

// How close to one texel a pixel, centre on centre, a quad must be to be drawn untransformed.
constexpr double kOneToOne = 1e-4;
// The game cuts a picture at most a few ways (atlas regions); one cut in many more ways (a
// strip shown through a moving window) starts its list over rather than let it grow.
constexpr std::size_t kMostRegions = 64;
// Rows read ahead at a time for a quad squashed only down (see RowsAhead): a band small
// enough to stay in the cache between reading and compositing.
constexpr int kBandRows = 32;

struct Unref {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, Unref>;

// pixman only reads a source, but its API takes plain pointers.
PixmanImage wrap(const std::uint32_t* bits, int width, int height, int strideWords) {
    return PixmanImage(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height,
                                                         const_cast<std::uint32_t*>(bits),
                                                         strideWords * int(sizeof(std::uint32_t))));
}

// Texels as pixman samples them. `plain` is drawn untransformed, one texel a pixel; `mapped`
// under each quad's transform, repeat and filter, set only when they change.
struct Source {
    const std::uint32_t* bits;
    int width, height, strideWords;
    PixmanImage plain, mapped;
    pixman_repeat_t repeat = PIXMAN_REPEAT_NONE;
    pixman_filter_t filter = PIXMAN_FILTER_NEAREST;
    std::unique_ptr<turned::BorderedTexels> bordered;  // made when first drawn turned

    Source(const std::uint32_t* bits, int width, int height, int strideWords)
        : bits(bits),
          width(width),
          height(height),
          strideWords(strideWords),
          plain(wrap(bits, width, height, strideWords)),
          mapped(wrap(bits, width, height, strideWords)) {
        pixman_image_set_repeat(plain.get(), PIXMAN_REPEAT_PAD);
        pixman_image_set_filter(mapped.get(), filter, nullptr, 0);
    }
    void set(pixman_repeat_t r, pixman_filter_t f) {
        if (r != repeat) pixman_image_set_repeat(mapped.get(), repeat = r);
        if (f != filter) pixman_image_set_filter(mapped.get(), filter = f, nullptr, 0);
    }
    const turned::BorderedTexels& borderedTexels() {
        if (!bordered) bordered = std::make_unique<turned::BorderedTexels>(bits, width, height, strideWords);
        return *bordered;
    }
};

// Half-open pixel rectangle.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const PixelRect&) const = default;
};

PixelRect meet(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// One source rectangle of a picture (an atlas region, or all of it): its texels only, so
// that sampling never reads a neighbour and its edges pad out as they are.
struct Region {
    PixelRect texels;
    Source source;
};

// pixman's view of one picture, kept in the picture's renderer slot for as long as the
// picture's pixels stay where they are.
struct PictureSources : RendererSlot::Data {
    const std::uint32_t* bits = nullptr;
    int width = 0, height = 0;
    std::vector<Region> regions;

    Source& region(const PixelRect& r) {
        for (Region& known : regions)
            if (known.texels == r) return known.source;
        if (regions.size() >= kMostRegions) regions.clear();
        const std::uint32_t* origin = bits + std::size_t(r.y0) * width + r.x0;
        return regions.emplace_back(Region{r, Source(origin, r.x1 - r.x0, r.y1 - r.y0, width)})
            .source;
    }
};

PictureSources& sourcesOf(const Image& img) {
    auto* known = dynamic_cast<PictureSources*>(img.renderer.data.get());
    if (known && known->bits == img.argb.data() && known->width == img.width &&
        known->height == img.height)
        return *known;
    auto fresh = std::make_unique<PictureSources>();
    fresh->bits = img.argb.data();
    fresh->width = img.width;
    fresh->height = img.height;
    known = fresh.get();
    img.renderer.data = std::move(fresh);
    return *known;
}

bool hasPixels(const Image& img) {
    return img.width > 0 && img.height > 0 &&
           img.argb.size() >= std::size_t(img.width) * std::size_t(img.height);
}

// The texels a source rectangle touches, inside the image.
PixelRect texelBounds(const Rect& src, const Image& img) {
    const int x0 = std::clamp(int(std::floor(src.minX())), 0, img.width - 1);
    const int y0 = std::clamp(int(std::floor(src.minY())), 0, img.height - 1);
    return {x0, y0, std::clamp(int(std::ceil(src.maxX())), x0 + 1, img.width),
            std::clamp(int(std::ceil(src.maxY())), y0 + 1, img.height)};
}

// The pixels whose centres lie inside [lo, hi] on each axis.
int centreIndex(float edge, int limit) { return std::clamp(int(std::ceil(edge - 0.5f)), 0, limit); }

PixelRect boxOf(const Affine& toPixel, const Rect& r, int width, int height) {
    const Vec2 corners[4] = {toPixel.apply(r.origin), toPixel.apply(Vec2{r.maxX(), r.minY()}),
                             toPixel.apply(Vec2{r.minX(), r.maxY()}),
                             toPixel.apply(Vec2{r.maxX(), r.maxY()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {centreIndex(lo.x, width), centreIndex(lo.y, height), centreIndex(hi.x, width),
            centreIndex(hi.y, height)};
}

// Where a target pixel (x, y) reads its source: texel = m * (x, y, 1), in the source's own
// texel coordinates.
struct TexelMap {
    pixman_f_transform f;

    [[nodiscard]] bool oneToOne() const {
        return near(f.m[0][0], 1) && near(f.m[1][1], 1) && alignedToPixels();
    }
    // Unturned, mirrored or not, centre on centre: nearest reads what bilinear would.
    [[nodiscard]] bool alignedToPixels() const {
        return near(std::abs(f.m[0][0]), 1) && near(f.m[0][1], 0) && near(f.m[1][0], 0) &&
               near(std::abs(f.m[1][1]), 1) && near(f.m[0][2], std::round(f.m[0][2])) &&
               near(f.m[1][2], std::round(f.m[1][2]));
    }
    [[nodiscard]] bool turned() const {
        return std::abs(f.m[0][1]) > kOneToOne || std::abs(f.m[1][0]) > kOneToOne;
    }
    static bool near(double a, double b) { return std::abs(a - b) < kOneToOne; }
};

pixman_f_transform affine(double a, double b, double c, double d, double tx, double ty) {
    return {{{a, c, tx}, {b, d, ty}, {0, 0, 1}}};
}

// The map of a quad showing `src` (texels, flipped as asked) of a source whose first texel
// is `origin`; false for a flat quad.
bool texelMap(const Affine& toPixel, const DrawQuad& q, const Rect& src, Vec2 origin,
              TexelMap& out) {
    const pixman_f_transform localToPixel =
        affine(toPixel.a, toPixel.b, toPixel.c, toPixel.d, toPixel.tx, toPixel.ty);
    pixman_f_transform pixelToLocal;
    if (!pixman_f_transform_invert(&pixelToLocal, &localToPixel)) return false;
    // Local points have y up and the image's top row at local y = h.
    const pixman_f_transform localToTexel =
        affine((q.flipX ? -src.size.width : src.size.width) / q.size.width, 0, 0,
               (q.flipY ? src.size.height : -src.size.height) / q.size.height,
               (q.flipX ? src.maxX() : src.minX()) - origin.x,
               (q.flipY ? src.minY() : src.maxY()) - origin.y);
    pixman_f_transform_multiply(&out.f, &localToTexel, &pixelToLocal);
    return true;
}

// One composite of a quad. Normal blending is OVER. An RGB tint scales a picture's colours
// but not what it covers, so a tinted picture takes away what it covers first (OUT_REVERSE
// by its opacity), then adds its colours through a per-channel mask (ADD).
struct Pass {
    pixman_op_t op;
    bool tintMask;  // else the opacity mask
};
constexpr Pass kSolidNormal[] = {{PIXMAN_OP_OVER, false}};
constexpr Pass kSolidAdditive[] = {{PIXMAN_OP_ADD, false}};
constexpr Pass kTintedNormal[] = {{PIXMAN_OP_OUT_REVERSE, false}, {PIXMAN_OP_ADD, true}};
constexpr Pass kTintedAdditive[] = {{PIXMAN_OP_ADD, true}};

std::span<const Pass> passesFor(bool additive, bool tinted) {
    if (tinted) return additive ? std::span<const Pass>(kTintedAdditive) : kTintedNormal;
    return additive ? std::span<const Pass>(kSolidAdditive) : kSolidNormal;
}

std::uint32_t scaled(std::uint8_t c, std::uint8_t by) {
    return (std::uint32_t(c) * by + 127) / 255;
}

// A quad drawn one texel a pixel across and only squashed or stretched down (every tall
// picture on the 0.8 squash of the portrait frame): each pixel reads the texel of its row
// (nearest) or mixes the texel above and the one below (bilinear), nothing across. Such rows
// are worked out here a band at a time, the rows to come fetched into the cache meanwhile,
// then composited one texel a pixel: pixman's scaled paths wait on memory row after row,
// and its bilinear one mixes four texels a pixel all the same. The rows, weights (7 bits)
// and rounding are pixman's own, so the pixels are the very same.
struct RowsAhead {
    const Source* src = nullptr;  // null: not such a quad
    pixman_transform_t transform;
    bool smooth = false;
    int column = 0;  // texel column = pixel column + column
};

bool readsRowsOnly(const pixman_transform_t& t, bool smooth, const PixelRect& area,
                   const Source& src, RowsAhead& out) {
    if (t.matrix[0][0] != pixman_fixed_1 || t.matrix[0][1] != 0 || t.matrix[1][0] != 0)
        return false;
    // pixman reads pixel x's texel at x + 1/2 + tx, less half a texel for bilinear (which
    // then weighs the right neighbour by the 7 bits below the texel) or less one step for
    // nearest (so that a half rounds down).
    const pixman_fixed_t tx = t.matrix[0][2];
    if (smooth && ((tx >> 9) & 127) != 0) return false;
    out.column = pixman_fixed_to_int(smooth ? tx : tx + pixman_fixed_1 / 2 - pixman_fixed_e);
    if (area.x0 + out.column < 0 || area.x1 + out.column > src.width) return false;
    out.src = &src;
    out.transform = t;
    out.smooth = smooth;
    return true;
}

// The rows of r as pixman samples them, into `out` (rows `stride` words apart). Rows past
// the picture's edges repeat its edge rows (PAD); a bilinear centre on a row reads it alone.
void readRows(const RowsAhead& m, const PixelRect& r, std::uint32_t* out, int stride) {
    pixman_vector_t v = {{pixman_int_to_fixed(r.x0) + pixman_fixed_1 / 2,
                          pixman_int_to_fixed(r.y0) + pixman_fixed_1 / 2, pixman_fixed_1}};
    pixman_transform_point_3d(&m.transform, &v);
    const pixman_fixed_t step = m.transform.matrix[1][1];
    pixman_fixed_t vy = v.vector[1] - (m.smooth ? pixman_fixed_1 / 2 : pixman_fixed_e);
    const Source& s = *m.src;
    const auto row = [&](int iy) {
        return reinterpret_cast<const std::uint8_t*>(
            s.bits + std::size_t(std::clamp(iy, 0, s.height - 1)) * s.strideWords + r.x0 +
            m.column);
    };
    const int below = m.smooth ? 1 : 0;  // the row a pixel mixes in, after its own
    for (int y = r.y0; y < r.y1; ++y, vy += step, out += stride) {
        const int w = m.smooth ? (vy >> 9) & 127 : 0, iy = pixman_fixed_to_int(vy);
        rowmix::mixRow(row(iy), row(w ? iy + 1 : iy), w, reinterpret_cast<std::uint8_t*>(out),
               4 * (r.x1 - r.x0), row(pixman_fixed_to_int(vy + step) + below));
    }
}

// A turned picture sampled bilinearly: pixman's general path fetches every pixel's four
// texels through function calls and floating setup, over the whole box of the quad (half of
// it beyond the picture at 45 degrees), then blends them in a second pass, at several times
// the cost of the blend. Such quads are drawn by turned_rows.hpp instead, the same pixels.
struct TurnedAhead {
    const turned::BorderedTexels* texels = nullptr;  // null: not such a quad
    pixman_transform_t transform;
};

// Any other picture only scaled, or mirrored: pixman's scaled paths mix four texels a pixel
// (see scaled_rows.hpp). Drawn here row by row, put over or added straight onto the target
// (faded or not), or worked out a band at a time and composited one texel a pixel when tinted.
struct ScaledAhead {
    const Source* src = nullptr;  // null: not such a quad
    pixman_transform_t transform;
    bool smooth = false;
};

bool onlyScaled(const pixman_transform_t& t, bool smooth, const Source& src, ScaledAhead& out) {
    // Without a vector unit the rows would be slower than pixman's own C paths.
    if (scaledrows::kernelsHere().back() == scaledrows::Kernel::Portable) return false;
    if (t.matrix[0][1] != 0 || t.matrix[1][0] != 0 || t.matrix[2][0] != 0 || t.matrix[2][1] != 0 ||
        t.matrix[2][2] != pixman_fixed_1)
        return false;
    out.src = &src;
    out.transform = t;
    out.smooth = smooth;
    return true;
}

// Where a composite reads its source: untransformed at an offset (source pixel = target
// pixel + (dx, dy)) over `area`, through the source's transform, from rows mixed ahead, or
// drawn by the renderer's own scaled or turned rows.
struct Placement {
    pixman_image_t* image = nullptr;
    int dx = 0, dy = 0;
    PixelRect area;
    RowsAhead rows;
    TurnedAhead turned;
    ScaledAhead scaled;
};

bool place(Source& src, const TexelMap& map, const PixelRect& texels, bool solid, Sampling sampling,
           Placement& out) {
    const bool turned = map.turned();
    if (solid && !turned) {
        out.image = src.plain.get();  // one colour: pixman's solid fill
        return true;
    }
    if (map.oneToOne()) {
        out.image = src.plain.get();
        out.dx = int(std::lround(map.f.m[0][2]));
        out.dy = int(std::lround(map.f.m[1][2]));
        out.area = meet(out.area, {-out.dx, -out.dy, texels.x1 - texels.x0 - out.dx,
                                   texels.y1 - texels.y0 - out.dy});
        return true;
    }
    pixman_transform_t transform;  // fails when too far out for pixman's fixed point
    if (!pixman_transform_from_pixman_f_transform(&transform, &map.f)) return false;
    // A solid colour keeps its hard edges; a picture drawn centre on centre is read as is.
    const bool smooth = sampling == Sampling::Bilinear && !solid && !map.alignedToPixels();
    if (smooth && turned && turned::BorderedTexels::fits(src.width, src.height)) {
        out.turned = {&src.borderedTexels(), transform};
        return true;
    }
    src.set(turned ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD,
            smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST);
    pixman_image_set_transform(src.mapped.get(), &transform);
    out.image = src.mapped.get();
    if (!turned && !readsRowsOnly(transform, smooth, out.area, src, out.rows))
        onlyScaled(transform, smooth, src, out.scaled);
    return true;
}

}  // namespace

// The pixman side of the renderer: the target, one-pixel sources and masks whose single
// pixel is rewritten per quad (pixman takes a repeated 1x1 image for a solid colour), and
// each clip as disjoint pixel boxes, remade only when the clip changes.
struct SoftwareRenderer::Compositor {
    struct Clip {
        std::vector<PixelRect> rects;  // as drawn, overlapping or not
        std::vector<PixelRect> boxes;  // their union, disjoint
    };

    explicit Compositor(Image& target)
        : targetPixels(target.argb.data()),
          frame(wrap(target.argb.data(), target.width, target.height, target.width)),
          solid(&solidPixel, 1, 1, 1),
          opacity(wrap(&opacityPixel, 1, 1, 1)),
          tint(wrap(&tintPixel, 1, 1, 1)),
          whole{0, 0, target.width, target.height},
          bandPixels(std::size_t(target.width) * kBandRows),
          band(wrap(bandPixels.data(), target.width, kBandRows, target.width)) {
        pixman_image_set_repeat(opacity.get(), PIXMAN_REPEAT_NORMAL);
        pixman_image_set_repeat(tint.get(), PIXMAN_REPEAT_NORMAL);
        pixman_image_set_component_alpha(tint.get(), 1);
    }

    void prepareClips(const DrawList& list, const Affine& worldToPixel);
    void draw(const DrawQuad& q, const Affine& worldToPixel, Sampling sampling);

private:
    void setColours(const DrawQuad& q);
    // Composites `image` (its pixel (sx, sy) onto r's first) over r by the quad's passes.
    void composite(const DrawQuad& q, pixman_image_t* image, int sx, int sy, const PixelRect& r);
    void drawScaled(const DrawQuad& q, const ScaledAhead& m, const PixelRect& r);
    [[nodiscard]] std::span<const PixelRect> clipBoxes(int clip) const;

    // Declared first: the one-pixel images below point at them.
    std::uint32_t solidPixel = 0, opacityPixel = 0, tintPixel = 0;
    std::uint32_t* targetPixels;  // rows whole.x1 words apart
    PixmanImage frame;
    Source solid;
    PixmanImage opacity, tint;
    PixelRect whole;
    std::vector<Clip> clips;  // kept from frame to frame; this frame's are the first liveClips
    std::size_t liveClips = 0;
    std::vector<PixelRect> scratch;
    std::vector<std::uint32_t> bandPixels;  // rows mixed ahead: a target's width, kBandRows high
    PixmanImage band;
    scaledrows::ScaledRows scaledRows;
};

void SoftwareRenderer::Compositor::prepareClips(const DrawList& list, const Affine& worldToPixel) {
    if (clips.size() < list.clips.size()) clips.resize(list.clips.size());
    liveClips = list.clips.size();
    for (std::size_t i = 0; i < list.clips.size(); ++i) {
        scratch.clear();
        for (const Rect& r : list.clips[i]) {
            const PixelRect px = boxOf(worldToPixel, r, whole.x1, whole.y1);
            if (!px.empty()) scratch.push_back(px);
        }
        Clip& clip = clips[i];
        if (scratch == clip.rects) continue;
        clip.rects.swap(scratch);
        clip.boxes.clear();
        pixman_region32_t region;
        pixman_region32_init(&region);
        for (const PixelRect& r : clip.rects)
            pixman_region32_union_rect(&region, &region, r.x0, r.y0, unsigned(r.x1 - r.x0),
                                       unsigned(r.y1 - r.y0));
        int count = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
        for (int b = 0; b < count; ++b)
            clip.boxes.push_back({boxes[b].x1, boxes[b].y1, boxes[b].x2, boxes[b].y2});
        pixman_region32_fini(&region);
    }
}

std::span<const PixelRect> SoftwareRenderer::Compositor::clipBoxes(int clip) const {
    if (clip < 0 || std::size_t(clip) >= liveClips) return {&whole, 1};
    return clips[std::size_t(clip)].boxes;
}

// A solid quad is a one-texel picture of its premultiplied colour; a picture's opacity and
// tint go into the masks.
void SoftwareRenderer::Compositor::setColours(const DrawQuad& q) {
    const std::uint8_t a = q.tint.a;
    if (!q.image) solidPixel = premultiply(packArgb(a, q.tint.r, q.tint.g, q.tint.b));
    opacityPixel = packArgb(a, a, a, a);
    tintPixel = packArgb(a, std::uint8_t(scaled(q.tint.r, a)), std::uint8_t(scaled(q.tint.g, a)),
                         std::uint8_t(scaled(q.tint.b, a)));
}

void SoftwareRenderer::Compositor::draw(const DrawQuad& q, const Affine& worldToPixel,
                                        Sampling sampling) {
    if (q.tint.a == 0 || q.size.width <= 0 || q.size.height <= 0) return;
    if (q.image && !hasPixels(*q.image)) return;
    const Affine toPixel = worldToPixel * q.transform;
    Placement at;
    at.area =
        meet(boxOf(toPixel, Rect(0, 0, q.size.width, q.size.height), whole.x1, whole.y1), whole);
    if (at.area.empty()) return;

    const PixelRect texels = q.image ? texelBounds(q.source, *q.image) : PixelRect{0, 0, 1, 1};
    Source& src = q.image ? sourcesOf(*q.image).region(texels) : solid;
    TexelMap map;
    const Vec2 origin(float(texels.x0), float(texels.y0));
    if (!texelMap(toPixel, q, q.image ? q.source : Rect(0, 0, 1, 1), origin, map)) return;
    if (!place(src, map, texels, !q.image, sampling, at)) return;
    setColours(q);

    for (const PixelRect& clipBox : clipBoxes(q.clip)) {
        const PixelRect r = meet(at.area, clipBox);
        if (r.empty()) continue;
        if (at.turned.texels) {
            const turned::Blend blend{q.additive, q.tint.r != 255 || q.tint.g != 255 || q.tint.b != 255,
                                      q.tint.a, tintPixel};
            turned::draw(*at.turned.texels, at.turned.transform, blend, {r.x0, r.y0, r.x1, r.y1},
                         {targetPixels, whole.x1, whole.y1});
            continue;
        }
        if (at.scaled.src) {
            drawScaled(q, at.scaled, r);
            continue;
        }
        if (!at.rows.src) {
            composite(q, at.image, r.x0 + at.dx, r.y0 + at.dy, r);
            continue;
        }
        for (int y = r.y0; y < r.y1; y += kBandRows) {
            const PixelRect rows{r.x0, y, r.x1, std::min(r.y1, y + kBandRows)};
            readRows(at.rows, rows, bandPixels.data(), whole.x1);
            composite(q, band.get(), 0, 0, rows);
        }
    }
}

void SoftwareRenderer::Compositor::drawScaled(const DrawQuad& q, const ScaledAhead& m, const PixelRect& r) {
    // pixman's texel place of r's first pixel: its centre mapped, less half a texel
    // (bilinear) or one step (nearest, so that a half rounds down); then a step a pixel.
    const pixman_fixed_t half = pixman_fixed_1 / 2, back = m.smooth ? half : pixman_fixed_e;
    pixman_vector_t v = {{pixman_int_to_fixed(r.x0) + half, pixman_int_to_fixed(r.y0) + half, pixman_fixed_1}};
    pixman_transform_point_3d(&m.transform, &v);
    const Source& s = *m.src;
    scaledRows.setColumns({s.bits, s.width, s.height, s.strideWords}, m.smooth, v.vector[0] - back,
                          m.transform.matrix[0][0], r.x1 - r.x0);
    const std::int64_t firstRow = v.vector[1] - back, step = m.transform.matrix[1][1];
    const auto rowAt = [&](int y) { return firstRow + step * (y - r.y0); };
    if (q.tint.r == 255 && q.tint.g == 255 && q.tint.b == 255) {  // untinted: faded or not, blended here
        const scaledrows::Blend blend = q.additive ? scaledrows::Blend::Add : scaledrows::Blend::Over;
        for (int y = r.y0; y < r.y1; ++y)
            scaledRows.drawRow(rowAt(y), targetPixels + std::size_t(y) * std::size_t(whole.x1) + r.x0, blend, q.tint.a);
        return;
    }
    for (int y = r.y0; y < r.y1; y += kBandRows) {
        const PixelRect rows{r.x0, y, r.x1, std::min(r.y1, y + kBandRows)};
        for (int row = rows.y0; row < rows.y1; ++row)
            scaledRows.drawRow(rowAt(row), bandPixels.data() + std::size_t(row - rows.y0) * std::size_t(whole.x1),
                               scaledrows::Blend::Copy);
        composite(q, band.get(), 0, 0, rows);
    }
}

void SoftwareRenderer::Compositor::composite(const DrawQuad& q, pixman_image_t* image, int sx,
                                             int sy, const PixelRect& r) {
    const bool tinted = q.image && (q.tint.r != 255 || q.tint.g != 255 || q.tint.b != 255);
    pixman_image_t* fade = q.image && q.tint.a < 255 ? opacity.get() : nullptr;
    for (const Pass& pass : passesFor(q.additive, tinted))
        pixman_image_composite32(pass.op, image, pass.tintMask ? tint.get() : fade, frame.get(), sx,
                                 sy, 0, 0, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

SoftwareRenderer::SoftwareRenderer(int width, int height, Size design) : design_(design) {
    target_.width = std::max(1, width);
    target_.height = std::max(1, height);
    target_.argb.assign(std::size_t(target_.width) * std::size_t(target_.height), 0);
    const float sx = float(target_.width) / design.width,
                sy = float(target_.height) / design.height;
    worldToPixel_ = {sx, 0, 0, -sy, 0, float(target_.height)};
    compositor_ = std::make_unique<Compositor>(target_);
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::render(const DrawList& list) {
    const PixelBox whole{0, 0, target_.width, target_.height};
    renderInto(list, {&whole, 1});
}

void SoftwareRenderer::renderInto(const DrawList& list, std::span<const PixelBox> boxes) {
    const std::uint32_t clear = premultiply(packArgb(clear_.a, clear_.r, clear_.g, clear_.b));
    for (const PixelBox& b : boxes) {
        const int x0 = std::clamp(b.x, 0, target_.width), y0 = std::clamp(b.y, 0, target_.height);
        const int x1 = std::clamp(b.x + b.width, x0, target_.width), y1 = std::clamp(b.y + b.height, y0, target_.height);
        if (x1 > x0 && y1 > y0)
            pixman_fill(target_.argb.data(), target_.width, 32, x0, y0, x1 - x0, y1 - y0, clear);
    }
    compositor_->prepareClips(list, worldToPixel_);
    for (const DrawQuad& q : list.quads) compositor_->draw(q, worldToPixel_, sampling_);
}

Color SoftwareRenderer::pixel(int x, int y) const {
    x = std::clamp(x, 0, target_.width - 1);
    y = std::clamp(y, 0, target_.height - 1);
    const std::uint32_t w =
        unpremultiply(target_.argb[std::size_t(y) * target_.width + std::size_t(x)]);
    return {redOf(w), greenOf(w), blueOf(w), alphaOf(w)};
}

Color SoftwareRenderer::pixelAt(Vec2 design) const {
    const Vec2 p = worldToPixel_.apply(design);
    return pixel(int(std::floor(p.x)), int(std::floor(p.y)));
}

}  // namespace engine
