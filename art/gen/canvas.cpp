/*
 * Wraps a cairo picture in y-up coordinates for the painters and encodes cairo surfaces as PNG
 * through libpng. The constructor flips the axes and sets round joins and caps, painters then draw
 * through the shared context, and savePng hands the surface to writePng. writePng needs no Canvas,
 * so a sheet drawn on a bare surface can use it too. useLayerCoords changes the same context's
 * transform, so it has to run before any path given in layer coordinates.
 */
#include "art/gen/canvas.hpp"

#include <png.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Moves the origin to the bottom edge, then turns y upwards: in a picture 100 high, y = 30
    // lands on device row 70.
    cairo_translate(cr_, 0, height);
    cairo_scale(cr_, 1, -1);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// A picture 100 wide centred at x = 390 shifts by -(390 - 50) = -340, so layer x 390 falls on its
// column 50. The shift adds to the current transform, so a second call would move the drawing
// again.
void Canvas::useLayerCoords(Pt centre) {
    cairo_translate(cr_, -(centre.x - width_ / 2.0), -(centre.y - height_ / 2.0));
}

bool Canvas::savePng(const std::filesystem::path& file) const { return writePng(surface_, file); }

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file) {
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) {
        std::cerr << "clinic_artgen: cannot write " << file << "\n";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::cerr << "clinic_artgen: PNG encoder failed on " << file << "\n";
        return false;
    }
    png_init_io(png, out.get());
    // Fast settings: the set is rebuilt often and the pictures are mostly flat colour.
    png_set_compression_level(png, 3);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(std::size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        auto* src = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = src[x];
            unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a != 0 && a != 255) {  // cairo keeps colours premultiplied
                // Divides the alpha back out, with a / 2 for rounding: a = 128, r = 64 gives
                // (16320 + 64) / 128 = 128. Zero alpha is kept out because it would divide by
                // zero.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            unsigned char* d = &row[std::size_t(x) * 4];
            d[0] = static_cast<unsigned char>(r);
            d[1] = static_cast<unsigned char>(g);
            d[2] = static_cast<unsigned char>(b);
            d[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace art
