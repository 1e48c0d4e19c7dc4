// Looping work sounds. Each is built as whole periods of its rhythm, and every filter runs
// round the loop twice so its state at the end matches the start: the last sample flows
// into the first with no click.
#include "art/sound/recipes.hpp"

#include <cmath>

namespace art::sound {
namespace {

// Calls `step(i)` for i over the loop twice and keeps the second lap, by which time every
// filter inside `step` has settled into the loop's own steady state.
template <class Step>
Samples settled(std::size_t length, Step step) {
    Samples out(length, 0.0f);
    for (int lap = 0; lap < 2; ++lap)
        for (std::size_t i = 0; i < length; ++i) {
            const float v = step(i);
            if (lap == 1) out[i] = v;
        }
    return out;
}

// Noise that repeats with the loop.
Samples loopNoise(std::size_t length, std::uint32_t seed) {
    Noise noise(seed);
    Samples s(length);
    for (float& v : s) v = noise.next();
    return s;
}

// Position within a repeating beat of `period` seconds, in [0, period).
double within(double t, double period) { return t - period * std::floor(t / period); }

}  // namespace

Samples scrub(const SoundParams& p) {
    const bool rub = p.variant == 1;
    const double stroke = rub ? 0.5 : 0.2;  // seconds per stroke, there or back
    const std::size_t length = frames(p.seconds);
    const Samples noise = loopNoise(length, rub ? 91 : 93);
    const Samples grain = loopNoise(length, rub ? 92 : 94);
    Svf band(rub ? 1.4 : 0.9), bristle(0.7), squeakFilter(0.7);
    return settled(length, [&](std::size_t i) {
        const double t = timeOf(i);
        const double in = within(t, stroke);
        const int strokeNo = int(std::floor(t / stroke));
        const bool forth = strokeNo % 2 == 0;
        const double env = std::pow(bump(in, stroke), 0.7);
        const double centre = rub ? (forth ? 1300 : 1000) : (forth ? 4200 : 3300);
        // Bristles catch and let go: a slow random flutter on the level.
        const double flutter = 0.75 + 0.5 * bristle.step(grain[i], 90).low;
        double v = env * flutter * band.step(noise[i], centre * (1 + 0.15 * in / stroke)).band;
        if (rub) {
            const double squeakHz = forth ? 880 + 120 * in / stroke : 990 - 120 * in / stroke;
            v += 0.08 * std::pow(bump(in, stroke), 2) * std::sin(kTwoPi * squeakHz * in);
        } else {
            v += 0.25 * env * squeakFilter.step(noise[(i * 7) % length], 7000).high;
        }
        return float(v);
    });
}

Samples whirr(const SoundParams& p) {
    // Every rate below makes a whole number of cycles in the loop, so the loop's seam is
    // invisible: p.pitch * seconds, the crank's beat and the wobble must all be integers.
    const std::size_t length = frames(p.seconds);
    constexpr double kCrankHz = 5;    // one click per handle frame
    constexpr double kWobbleHz = 2.5;
    const Samples noise = loopNoise(length, 101);
    Svf rumble(0.8), clack(6);
    double phase = 0;
    return settled(length, [&](std::size_t i) {
        if (i == 0) phase = 0;
        const double t = timeOf(i);
        double motor = 0;
        for (int n = 1; n <= 10; ++n) motor += std::sin(kTwoPi * n * phase) / (n == 3 ? 1.5 : n);
        // The motor's pitch wobbles; the wobble integrates to zero over each of its cycles.
        const double hz = p.pitch + 4 * std::sin(kTwoPi * kWobbleHz * t);
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        const double beat = within(t, 1 / kCrankHz);
        const double surge = 0.8 + 0.2 * std::cos(kTwoPi * kCrankHz * t);
        const double tick = std::exp(-beat / 0.006) * noise[i];
        return float(0.35 * surge * motor + 0.5 * rumble.step(noise[i], 300).band +
                     0.9 * clack.step(float(tick), 2200).band);
    });
}

Samples creak(const SoundParams& p) {
    constexpr int kCreaks = 4;  // one for each rock of the pliers
    const std::size_t length = frames(p.seconds);
    const double each = p.seconds / kCreaks;
    Svf wood(9), metal(12);
    const Samples noise = loopNoise(length, 111);
    double nextPulse = 0;
    return settled(length, [&](std::size_t i) {
        const double t = timeOf(i);
        const double in = within(t, each);
        if (i == 0) nextPulse = 0;
        // Stick-slip: pulses that speed up through each creak, then slow as it ends.
        float pulse = 0;
        if (t >= nextPulse) {
            const double rate = 35 + 70 * bump(in, each);
            nextPulse = t + 1 / rate;
            pulse = float(bump(in, each));
        }
        const float x = pulse + 0.02f * noise[i] * float(bump(in, each));
        const double pitchShift = 1 + 0.1 * ((int(t / each) % 2) ? -1 : 1);
        return float(wood.step(x, p.pitch * pitchShift).band + 0.5 * metal.step(x, p.pitch * 2.6 * pitchShift).band);
    });
}

Samples ticking(const SoundParams& p) {
    constexpr double kBeat = 0.5;
    constexpr double kFirstTick = 0.02;  // the seam falls in the quiet end of a tock
    const std::size_t length = frames(p.seconds);
    const Samples noise = loopNoise(length, 121);
    // Each tick is made from its own time since the beat, so nothing carries over the seam.
    return settled(length, [&](std::size_t i) {
        const double t = within(timeOf(i) - kFirstTick, p.seconds);
        const bool tock = int(std::floor(t / kBeat)) % 2 == 1;
        const double in = within(t, kBeat);
        const double hz = tock ? p.pitch * 0.75 : p.pitch;
        const double ring = std::exp(-in / 0.02) * (std::sin(kTwoPi * hz * in) + 0.5 * std::sin(kTwoPi * hz * 1.62 * in));
        const double knock = std::exp(-in / 0.03) * std::sin(kTwoPi * hz * 0.3 * in);
        const double snap = std::exp(-in / 0.0015) * noise[i];
        return float(0.6 * ring + 0.5 * knock + 0.4 * snap);
    });
}

}  // namespace art::sound
