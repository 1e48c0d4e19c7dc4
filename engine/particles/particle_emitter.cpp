/*
 * Simulates particles as plain states whose rates of change are fixed at birth. update() ages the
 * living by the whole step, then emitDue() turns the time saved up in emitClock_ into a number of
 * births, and emit() draws the values of each. A newborn therefore stands still until the next
 * update. The order of the spread() calls decides which random number each property gets, so
 * moving one changes how a given seed plays out.
 */
#include "engine/particles/particle_emitter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Absorbs the drift of summing 1/60 s steps, so an emission due on a frame lands on it.
constexpr double kTimeSlack = 1e-9;
// Taking steps off a float life can leave a sliver above zero, which would keep a particle for one
// frame too many.
constexpr float kLifeSlack = 1e-5f;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

ParticleColor clamped(const ParticleColor& c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

ParticleColor perSecond(const ParticleColor& from, const ParticleColor& to, float life) {
    return {(to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life,
            (to.a - from.a) / life};
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config, Random& random)
    : config_(std::move(config)), random_(&random) {
    // A negative count cast to size_t would ask for a huge reserve, and the constructor takes
    // configs that no reader has checked.
    particles_.reserve(static_cast<std::size_t>(std::max(config_.maxParticles, 0)));
}

void ParticleEmitter::reset() {
    particles_.clear();
    emitting_ = true;
    elapsed_ = 0;
    emitClock_ = 0;
}

float ParticleEmitter::spread(float base, float variance) {
    // No variance draws no random number, so the number of draws per particle depends on the
    // config.
    if (variance == 0) return base;
    const float unit = static_cast<float>(random_->next32() / 4294967296.0);  // [0, 1)
    // Maps the unit onto base minus variance up to base plus variance: base 100, variance 20 and
    // unit 0.25 give 90.
    return base + variance * (unit * 2 - 1);
}

ParticleColor ParticleEmitter::spread(const ParticleColor& base, const ParticleColor& var) {
    // The braces evaluate left to right, so the channels draw in a fixed order. Clamping keeps a
    // variance from pushing a channel outside 0 to 1.
    return clamped({spread(base.r, var.r), spread(base.g, var.g), spread(base.b, var.b),
                    spread(base.a, var.a)});
}

void ParticleEmitter::update(double dt) {
    if (dt <= 0) return;
    // Ageing first frees the places of the particles that die in this step, so emitDue() can fill
    // them at once.
    age(static_cast<float>(dt));
    if (emitting_) emitDue(dt);
}

void ParticleEmitter::emitDue(double dt) {
    const float rate = config_.emissionRate();
    const auto most = static_cast<std::size_t>(std::max(config_.maxParticles, 0));
    if (rate > 0 && particles_.size() < most) {
        // With 100 particles of 2 s the rate is 50 and the interval 0.02 s. At 1/60 s a step, the
        // first update owes 0.0167 s and emits none; the second owes 0.0333 s, emits one and
        // carries 0.0133 s over.
        const double interval = 1.0 / rate;
        emitClock_ += dt;
        // Counted first: particles born dead add nothing, so "until full" need not end.
        const double due = std::floor((emitClock_ + kTimeSlack) / interval);
        const std::size_t room = most - particles_.size();
        // Compared as doubles before the cast, since a long step can make due too large for
        // size_t. The cap also bounds the loop below.
        const std::size_t n = due >= static_cast<double>(room) ? room : static_cast<std::size_t>(due);
        for (std::size_t i = 0; i < n; ++i) emit();
        // Takes off just the births counted, so the fraction of an interval carries on. The slack
        // can leave the clock a hair below zero, which the next step makes up.
        emitClock_ -= static_cast<double>(n) * interval;
        // A full system owes nothing: when one dies, the next waits a whole interval.
        if (particles_.size() >= most) emitClock_ = 0;
    }
    elapsed_ += dt;
    // Tested after the births, so the step that reaches the duration still emits. A duration of 0
    // gives one update of emission, a negative one never ends.
    if (config_.duration >= 0 && elapsed_ + kTimeSlack >= config_.duration) emitting_ = false;
}

void ParticleEmitter::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.life = std::max(spread(c.particleLifespan, c.particleLifespanVariance), 0.f);
    // Must stay ahead of the rates below, which all divide by p.life.
    if (p.life <= kLifeSlack) return;  // a particle of no life never shows
    p.pos = {spread(0, c.sourcePositionVariancex), spread(0, c.sourcePositionVariancey)};
    p.spawn = p.pos;

    p.size = std::max(spread(c.startParticleSize, c.startParticleSizeVariance), 0.f);
    // Exactly -1 keeps the size drawn at birth: 32 with variance 8 may draw 36 and stays 36. The
    // finish variance is then ignored and draws nothing.
    const float endSize = c.finishParticleSize == -1
                              ? p.size
                              : std::max(spread(c.finishParticleSize, c.finishParticleSizeVariance), 0.f);
    p.sizePerSecond = (endSize - p.size) / p.life;

    p.rotation = spread(c.rotationStart, c.rotationStartVariance);
    // The rate runs from the drawn start to the drawn end over this particle's own life: 0 to 90
    // degrees in 2 s is 45 a second.
    p.rotationPerSecond = (spread(c.rotationEnd, c.rotationEndVariance) - p.rotation) / p.life;

    p.color = spread(c.startColor, c.startColorVariance);
    p.colorPerSecond = perSecond(p.color, spread(c.finishColor, c.finishColorVariance), p.life);

    const float direction = radians(spread(c.angle, c.angleVariance));
    if (c.emitterType == 1) {
        p.polarAngle = direction;
        p.radius = spread(c.maxRadius, c.maxRadiusVariance);
        p.radiusPerSecond = (spread(c.minRadius, c.minRadiusVariance) - p.radius) / p.life;
        p.degreesPerSecond = spread(c.rotatePerSecond, c.rotatePerSecondVariance);
        // Puts the newborn on its circle now; otherwise it would be drawn at the spawn point until
        // its first ageing.
        p.pos = p.spawn + Vec2{std::cos(direction), std::sin(direction)} * p.radius;
    } else {
        const float speed = spread(c.speed, c.speedVariance);
        p.vel = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAccel = spread(c.radialAcceleration, c.radialAccelVariance);
        p.tangentialAccel = spread(c.tangentialAcceleration, c.tangentialAccelVariance);
    }
    particles_.push_back(p);
}

void ParticleEmitter::age(float dt) {
    const bool radiusMode = config_.emitterType == 1;
    const Vec2 gravity{config_.gravityx, config_.gravityy};
    for (Particle& p : particles_) {
        p.life -= dt;
        if (radiusMode) {
            p.polarAngle += radians(p.degreesPerSecond) * dt;
            p.radius += p.radiusPerSecond * dt;
            p.pos = p.spawn + Vec2{std::cos(p.polarAngle), std::sin(p.polarAngle)} * p.radius;
        } else {
            // Measured from the emitter's origin, not from the spawn point. A particle exactly
            // there has no direction, so both accelerations are zero instead of a division by
            // zero.
            const float distance = p.pos.length();
            const Vec2 radial = distance > 0 ? p.pos / distance : Vec2{};
            const Vec2 tangential{-radial.y, radial.x};  // counter-clockwise
            // Velocity changes before position, so the new speed already counts in this step;
            // swapping the two lines alters every path.
            p.vel += (radial * p.radialAccel + tangential * p.tangentialAccel + gravity) * dt;
            p.pos += p.vel * dt;
        }
        p.size = std::max(p.size + p.sizePerSecond * dt, 0.f);
        p.rotation += p.rotationPerSecond * dt;
        p.color = clamped({p.color.r + p.colorPerSecond.r * dt, p.color.g + p.colorPerSecond.g * dt,
                           p.color.b + p.colorPerSecond.b * dt,
                           p.color.a + p.colorPerSecond.a * dt});
    }
    // Removed after the loop, as erasing inside it would upset the iteration. The survivors keep
    // their order, oldest first, which is also the order they are drawn in.
    std::erase_if(particles_, [](const Particle& p) { return p.life <= kLifeSlack; });
}

}  // namespace engine
