#include "engine/platform/file_settings.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"

namespace engine {

namespace {

constexpr const char* kAppFolder = "smile-clinic";
constexpr const char* kFileName = "settings";
constexpr const char* kTempSuffix = ".tmp";

// What is wrong with one line of the file, or null when it is a good "key=value".
const char* lineFault(const std::string& line, std::string& key, int& value) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return "no '='";
    key = line.substr(0, eq);
    if (key.empty()) return "empty key";
    if (key.find('\0') != std::string::npos) return "NUL byte in the key";
    constexpr NumberRange kInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), true};
    const ParsedNumber n = parseNumber(std::string_view(line).substr(eq + 1), kInt);
    if (!n) return "value is not a whole number";
    value = static_cast<int>(n.value);
    return nullptr;
}

// A key that would break the line format if written.
bool storableKey(const std::string& key) {
    return !key.empty() && key.find_first_of(std::string("=\n\r\0", 4)) == std::string::npos;
}

std::string systemError() { return std::strerror(errno); }

bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SettingsText parseSettingsText(std::string_view text) {
    SettingsText out;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const auto end = text.find('\n');
        const std::string line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        std::string key;
        int value = 0;
        if (const char* fault = lineFault(line, key, value)) {
            if (out.badLines++ == 0) out.firstFault = "line " + std::to_string(lineNo) + ": " + fault;
            continue;
        }
        out.values[key] = value;
    }
    return out;
}

std::string settingsText(const std::map<std::string, int>& values) {
    std::string text;
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
    return text;
}

FileSettings::FileSettings(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path FileSettings::defaultPath() {
    std::filesystem::path base;
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        // Nowhere the user would look: say where they went.
        const auto file = std::filesystem::absolute(std::filesystem::path(kAppFolder) / kFileName);
        log("settings: neither XDG_DATA_HOME nor HOME is set; keeping them in " + file.string());
        return file;
    }
    return base / kAppFolder / kFileName;
}

void FileSettings::loadOnce() const {
    if (loaded_) return;
    loaded_ = true;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        log("settings " + file_.string() + ": cannot read; it will be replaced");
        dirty_ = true;
        return;
    }
    SettingsText read = parseSettingsText(text.str());
    values_ = std::move(read.values);
    if (read.badLines == 0) return;
    const std::string more =
        read.badLines > 1 ? " (and " + std::to_string(read.badLines - 1) + " more bad lines)" : "";
    log("settings " + file_.string() + ": corrupt, " + read.firstFault + more + "; it will be replaced");
    dirty_ = true;
}

std::map<std::string, int> FileSettings::values() const {
    loadOnce();
    return values_;
}

void FileSettings::setInteger(const std::string& key, int value) {
    loadOnce();
    if (!storableKey(key)) {
        log("settings " + file_.string() + ": key \"" + key + "\" cannot be stored");
        return;
    }
    auto [it, isNew] = values_.try_emplace(key, value);
    if (isNew || it->second != value) dirty_ = true;
    it->second = value;
    if (onSet) onSet(key, value);
}

void FileSettings::flush() {
    loadOnce();
    if (dirty_ && write()) dirty_ = false;
    if (onFlush) onFlush();
}

bool FileSettings::write() const {
    const auto folder = file_.parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        log("settings " + folder.string() + ": cannot create the folder: " + ec.message());
        return false;
    }
    const std::string text = settingsText(values_);

    auto temp = file_;
    temp += kTempSuffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("settings " + temp.string() + ": cannot write: " + systemError());
        return false;
    }
    // The data must be on disk before the rename makes it the settings file.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const std::string fault = written ? "" : systemError();
    if (::close(fd) != 0 || !written ||
        std::rename(temp.c_str(), file_.c_str()) != 0) {
        log("settings " + file_.string() + ": cannot write: " +
            (fault.empty() ? systemError() : fault));
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Make the rename itself survive a power cut.
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
