// Fuzzes the reader of the particle files' JSON form, which the page reads: no text may crash,
// hang or overflow it or what it read run for a few frames, and what it read comes back the
// same from the form the converter would write of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/particles/particle_emitter.hpp"
#include "engine/particles/particle_json.hpp"
#include "engine/particles/particle_keys.hpp"

namespace {

std::map<std::string, engine::ParticleValue> keysOf(const engine::ParticleConfig& config) {
    std::map<std::string, engine::ParticleValue> keys;
    engine::forEachParticleKey(config, [&](const std::string& key, const engine::ParticleValue& v) { keys[key] = v; });
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = engine::readParticleJson(text, "fuzz.json");
    if (!config) return 0;
    const auto again = engine::readParticleJson(engine::writeParticleJson(*config), "fuzz.json");
    if (!again || keysOf(*again) != keysOf(*config)) std::abort();
    engine::Random random;
    engine::ParticleEmitter emitter(*config, random);
    for (int frame = 0; frame < 8; ++frame) emitter.update(1.0 / 60);
    return 0;
}
