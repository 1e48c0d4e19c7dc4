#include "engine/assets/picture_index.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/asset_files.hpp"
#include "engine/core/log.hpp"

namespace engine {

PictureIndex readPictureIndex(const std::string& dir) {
    PictureIndex index;
    std::ifstream in(dir + "/" + kPictureIndexFile);
    if (!in) return index;
    std::string line;
    std::getline(in, line);  // the header
    int bad = 0, lineNo = 1, firstBad = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream fields(line);
        std::string name;
        double width = 0, height = 0;
        IndexedPicture entry;
        if (std::getline(fields, name, '\t') && fields >> width >> height >> entry.bytes &&
            !name.empty() && width >= 1 && height >= 1) {
            entry.size = {float(width), float(height)};
            index[name] = entry;
        } else if (bad++ == 0) {
            firstBad = lineNo;
        }
    }
    if (bad > 0)
        log(std::string(kPictureIndexFile) + ": " + std::to_string(bad) +
            " bad line(s) left out, the first is line " + std::to_string(firstBad));
    return index;
}

IndexedSizes::IndexedSizes() : dir_(assetDir()), index_(readPictureIndex(dir_)) {
    expected_ = index_.empty() ? readPictureIndex(builtAssetDir()) : index_;
    std::error_code error;
    for (const auto& [name, entry] : index_) {
        const auto bytes = std::filesystem::file_size(std::filesystem::path(dir_) / name, error);
        if (!error) fileBytes_[name] = bytes;
    }
}

std::optional<Size> IndexedSizes::known(const std::string& name) const {
    const auto found = fileBytes_.find(name);
    if (found == fileBytes_.end() || dir_ != assetDir()) return std::nullopt;
    const IndexedPicture& entry = index_.at(name);
    if (entry.bytes != found->second) return std::nullopt;
    return entry.size;
}

std::optional<Size> IndexedSizes::expected(const std::string& name) const {
    const auto it = expected_.find(name);
    if (it == expected_.end()) return std::nullopt;
    return it->second.size;
}

}  // namespace engine
