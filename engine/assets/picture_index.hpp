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

// The index in `dir`: empty when there is none. Bad lines are left out (a bad box alone
// keeps the whole picture), told in one line naming the first and its fault.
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
