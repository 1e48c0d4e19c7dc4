// The size index the art generator writes beside the pictures, "picture-sizes.tsv": one
// line per picture, name, width, height and the file's length in bytes, then the box of
// the picture worth keeping (x, y from the top left, width, height: what is not fully
// transparent, grown by one transparent texel), tab-separated after a header line. With it,
// sizes are known without opening every PNG; the length tells a generated file from real
// art dropped in under the same name (whose header is read, and which is kept whole). An
// index written before boxes were has four columns: its pictures are kept whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/core/picture.hpp"

namespace engine {

inline constexpr const char* kPictureIndexFile = "picture-sizes.tsv";

struct IndexedPicture {
    Size size;
    std::uintmax_t bytes = 0;
    std::optional<PixelBox> kept;  // none: the whole picture
};
using PictureIndex = std::unordered_map<std::string, IndexedPicture>;

// The lines of an index that could not be used: how many, and the first with its fault.
struct PictureIndexFaults {
    int badLines = 0;
    int firstLine = 0;
    std::string first;
    // "3 bad line(s), the first is line 2: ..."; "" when there are none.
    [[nodiscard]] std::string describe() const;
};

// An index's text. The first line is the header; bad lines are left out (a line with a good
// size and a bad box gives the size and keeps the whole picture) and counted in `faults`.
[[nodiscard]] PictureIndex parsePictureIndex(std::string_view text, PictureIndexFaults& faults);

// The index in `dir`: empty when there is none. Its bad lines are told in one log line
// naming the first and its fault.
[[nodiscard]] PictureIndex readPictureIndex(const std::string& dir);

// What the index of the asset folder tells a picture loader, read once when it is made.
class IndexedSizes {
public:
    IndexedSizes();
    // The size of a file the generator wrote, still as it wrote it (its length unchanged):
    // no need to open it. Nothing for any other file.
    [[nodiscard]] std::optional<Size> known(const std::string& name) const;
    // The box worth keeping of such a file, when it is less than the whole picture.
    [[nodiscard]] std::optional<PixelBox> kept(const std::string& name) const;
    // The size a missing picture would have had: from the folder's index, or the built set's
    // when the folder has none (real art dropped in).
    [[nodiscard]] std::optional<Size> expected(const std::string& name) const;

private:
    [[nodiscard]] const IndexedPicture* ours(const std::string& name) const;

    std::string dir_;
    PictureIndex index_, expected_;
    std::unordered_map<std::string, std::uintmax_t> fileBytes_;  // the indexed files found
};

}  // namespace engine
