// Fuzzes the particle file reader, then runs what it read for a few frames: no input may
// crash, hang or overflow either.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/particles/particle_config.hpp"
#include "engine/particles/particle_emitter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = engine::readParticleConfig(text, "fuzz.plist");
    if (!config) return 0;
    engine::Random random;
    engine::ParticleEmitter emitter(*config, random);
    for (int frame = 0; frame < 8; ++frame) emitter.update(1.0 / 60);
    return 0;
}
