// ParticleEmitter: the simulation of one particle file, free of nodes and drawing.
// Particles live in the emitter's own space, spawned around its origin. Each update ages
// and moves the living particles first, then emits the ones due: one every
// particleLifespan / maxParticles seconds while fewer than maxParticles live, until the
// duration has passed.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/particles/particle_config.hpp"

namespace engine {

// std::hypot(x, y)'s answer to the bit, without the library call, so that the loops around it
// stay in the vector unit.
[[nodiscard]] float hypotenuse(float x, float y);

// One particle, as it is born and as it is drawn.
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

// The living particles, oldest first, one array a quantity: ageing runs down whole arrays,
// which the compiler turns into the vector unit's loops. The living sit in one stretch of the
// arrays, from first(): the oldest, who die first, are left behind rather than the rest moved
// up, and the stretch goes back to the start only when it reaches the end (the arrays hold
// twice the most particles the file allows). Ageing runs on in whole blocks past the last
// living; what lies there is scratch, never read back. All the arrays are one allocation;
// the quantities of the other mode (radius or gravity) have none (null).
class ParticleLanes {
public:
    static constexpr std::size_t kBlock = 8;

    ParticleLanes() = default;
    ParticleLanes(const ParticleLanes&) = delete;  // the arrays point into its own block
    ParticleLanes& operator=(const ParticleLanes&) = delete;

    void setCapacity(std::size_t most, bool radiusMode);
    [[nodiscard]] std::size_t count() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    [[nodiscard]] std::size_t first() const { return first_; }
    [[nodiscard]] std::size_t length() const { return length_; }  // of each array
    // The living rounded up to a whole block: how far the ageing loops run from first().
    [[nodiscard]] std::size_t wholeBlocks() const { return (count_ + kBlock - 1) / kBlock * kBlock; }
    void clear() { first_ = count_ = 0; }
    void push(const Particle& p);  // with room left (the emitter emits no more than the most)
    // The i-th oldest living particle.
    [[nodiscard]] Particle operator[](std::size_t i) const;
    // Drops the particles whose life is at most `slack`, keeping the others' order.
    void removeDead(float slack);

    float *life = nullptr, *x = nullptr, *y = nullptr, *vx = nullptr, *vy = nullptr, *size = nullptr,
          *sizePerSecond = nullptr, *rotation = nullptr, *rotationPerSecond = nullptr;
    std::array<float*, 4> color{}, colorPerSecond{};  // r, g, b, a
    float *radialAccel = nullptr, *tangentialAccel = nullptr, *spawnX = nullptr, *spawnY = nullptr,
          *polarAngle = nullptr, *degreesPerSecond = nullptr, *radius = nullptr, *radiusPerSecond = nullptr;

private:
    // Calls fn on every array in use.
    template <class Fn>
    void forEach(Fn fn);
    // Moves the living [from, to) of every array to start at `at` (all from first()).
    void move(std::size_t from, std::size_t to, std::size_t at);
    void closeRanksForward(std::size_t firstDead, float slack);
    void closeRanksBackward(std::size_t lastDead, float slack);

    std::vector<float> block_;
    std::size_t length_ = 0, first_ = 0, count_ = 0;
};

class ParticleEmitter {
public:
    ParticleEmitter(ParticleConfig config, Random& random);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    void update(double dt);
    // Emits no more; the living particles live out their lives.
    void stop() { emitting_ = false; }
    // Starts afresh: no particles, the duration counted from now.
    void reset();

    [[nodiscard]] bool isEmitting() const { return emitting_; }
    // Emission is over and every particle is gone.
    [[nodiscard]] bool isFinished() const { return !emitting_ && particles_.empty(); }
    [[nodiscard]] const ParticleLanes& particles() const { return particles_; }
    [[nodiscard]] const ParticleConfig& config() const { return config_; }

private:
    void age(float dt);
    void emit();
    void emitDue(double dt);
    [[nodiscard]] float spread(float base, float variance);
    [[nodiscard]] ParticleColor spread(const ParticleColor& base, const ParticleColor& var);

    ParticleConfig config_;
    Random* random_;
    ParticleLanes particles_;
    bool emitting_ = true;
    double elapsed_ = 0;
    double emitClock_ = 0;  // time owed to the next emission
};

}  // namespace engine
