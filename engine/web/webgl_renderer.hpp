// WebGlRenderer: draws the draw list on the page's canvas with WebGL. The design is
// stretched exactly onto the canvas (the page keeps the canvas in the design's shape, bars
// around it). Each picture is uploaded premultiplied once, on its first drawing: onto a
// shared page when it fits one (see AtlasPages), else as a texture of its own. Runs of quads
// with the same texture, blending and clip go out as one draw call.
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
    // Waits until the GPU has drawn what was presented (benchmarks).
    void finish();
    // Draw calls of the last frame (for the benchmark page).
    [[nodiscard]] int lastDrawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
