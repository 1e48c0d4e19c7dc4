// SdlWindow: the desktop (and Android) window. A resizable window sized to fit the screen,
// showing the device frame at the largest size that keeps its shape, with plain bars
// around it (the design fills the frame exactly, as on the device); F11 or Alt+Enter turns
// desktop fullscreen on and off. Drawn by SDL's renderer (accelerated where there is one,
// software otherwise) into a canvas texture that keeps the last frame, so a new frame
// repaints only where it differs. The window reaches nobody: pumpEvents hands back the
// mouse as touches in design points, the keys, trips to the background and back, and the
// close request, for the caller to pass on. While the mouse button is held the system
// cursor hides: the finger is the tool in hand.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/design.hpp"
#include "engine/core/director.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/math.hpp"
#include "engine/core/picture.hpp"

namespace engine {

struct WindowEvent {
    enum class Kind { Input, Away, Back, Close };
    Kind kind = Kind::Input;
    InputEvent input;  // for Input
};

class SdlWindow {
public:
    static constexpr Size kDesignSize = ::engine::kDesignSize;

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window for a device frame of `frame` pixels (the design's own shape when
    // empty). False when there is no display, quietly (the caller says what it does
    // instead); SDL's offscreen and dummy drivers count only when SDL_VIDEODRIVER asks for
    // them. False and logged when a display has no window or renderer for us.
    bool open(const char* title, Size design = kDesignSize, Size frame = {});
    [[nodiscard]] bool isOpen() const;
    // The design the game settled on once it launched (landscape and square frames have
    // their own): frames are drawn and touches mapped through it from then on.
    void setDesign(Size design);
    // Before open: SDL draws the quads even on its software renderer, as it does on a GPU
    // (tests of that path without a GPU).
    void setSdlDrawing(bool on);
    // Before open: off gives every small picture a texture of its own instead of a share of
    // an atlas page (benchmarks and tests compare the two).
    void shareSmallPictures(bool on);
    void setIcon(const Image& icon);
    // What happened since the last call, in order (valid until the next call). Repaints the
    // window when it was resized or uncovered.
    const std::vector<WindowEvent>& pumpEvents();
    // Off: mouse and keys bring nothing (a replay plays by itself); closing still works.
    void setInputEnabled(bool on);
    [[nodiscard]] bool inBackground() const;
    // Shows the frame, repainting only where it differs from the last one. The list handed
    // back holds the previous frame, to be refilled without allocating.
    void present(DrawList& frame);
    // Whether the frames handed to present must carry decoded pictures (our own renderer
    // draws them) or only the pictures (SDL keeps them as textures).
    [[nodiscard]] bool needsDecodedPictures() const;
    // The share of the frame's pixels the last present painted (0 when it was the same).
    [[nodiscard]] double lastRepaintShare() const;
    // SDL drawing calls of the last painting (quads in a row sharing a texture share one).
    [[nodiscard]] int lastDrawCalls() const;
    // Whether a frame that changed in a few boxes goes to the screen as those boxes alone.
    [[nodiscard]] bool presentsChangedBoxesOnly() const;
    // The last presented frame as the window shows it, bars included, read back.
    [[nodiscard]] Image screenshot();
    // Drops the textures (call after the picture cache is cleared).
    void forgetTextures();
    [[nodiscard]] Size pixelSize() const;  // the drawing surface in pixels
    // Where the frame shows inside the drawing surface, in pixels from the top left.
    [[nodiscard]] Rect viewport() const;
    void toggleFullscreen();
    [[nodiscard]] bool isFullscreen() const;
    [[nodiscard]] bool cursorShown() const;
    // Whether SDL's video driver `driver` shows anything, SDL_VIDEODRIVER being `asked`
    // (may be null); for open(), public for tests.
    [[nodiscard]] static bool countsAsDisplay(const char* driver, const char* asked);
    // Whether OpenGL can only be drawn by the CPU here, known without starting it: a Linux
    // desktop (SDL's video `driver` x11 or wayland) with no graphics card's device under
    // `devices` (/dev: a DRM render node, NVIDIA's control device) or LIBGL_ALWAYS_SOFTWARE
    // set (`alwaysSoftware`, may be null). Elsewhere false: OpenGL is started and asked.
    [[nodiscard]] static bool openGlOnlyOnTheCpu(const char* driver, const char* devices,
                                                 const char* alwaysSoftware);
    // Window points -> design points (y up), through the frame's place in the window.
    [[nodiscard]] Vec2 toDesign(int windowX, int windowY) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
