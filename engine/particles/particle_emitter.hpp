// ParticleEmitter: the simulation of one particle file, free of nodes and drawing.
// Particles live in the emitter's own space, spawned around its origin. Each update ages
// and moves the living particles first, then emits the ones due: one every
// particleLifespan / maxParticles seconds while fewer than maxParticles live, until the
// duration has passed.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/particles/particle_config.hpp"

namespace engine {

struct Particle {
    Vec2 pos;
    Vec2 vel;                  // gravity mode
    float life = 0;            // seconds left
    float size = 0, sizePerSecond = 0;
    float rotation = 0, rotationPerSecond = 0;  // clockwise degrees
    ParticleColor color, colorPerSecond;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode: polar position around the spawn point.
    Vec2 spawn;
    float polarAngle = 0, degreesPerSecond = 0;
    float radius = 0, radiusPerSecond = 0;
};

class ParticleEmitter {
public:
    ParticleEmitter(ParticleConfig config, Random& random);

    void update(double dt);
    // Emits no more; the living particles live out their lives.
    void stop() { emitting_ = false; }
    // Starts afresh: no particles, the duration counted from now.
    void reset();

    [[nodiscard]] bool isEmitting() const { return emitting_; }
    // Emission is over and every particle is gone.
    [[nodiscard]] bool isFinished() const { return !emitting_ && particles_.empty(); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    [[nodiscard]] const ParticleConfig& config() const { return config_; }

private:
    void age(float dt);
    void emit();
    void emitDue(double dt);
    [[nodiscard]] float spread(float base, float variance);
    [[nodiscard]] ParticleColor spread(const ParticleColor& base, const ParticleColor& var);

    ParticleConfig config_;
    Random* random_;
    std::vector<Particle> particles_;
    bool emitting_ = true;
    double elapsed_ = 0;
    double emitClock_ = 0;  // time owed to the next emission
};

}  // namespace engine
