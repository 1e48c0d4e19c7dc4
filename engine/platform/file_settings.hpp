// The settings store on disk: one small "key=value" file in the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share, then smile-clinic/settings). setInteger changes
// memory only; flush writes the whole file to a temporary file beside it and renames it over
// the old one, so a crash leaves either the old file or the new one, never a torn one.
// The file is read when the store is first used, not when it is made, so its faults are told
// wherever the program's log goes by then (a window run's JSON lines), as write faults are.
// A corrupt file is reported once when read and replaced by the next flush.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/settings.hpp"

namespace engine {

// A settings file's text: "key=value" lines of whole numbers. Bad lines are left out,
// counted, and the first named with its fault.
struct SettingsText {
    std::map<std::string, int> values;
    int badLines = 0;
    std::string firstFault;  // "line 2: no '='"
};
[[nodiscard]] SettingsText parseSettingsText(std::string_view text);
// The text a flush writes for `values`, which parseSettingsText reads back as they are.
[[nodiscard]] std::string settingsText(const std::map<std::string, int>& values);

class FileSettings : public SettingsStore {
public:
    explicit FileSettings(std::filesystem::path file = defaultPath());

    // $XDG_DATA_HOME/smile-clinic/settings, or ~/.local/share/smile-clinic/settings; with
    // neither, smile-clinic/settings in the current folder, and a log line saying so.
    [[nodiscard]] static std::filesystem::path defaultPath();
    [[nodiscard]] const std::filesystem::path& path() const { return file_; }

    // Told of every write, as RecordingSettings tells them (the runner may print them).
    std::function<void(const std::string& key, int value)> onSet;
    std::function<void()> onFlush;

    void setInteger(const std::string& key, int value) override;
    void flush() override;
    [[nodiscard]] std::map<std::string, int> values() const override;

private:
    void loadOnce() const;
    [[nodiscard]] bool write() const;

    std::filesystem::path file_;
    // Read on first use; loading fills them from a const call too.
    mutable bool loaded_ = false;
    mutable std::map<std::string, int> values_;
    mutable bool dirty_ = false;
};

}  // namespace engine
