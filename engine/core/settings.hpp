// Settings store: integers by key. The game only writes.
#pragma once

#include <map>
#include <string>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual void setInteger(const std::string& key, int value) = 0;
    virtual void flush() = 0;
    [[nodiscard]] virtual std::map<std::string, int> values() const = 0;
};

// Keeps values in memory only.
class MemorySettings : public SettingsStore {
public:
    void setInteger(const std::string& key, int value) override { values_[key] = value; }
    void flush() override {}
    [[nodiscard]] std::map<std::string, int> values() const override { return values_; }

private:
    std::map<std::string, int> values_;
};

}  // namespace engine
