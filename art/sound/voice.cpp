#include "art/sound/voice.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace art::sound {
namespace {

struct Formants {
    double f1, f2, f3;
};

// Formants of a small child's vowels, a little above an adult's.
Formants formantsOf(char vowel) {
    switch (vowel) {
    case 'e': return {650, 2300, 3300};
    case 'i': return {420, 2900, 3700};
    case 'o': return {620, 1050, 3100};
    case 'u': return {460, 1150, 3000};
    case 'U': return {780, 1450, 3100};
    case 'y': return {900, 2100, 3200};
    default: return {1000, 1550, 3200};  // 'a'
    }
}

constexpr std::array<double, 3> kBandwidths{110, 130, 200};

// Gain of a two-pole resonance at `f`, 1 at 0 Hz.
double resonance(double f, double centre, double width) {
    const double c2 = centre * centre;
    const double d = c2 - f * f;
    return c2 / std::sqrt(d * d + width * width * f * f);
}

struct FormantCurves {
    Curve f1, f2, f3;
};

FormantCurves curvesFor(const std::vector<std::pair<double, char>>& vowels) {
    std::vector<std::pair<double, double>> a, b, c;
    for (const auto& [t, v] : vowels) {
        const Formants f = formantsOf(v);
        a.emplace_back(t, f.f1);
        b.emplace_back(t, f.f2);
        c.emplace_back(t, f.f3);
    }
    return {Curve(a), Curve(b), Curve(c)};
}

constexpr std::size_t kGainRefresh = 16;  // samples between updates of the harmonic weights
constexpr double kTopHz = kSampleRate * 0.45;

}  // namespace

Samples sing(const VoiceLine& line) {
    const FormantCurves fc = curvesFor(line.vowels);
    Samples out(frames(line.seconds), 0.0f);
    Noise noise(line.seed);
    Svf breathFilter(2.0);
    std::vector<double> gains;
    double phase = 0;  // in cycles of the fundamental
    double f0 = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double vib = 1 + line.vibrato * std::sin(kTwoPi * line.vibratoHz * t);
        f0 = line.pitch.at(t) * vib;
        const double f1 = fc.f1.at(t), f2 = fc.f2.at(t), f3 = fc.f3.at(t);
        if (i % kGainRefresh == 0) {
            const std::size_t count = std::size_t(kTopHz / f0);
            gains.assign(count, 0.0);
            for (std::size_t n = 1; n <= count; ++n) {
                const double f = double(n) * f0;
                const double edge = std::clamp((kTopHz - f) / 800.0, 0.0, 1.0);
                gains[n - 1] = edge / double(n) * resonance(f, f1, kBandwidths[0]) *
                               resonance(f, f2, kBandwidths[1]) * resonance(f, f3, kBandwidths[2]);
            }
        }
        double v = 0;
        for (std::size_t n = 1; n <= gains.size(); ++n) v += gains[n - 1] * std::sin(kTwoPi * double(n) * phase);
        const float air = breathFilter.step(noise.next(), f2).band;
        const double loud = line.loudness.at(t);
        out[i] = float(loud * (v * 0.02 + line.breath * air));
        phase += f0 / kSampleRate;
        phase -= std::floor(phase);
    }
    return out;
}

}  // namespace art::sound
