#include "engine/sdl/partial_present.hpp"

#include <cstring>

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

}  // namespace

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
    return p;
}

bool PartialPresent::putUp(SDL_Renderer* renderer, const std::vector<SDL_Rect>& boxes, SDL_Point size) const {
    constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    SDL_RenderFlush(renderer);
    void* display = display_();
    const unsigned long drawable = drawable_();
    if (!display || drawable == 0) return false;
    unsigned w = 0, h = 0;
    query_(display, drawable, kGlxWidth, &w);
    query_(display, drawable, kGlxHeight, &h);
    if (int(w) != size.x || int(h) != size.y) return false;
    const SDL_Rect whole{0, 0, size.x, size.y};
    for (const SDL_Rect& b : boxes) {
        SDL_Rect in;
        // OpenGL counts rows from the bottom.
        if (SDL_IntersectRect(&b, &whole, &in) == SDL_TRUE)
            copy_(display, drawable, in.x, size.y - in.y - in.h, in.w, in.h);
    }
    return true;
}

}  // namespace engine
