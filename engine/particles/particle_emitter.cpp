#include "engine/particles/particle_emitter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace engine {
namespace {

// Absorbs the drift of summing 1/60 s steps, so an emission due on a frame lands on it.
constexpr double kTimeSlack = 1e-9;
constexpr float kLifeSlack = 1e-5f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

ParticleColor clamped(const ParticleColor& c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

ParticleColor perSecond(const ParticleColor& from, const ParticleColor& to, float life) {
    return {(to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life,
            (to.a - from.a) / life};
}

// std::hypot's answer without the library call, so the loop around it stays in the vector
// unit: the squares are exact in double, their sum and its root rounded once each, then to
// float, as the C library's hypotf computes it; an infinite side gives infinity even
// beside NaN, as hypotf does.
float hypotenuse(float x, float y) {
    const float d = static_cast<float>(std::sqrt(double(x) * x + double(y) * y));
    const bool infinite = (std::fabs(x) == kInfinity) | (std::fabs(y) == kInfinity);
    return infinite ? kInfinity : d;
}

// The ageing loops, one quantity each, over the living rounded up to whole blocks. Each does
// for every particle what the same sum did for one particle at a time, in the same order, so
// the numbers come out the same to the bit.

void countDown(std::size_t n, float dt, float* __restrict life) {
    for (std::size_t i = 0; i < n; ++i) life[i] -= dt;
}

void addRate(std::size_t n, float dt, float* __restrict v, const float* __restrict perSecond) {
    for (std::size_t i = 0; i < n; ++i) v[i] += perSecond[i] * dt;
}

void addRateAtLeastZero(std::size_t n, float dt, float* __restrict v, const float* __restrict perSecond) {
    for (std::size_t i = 0; i < n; ++i) v[i] = std::max(v[i] + perSecond[i] * dt, 0.f);
}

void addRateClamped(std::size_t n, float dt, float* __restrict v, const float* __restrict perSecond) {
    for (std::size_t i = 0; i < n; ++i) v[i] = clamp01(v[i] + perSecond[i] * dt);
}

// Gravity mode: accelerated away from the origin (radial), round it counter-clockwise
// (tangential) and by gravity, then moved by the new velocity. At the origin itself neither
// direction exists; the division is made anyway (by one) and its answer dropped, which keeps
// the loop free of branches.
void accelerate(std::size_t n, float dt, Vec2 gravity, float* __restrict x, float* __restrict y,
                float* __restrict vx, float* __restrict vy, const float* __restrict radialAccel,
                const float* __restrict tangentialAccel) {
    for (std::size_t i = 0; i < n; ++i) {
        const float distance = hypotenuse(x[i], y[i]);
        const bool away = distance > 0;
        const float divisor = away ? distance : 1.f;
        const float outX = x[i] / divisor, outY = y[i] / divisor;
        const float radialX = away ? outX : 0.f, radialY = away ? outY : 0.f;
        const float tangentialX = -radialY, tangentialY = radialX;
        vx[i] += (radialX * radialAccel[i] + tangentialX * tangentialAccel[i] + gravity.x) * dt;
        vy[i] += (radialY * radialAccel[i] + tangentialY * tangentialAccel[i] + gravity.y) * dt;
        x[i] += vx[i] * dt;
        y[i] += vy[i] * dt;
    }
}

// Radius mode: round the spawn point, the radius shrinking or growing (the sine and cosine
// are library calls: a plain loop).
void circle(std::size_t n, float dt, ParticleLanes& p) {
    for (std::size_t i = 0; i < n; ++i) {
        p.polarAngle[i] += radians(p.degreesPerSecond[i]) * dt;
        p.radius[i] += p.radiusPerSecond[i] * dt;
        p.x[i] = p.spawnX[i] + std::cos(p.polarAngle[i]) * p.radius[i];
        p.y[i] = p.spawnY[i] + std::sin(p.polarAngle[i]) * p.radius[i];
    }
}

}  // namespace

// ---- the lanes ---------------------------------------------------------------------------

template <class Fn>
void ParticleLanes::forEach(Fn fn) {
    for (auto* lane : {&life, &x, &y, &vx, &vy, &size, &sizePerSecond, &rotation, &rotationPerSecond,
                       &radialAccel, &tangentialAccel, &spawnX, &spawnY, &polarAngle, &degreesPerSecond,
                       &radius, &radiusPerSecond})
        fn(*lane);
    for (auto& lane : color) fn(lane);
    for (auto& lane : colorPerSecond) fn(lane);
}

void ParticleLanes::setCapacity(std::size_t most) {
    const std::size_t length = (most + kBlock - 1) / kBlock * kBlock;
    forEach([&](std::vector<float>& lane) { lane.assign(length, 0.f); });
    count_ = 0;
}

void ParticleLanes::push(const Particle& p) {
    const std::size_t i = count_++;
    life[i] = p.life;
    x[i] = p.pos.x;
    y[i] = p.pos.y;
    vx[i] = p.vel.x;
    vy[i] = p.vel.y;
    size[i] = p.size;
    sizePerSecond[i] = p.sizePerSecond;
    rotation[i] = p.rotation;
    rotationPerSecond[i] = p.rotationPerSecond;
    color[0][i] = p.color.r;
    color[1][i] = p.color.g;
    color[2][i] = p.color.b;
    color[3][i] = p.color.a;
    colorPerSecond[0][i] = p.colorPerSecond.r;
    colorPerSecond[1][i] = p.colorPerSecond.g;
    colorPerSecond[2][i] = p.colorPerSecond.b;
    colorPerSecond[3][i] = p.colorPerSecond.a;
    radialAccel[i] = p.radialAccel;
    tangentialAccel[i] = p.tangentialAccel;
    spawnX[i] = p.spawn.x;
    spawnY[i] = p.spawn.y;
    polarAngle[i] = p.polarAngle;
    degreesPerSecond[i] = p.degreesPerSecond;
    radius[i] = p.radius;
    radiusPerSecond[i] = p.radiusPerSecond;
}

Particle ParticleLanes::operator[](std::size_t i) const {
    Particle p;
    p.life = life[i];
    p.pos = {x[i], y[i]};
    p.vel = {vx[i], vy[i]};
    p.size = size[i];
    p.sizePerSecond = sizePerSecond[i];
    p.rotation = rotation[i];
    p.rotationPerSecond = rotationPerSecond[i];
    p.color = {color[0][i], color[1][i], color[2][i], color[3][i]};
    p.colorPerSecond = {colorPerSecond[0][i], colorPerSecond[1][i], colorPerSecond[2][i],
                        colorPerSecond[3][i]};
    p.radialAccel = radialAccel[i];
    p.tangentialAccel = tangentialAccel[i];
    p.spawn = {spawnX[i], spawnY[i]};
    p.polarAngle = polarAngle[i];
    p.degreesPerSecond = degreesPerSecond[i];
    p.radius = radius[i];
    p.radiusPerSecond = radiusPerSecond[i];
    return p;
}

// The living close ranks run by run (most frames nobody dies; then usually the oldest).
void ParticleLanes::removeDead(float slack) {
    const auto dead = [&](std::size_t i) { return life[i] <= slack; };
    std::size_t kept = 0;
    while (kept < count_ && !dead(kept)) ++kept;
    for (std::size_t from = kept; from < count_;) {
        while (from < count_ && dead(from)) ++from;
        std::size_t end = from;
        while (end < count_ && !dead(end)) ++end;
        if (end > from) {
            forEach([&](std::vector<float>& lane) {
                std::memmove(lane.data() + kept, lane.data() + from, (end - from) * sizeof(float));
            });
            kept += end - from;
        }
        from = end;
    }
    count_ = kept;
}

// ---- the emitter -------------------------------------------------------------------------

ParticleEmitter::ParticleEmitter(ParticleConfig config, Random& random)
    : config_(std::move(config)), random_(&random) {
    particles_.setCapacity(static_cast<std::size_t>(std::max(config_.maxParticles, 0)));
}

void ParticleEmitter::reset() {
    particles_.clear();
    emitting_ = true;
    elapsed_ = 0;
    emitClock_ = 0;
}

float ParticleEmitter::spread(float base, float variance) {
    if (variance == 0) return base;
    const float unit = static_cast<float>(random_->next32() / 4294967296.0);  // [0, 1)
    return base + variance * (unit * 2 - 1);
}

ParticleColor ParticleEmitter::spread(const ParticleColor& base, const ParticleColor& var) {
    return clamped({spread(base.r, var.r), spread(base.g, var.g), spread(base.b, var.b),
                    spread(base.a, var.a)});
}

void ParticleEmitter::update(double dt) {
    if (dt <= 0) return;
    age(static_cast<float>(dt));
    if (emitting_) emitDue(dt);
}

void ParticleEmitter::emitDue(double dt) {
    const float rate = config_.emissionRate();
    const auto most = static_cast<std::size_t>(std::max(config_.maxParticles, 0));
    if (rate > 0 && particles_.count() < most) {
        const double interval = 1.0 / rate;
        emitClock_ += dt;
        // Counted first: particles born dead add nothing, so "until full" need not end.
        const double due = std::floor((emitClock_ + kTimeSlack) / interval);
        const std::size_t room = most - particles_.count();
        const std::size_t n = due >= static_cast<double>(room) ? room : static_cast<std::size_t>(due);
        for (std::size_t i = 0; i < n; ++i) emit();
        emitClock_ -= static_cast<double>(n) * interval;
        // A full system owes nothing: when one dies, the next waits a whole interval.
        if (particles_.count() >= most) emitClock_ = 0;
    }
    elapsed_ += dt;
    if (config_.duration >= 0 && elapsed_ + kTimeSlack >= config_.duration) emitting_ = false;
}

void ParticleEmitter::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.life = std::max(spread(c.particleLifespan, c.particleLifespanVariance), 0.f);
    if (p.life <= kLifeSlack) return;  // a particle of no life never shows
    p.pos = {spread(0, c.sourcePositionVariancex), spread(0, c.sourcePositionVariancey)};
    p.spawn = p.pos;

    p.size = std::max(spread(c.startParticleSize, c.startParticleSizeVariance), 0.f);
    const float endSize = c.finishParticleSize == -1
                              ? p.size
                              : std::max(spread(c.finishParticleSize, c.finishParticleSizeVariance), 0.f);
    p.sizePerSecond = (endSize - p.size) / p.life;

    p.rotation = spread(c.rotationStart, c.rotationStartVariance);
    p.rotationPerSecond = (spread(c.rotationEnd, c.rotationEndVariance) - p.rotation) / p.life;

    p.color = spread(c.startColor, c.startColorVariance);
    p.colorPerSecond = perSecond(p.color, spread(c.finishColor, c.finishColorVariance), p.life);

    const float direction = radians(spread(c.angle, c.angleVariance));
    if (c.emitterType == 1) {
        p.polarAngle = direction;
        p.radius = spread(c.maxRadius, c.maxRadiusVariance);
        p.radiusPerSecond = (spread(c.minRadius, c.minRadiusVariance) - p.radius) / p.life;
        p.degreesPerSecond = spread(c.rotatePerSecond, c.rotatePerSecondVariance);
        p.pos = p.spawn + Vec2{std::cos(direction), std::sin(direction)} * p.radius;
    } else {
        const float speed = spread(c.speed, c.speedVariance);
        p.vel = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAccel = spread(c.radialAcceleration, c.radialAccelVariance);
        p.tangentialAccel = spread(c.tangentialAcceleration, c.tangentialAccelVariance);
    }
    particles_.push(p);
}

void ParticleEmitter::age(float dt) {
    ParticleLanes& p = particles_;
    if (p.empty()) return;
    const std::size_t n = p.wholeBlocks();
    countDown(n, dt, p.life.data());
    if (config_.emitterType == 1) {
        circle(p.count(), dt, p);
    } else {
        accelerate(n, dt, {config_.gravityx, config_.gravityy}, p.x.data(), p.y.data(), p.vx.data(),
                   p.vy.data(), p.radialAccel.data(), p.tangentialAccel.data());
    }
    addRateAtLeastZero(n, dt, p.size.data(), p.sizePerSecond.data());
    addRate(n, dt, p.rotation.data(), p.rotationPerSecond.data());
    for (int c = 0; c < 4; ++c) addRateClamped(n, dt, p.color[c].data(), p.colorPerSecond[c].data());
    p.removeDead(kLifeSlack);
}

}  // namespace engine
