// The part of a picture worth keeping in memory, written into the size index: what is not
// fully transparent, grown by one transparent texel on each side (so that drawing only
// that part samples exactly what drawing the whole did), clamped to the picture.
#pragma once

#include <filesystem>
#include <optional>

namespace art {

struct KeptBox {
    int x = 0, y = 0, width = 0, height = 0;  // from the top left; empty: nothing visible
};

// The box of the pixels `alphaAt(x, y)` describes (rows from the top).
template <class AlphaAt>
KeptBox keptBoxOf(int width, int height, AlphaAt alphaAt) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (alphaAt(x, y) != 0) {
                x0 = x < x0 ? x : x0, x1 = x > x1 ? x : x1;
                y0 = y < y0 ? y : y0, y1 = y > y1 ? y : y1;
            }
    if (x1 < 0) return {};
    const int left = x0 > 0 ? x0 - 1 : 0, top = y0 > 0 ? y0 - 1 : 0;
    const int right = x1 + 2 < width ? x1 + 2 : width, bottom = y1 + 2 < height ? y1 + 2 : height;
    return {left, top, right - left, bottom - top};
}

// The box of a PNG file; nothing (and a log line) when it cannot be read.
std::optional<KeptBox> keptBoxOfFile(const std::filesystem::path& png);

}  // namespace art
