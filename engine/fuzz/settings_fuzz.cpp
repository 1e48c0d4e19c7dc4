// Fuzzes the settings file's line reader: any text is read or its bad lines counted (never a
// throw or a crash), and what it keeps is written and read back as it was, with no bad line,
// as a flush and the next start would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/file_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SettingsText read = engine::parseSettingsText(text);
    if ((read.badLines == 0) != read.firstFault.empty()) std::abort();
    const engine::SettingsText again = engine::parseSettingsText(engine::settingsText(read.values));
    if (again.badLines != 0 || again.values != read.values) std::abort();
    return 0;
}
