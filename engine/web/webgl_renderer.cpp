#include "engine/web/webgl_renderer.hpp"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/atlas_pages.hpp"
#include "engine/core/log.hpp"
#include "engine/core/picture.hpp"

namespace engine {
namespace {

// Quads in one draw call at most: four vertices each, indexed by 16 bits.
constexpr int kMaxBatchQuads = 16384;

// Texels arrive as the picture's words' bytes (B, G, R, A), premultiplied: the shader reads
// them back in order and multiplies by the vertex colour (premultiplied too).
constexpr const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos, 0.0, 1.0);
})";
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_uv).bgra * v_color;
})";

struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

GLuint makeTexture(int width, int height, const void* bytes) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return id;
}

// Where an image's texels are: a texture of `width` x `height` texels, the image's top
// left texel at (x, y).
struct TexturePlace {
    GLuint id = 0;
    float width = 1, height = 1, x = 0, y = 0;
};

// The shared pages of the images that fit (laid out by AtlasPages), so that quads in a row
// showing different pictures are one draw call.
class GlAtlas {
public:
    explicit GlAtlas(int side) : layout_(side) {}
    ~GlAtlas() {
        for (auto& [number, id] : pages_) glDeleteTextures(1, &id);
    }
    GlAtlas(const GlAtlas&) = delete;
    GlAtlas& operator=(const GlAtlas&) = delete;

    std::optional<AtlasPages::Spot> add(const Image& img) {
        const std::optional<AtlasPages::Spot> spot = layout_.add(img.width, img.height);
        if (!spot) return std::nullopt;
        const int side = layout_.pageSide(), b = AtlasPages::kBorder;
        if (spot->newPage) pages_[spot->page] = makeTexture(side, side, nullptr);
        glBindTexture(GL_TEXTURE_2D, pages_[spot->page]);
        const std::vector<std::uint32_t> texels = withBorder(img.argb.data(), img.width, img.height, b);
        glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x - b, spot->y - b, img.width + 2 * b, img.height + 2 * b, GL_RGBA,
                        GL_UNSIGNED_BYTE, texels.data());
        return spot;
    }
    void remove(const AtlasPages::Spot& spot) {
        if (!layout_.remove(spot)) return;
        glDeleteTextures(1, &pages_[spot.page]);
        pages_.erase(spot.page);
    }
    [[nodiscard]] TexturePlace place(const AtlasPages::Spot& spot) const {
        const float side = float(layout_.pageSide());
        return {pages_.at(spot.page), side, side, float(spot.x), float(spot.y)};
    }

private:
    AtlasPages layout_;
    std::unordered_map<int, GLuint> pages_;
};

// What the renderer keeps with an image, freed with the image: a texture of its own, or
// its spot on a page (the pages live as long as any image is on them).
struct GlTexture : RendererSlot::Data {
    GLuint id = 0;
    int width = 0, height = 0;
    ~GlTexture() override { glDeleteTextures(1, &id); }
};
struct GlAtlasSpot : RendererSlot::Data {
    std::shared_ptr<GlAtlas> atlas;
    AtlasPages::Spot spot;
    GlAtlasSpot(std::shared_ptr<GlAtlas> a, AtlasPages::Spot s) : atlas(std::move(a)), spot(s) {}
    ~GlAtlasSpot() override { atlas->remove(spot); }
};
// An image's textures: the whole image's, and one for each part of it drawn.
struct GlImageTextures : RendererSlot::Data {
    std::unique_ptr<RendererSlot::Data> whole;
    std::vector<std::pair<PixelBox, std::unique_ptr<RendererSlot::Data>>> parts;
};

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log(std::string("webgl: shader does not compile: ") + text);
    }
    return shader;
}

std::uint8_t scaled(std::uint8_t c, std::uint8_t a) { return std::uint8_t((c * a + 127) / 255); }

}  // namespace

struct WebGlRenderer::Impl {
    Size design = kDesignSize;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GLuint program = 0, vertices = 0, indices = 0, white = 0;
    int width = 0, height = 0;  // the canvas in pixels
    std::shared_ptr<GlAtlas> atlas;  // null: the GPU takes no page
    std::vector<Vertex> batch;
    GLuint batchTexture = 0;
    bool batchAdditive = false;
    const std::vector<Rect>* batchClip = nullptr;
    int drawCalls = 0;

    bool open(Size d) {
        design = d;
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.alpha = false;
        attrs.antialias = false;
        attrs.premultipliedAlpha = true;
        attrs.preserveDrawingBuffer = true;  // a held frame stays readable for screenshots
        context = emscripten_webgl_create_context("#canvas", &attrs);
        if (context <= 0) {
            log("webgl: the canvas has no WebGL context");
            return false;
        }
        emscripten_webgl_make_context_current(context);
        buildProgram();
        buildBuffers();
        const std::uint32_t opaqueWhite = 0xffffffff;
        white = makeTexture(1, 1, &opaqueWhite);
        GLint most = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
        if (const int side = AtlasPages::pageSideFor(most); side > 0 && !atlas) atlas = std::make_shared<GlAtlas>(side);
        return true;
    }

    void buildProgram() {
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
        glBindAttribLocation(program, 0, "a_pos");
        glBindAttribLocation(program, 1, "a_uv");
        glBindAttribLocation(program, 2, "a_color");
        glLinkProgram(program);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    }

    void buildBuffers() {
        std::vector<std::uint16_t> index(std::size_t(kMaxBatchQuads) * 6);
        for (int q = 0; q < kMaxBatchQuads; ++q) {
            const auto base = std::uint16_t(q * 4);
            const std::uint16_t quad[6] = {base, std::uint16_t(base + 1), std::uint16_t(base + 2),
                                           base, std::uint16_t(base + 2), std::uint16_t(base + 3)};
            std::copy(quad, quad + 6, index.begin() + q * 6);
        }
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(index.size() * 2), index.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glEnable(GL_BLEND);
    }

    // The texels of `source` (image pixels): the image's place, or a part's own (see
    // texelsReached), uploaded on first use.
    TexturePlace textureFor(const Image& img, const Rect& source) {
        auto* kept = dynamic_cast<GlImageTextures*>(img.renderer.data.get());
        if (!kept) {
            img.renderer.data = std::make_unique<GlImageTextures>();
            kept = static_cast<GlImageTextures*>(img.renderer.data.get());
        }
        const PixelBox texels = texelsReached(source, img.width, img.height);
        if (texels == PixelBox{0, 0, img.width, img.height}) {
            if (!kept->whole) kept->whole = upload(img);
            return placeOf(*kept->whole);
        }
        for (const auto& [box, part] : kept->parts)
            if (box == texels) return partPlace(*part, box);
        kept->parts.emplace_back(texels, upload(texelsIn(img, texels)));
        return partPlace(*kept->parts.back().second, texels);
    }

    std::unique_ptr<RendererSlot::Data> upload(const Image& img) {
        if (atlas)
            if (const auto spot = atlas->add(img)) return std::make_unique<GlAtlasSpot>(atlas, *spot);
        auto t = std::make_unique<GlTexture>();
        t->id = makeTexture(img.width, img.height, img.argb.data());
        t->width = img.width;
        t->height = img.height;
        return t;
    }

    static TexturePlace placeOf(const RendererSlot::Data& d) {
        if (const auto* s = dynamic_cast<const GlAtlasSpot*>(&d)) return s->atlas->place(s->spot);
        const auto& t = static_cast<const GlTexture&>(d);
        return {t.id, float(t.width), float(t.height), 0, 0};
    }
    // Where the image's top left texel would lie for a part uploaded alone.
    static TexturePlace partPlace(const RendererSlot::Data& d, const PixelBox& box) {
        TexturePlace at = placeOf(d);
        at.x -= float(box.x);
        at.y -= float(box.y);
        return at;
    }

    void present(const DrawList& list) {
        emscripten_webgl_make_context_current(context);
        emscripten_webgl_get_drawing_buffer_size(context, &width, &height);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawCalls = 0;
        for (const DrawQuad& q : list.quads) {
            const bool clipped = q.clip >= 0 && std::size_t(q.clip) < list.clips.size();
            add(q, clipped ? &list.clips[std::size_t(q.clip)] : nullptr);
        }
        flush();
    }

    void add(const DrawQuad& q, const std::vector<Rect>* clip) {
        if (q.tint.a == 0 || q.size.width <= 0 || q.size.height <= 0) return;
        if (q.image && (q.image->width <= 0 || q.image->height <= 0)) return;
        const TexturePlace at = q.image ? textureFor(*q.image, q.source) : TexturePlace{white};
        const GLuint texture = at.id;
        if (texture != batchTexture || q.additive != batchAdditive || clip != batchClip ||
            batch.size() >= std::size_t(kMaxBatchQuads) * 4) {
            flush();
            batchTexture = texture;
            batchAdditive = q.additive;
            batchClip = clip;
        }
        const float w = q.size.width, h = q.size.height;
        const float local[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const float fx[4] = {0, 1, 1, 0}, fy[4] = {1, 1, 0, 0};
        const Color c = q.tint;
        for (int i = 0; i < 4; ++i) {
            const float sx = q.flipX ? 1 - fx[i] : fx[i], sy = q.flipY ? 1 - fy[i] : fy[i];
            const Vec2 p = q.transform.apply(Vec2{local[i][0], local[i][1]});
            batch.push_back({p.x / design.width * 2 - 1, p.y / design.height * 2 - 1,
                             q.image ? (at.x + q.source.minX() + sx * q.source.size.width) / at.width : 0.5f,
                             q.image ? (at.y + q.source.minY() + sy * q.source.size.height) / at.height : 0.5f,
                             scaled(c.r, c.a), scaled(c.g, c.a), scaled(c.b, c.a), c.a});
        }
    }

    void flush() {
        if (batch.empty()) return;
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBlendFunc(GL_ONE, batchAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.size() * sizeof(Vertex)), batch.data(), GL_STREAM_DRAW);
        const auto count = GLsizei(batch.size() / 4 * 6);
        if (!batchClip) {
            glDisable(GL_SCISSOR_TEST);
            draw(count);
        } else {
            // A union of rectangles: once per rectangle (the game's stencils do not overlap).
            glEnable(GL_SCISSOR_TEST);
            for (const Rect& r : *batchClip) scissored(r, count);
        }
        batch.clear();
    }

    void scissored(const Rect& r, GLsizei count) {
        const float sx = float(width) / design.width, sy = float(height) / design.height;
        const long x0 = std::lround(r.minX() * sx), x1 = std::lround(r.maxX() * sx);
        const long y0 = std::lround(r.minY() * sy), y1 = std::lround(r.maxY() * sy);
        if (x1 <= x0 || y1 <= y0) return;
        glScissor(GLint(x0), GLint(y0), GLsizei(x1 - x0), GLsizei(y1 - y0));
        draw(count);
    }

    void draw(GLsizei count) {
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls;
    }
};

WebGlRenderer::WebGlRenderer() : impl_(std::make_unique<Impl>()) {}
WebGlRenderer::~WebGlRenderer() = default;
bool WebGlRenderer::open(Size design) { return impl_->open(design); }
void WebGlRenderer::present(const DrawList& list) { impl_->present(list); }
void WebGlRenderer::finish() {
    std::uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // returns once drawn
}
int WebGlRenderer::lastDrawCalls() const { return impl_->drawCalls; }

}  // namespace engine
