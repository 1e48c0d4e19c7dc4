// The browser's settings store: the page's localStorage, one item per key holding the
// number as text. Values are kept in memory and written at each flush, as the settings
// file is; what an earlier visit stored is read back at start.
#pragma once

#include "engine/core/settings.hpp"

namespace engine {

class LocalStorageSettings : public MemorySettings {
public:
    LocalStorageSettings();
    void flush() override;
};

}  // namespace engine
