// Asset files parsed once and shared: the parsed form of a file is kept with the text it
// came from, so building a scene again parses nothing, and every node made from the file
// shares one immutable object. The file is still read each time (a few microseconds): a
// file written anew, as tests do, is parsed anew, and a file that went missing is told;
// unless the asset files are fixed (the page's, where each read is several calls into the
// browser's file system), when a file read once is not read again. A text that does not
// parse is kept as such too, so its fault is not told again. A missing file is never kept:
// it is looked for again next time (on the page, its package may have arrived since).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/asset_files.hpp"

namespace engine {

template <class T>
class ParsedFiles {
public:
    // `parse(text, name)` gives the parsed form or nothing (it logs the fault). Null when
    // the file is missing or does not parse.
    template <class Parse>
    std::shared_ptr<const T> load(const std::string& name, Parse parse) {
        const std::string key = assetDir() + '/' + name;  // the same name in another folder is another file
        if (assetFilesFixed())
            if (const auto known = entries_.find(key); known != entries_.end()) return known->second.parsed;
        std::optional<std::string> text = readAssetFile(name);
        if (!text) return nullptr;
        Entry& entry = entries_[key];
        if (!entry.read || entry.text != *text) {
            std::optional<T> parsed = parse(std::string_view(*text), name);
            entry.parsed = parsed ? std::make_shared<const T>(std::move(*parsed)) : nullptr;
            entry.text = std::move(*text);
            entry.read = true;
        }
        return entry.parsed;
    }

private:
    struct Entry {
        bool read = false;
        std::string text;
        std::shared_ptr<const T> parsed;
    };
    std::unordered_map<std::string, Entry> entries_;  // by folder and name
};

}  // namespace engine
