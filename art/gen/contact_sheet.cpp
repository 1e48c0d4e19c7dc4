/*
 * Lays the manifest's pictures out in a grid of thumbnails on a white sheet, captions them with
 * name and size, and saves the sheet as a PNG. The manifest gives the order and captions, while
 * the pixels come from the files in the asset folder. A file that fails to load leaves its cell
 * with just the checkerboard and caption; the sheet is still written, but the result is false.
 */
#include "art/gen/contact_sheet.hpp"

#include <algorithm>
#include <iostream>
#include <vector>

#include "art/gen/canvas.hpp"
#include "art/manifest.hpp"

namespace art {
namespace {
constexpr int kColumns = 12;
constexpr int kThumb = 180;
constexpr int kCellW = 200;
constexpr int kCellH = 226;

// Nine by nine squares of 20 fill the 180-pixel thumbnail area, so transparent parts of a picture
// stand out.
void checker(cairo_t* cr, double x, double y) {
    for (int i = 0; i < kThumb / 20; ++i)
        for (int j = 0; j < kThumb / 20; ++j) {
            cairo_rectangle(cr, x + i * 20, y + j * 20, 20, 20);
            double v = (i + j) % 2 ? 0.86 : 0.95;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_fill(cr);
        }
}
}  // namespace

bool writeContactSheet(const std::filesystem::path& assetDir, const std::filesystem::path& file) {
    std::vector<const AssetRecipe*> pictures;
    for (const auto& r : assetManifest())
        if (r.kind == AssetKind::Picture && r.look != Look::Marker) pictures.push_back(&r);
    // Rounds up to whole rows: 25 pictures give (25 + 11) / 12 = 3.
    const int rows = int(pictures.size() + kColumns - 1) / kColumns;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * kCellW, rows * kCellH);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    int missing = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Picture 13 goes to column 1, row 1, so its thumbnail area starts at (210, 232). This
        // bare surface has y pointing down, which puts the captions below.
        const double x = double(i % kColumns) * kCellW + 10, y = double(i / kColumns) * kCellH + 6;
        checker(cr, x, y);
        cairo_surface_t* pic = cairo_image_surface_create_from_png((assetDir / pictures[i]->name).c_str());
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            const double w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
            // Shrinks to fit but never enlarges: a 360 x 90 picture gets 0.5 and is drawn 180 x
            // 45.
            const double s = std::min(1.0, std::min(kThumb / w, kThumb / h));
            cairo_save(cr);
            cairo_translate(cr, x + (kThumb - w * s) / 2, y + (kThumb - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        } else {
            ++missing;
        }
        // On failure cairo returns an error surface, not null, so both branches end in the same
        // destroy.
        cairo_surface_destroy(pic);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.25);
        cairo_move_to(cr, x, y + kThumb + 16);
        cairo_show_text(cr, pictures[i]->name.c_str());
        cairo_move_to(cr, x, y + kThumb + 30);
        const std::string size = std::to_string(pictures[i]->width) + " x " + std::to_string(pictures[i]->height);
        cairo_show_text(cr, size.c_str());
    }
    cairo_destroy(cr);
    bool ok = writePng(sheet, file);
    cairo_surface_destroy(sheet);
    if (missing) std::cerr << "clinic_artgen: contact sheet: " << missing << " pictures missing in " << assetDir << "\n";
    return ok && missing == 0;
}

}  // namespace art
