// The size index the art generator writes beside the pictures, "picture-sizes.tsv": one
// line per picture, name, width, height and the file's length in bytes, tab-separated
// after a header line. With it, sizes are known without opening every PNG; the length tells
// a generated file from real art dropped in under the same name (whose header is read).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/math.hpp"

namespace engine {

inline constexpr const char* kPictureIndexFile = "picture-sizes.tsv";

struct IndexedPicture {
    Size size;
    std::uintmax_t bytes = 0;
};
using PictureIndex = std::unordered_map<std::string, IndexedPicture>;

// The index in `dir`: empty when there is none. Bad lines are left out, told in one line.
[[nodiscard]] PictureIndex readPictureIndex(const std::string& dir);

}  // namespace engine
