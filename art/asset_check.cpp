#include "art/asset_check.hpp"

#include <array>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "art/manifest.hpp"

namespace art {
namespace {

std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string pngFault(const std::filesystem::path& file) {
    return readPngSize(file) ? "" : "PNG header does not decode";
}

std::string plistFault(const std::filesystem::path& file) {
    pugi::xml_document doc;
    auto res = doc.load_file(file.c_str());
    if (!res) return std::string("property list does not parse: ") + res.description();
    auto root = doc.child("plist").child("dict");
    if (!root) root = doc.child("dict");
    if (!root) return "property list has no root <dict>";
    return "";
}

std::string jsonFault(const std::filesystem::path& file) {
    std::ifstream in(file);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return "JSON does not parse";
    if (!doc.is_object() || !doc.contains("bones")) return "JSON skeleton has no bones";
    return "";
}

std::string atlasFault(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line) && line.find_first_not_of(" \t\r") == std::string::npos) {
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return endsWith(line, ".png") ? "" : "atlas does not start with its page picture";
}

std::string mp3Fault(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 3> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() < 3) return "MP3 too short";
    bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    bool sync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    return id3 || sync ? "" : "MP3 has neither a tag nor a frame header";
}

}  // namespace

std::optional<PngSize> readPngSize(const std::filesystem::path& file) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() != 24) return std::nullopt;
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return std::nullopt;
    if (bigEndian(&head[8]) != 13 || std::string_view(reinterpret_cast<char*>(&head[12]), 4) != "IHDR")
        return std::nullopt;
    PngSize size{int(bigEndian(&head[16])), int(bigEndian(&head[20]))};
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

std::string assetFault(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (endsWith(name, ".png")) return pngFault(file);
    if (endsWith(name, ".plist")) return plistFault(file);
    if (endsWith(name, ".json")) return jsonFault(file);
    if (endsWith(name, ".atlas")) return atlasFault(file);
    if (endsWith(name, ".mp3")) return mp3Fault(file);
    return "";
}

AssetCheckReport checkAssets(const std::filesystem::path& dir, const std::vector<std::string>& extraNames) {
    AssetCheckReport report;
    auto names = expectedAssetNames();
    names.insert(names.end(), extraNames.begin(), extraNames.end());
    for (const auto& name : names) {
        auto file = dir / name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            report.missing.push_back(name);
            continue;
        }
        if (auto fault = assetFault(file); !fault.empty()) report.unreadable.push_back(name + ": " + fault);
    }
    return report;
}

}  // namespace art
