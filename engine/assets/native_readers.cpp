#include "engine/assets/native_readers.hpp"

#include "engine/assets/format_readers.hpp"

namespace engine {

void installNativeReaders() {
    setFormatReaders({.particles = readParticleConfig, .skeleton = readSkeleton});
}

}  // namespace engine
