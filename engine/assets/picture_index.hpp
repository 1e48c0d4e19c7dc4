// The size index the art generator writes beside the pictures, "picture-sizes.tsv": one
// line per picture, name, width, height and the file's length in bytes, tab-separated
// after a header line. With it, sizes are known without opening every PNG; the length tells
// a generated file from real art dropped in under the same name (whose header is read).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/math.hpp"
#include <optional>

namespace engine {

inline constexpr const char* kPictureIndexFile = "picture-sizes.tsv";

struct IndexedPicture {
    Size size;
    std::uintmax_t bytes = 0;
};
using PictureIndex = std::unordered_map<std::string, IndexedPicture>;

// The index in `dir`: empty when there is none. Bad lines are left out, told in one line.
[[nodiscard]] PictureIndex readPictureIndex(const std::string& dir);

// What the index of the asset folder tells a picture loader, read once when it is made.
class IndexedSizes {
public:
    IndexedSizes();
    // The size of a file the generator wrote, still as it wrote it (its length unchanged):
    // no need to open it. Nothing for any other file.
    [[nodiscard]] std::optional<Size> known(const std::string& name) const;
    // The size a missing picture would have had: from the folder's index, or the built set's
    // when the folder has none (real art dropped in).
    [[nodiscard]] std::optional<Size> expected(const std::string& name) const;

private:
    std::string dir_;
    PictureIndex index_, expected_;
    std::unordered_map<std::string, std::uintmax_t> fileBytes_;  // the indexed files found
};

}  // namespace engine
