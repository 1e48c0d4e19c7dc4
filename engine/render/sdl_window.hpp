// SdlWindow: the desktop (and Android) window. A resizable portrait window sized to fit the
// screen, the design stretched exactly onto it, drawn by SDL's renderer (accelerated where
// there is one, software otherwise). Mouse and keys go to the director as touches in design
// points and as keys. Each picture becomes a texture once, on its first drawing. Minimizing
// (or the system sending the app away) tells the application it went to the background.
#pragma once

#include <memory>

#include "engine/core/design.hpp"
#include "engine/core/math.hpp"
#include "engine/core/picture.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

class SdlWindow {
public:
    static constexpr Size kDesignSize = ::engine::kDesignSize;

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window. False when there is no display, quietly (the caller says what it does
    // instead); SDL's offscreen and dummy drivers count only when SDL_VIDEODRIVER asks for
    // them. False and logged when a display has no window or renderer for us.
    bool open(const char* title, Size design = kDesignSize);
    [[nodiscard]] bool isOpen() const;
    // Hands pending input to the director; false once the window is asked to close.
    bool pumpEvents();
    // Off: mouse and keys reach nobody (a replay plays by itself); closing still works.
    void setInputEnabled(bool on);
    [[nodiscard]] bool inBackground() const;
    void present(const DrawList& list);
    // The last presented frame as the window shows it, read back from the renderer.
    [[nodiscard]] Image screenshot();
    // Drops the textures (call after the picture cache is cleared).
    void forgetTextures();
    [[nodiscard]] Size pixelSize() const;  // the drawing surface in pixels
    // Whether SDL's video driver `driver` shows anything, SDL_VIDEODRIVER being `asked`
    // (may be null); for open(), public for tests.
    [[nodiscard]] static bool countsAsDisplay(const char* driver, const char* asked);
    // Window points -> design points (y up); for the event pump, public for tests.
    [[nodiscard]] Vec2 toDesign(int windowX, int windowY) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
