#include "engine/particles/particle_emitter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace engine {

// The squares are exact in double, their sum and its root rounded once each, then to float,
// as the C library's hypotf computes it; an infinite side gives infinity even beside NaN, as
// hypotf does.
float hypotenuse(float x, float y) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float d = static_cast<float>(std::sqrt(double(x) * x + double(y) * y));
    const bool infinite = (std::fabs(x) == kInfinity) | (std::fabs(y) == kInfinity);
    return infinite ? kInfinity : d;
}

namespace {

// Absorbs the drift of summing 1/60 s steps, so an emission due on a frame lands on it.
constexpr double kTimeSlack = 1e-9;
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
void circle(std::size_t n, float dt, float* __restrict x, float* __restrict y,
            float* __restrict polarAngle, float* __restrict radius, const float* __restrict spawnX,
            const float* __restrict spawnY, const float* __restrict degreesPerSecond,
            const float* __restrict radiusPerSecond) {
    for (std::size_t i = 0; i < n; ++i) {
        polarAngle[i] += radians(degreesPerSecond[i]) * dt;
        radius[i] += radiusPerSecond[i] * dt;
        x[i] = spawnX[i] + std::cos(polarAngle[i]) * radius[i];
        y[i] = spawnY[i] + std::sin(polarAngle[i]) * radius[i];
    }
}

}  // namespace

// ---- the lanes ---------------------------------------------------------------------------

template <class Fn>
void ParticleLanes::forEach(Fn fn) {
    for (float* lane : {life, x, y, vx, vy, size, sizePerSecond, rotation, rotationPerSecond, radialAccel,
                        tangentialAccel, spawnX, spawnY, polarAngle, degreesPerSecond, radius,
                        radiusPerSecond, color[0], color[1], color[2], color[3], colorPerSecond[0],
                        colorPerSecond[1], colorPerSecond[2], colorPerSecond[3]})
        if (lane) fn(lane);
}

void ParticleLanes::setCapacity(std::size_t most, bool radiusMode) {
    const auto both = {&life, &x, &y, &size, &sizePerSecond, &rotation, &rotationPerSecond, &color[0],
                       &color[1], &color[2], &color[3], &colorPerSecond[0], &colorPerSecond[1],
                       &colorPerSecond[2], &colorPerSecond[3]};
    const auto gravity = {&vx, &vy, &radialAccel, &tangentialAccel};
    const auto circling = {&spawnX, &spawnY, &polarAngle, &degreesPerSecond, &radius, &radiusPerSecond};
    for (float** lane : radiusMode ? gravity : circling) *lane = nullptr;
    length_ = 2 * ((most + kBlock - 1) / kBlock * kBlock) + kBlock;
    block_.assign((both.size() + (radiusMode ? circling : gravity).size()) * length_, 0.f);
    float* next = block_.data();
    for (const auto& lanes : {both, radiusMode ? circling : gravity})
        for (float** lane : lanes) {
            *lane = next;
            next += length_;
        }
    clear();
}

void ParticleLanes::move(std::size_t from, std::size_t to, std::size_t at) {
    if (from == at || to == from) return;
    forEach([&](float* lane) {
        float* living = lane + first_;
        std::memmove(living + at, living + from, (to - from) * sizeof(float));
    });
}

void ParticleLanes::push(const Particle& p) {
    if (first_ + count_ + 1 + kBlock > length_) {  // the stretch reached the end
        forEach([&](float* lane) { std::memmove(lane, lane + first_, count_ * sizeof(float)); });
        first_ = 0;
    }
    const std::size_t i = first_ + count_++;
    const auto put = [i](float* lane, float v) {
        if (lane) lane[i] = v;
    };
    put(life, p.life);
    put(x, p.pos.x);
    put(y, p.pos.y);
    put(vx, p.vel.x);
    put(vy, p.vel.y);
    put(size, p.size);
    put(sizePerSecond, p.sizePerSecond);
    put(rotation, p.rotation);
    put(rotationPerSecond, p.rotationPerSecond);
    put(color[0], p.color.r);
    put(color[1], p.color.g);
    put(color[2], p.color.b);
    put(color[3], p.color.a);
    put(colorPerSecond[0], p.colorPerSecond.r);
    put(colorPerSecond[1], p.colorPerSecond.g);
    put(colorPerSecond[2], p.colorPerSecond.b);
    put(colorPerSecond[3], p.colorPerSecond.a);
    put(radialAccel, p.radialAccel);
    put(tangentialAccel, p.tangentialAccel);
    put(spawnX, p.spawn.x);
    put(spawnY, p.spawn.y);
    put(polarAngle, p.polarAngle);
    put(degreesPerSecond, p.degreesPerSecond);
    put(radius, p.radius);
    put(radiusPerSecond, p.radiusPerSecond);
}

Particle ParticleLanes::operator[](std::size_t i) const {
    const std::size_t at = first_ + i;
    const auto get = [at](const float* lane) { return lane ? lane[at] : 0.f; };
    Particle p;
    p.life = get(life);
    p.pos = {get(x), get(y)};
    p.vel = {get(vx), get(vy)};
    p.size = get(size);
    p.sizePerSecond = get(sizePerSecond);
    p.rotation = get(rotation);
    p.rotationPerSecond = get(rotationPerSecond);
    p.color = {get(color[0]), get(color[1]), get(color[2]), get(color[3])};
    p.colorPerSecond = {get(colorPerSecond[0]), get(colorPerSecond[1]), get(colorPerSecond[2]),
                        get(colorPerSecond[3])};
    p.radialAccel = get(radialAccel);
    p.tangentialAccel = get(tangentialAccel);
    p.spawn = {get(spawnX), get(spawnY)};
    p.polarAngle = get(polarAngle);
    p.degreesPerSecond = get(degreesPerSecond);
    p.radius = get(radius);
    p.radiusPerSecond = get(radiusPerSecond);
    return p;
}

// Most frames nobody dies; then usually the oldest, who are left behind. Others close ranks
// from whichever side moves fewer particles, run by run.
void ParticleLanes::removeDead(float slack) {
    const float* living = life + first_;
    std::size_t oldest = 0;
    while (oldest < count_ && living[oldest] <= slack) ++oldest;
    first_ += oldest;
    count_ -= oldest;
    living += oldest;
    std::size_t firstDead = count_, lastDead = 0;
    for (std::size_t i = 0; i < count_; ++i)
        if (living[i] <= slack) {
            firstDead = std::min(firstDead, i);
            lastDead = i;
        }
    if (firstDead == count_) return;
    if (count_ - firstDead <= lastDead) closeRanksForward(firstDead, slack);
    else closeRanksBackward(lastDead, slack);
}

// The living after the first dead one move towards the oldest.
void ParticleLanes::closeRanksForward(std::size_t firstDead, float slack) {
    const auto dead = [&](std::size_t i) { return life[first_ + i] <= slack; };
    std::size_t kept = firstDead;
    for (std::size_t from = firstDead; from < count_;) {
        while (from < count_ && dead(from)) ++from;
        std::size_t end = from;
        while (end < count_ && !dead(end)) ++end;
        move(from, end, kept);
        kept += end - from;
        from = end;
    }
    count_ = kept;
}

// The living before the last dead one move towards the youngest; the stretch starts later.
void ParticleLanes::closeRanksBackward(std::size_t lastDead, float slack) {
    const auto dead = [&](std::size_t i) { return life[first_ + i] <= slack; };
    std::size_t kept = lastDead + 1;  // the stretch [kept, count_) is settled
    for (std::size_t to = lastDead + 1; to > 0;) {
        while (to > 0 && dead(to - 1)) --to;
        std::size_t from = to;
        while (from > 0 && !dead(from - 1)) --from;
        kept -= to - from;
        move(from, to, kept);
        to = from;
    }
    first_ += kept;
    count_ -= kept;
}

// ---- the emitter -------------------------------------------------------------------------

ParticleEmitter::ParticleEmitter(ParticleConfig config, Random& random)
    : config_(std::move(config)), random_(&random) {
    particles_.setCapacity(static_cast<std::size_t>(std::max(config_.maxParticles, 0)),
                           config_.emitterType == 1);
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
    const auto living = [at = p.first()](float* lane) { return lane + at; };
    countDown(n, dt, living(p.life));
    if (config_.emitterType == 1) {
        circle(p.count(), dt, living(p.x), living(p.y), living(p.polarAngle), living(p.radius),
               living(p.spawnX), living(p.spawnY), living(p.degreesPerSecond), living(p.radiusPerSecond));
    } else {
        accelerate(n, dt, {config_.gravityx, config_.gravityy}, living(p.x), living(p.y), living(p.vx),
                   living(p.vy), living(p.radialAccel), living(p.tangentialAccel));
    }
    addRateAtLeastZero(n, dt, living(p.size), living(p.sizePerSecond));
    addRate(n, dt, living(p.rotation), living(p.rotationPerSecond));
    for (int c = 0; c < 4; ++c) addRateClamped(n, dt, living(p.color[c]), living(p.colorPerSecond[c]));
    p.removeDead(kLifeSlack);
}

}  // namespace engine
