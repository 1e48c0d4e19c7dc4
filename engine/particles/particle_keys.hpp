// The keys of a particle file and how a value read for one lands in a config, with the
// checks every value passes: shared by the plist reader and the JSON form the web build
// reads, so both keep the same defaults and tell the same faults.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/particles/particle_config.hpp"

namespace engine {

// A value as a reader found it: a number, a flag, a text, or something else.
using ParticleValue = std::variant<std::monostate, double, bool, std::string>;

// The faults of one file, told in one log line naming it.
class ParticleFaults {
public:
    void add(std::string what);
    void report(const std::string& file) const;

private:
    static constexpr std::size_t kListed = 4;
    std::vector<std::string> list_;
    std::size_t count_ = 0;
};

// Stores `value` under `key` when the key is known and the value fits it; a value of the
// wrong type or out of range keeps the default and is added to `faults`. Unknown keys are
// ignored.
void assignParticleKey(ParticleConfig& config, const std::string& key, const ParticleValue& value,
                       ParticleFaults& faults);

// Every known key with its value in `config`.
void forEachParticleKey(const ParticleConfig& config,
                        const std::function<void(const std::string& key, const ParticleValue& value)>& visit);

}  // namespace engine
