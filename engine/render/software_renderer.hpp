// Off-screen software target: draws a draw list into a premultiplied ARGB image, no display
// needed. Design points (origin bottom-left, y up) are stretched onto the image (rows
// top-down), the same exact fit as the window. pixman composites each quad over the pixels
// of its screen box that lie in its clip: one composite (two for an RGB tint), sampled
// bilinearly or nearest, blended normally or additively; a picture drawn one texel a pixel
// across and squashed only down has its rows read a band ahead, then composited one texel a
// pixel (the same pixels, at memory speed); any other picture only scaled is drawn row by row
// by the renderer itself (scaled_rows.hpp), a turned picture sampled bilinearly straight onto
// the target (turned_rows.hpp), pixman's pixels again. Nothing is allocated per frame:
// pixman's view of each picture is kept with the picture, the target is reused.
#pragma once

#include <memory>
#include <span>

#include "engine/core/design.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/math.hpp"
#include "engine/core/picture.hpp"

namespace engine {

enum class Sampling { Nearest, Bilinear };

class SoftwareRenderer {
public:
    static constexpr Size kDesignSize = ::engine::kDesignSize;

    SoftwareRenderer(int width, int height, Size design = kDesignSize);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    void setClearColor(Color c) { clear_ = c; }
    // For scaled and turned quads; a quad drawn one texel a pixel reads texels as they are.
    void setSampling(Sampling s) { sampling_ = s; }
    // Clears the target and draws the list in order.
    void render(const DrawList& list);
    // Clears only `boxes` (pixels from the top left) and draws the list in order; the rest of
    // the target keeps what it held. For a list clipped to those boxes (a window repainting
    // only where the frame changed): clearing the whole target would cost more than drawing.
    void renderInto(const DrawList& list, std::span<const PixelBox> boxes);
    [[nodiscard]] const Image& image() const { return target_; }
    // The pixel at column x, row y from the top, in straight colour.
    [[nodiscard]] Color pixel(int x, int y) const;
    // The pixel under a design point.
    [[nodiscard]] Color pixelAt(Vec2 design) const;

private:
    struct Compositor;

    Image target_;
    Size design_;
    Affine worldToPixel_;
    Color clear_{0, 0, 0, 255};
    Sampling sampling_ = Sampling::Bilinear;
    std::unique_ptr<Compositor> compositor_;
};

}  // namespace engine
