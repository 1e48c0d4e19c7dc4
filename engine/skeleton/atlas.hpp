// Atlas: where each named region of a skeleton sits in its page pictures. Plain text: a
// page line naming the picture, "key: value" header lines, then per region a name line and
// its "key: value" lines (indented or not); a blank line starts the next page.
// `size` is the region as shown; a region with `rotate: true` is stored turned 90 degrees
// clockwise, so on the page it covers size.height x size.width from `xy` (y down).
// The reader needs only the log, so the fuzzer builds it on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct AtlasRegion {
    std::string name;
    int page = 0;        // index into Atlas::pages
    Rect bounds;         // on the page in pixels, y down (already turned when rotated)
    bool rotated = false;
    Size size;           // as shown, without whitespace stripped by the packer
    Size orig;           // before stripping; equals size when nothing was stripped
    Vec2 offset;         // of `size` inside `orig`, from its bottom-left corner
};

struct Atlas {
    std::vector<std::string> pages;  // page picture file names
    std::vector<AtlasRegion> regions;
    [[nodiscard]] const AtlasRegion* find(std::string_view name) const;
};

// Nothing when the text names no page at all. Regions with bad values are left out; every
// fault is told in one log line naming `fileName`.
[[nodiscard]] std::optional<Atlas> readAtlas(std::string_view text, const std::string& fileName);

}  // namespace engine
