// Off-screen software target: draws a draw list into an RGBA image, no display needed.
// Design points (origin bottom-left, y up) are stretched onto the image (rows top-down),
// the same exact fit as the window. Each quad is inverse-mapped pixel by pixel over its
// screen bounding box only, sampled bilinearly or nearest, blended normally or additively.
#pragma once

#include <string>

#include "engine/core/math.hpp"
#include "engine/core/design.hpp"
#include "engine/core/picture.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

enum class Sampling { Nearest, Bilinear };

class SoftwareRenderer {
public:
    static constexpr Size kDesignSize = ::engine::kDesignSize;

    SoftwareRenderer(int width, int height, Size design = kDesignSize);
    void setClearColor(Color c) { clear_ = c; }
    void setSampling(Sampling s) { sampling_ = s; }
    // Clears the target and draws the list in order.
    void render(const DrawList& list);
    [[nodiscard]] const Image& image() const { return target_; }
    // The pixel at column x, row y from the top.
    [[nodiscard]] Color pixel(int x, int y) const;
    // The pixel under a design point.
    [[nodiscard]] Color pixelAt(Vec2 design) const;

private:
    void drawQuad(const DrawQuad& q, const std::vector<Rect>* clip);

    Image target_;
    Size design_;
    Affine worldToPixel_;
    Color clear_{0, 0, 0, 255};
    Sampling sampling_ = Sampling::Bilinear;
};

// Writes straight RGBA as a PNG file; false (logged) when it cannot.
bool writePng(const Image& image, const std::string& path);

}  // namespace engine
