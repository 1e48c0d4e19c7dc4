// Fuzzes the reader of the size index beside the pictures: any text gives entries the picture
// loader can use as they are (a size of one to the largest picture side, a kept box inside
// the picture) and a count of bad lines whose first lies within the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/picture_index.hpp"
#include "engine/assets/png_header.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PictureIndexFaults faults;
    const engine::PictureIndex index = engine::parsePictureIndex(text, faults);
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (faults.badLines > 0 && (faults.firstLine < 1 || faults.firstLine > lines)) std::abort();
    if ((faults.badLines == 0) != faults.describe().empty()) std::abort();
    constexpr float kMaxSide = float(engine::kMaxPngSide);
    for (const auto& [name, entry] : index) {
        const engine::Size s = entry.size;
        if (name.empty() || !(s.width >= 1 && s.height >= 1 && s.width <= kMaxSide && s.height <= kMaxSide))
            std::abort();
        if (!entry.kept) continue;
        const engine::PixelBox& b = *entry.kept;
        if (b.x < 0 || b.y < 0 || b.width < 0 || b.height < 0 || float(b.x + b.width) > s.width ||
            float(b.y + b.height) > s.height)
            std::abort();
    }
    return 0;
}
