#include "runner/option_paths.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/quoted.hpp"

namespace runner {
namespace {

namespace fs = std::filesystem;

// Each returns "" when `path` can be used, else why not.
std::string readableFile(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "it is a folder";
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return "";
}

std::string folder(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return "no such folder";
    if (!fs::is_directory(path, ec)) return "not a folder";
    return "";
}

// Opened for writing as the recorder will open it (root passes every permission check, so
// asking is not enough); a file made only to try is removed again.
std::string writableFile(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "it is a folder";
    const bool existed = fs::exists(path, ec);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (existed ? 0 : O_CREAT | O_EXCL), 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return "";
}

// The screenshots' folder is made if it is not there yet, as the autoplay will write into it.
std::string madeFolder(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) return "not a folder";
    if (!fs::create_directories(path, ec) && ec) return ec.message();
    return "";
}

struct PathCheck {
    const char* what;  // as the message names it
    std::string (*fault)(const std::string&);
    std::string Options::*path;
};

constexpr PathCheck kChecks[] = {
    {"cannot read script", readableFile, &Options::script},
    {"cannot read replay", readableFile, &Options::replay},
    {"bad asset folder", folder, &Options::assets},
    {"bad asset folder to check", folder, &Options::checkAssets},
    {"cannot write the recording to", writableFile, &Options::record},
    {"cannot make the screenshot folder", madeFolder, &Options::screenshots},
};

std::string describe(const char* what, const std::string& path, const std::string& fault) {
    return std::string(what) + " " + engine::quoted(path) + ": " + fault;
}

}  // namespace

std::string pathFault(const Options& o) {
    for (const PathCheck& check : kChecks) {
        const std::string& path = o.*check.path;
        if (path.empty() || path == "-") continue;
        if (const std::string fault = check.fault(path); !fault.empty())
            return describe(check.what, path, fault);
    }
    // The check of a folder reads only that folder.
    const bool readsAssets = o.assets.empty() && o.checkAssets.empty();
    if (const char* env = std::getenv("CLINIC_ASSETS"); readsAssets && env && *env) {
        if (const std::string fault = folder(env); !fault.empty())
            return describe("bad asset folder (CLINIC_ASSETS)", env, fault);
    }
    return "";
}

}  // namespace runner
