// Asset files by plain name, from one asset folder. The folder is, in order of precedence:
// the one given to setAssetDir (the runner's --assets), the CLINIC_ASSETS environment
// variable, or the folder the build generates. Names are file names, possibly in plain
// subfolders ("fx/star.plist"); anything that could climb out of the folder is refused.
#pragma once

#include <optional>
#include <string>

namespace engine {

// Empty restores the default (environment, then the build's folder).
void setAssetDir(std::string dir);
[[nodiscard]] std::string assetDir();
// The folder the build generates the assets into.
[[nodiscard]] std::string builtAssetDir();

// True for "a.png" or "sub/a.png"; false for "", "/a", "../a", "a/./b", "a//b", "a\\b".
[[nodiscard]] bool isPlainAssetName(const std::string& name);

// Whether the folder's files stay as they are while the program runs, as the page's do
// (written once, as their packages arrive): then a file parsed once is taken by its name
// without reading it again. Off by default: tests and designers write files anew.
void setAssetFilesFixed(bool fixed);
[[nodiscard]] bool assetFilesFixed();

// Full path of the named asset, or "" (logged) when the name is refused.
[[nodiscard]] std::string assetPath(const std::string& name);

// How a name that is a folder where a file should be is told, by the game and the asset
// check alike.
inline constexpr const char* kFolderNotFile = "a folder, not a file";
[[nodiscard]] bool isFolder(const std::string& path);

// The whole file. A refused name, a missing or an unreadable file logs one line naming the
// file and the fault and gives nothing, so callers only report faults of the contents.
[[nodiscard]] std::optional<std::string> readAssetFile(const std::string& name);

}  // namespace engine
