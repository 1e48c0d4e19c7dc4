// The keys of a particle file and how a value read for one lands in a config, with the
// checks every value passes: shared by the plist reader and the JSON form the web build
// reads, so both keep the same defaults and tell the same faults.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/particles/particle_config.hpp"
#include "engine/skeleton/fault_list.hpp"

namespace engine {

// A value as a reader found it: a number, a flag, a text, or something else.
using ParticleValue = std::variant<std::monostate, double, bool, std::string>;

// The faults of one particle file, told in one log line naming it.
[[nodiscard]] inline FaultList particleFaults(const std::string& file) {
    return FaultList("particle file", file);
}

// Stores `value` under `key` when the key is known and the value fits it; a value of the
// wrong type or out of range keeps the default and is added to `faults`. Unknown keys are
// ignored.
void assignParticleKey(ParticleConfig& config, const std::string& key, const ParticleValue& value,
                       FaultList& faults);

// Adds one fault naming the keys a file leaves out whose default is a guess, not a neutral
// nothing: without them it shows other than its author saw (a hundred particles, emitting for
// ever, no picture, white). `given` says whether the file has a key, whatever its value.
void noteLeftOutKeys(const ParticleConfig& config, const std::function<bool(const std::string& key)>& given,
                     FaultList& faults);

// Every known key with its value in `config`.
void forEachParticleKey(const ParticleConfig& config,
                        const std::function<void(const std::string& key, const ParticleValue& value)>& visit);

}  // namespace engine
