#include "engine/assets/picture_index.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/core/log.hpp"
#include "engine/core/quoted.hpp"

namespace engine {

namespace {

// What the generator writes first; older indexes stop after "bytes".
constexpr std::string_view kHeader = "name\twidth\theight\tbytes";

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
    if (!(width >= 1 && height >= 1)) return "a size below one pixel";
    if (width > kMaxPngSide || height > kMaxPngSide)
        return "a size beyond " + std::to_string(kMaxPngSide) + " pixels";
    entry.size = {float(width), float(height)};
    if ((fields >> std::ws).eof()) return std::nullopt;  // written before pictures were cut
    PixelBox box;
    if (!(fields >> box.x >> box.y >> box.width >> box.height) || !(fields >> std::ws).eof() ||
        !fits(box, entry.size))
        return "a box that does not fit the picture (" + shortened(name) + " kept whole)";
    entry.kept = box;
    return std::nullopt;
}

}  // namespace

std::string PictureIndexFaults::describe() const {
    if (badLines == 0) return "";
    return std::to_string(badLines) + " bad line(s), the first is line " + std::to_string(firstLine) + ": " +
           first;
}

PictureIndex parsePictureIndex(std::string_view text, PictureIndexFaults& faults) {
    PictureIndex index;
    const auto note = [&faults](int lineNo, std::string fault) {
        if (faults.badLines++ > 0) return;
        faults.firstLine = lineNo;
        faults.first = std::move(fault);
    };
    std::istringstream in{std::string(text)};
    std::string line;
    if (std::getline(in, line) && line.rfind(kHeader, 0) != 0)
        note(1, "not the header (name, width, height, bytes, then the box)");
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        std::string name;
        IndexedPicture entry;
        const std::optional<std::string> fault = readLine(line, name, entry);
        if (entry.size.width >= 1) index[name] = entry;
        if (fault) note(lineNo, *fault);
    }
    return index;
}

PictureIndex readPictureIndex(const std::string& dir) {
    std::ifstream in(dir + "/" + kPictureIndexFile, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    PictureIndexFaults faults;
    PictureIndex index = parsePictureIndex(text.str(), faults);
    if (faults.badLines > 0) log(std::string(kPictureIndexFile) + ": " + faults.describe());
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
