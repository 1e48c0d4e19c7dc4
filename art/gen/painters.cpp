#include "art/gen/painters.hpp"

#include "art/gen/shapes.hpp"

namespace art {
namespace {

PainterTable buildTable() {
    PainterTable t{};
    addRoomPainters(t);
    addUiPainters(t);
    addPeoplePainters(t);
    addMouthPainters(t);
    addToolPainters(t);
    addPopupPainters(t);
    addIconPainters(t);
    addAppIconPainters(t);
    return t;
}

const PainterTable& table() {
    static const PainterTable t = buildTable();
    return t;
}

// A shadow copies its tool's silhouette, dark and soft, nudged down and right.
void paintShadow(Canvas& c, const AssetRecipe& r) {
    const AssetRecipe* src = findAsset(r.source);
    if (!src) return;
    Canvas shape(src->width, src->height);
    paintPicture(shape, *src);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const double offsets[][2] = {{6, 6}, {8, 8}, {7, 5}};
    for (const auto& o : offsets) {
        cairo_set_source_rgba(cr, 0.15, 0.1, 0.2, 0.18);
        cairo_mask_surface(cr, shape.surface(), o[0], o[1]);
    }
    cairo_restore(cr);
}

void paintFallback(Canvas& c, const AssetRecipe& r) {
    cairo_t* cr = c.cr();
    roundRectPath(cr, 3, 3, c.width() - 6, c.height() - 6, 12);
    fillOutlined(cr, {200, 220, 255}, 4);
    drawText(cr, r.name.substr(0, 1).c_str(), c.width() / 2.0, c.height() / 2.0,
             std::min(c.width(), c.height()) * 0.5, {255, 255, 255}, {80, 90, 140}, 3);
}

}  // namespace

void paintPicture(Canvas& canvas, const AssetRecipe& recipe) {
    cairo_save(canvas.cr());
    if (recipe.look == Look::Shadow) {
        paintShadow(canvas, recipe);
    } else if (auto p = table()[std::size_t(recipe.look)]) {
        p(canvas, recipe);
    } else {
        paintFallback(canvas, recipe);
    }
    cairo_restore(canvas.cr());
}

}  // namespace art
