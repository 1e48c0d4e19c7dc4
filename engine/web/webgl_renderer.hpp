// WebGlRenderer: draws the draw list on the page's canvas with WebGL. The design is
// stretched exactly onto the canvas (the page keeps the canvas in the design's shape, bars
// around it). Each picture is uploaded premultiplied once, on its first drawing: onto a
// shared page when it fits one (see AtlasPages), else as a texture of its own. Runs of quads
// with the same texture, blending and clip go out as one draw call. The drawing buffer
// keeps the last frame, so a frame repaints only the boxes where it differs from it
// (nothing when it does not): each box cleared and drawn again cut to it, the pixels those
// of a whole frame. A lost WebGL context is waited out; once restored, everything is built
// and uploaded again and the next frame is drawn whole.
#pragma once

#include <memory>

#include "engine/core/design.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/math.hpp"

namespace engine {

class WebGlRenderer {
public:
    WebGlRenderer();
    ~WebGlRenderer();
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // False (logged) when the page's canvas has no WebGL.
    bool open(Size design = kDesignSize);
    void present(const DrawList& list);
    // The last frame drawn again whole (to compare with what the boxes made of it).
    void redrawWhole();
    // The next frame is drawn whole (benchmarks that count a whole frame's calls).
    void forgetKeptFrame();
    // Waits until the GPU has drawn what was presented (benchmarks).
    void finish();
    // Draw calls of the last frame (for the benchmark page).
    [[nodiscard]] int lastDrawCalls() const;
    // The share of the canvas the last frame repainted (0: it drew nothing, 1: all of it).
    [[nodiscard]] double lastShare() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
