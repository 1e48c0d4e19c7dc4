// ParticleConfig: everything a particle file (*.plist) says about one emitter, with the
// defaults a missing key takes. The reader needs only pugixml and the log, so the fuzzer
// builds it on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
    int maxParticles = 100;
    float duration = -1;  // seconds of emission; -1 forever
    int emitterType = 0;  // 0 gravity, 1 radius

    float particleLifespan = 1, particleLifespanVariance = 0;
    float angle = 90, angleVariance = 0;  // degrees counter-clockwise from +x
    float speed = 100, speedVariance = 0;
    float gravityx = 0, gravityy = 0;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    float sourcePositionVariancex = 0, sourcePositionVariancey = 0;

    float startParticleSize = 32, startParticleSizeVariance = 0;
    float finishParticleSize = -1, finishParticleSizeVariance = 0;  // -1: the start size
    // Degrees, turning clockwise like every node.
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;

    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor finishColor, finishColorVariance{0, 0, 0, 0};

    // Radius mode: particles circle the emitter while the radius goes from max to min.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // counter-clockwise

    bool blendAdditive = false;
    std::string textureFileName;

    // Particles per second while emitting.
    [[nodiscard]] float emissionRate() const {
        return particleLifespan > 0 ? static_cast<float>(maxParticles) / particleLifespan : 0.f;
    }
};

// More than this many live particles is a broken file, not an effect.
inline constexpr int kMaxParticlesLimit = 5000;

// Reads a particle file's text. Nothing when it is not a property list with a root
// dictionary; values of the wrong type or out of range keep their defaults. Either fault
// gives one log line naming `fileName`.
[[nodiscard]] std::optional<ParticleConfig> readParticleConfig(std::string_view text,
                                                               const std::string& fileName);

}  // namespace engine
