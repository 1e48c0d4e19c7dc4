#include "art/asset_check.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

#include "art/manifest.hpp"
#include "art/mp3_check.hpp"
#include "engine/assets/asset_files.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/assets/png_loader.hpp"
#include "engine/assets/picture_index.hpp"
#include "engine/core/log.hpp"
#include "engine/particles/particle_config.hpp"
#include "engine/skeleton/atlas.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace art {
namespace {

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Each reads the whole file as the game does; false when the reader gives nothing.
using Reader = bool (*)(std::string_view bytes, const std::string& name);

bool readsAsPicture(std::string_view bytes, const std::string& name) {
    return engine::decodePng(bytes, name).has_value();
}
bool readsAsParticles(std::string_view bytes, const std::string& name) {
    return engine::readParticleConfig(bytes, name).has_value();
}
bool readsAsSkeleton(std::string_view bytes, const std::string& name) {
    return engine::readSkeleton(bytes, name).has_value();
}
bool readsAsAtlas(std::string_view bytes, const std::string& name) {
    return engine::readAtlas(bytes, name).has_value();
}

const struct {
    const char* extension;
    Reader read;
} kReaders[] = {
    {".png", readsAsPicture},
    {".plist", readsAsParticles},
    {".json", readsAsSkeleton},
    {".atlas", readsAsAtlas},
};

// The reader's lines name the file already ("skeleton a.json: not JSON"); the report names it
// once, in front.
std::string withoutName(const std::string& line, const std::string& name) {
    constexpr std::size_t kKindWords = 24;  // "particle file " and the like
    const std::string lead = name + ": ";
    const auto at = line.find(lead);
    return at != std::string::npos && at <= kKindWords ? line.substr(at + lead.size()) : line;
}

std::optional<std::string> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) return std::nullopt;
    return std::move(bytes).str();
}

std::string readerFault(const std::filesystem::path& file, Reader read) {
    const auto bytes = fileBytes(file);
    if (!bytes) return "cannot be read";
    const std::string name = file.filename().string();
    engine::LogCollector log;
    const bool read_ = read(*bytes, name);
    std::string fault;
    for (const auto& line : log.take()) fault += (fault.empty() ? "" : "; ") + withoutName(line, name);
    if (fault.empty() && !read_) fault = "the reader gives nothing";
    return fault;
}

// What the game does with an atlas beyond reading it: it shows each page picture, and each
// attachment of the skeleton of the same name from the region of its name. A page that is
// not in the folder, or a region the skeleton needs and the atlas lacks (an atlas cut short
// between two regions reads cleanly), is a fault of the atlas.
std::string atlasUseFault(const std::filesystem::path& atlasFile) {
    const auto atlasText = fileBytes(atlasFile);
    if (!atlasText) return "";
    engine::LogCollector quiet;  // each file's own faults are told on its own line
    const auto atlas = engine::readAtlas(*atlasText, atlasFile.filename().string());
    if (!atlas) return "";
    std::error_code ec;
    for (const std::string& page : atlas->pages)
        if (!engine::isPlainAssetName(page) ||
            !std::filesystem::is_regular_file(atlasFile.parent_path() / page, ec))
            return "its page picture '" + page + "' is not in the folder";

    auto jsonFile = atlasFile;
    jsonFile.replace_extension(".json");
    const auto jsonText = fileBytes(jsonFile);
    const auto skeleton = jsonText ? engine::readSkeleton(*jsonText, jsonFile.filename().string())
                                   : std::nullopt;
    if (!skeleton) return "";
    std::string missing;
    for (const engine::SlotData& slot : skeleton->slots)
        for (const engine::RegionAttachment& a : slot.attachments)
            if (!atlas->find(a.name) && missing.find(" " + a.name + ",") == std::string::npos)
                missing += " " + a.name + ",";
    if (missing.empty()) return "";
    missing.pop_back();
    return "lacks the regions" + missing + " that " + jsonFile.filename().string() + " shows";
}

// The size index beside the pictures is optional (real art comes without one), but one
// that is there is read as the game reads it, and each of its bad lines costs a picture its
// known size or its box.
std::string indexFault(const std::filesystem::path& file) {
    if (engine::isFolder(file.string())) return engine::kFolderNotFile;
    const auto bytes = fileBytes(file);
    if (!bytes) return "cannot be read";
    engine::PictureIndexFaults faults;
    (void)engine::parsePictureIndex(*bytes, faults);
    return faults.describe();
}

}  // namespace

std::optional<PngSize> readPngSize(const std::filesystem::path& file) {
    constexpr std::size_t kHeaderBytes = 24;
    std::ifstream in(file, std::ios::binary);
    std::string head(kHeaderBytes, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    engine::LogCollector quiet;  // a bad header is an answer here, not a fault to tell
    const auto size = engine::pngHeaderSize(head, file.filename().string());
    if (!size) return std::nullopt;
    return PngSize{int(size->width), int(size->height)};
}

std::string assetFault(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (endsWith(name, ".mp3")) return mp3Fault(file);
    for (const auto& reader : kReaders)
        if (endsWith(name, reader.extension)) return readerFault(file, reader.read);
    return "";
}

AssetCheckReport checkAssets(const std::filesystem::path& dir, const std::vector<std::string>& extraNames) {
    AssetCheckReport report;
    auto names = expectedAssetNames();
    names.insert(names.end(), extraNames.begin(), extraNames.end());
    for (const auto& name : names) {
        auto file = dir / name;
        std::error_code ec;
        if (engine::isFolder(file.string())) {
            report.unreadable.push_back(name + ": " + engine::kFolderNotFile);
            continue;
        }
        if (!std::filesystem::is_regular_file(file, ec)) {
            report.missing.push_back(name);
            continue;
        }
        std::string fault = assetFault(file);
        if (fault.empty() && endsWith(name, ".atlas")) fault = atlasUseFault(file);
        if (!fault.empty()) report.unreadable.push_back(name + ": " + fault);
    }
    const auto index = dir / engine::kPictureIndexFile;
    std::error_code ec;
    if (std::filesystem::exists(index, ec))
        if (const std::string fault = indexFault(index); !fault.empty())
            report.unreadable.push_back(std::string(engine::kPictureIndexFile) + ": " + fault);
    return report;
}

}  // namespace art
