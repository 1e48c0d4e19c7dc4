// A cairo picture with its origin at the bottom left and y up, like the scenes, so the art
// can be drawn straight from the layout's numbers. Saved without any time stamp.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

#include "art/layout.hpp"
#include "art/manifest.hpp"

namespace art {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] cairo_t* cr() const { return cr_; }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // From here on, user coordinates are the layer's for a picture centred at `centre`.
    void useLayerCoords(Pt centre);

    bool savePng(const std::filesystem::path& file) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Writes a cairo image surface as straight-alpha RGBA PNG; false (and a log line) on failure.
bool writePng(cairo_surface_t* surface, const std::filesystem::path& file);

}  // namespace art
