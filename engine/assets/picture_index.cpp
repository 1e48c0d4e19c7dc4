#include "engine/assets/picture_index.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/asset_files.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// Where a picture's box fits: inside the picture, empty on both axes or on neither.
bool fits(const PixelBox& b, Size whole) {
    return b.x >= 0 && b.y >= 0 && b.width >= 0 && b.height >= 0 && (b.width == 0) == (b.height == 0) &&
           b.x + b.width <= whole.width && b.y + b.height <= whole.height;
}

// One line into `entry`; the fault when something is wrong. A line with a good size but a
// bad box still gives the size, and the whole picture.
std::optional<std::string> readLine(const std::string& line, std::string& name, IndexedPicture& entry) {
    std::istringstream fields(line);
    double width = 0, height = 0;
    if (!std::getline(fields, name, '\t') || name.empty() || !(fields >> width >> height >> entry.bytes))
        return "not a name, a width, a height and a length";
    if (width < 1 || height < 1) return "a size below one pixel";
    entry.size = {float(width), float(height)};
    if ((fields >> std::ws).eof()) return std::nullopt;  // written before pictures were cut
    PixelBox box;
    if (!(fields >> box.x >> box.y >> box.width >> box.height) || !(fields >> std::ws).eof() ||
        !fits(box, entry.size))
        return "a box that does not fit the picture (" + name + " kept whole)";
    entry.kept = box;
    return std::nullopt;
}

}  // namespace

PictureIndex readPictureIndex(const std::string& dir) {
    PictureIndex index;
    std::ifstream in(dir + "/" + kPictureIndexFile);
    if (!in) return index;
    std::string line, firstFault;
    std::getline(in, line);  // the header
    int bad = 0, lineNo = 1, firstBad = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string name;
        IndexedPicture entry;
        const std::optional<std::string> fault = readLine(line, name, entry);
        if (entry.size.width >= 1) index[name] = entry;
        if (fault && bad++ == 0) {
            firstBad = lineNo;
            firstFault = *fault;
        }
    }
    if (bad > 0)
        log(std::string(kPictureIndexFile) + ": " + std::to_string(bad) + " bad line(s), the first is line " +
            std::to_string(firstBad) + ": " + firstFault);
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

const IndexedPicture* IndexedSizes::ours(const std::string& name) const {
    const auto found = fileBytes_.find(name);
    if (found == fileBytes_.end() || dir_ != assetDir()) return nullptr;
    const IndexedPicture& entry = index_.at(name);
    return entry.bytes == found->second ? &entry : nullptr;
}

std::optional<Size> IndexedSizes::known(const std::string& name) const {
    const IndexedPicture* entry = ours(name);
    return entry ? std::optional<Size>(entry->size) : std::nullopt;
}

std::optional<PixelBox> IndexedSizes::kept(const std::string& name) const {
    const IndexedPicture* entry = ours(name);
    if (!entry || !entry->kept) return std::nullopt;
    const PixelBox whole{0, 0, int(entry->size.width), int(entry->size.height)};
    return *entry->kept == whole ? std::nullopt : entry->kept;  // nothing to cut
}

std::optional<Size> IndexedSizes::expected(const std::string& name) const {
    const auto it = expected_.find(name);
    if (it == expected_.end()) return std::nullopt;
    return it->second.size;
}

}  // namespace engine
