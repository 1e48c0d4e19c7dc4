/*
 * Loads a PNG through cairo and gives keptBoxOf a function that reads alpha straight from the
 * surface's memory, leaving the box arithmetic to that template.
 */
#include "art/gen/kept_box.hpp"

#include <cairo.h>

#include <cstdint>
#include <iostream>

namespace art {

std::optional<KeptBox> keptBoxOfFile(const std::filesystem::path& png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::cerr << png << ": cannot read it back to find its box\n";
        // A failed load still returns a surface object, which has to be released.
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool withAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    // ARGB32 words in native order; a picture without alpha is opaque everywhere.
    const KeptBox box = keptBoxOf(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                                  [&](int x, int y) {
                                      // Both returns must have the same unsigned type for the
                                      // lambda's return type to be deduced.
                                      if (!withAlpha) return 255u;
                                      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                                      return row[x] >> 24;
                                  });
    // The pixel memory belongs to the surface, so the box is worked out before this.
    cairo_surface_destroy(surface);
    return box;
}

}  // namespace art
