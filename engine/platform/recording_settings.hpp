// The headless settings store: values in memory, every write told to onSet / onFlush (the
// runner prints them as `settings` lines) and flushes counted.
#pragma once

#include <functional>

#include "engine/core/settings.hpp"

namespace engine {

class RecordingSettings : public MemorySettings {
public:
    std::function<void(const std::string& key, int value)> onSet;
    std::function<void()> onFlush;

    void setInteger(const std::string& key, int value) override {
        MemorySettings::setInteger(key, value);
        if (onSet) onSet(key, value);
    }
    void flush() override {
        ++flushes_;
        if (onFlush) onFlush();
    }
    [[nodiscard]] int flushCount() const { return flushes_; }

private:
    int flushes_ = 0;
};

}  // namespace engine
