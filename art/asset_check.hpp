// Looks over an asset folder: which expected files are missing and which cannot be read.
// Every file goes through the reader the game uses, whole: pictures decoded, particle files,
// skeletons and atlases parsed, sounds decoded to their end, the size index read when there
// is one; a fault is named in the reader's own words.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace art {

struct AssetCheckReport {
    std::vector<std::string> missing;
    std::vector<std::string> unreadable;  // "name: what is wrong"
    [[nodiscard]] bool ok() const { return missing.empty() && unreadable.empty(); }
};

struct PngSize {
    int width = 0;
    int height = 0;
};

// Width and height from the PNG signature and header chunk, as the game probes them;
// nothing if either is bad.
[[nodiscard]] std::optional<PngSize> readPngSize(const std::filesystem::path& file);

// Empty when the file reads as its extension says, else what is wrong with it (each fault
// the reader found, "; " between them).
[[nodiscard]] std::string assetFault(const std::filesystem::path& file);

// Checks every name of expectedAssetNames() plus any extra names.
[[nodiscard]] AssetCheckReport checkAssets(const std::filesystem::path& dir,
                                           const std::vector<std::string>& extraNames = {});

}  // namespace art
