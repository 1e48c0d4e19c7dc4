#include "engine/sdl/partial_present.hpp"

#include <SDL_opengl.h>

#include <cstring>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

template <typename F>
F glFunction(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Whether the space-separated `list` holds the word `name`.
bool holdsWord(const char* list, const char* name) {
    const std::size_t n = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += n) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[n] == ' ' || at[n] == '\0')) return true;
    }
    return false;
}

// Our renderer's 0xAARRGGBB words as OpenGL reads them: a texture given them this way, with
// no size in its internal format, takes the same byte order and fills by plain copies.
constexpr GLenum kPictureFormat = GL_BGRA, kPictureType = GL_UNSIGNED_INT_8_8_8_8_REV;

}  // namespace

// OpenGL 1.x functions have no pointer types of their own: the declarations give them (only
// their types are taken; the functions come from SDL_GL_GetProcAddress).
struct PartialPresent::Blit {
    decltype(&::glGetIntegerv) getInteger = nullptr;
    decltype(&::glIsEnabled) isEnabled = nullptr;
    decltype(&::glEnable) enable = nullptr;
    decltype(&::glDisable) disable = nullptr;
    decltype(&::glGenTextures) genTextures = nullptr;
    decltype(&::glDeleteTextures) deleteTextures = nullptr;
    decltype(&::glBindTexture) bindTexture = nullptr;
    decltype(&::glTexParameteri) texParameter = nullptr;
    decltype(&::glTexImage2D) texImage = nullptr;
    decltype(&::glTexSubImage2D) texSubImage = nullptr;
    decltype(&::glPixelStorei) pixelStore = nullptr;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attachTexture = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
    GLuint texture = 0, framebuffer = 0;  // freed with the context
    int width = 0, height = 0;            // the texture's
    bool broken = false;

    // The blit is core from OpenGL 3.0 and in every Mesa driver; its functions are looked
    // up by name, and a missing one leaves the boxes to SDL's drawing.
    static std::shared_ptr<Blit> ofCurrentContext() {
        auto b = std::make_shared<Blit>();
        b->getInteger = glFunction<decltype(&::glGetIntegerv)>("glGetIntegerv");
        b->isEnabled = glFunction<decltype(&::glIsEnabled)>("glIsEnabled");
        b->enable = glFunction<decltype(&::glEnable)>("glEnable");
        b->disable = glFunction<decltype(&::glDisable)>("glDisable");
        b->genTextures = glFunction<decltype(&::glGenTextures)>("glGenTextures");
        b->deleteTextures = glFunction<decltype(&::glDeleteTextures)>("glDeleteTextures");
        b->bindTexture = glFunction<decltype(&::glBindTexture)>("glBindTexture");
        b->texParameter = glFunction<decltype(&::glTexParameteri)>("glTexParameteri");
        b->texImage = glFunction<decltype(&::glTexImage2D)>("glTexImage2D");
        b->texSubImage = glFunction<decltype(&::glTexSubImage2D)>("glTexSubImage2D");
        b->pixelStore = glFunction<decltype(&::glPixelStorei)>("glPixelStorei");
        b->genFramebuffers = glFunction<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        b->bindFramebuffer = glFunction<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        b->attachTexture = glFunction<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
        b->status = glFunction<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        b->blit = glFunction<PFNGLBLITFRAMEBUFFERPROC>("glBlitFramebuffer");
        const bool all = b->getInteger && b->isEnabled && b->enable && b->disable && b->genTextures &&
                         b->deleteTextures && b->bindTexture && b->texParameter && b->texImage && b->texSubImage &&
                         b->pixelStore && b->genFramebuffers && b->bindFramebuffer && b->attachTexture && b->status &&
                         b->blit;
        return all ? b : nullptr;
    }

    // The texture at the picture's size, read through the framebuffer; false if OpenGL
    // cannot read it so.
    bool fit(int w, int h) {
        if (texture && w == width && h == height) return true;
        if (!framebuffer) genFramebuffers(1, &framebuffer);
        if (texture) deleteTextures(1, &texture);
        genTextures(1, &texture);
        bindTexture(GL_TEXTURE_2D, texture);
        texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        texParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        texImage(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, kPictureFormat, kPictureType, nullptr);
        bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        attachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        width = w;
        height = h;
        return status(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Each box into the texture, then across to the same place in the back buffer. OpenGL
    // counts the window's rows from the bottom and the texture's from its first row (the
    // picture's top): the blit turns the box over, which in Mesa's own rows is no turn at
    // all, so it stays a copy. SDL keeps its own account of the state touched here, so all
    // of it is put back as it was.
    bool copy(const Image& picture, const std::vector<SDL_Rect>& boxes, SDL_Point at, int drawableHeight) {
        GLint texture2d = 0, readFb = 0, drawFb = 0, rowLength = 0, alignment = 0;
        getInteger(GL_TEXTURE_BINDING_2D, &texture2d);
        getInteger(GL_READ_FRAMEBUFFER_BINDING, &readFb);
        getInteger(GL_DRAW_FRAMEBUFFER_BINDING, &drawFb);
        getInteger(GL_UNPACK_ROW_LENGTH, &rowLength);
        getInteger(GL_UNPACK_ALIGNMENT, &alignment);
        const bool scissor = isEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        const bool ready = fit(picture.width, picture.height);
        if (ready) {
            bindTexture(GL_TEXTURE_2D, texture);
            bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
            bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            if (scissor) disable(GL_SCISSOR_TEST);
            pixelStore(GL_UNPACK_ROW_LENGTH, picture.width);
            pixelStore(GL_UNPACK_ALIGNMENT, 4);
            for (const SDL_Rect& b : boxes) {
                const std::uint32_t* first = &picture.argb[std::size_t(b.y) * std::size_t(picture.width) + std::size_t(b.x)];
                texSubImage(GL_TEXTURE_2D, 0, b.x, b.y, b.w, b.h, kPictureFormat, kPictureType, first);
                const int top = drawableHeight - (at.y + b.y);
                blit(b.x, b.y, b.x + b.w, b.y + b.h, at.x + b.x, top, at.x + b.x + b.w, top - b.h, GL_COLOR_BUFFER_BIT,
                     GL_NEAREST);
            }
        }
        if (scissor) enable(GL_SCISSOR_TEST);
        pixelStore(GL_UNPACK_ROW_LENGTH, rowLength);
        pixelStore(GL_UNPACK_ALIGNMENT, alignment);
        bindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFb));
        bindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFb));
        bindTexture(GL_TEXTURE_2D, GLuint(texture2d));
        return ready;
    }
};

std::vector<SDL_Rect> boxesShown(const std::vector<SDL_Rect>& boxes, const Image& picture, SDL_Point at,
                                 SDL_Point size) {
    const SDL_Rect inPicture{0, 0, picture.width, picture.height};
    const SDL_Rect inDrawing{-at.x, -at.y, size.x, size.y};
    std::vector<SDL_Rect> shown;
    for (const SDL_Rect& b : boxes) {
        SDL_Rect p, d;
        if (SDL_IntersectRect(&b, &inPicture, &p) == SDL_TRUE && SDL_IntersectRect(&p, &inDrawing, &d) == SDL_TRUE)
            shown.push_back(d);
    }
    return shown;
}

bool holdsPictureWords(const SDL_Surface& surface) {
    const SDL_PixelFormat* f = surface.format;
    return f && f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0xff00u && f->Bmask == 0xffu &&
           (f->Amask == 0 || f->Amask == 0xff000000u);
}

std::vector<SDL_Rect> copyBoxes(const Image& picture, const std::vector<SDL_Rect>& boxes, SDL_Surface& surface,
                                SDL_Point at) {
    std::vector<SDL_Rect> shown;
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return shown;
    for (const SDL_Rect& b : boxesShown(boxes, picture, at, {surface.w, surface.h})) {
        auto* row = static_cast<unsigned char*>(surface.pixels) + std::size_t(at.y + b.y) * std::size_t(surface.pitch) +
                    std::size_t(at.x + b.x) * 4;
        const std::uint32_t* from = &picture.argb[std::size_t(b.y) * std::size_t(picture.width) + std::size_t(b.x)];
        for (int y = 0; y < b.h; ++y, row += surface.pitch, from += picture.width)
            std::memcpy(row, from, std::size_t(b.w) * 4);
        shown.push_back({at.x + b.x, at.y + b.y, b.w, b.h});
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return shown;
}

std::optional<PartialPresent> PartialPresent::ofCurrentContext() {
    if (!SDL_GL_GetCurrentContext()) return std::nullopt;
    using QueryExtensions = const char* (*)(void* display, int screen);
    PartialPresent p;
    p.display_ = glFunction<CurrentDisplay>("glXGetCurrentDisplay");
    p.drawable_ = glFunction<CurrentDrawable>("glXGetCurrentDrawable");
    const auto query = glFunction<QueryExtensions>("glXQueryExtensionsString");
    void* display = p.display_ ? p.display_() : nullptr;
    if (!display || !p.drawable_ || !query || p.drawable_() == 0) return std::nullopt;
    // Names of functions are always found under GLX: only the extension list tells.
    const char* extensions = query(display, 0);
    if (!holdsWord(extensions, "GLX_MESA_copy_sub_buffer")) return std::nullopt;
    p.copy_ = glFunction<CopySubBuffer>("glXCopySubBufferMESA");
    p.query_ = glFunction<QueryDrawable>("glXQueryDrawable");
    if (!p.copy_ || !p.query_) return std::nullopt;
    p.blit_ = Blit::ofCurrentContext();
    return p;
}

bool PartialPresent::copiesPictures() const { return blit_ && !blit_->broken; }

// Whether the window's drawable is still `size` (asked of the X server once between swaps).
bool PartialPresent::sized(SDL_Point size) const {
    constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    if (checked_ && checked_->x == size.x && checked_->y == size.y) return true;
    void* display = display_();
    const unsigned long drawable = drawable_();
    if (!display || drawable == 0) return false;
    unsigned w = 0, h = 0;
    query_(display, drawable, kGlxWidth, &w);
    query_(display, drawable, kGlxHeight, &h);
    if (int(w) != size.x || int(h) != size.y) return false;
    checked_ = size;
    return true;
}

void PartialPresent::copyOut(const std::vector<SDL_Rect>& boxes, SDL_Point size) const {
    void* display = display_();
    const unsigned long drawable = drawable_();
    const SDL_Rect whole{0, 0, size.x, size.y};
    for (const SDL_Rect& b : boxes) {
        SDL_Rect in;
        // OpenGL counts rows from the bottom.
        if (SDL_IntersectRect(&b, &whole, &in) == SDL_TRUE)
            copy_(display, drawable, in.x, size.y - in.y - in.h, in.w, in.h);
    }
}

bool PartialPresent::putUp(SDL_Renderer* renderer, const std::vector<SDL_Rect>& boxes, SDL_Point size) const {
    SDL_RenderFlush(renderer);
    if (!sized(size)) return false;
    copyOut(boxes, size);
    return true;
}

bool PartialPresent::putUpFrom(SDL_Renderer* renderer, const Image& picture, const std::vector<SDL_Rect>& boxes,
                               SDL_Point at, SDL_Point size) {
    if (!copiesPictures()) return false;
    SDL_RenderFlush(renderer);
    if (!sized(size)) return false;
    const std::vector<SDL_Rect> inside = boxesShown(boxes, picture, at, size);
    std::vector<SDL_Rect> shown;
    for (const SDL_Rect& b : inside) shown.push_back({b.x + at.x, b.y + at.y, b.w, b.h});
    if (!blit_->copy(picture, inside, at, size.y)) {
        blit_->broken = true;
        log("window: OpenGL cannot blit from a texture here; SDL draws the changed boxes instead");
        return false;
    }
    copyOut(shown, size);
    return true;
}

}  // namespace engine
