#include "engine/assets/asset_files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/core/log.hpp"

#ifndef CLINIC_ASSET_DIR
#define CLINIC_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

std::string& overrideDir() {
    static std::string dir;
    return dir;
}

bool& filesFixed() {
    static bool fixed = false;
    return fixed;
}

bool plainComponent(std::string_view part) {
    return !part.empty() && part != "." && part != "..";
}

}  // namespace

void setAssetDir(std::string dir) { overrideDir() = std::move(dir); }

std::string assetDir() {
    if (!overrideDir().empty()) return overrideDir();
    if (const char* env = std::getenv("CLINIC_ASSETS"); env && *env) return env;
    return builtAssetDir();
}

void setAssetFilesFixed(bool fixed) { filesFixed() = fixed; }

bool assetFilesFixed() { return filesFixed(); }

std::string builtAssetDir() { return CLINIC_ASSET_DIR; }

bool isPlainAssetName(const std::string& name) {
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    std::string_view rest = name;
    while (true) {
        const auto slash = rest.find('/');
        if (!plainComponent(rest.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

std::string assetPath(const std::string& name) {
    if (!isPlainAssetName(name)) {
        log("asset " + name + ": refused, not a plain file name inside the asset folder");
        return {};
    }
    return assetDir() + "/" + name;
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::optional<std::string> readAssetFile(const std::string& name) {
    const std::string path = assetPath(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    const int openError = errno;
    // In blocks: copying a stream buffer into a string stream goes a character at a time in
    // some standard libraries (the browser build's), which made reading a skeleton slower than
    // parsing it.
    std::string bytes;
    char block[1 << 14];
    while (in) {
        in.read(block, sizeof block);
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    }
    // A folder may open, and reads as nothing: asked only then, not before every file (on
    // the page each question is a call into the browser's file system).
    if (bytes.empty() && isFolder(path)) {
        logOnce("asset " + name + ": " + kFolderNotFile + " (" + path + ")");
        return std::nullopt;
    }
    if (!in.is_open()) {
        logOnce("asset " + name + ": cannot open " + path + " (" + std::strerror(openError) + ")");
        return std::nullopt;
    }
    if (in.bad()) {
        logOnce("asset " + name + ": read error in " + path);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
