#include "engine/sdl/sdl_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/argb.hpp"
#include "engine/core/damage.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Repainted boxes grow by this many pixels: a filtered edge reaches one pixel beyond its box.
constexpr int kAreaMargin = 2;
// A quad cut by a rectangle keeps at most eight corners.
constexpr int kMostCutCorners = 8;
// Areas apart by less than this share of the frame are repainted as their bounding box.
constexpr float kMergeSlack = 1.f / 64;

SDL_FPoint toPixel(const Affine& m, float x, float y) {
    const Vec2 p = m.apply(Vec2{x, y});
    return {p.x, p.y};
}

bool meet(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// A convex polygon cut by one straight border: the corners on the kept side, and where
// its edges cross the border (texture places in proportion).
template <typename Keep, typename Cross>
int cutBy(const SDL_Vertex* in, int count, SDL_Vertex* out, Keep keep, Cross crossAt) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_Vertex &a = in[i], &b = in[(i + 1) % count];
        if (keep(a)) out[n++] = a;
        if (keep(a) == keep(b)) continue;
        const float t = crossAt(a, b);
        if (!(t > 0 && t < 1)) continue;  // a corner on the border: no sliver of no area
        SDL_Vertex m = a;
        m.position = {a.position.x + t * (b.position.x - a.position.x), a.position.y + t * (b.position.y - a.position.y)};
        m.tex_coord = {a.tex_coord.x + t * (b.tex_coord.x - a.tex_coord.x),
                       a.tex_coord.y + t * (b.tex_coord.y - a.tex_coord.y)};
        out[n++] = m;
    }
    return n;
}

// The quad cut to the area, into `out` (kMostCutCorners at most): its corners' count.
int cutToArea(const SDL_Vertex (&quad)[4], const SDL_Rect& area, SDL_Vertex* out) {
    SDL_Vertex a[kMostCutCorners], b[kMostCutCorners];
    std::copy(std::begin(quad), std::end(quad), a);
    int n = 4;
    const float x0 = float(area.x), x1 = float(area.x + area.w), y0 = float(area.y), y1 = float(area.y + area.h);
    auto xAt = [](float edge) {
        return [edge](const SDL_Vertex& p, const SDL_Vertex& q) { return (edge - p.position.x) / (q.position.x - p.position.x); };
    };
    auto yAt = [](float edge) {
        return [edge](const SDL_Vertex& p, const SDL_Vertex& q) { return (edge - p.position.y) / (q.position.y - p.position.y); };
    };
    n = cutBy(a, n, b, [&](const SDL_Vertex& p) { return p.position.x >= x0; }, xAt(x0));
    n = cutBy(b, n, a, [&](const SDL_Vertex& p) { return p.position.x <= x1; }, xAt(x1));
    n = cutBy(a, n, b, [&](const SDL_Vertex& p) { return p.position.y >= y0; }, yAt(y0));
    n = cutBy(b, n, out, [&](const SDL_Vertex& p) { return p.position.y <= y1; }, yAt(y1));
    return n;
}

// Our renderer's words are 0xAARRGGBB. Where the window's own pixels are those words without
// their alpha (X11 at 24 bits), the canvas takes the window's format: SDL's software renderer
// then copies its boxes to the window as they are instead of converting every pixel.
Uint32 rasterFormat(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const bool sameWords = window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888;
    return sameWords ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, bool ownRaster) : renderer_(renderer), ownRaster_(ownRaster) {
    SDL_RendererInfo info{};
    onePass_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    pictures_.listen();
}

SdlCanvas::~SdlCanvas() {
    dropTextures();
    if (canvas_) SDL_DestroyTexture(canvas_);
}

void SdlCanvas::dropTextures() {
    for (auto& [image, t] : textures_)
        if (t.handle) SDL_DestroyTexture(t.handle);
    textures_.clear();
    pictures_.clear();
    stale_ = true;
}

// The texture of an image, made on first use; null when SDL cannot hold it.
SDL_Texture* SdlCanvas::textureFor(const Image& img) {
    Texture& t = textures_[&img];
    if (t.handle && t.pixels == img.argb.data() && t.width == img.width && t.height == img.height)
        return t.handle;
    if (t.handle) SDL_DestroyTexture(t.handle);
    t = {};
    t.handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                 img.width, img.height);
    if (!t.handle) {
        log(std::string("window: cannot make a texture of ") + std::to_string(img.width) + "x" +
            std::to_string(img.height) + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    // Straight colours, for SDL's blend modes (the software renderer has no premultiplied one).
    const std::vector<std::uint32_t> straight = straightPixels(img);
    SDL_UpdateTexture(t.handle, nullptr, straight.data(), img.width * 4);
    t.pixels = img.argb.data();
    t.width = img.width;
    t.height = img.height;
    return t.handle;
}

void SdlCanvas::place(SDL_Rect viewport, Size design) {
    const bool resized = viewport.w != viewport_.w || viewport.h != viewport_.h || !(design == design_);
    viewport_ = viewport;
    design_ = design;
    if (!resized) return;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    raster_.reset();
    stale_ = true;
}

bool SdlCanvas::ensureCanvas() {
    if (canvas_) return true;
    if (noTargets_ || viewport_.w <= 0 || viewport_.h <= 0) return false;
    if (ownRaster_) {
        canvas_ = SDL_CreateTexture(renderer_, rasterFormat(renderer_), SDL_TEXTUREACCESS_STREAMING,
                                    viewport_.w, viewport_.h);
        raster_ = std::make_unique<SoftwareRenderer>(viewport_.w, viewport_.h, design_);
    } else if (SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    viewport_.w, viewport_.h);
    }
    if (!canvas_) {
        noTargets_ = true;  // asked once: every frame is drawn whole from now on
        return false;
    }
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);  // copied one texel a pixel
    stale_ = true;
    return true;
}

Affine SdlCanvas::designToPixel(int offsetX, int offsetY) const {
    const float sx = float(viewport_.w) / design_.width, sy = float(viewport_.h) / design_.height;
    return {sx, 0, 0, -sy, float(offsetX), float(offsetY + viewport_.h)};
}

std::vector<SDL_Rect> SdlCanvas::pixelAreas(const std::vector<Rect>& world) const {
    const Affine m = designToPixel(0, 0);
    const SDL_Rect whole{0, 0, viewport_.w, viewport_.h};
    std::vector<SDL_Rect> out;
    for (const Rect& r : world) {
        const Rect px = m.apply(r);
        const int x0 = int(std::floor(px.minX())) - kAreaMargin, y0 = int(std::floor(px.minY())) - kAreaMargin;
        const int x1 = int(std::ceil(px.maxX())) + kAreaMargin, y1 = int(std::ceil(px.maxY())) + kAreaMargin;
        SDL_Rect area;
        if (meet({x0, y0, x1 - x0, y1 - y0}, whole, area)) out.push_back(area);
    }
    return out;
}

// SDL repaints all the areas in one pass, each pixel once: areas that meet become one, and
// so do areas whose bounding box costs little more than they do.
void SdlCanvas::joinNearAreas(std::vector<SDL_Rect>& areas) const {
    std::vector<Rect> boxes;
    for (const SDL_Rect& a : areas) boxes.emplace_back(float(a.x), float(a.y), float(a.w), float(a.h));
    mergeNearby(boxes, kMergeSlack * float(viewport_.w) * float(viewport_.h));
    areas.clear();
    for (const Rect& b : boxes)
        areas.push_back({int(b.minX()), int(b.minY()), int(b.size.width), int(b.size.height)});
}

bool SdlCanvas::take(DrawList& frame) {
    const bool whole = !ensureCanvas() || stale_ || !hasFrame_;
    std::vector<SDL_Rect> areas;
    if (whole) {
        areas.push_back({0, 0, viewport_.w, viewport_.h});
    } else {
        areas = pixelAreas(changedAreas(last_, frame));
        if (!ownRaster_) joinNearAreas(areas);
    }
    // The caller's list comes back holding the old frame, but still asking for what it asked.
    const bool decode = frame.decodeImages;
    std::swap(last_, frame);
    frame.decodeImages = decode;
    hasFrame_ = true;
    double painted = 0;
    for (const SDL_Rect& a : areas) painted += double(a.w) * a.h;
    share_ = viewport_.w > 0 && viewport_.h > 0 ? painted / (double(viewport_.w) * viewport_.h) : 0;
    painted_.clear();
    if (areas.empty()) return false;
    if (canvas_) paintCanvas(areas);
    if (canvas_ && !whole) painted_ = areas;
    return true;
}

void SdlCanvas::paintCanvas(const std::vector<SDL_Rect>& areas) {
    if (ownRaster_) {
        rasterize(areas);
    } else {
        SDL_SetRenderTarget(renderer_, canvas_);
        paint(areas, designToPixel(0, 0));
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    stale_ = false;
}

void SdlCanvas::show() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!hasFrame_) return;
    if (canvas_ && stale_) paintCanvas({{0, 0, viewport_.w, viewport_.h}});
    if (canvas_ && textureBehind_) {
        const Image& img = raster_->image();
        SDL_UpdateTexture(canvas_, nullptr, img.argb.data(), img.width * 4);
        textureBehind_ = false;
    }
    if (canvas_) {
        SDL_RenderCopy(renderer_, canvas_, nullptr, &viewport_);
    } else {
        paint({viewport_}, designToPixel(viewport_.x, viewport_.y));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

const Image* SdlCanvas::picture() const { return raster_ ? &raster_->image() : nullptr; }

const std::vector<SDL_Rect>& SdlCanvas::painted() const {
    static const std::vector<SDL_Rect> none;
    return stale_ ? none : painted_;
}

std::vector<SDL_Rect> SdlCanvas::showPainted() {
    std::vector<SDL_Rect> shown;
    if (stale_) return shown;
    for (const SDL_Rect& a : painted_) {
        const SDL_Rect to{a.x + viewport_.x, a.y + viewport_.y, a.w, a.h};
        SDL_RenderCopy(renderer_, canvas_, &a, &to);
        shown.push_back(to);
    }
    return shown;
}

// Our renderer draws the frame through the boxes (a pixel wider, so that every pixel of a
// box is drawn whatever the rounding), and only the boxes go up into the canvas.
void SdlCanvas::rasterize(const std::vector<SDL_Rect>& areas) {
    const Affine toDesign = designToPixel(0, 0).inverted();
    std::vector<Rect> world;
    for (const SDL_Rect& a : areas)
        world.push_back(toDesign.apply(Rect(float(a.x - 1), float(a.y - 1), float(a.w + 2), float(a.h + 2))));
    restrictTo(last_, world, restricted_);
    clearBoxes_.clear();
    for (const SDL_Rect& a : areas) clearBoxes_.push_back({a.x - 1, a.y - 1, a.w + 2, a.h + 2});
    raster_->renderInto(restricted_, clearBoxes_);
    if (keepBoxes_) {
        textureBehind_ = true;
        return;
    }
    const Image& img = raster_->image();
    for (const SDL_Rect& a : areas)
        SDL_UpdateTexture(canvas_, &a, &img.argb[std::size_t(a.y) * std::size_t(img.width) + std::size_t(a.x)],
                          img.width * 4);
}

// On a GPU all the areas are one pass: each is cleared to black, and every quad that
// reaches one is drawn again, cut to the areas it reaches (one area: the clip does the
// cutting), so quads in a row on one texture are one call whatever the number of areas.
// SDL's software renderer samples a cut quad's texels a little differently from the whole
// quad's, so there each area has a pass of its own and keeps the pixels of a whole frame.
void SdlCanvas::paint(const std::vector<SDL_Rect>& areas, const Affine& toPixel) {
    drawCalls_ = 0;
    if (onePass_) {
        paintPass(areas, toPixel);
        return;
    }
    for (const SDL_Rect& area : areas) paintPass({area}, toPixel);
}

void SdlCanvas::paintPass(const std::vector<SDL_Rect>& areas, const Affine& toPixel) {
    if (areas.empty()) return;
    pass_.areas = areas;
    pass_.toPixel = toPixel;
    pass_.reach = areas.front();
    for (const SDL_Rect& a : areas) SDL_UnionRect(&pass_.reach, &a, &pass_.reach);
    SDL_RenderSetClipRect(renderer_, &pass_.reach);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRects(renderer_, areas.data(), int(areas.size()));
    for (const DrawQuad& q : last_.quads) {
        const bool clipped = q.clip >= 0 && std::size_t(q.clip) < last_.clips.size();
        drawQuad(q, clipped ? &last_.clips[std::size_t(q.clip)] : nullptr);
    }
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Polygons in a row with the same texture, blending and stencil go to SDL as one call (one
// per rectangle of the stencil).
void SdlCanvas::queue(SDL_Texture* tex, SDL_BlendMode mode, const std::vector<Rect>* clip, const SDL_Vertex* v,
                      int count) {
    if (!batch_.vertices.empty() && (tex != batch_.texture || mode != batch_.mode || clip != batch_.clip)) flush();
    batch_.texture = tex;
    batch_.mode = mode;
    batch_.clip = clip;
    const int first = int(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), v, v + count);
    for (int i = 1; i + 1 < count; ++i)  // a fan: 0 1 2, 0 2 3, ...
        batch_.indices.insert(batch_.indices.end(), {first, first + i, first + i + 1});
}

void SdlCanvas::flush() {
    if (batch_.vertices.empty()) return;
    if (batch_.texture)
        SDL_SetTextureBlendMode(batch_.texture, batch_.mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, batch_.mode);
    if (!batch_.clip) {
        drawBatch();
    } else {
        // A union of rectangles: once per rectangle and area they meet (the game's stencils
        // do not overlap).
        for (const Rect& r : *batch_.clip) {
            const Vec2 lo = pass_.toPixel.apply(Vec2{r.minX(), r.maxY()});
            const Vec2 hi = pass_.toPixel.apply(Vec2{r.maxX(), r.minY()});
            const SDL_Rect px{int(std::lround(lo.x)), int(std::lround(lo.y)),
                              int(std::lround(hi.x) - std::lround(lo.x)),
                              int(std::lround(hi.y) - std::lround(lo.y))};
            for (const SDL_Rect& area : pass_.areas) {
                SDL_Rect cut;
                if (!meet(px, area, cut)) continue;  // SDL would take an empty clip for none
                SDL_RenderSetClipRect(renderer_, &cut);
                drawBatch();
            }
        }
        SDL_RenderSetClipRect(renderer_, &pass_.reach);
    }
    batch_.vertices.clear();
    batch_.indices.clear();
}

void SdlCanvas::drawBatch() {
    SDL_RenderGeometry(renderer_, batch_.texture, batch_.vertices.data(), int(batch_.vertices.size()),
                       batch_.indices.data(), int(batch_.indices.size()));
    ++drawCalls_;
}

void SdlCanvas::drawQuad(const DrawQuad& q, const std::vector<Rect>* clip) {
    if (q.tint.a == 0 || q.size.width <= 0 || q.size.height <= 0) return;
    const Affine m = pass_.toPixel * q.transform;
    const float w = q.size.width, h = q.size.height;
    // Corners in local points and where they sit in the source (0..1, top row at y = h).
    const float local[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float fx[4] = {0, 1, 1, 0}, fy[4] = {1, 1, 0, 0};
    SDL_Vertex v[4];
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
        v[i].position = toPixel(m, local[i][0], local[i][1]);
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    const SDL_Rect reach{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1 - x0)) + 3,
                         int(std::ceil(y1 - y0)) + 3};
    SDL_Rect inside;
    if (!meet(reach, pass_.reach, inside)) return;
    TexturePlace at{nullptr, {1, 1}, Rect(0, 0, 1, 1)};
    if (q.image) {
        if (q.image->width <= 0 || q.image->height <= 0) return;
        const Size size{float(q.image->width), float(q.image->height)};
        at = {textureFor(*q.image), size, Rect(0, 0, size.width, size.height)};
    } else if (q.picture) {
        at = pictures_.textureFor(*q.picture, q.source, renderer_);
    }
    SDL_Texture* tex = at.texture;
    if ((q.image || q.picture) && !tex) return;
    const float iw = at.textureSize.width, ih = at.textureSize.height;
    const float ox = at.area.minX(), oy = at.area.minY();
    const SDL_Color colour{q.tint.r, q.tint.g, q.tint.b, q.tint.a};
    for (int i = 0; i < 4; ++i) {
        const float sx = q.flipX ? 1 - fx[i] : fx[i], sy = q.flipY ? 1 - fy[i] : fy[i];
        v[i].color = colour;
        v[i].tex_coord = {(ox + q.source.minX() + sx * q.source.size.width) / iw,
                          (oy + q.source.minY() + sy * q.source.size.height) / ih};
    }
    const SDL_BlendMode mode = q.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (clip || pass_.areas.size() == 1) {  // the clip rectangles do the cutting
        queue(tex, mode, clip, v, 4);
        return;
    }
    for (const SDL_Rect& area : pass_.areas) {
        if (!meet(reach, area, inside)) continue;
        if (SDL_RectEquals(&inside, &reach)) {
            queue(tex, mode, nullptr, v, 4);
            continue;
        }
        SDL_Vertex cut[kMostCutCorners];
        const int corners = cutToArea(v, area, cut);
        if (corners >= 3) queue(tex, mode, nullptr, cut, corners);  // its margin may reach, not itself
    }
}

}  // namespace engine
