// Fuzzes the atlas reader and checks what it promises of every region it keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/skeleton/atlas.hpp"

// Feeds arbitrary bytes to the atlas reader as text and aborts when a region it kept has a page
// index outside the page list, a size not above zero, or an `orig` smaller than that size. Input
// the reader rejects ends the run normally.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto atlas = engine::readAtlas(text, "fuzz.atlas");
    if (!atlas) return 0;
    for (const engine::AtlasRegion& r : atlas->regions) {
        const bool sane = r.page >= 0 && r.page < static_cast<int>(atlas->pages.size()) &&
                          r.size.width > 0 && r.size.height > 0 &&
                          r.orig.width >= r.size.width && r.orig.height >= r.size.height;
        if (!sane) std::abort();
        (void)atlas->find(r.name);
    }
    return 0;
}
