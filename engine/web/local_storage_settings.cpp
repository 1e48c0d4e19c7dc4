/*
 * Loads the page's stored numbers into memory on construction and hands every value held back to
 * the page on flush.
 */
#include "engine/web/local_storage_settings.hpp"

#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/web/page.hpp"

namespace engine {

LocalStorageSettings::LocalStorageSettings() {
    char* keys = clinic_storage_keys();
    std::istringstream lines(keys);
    // The stream holds its own copy of the text, so the buffer can go before the lines are read.
    std::free(keys);
    for (std::string key; std::getline(lines, key);) {
        const int value = clinic_storage_get(key.c_str());
        if (!key.empty() && value != INT_MIN) MemorySettings::setInteger(key, value);
    }
}

void LocalStorageSettings::flush() {
    for (const auto& [key, value] : values())
        if (!clinic_storage_set(key.c_str(), value)) log("settings: the browser refused to store " + key);
}

}  // namespace engine
