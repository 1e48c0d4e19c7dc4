// One-shot effects: clicks, whooshes, pops, drops and the like.
#include "art/sound/recipes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace art::sound {
namespace {

Samples blank(double seconds) { return Samples(frames(seconds), 0.0f); }

// A decaying sine ping, the little bell most effects are built from.
Samples ping(double hz, double tau, double length, double partial = 2.76, double partialLevel = 0.25) {
    Samples s = blank(length);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double env = attackDecay(t, 0.002, tau);
        s[i] = float(env * (std::sin(kTwoPi * hz * t) +
                            partialLevel * std::exp(-t / (tau * 0.4)) * std::sin(kTwoPi * hz * partial * t)));
    }
    return s;
}

// A sine whose pitch glides exponentially from `from` to `to` over `glide` seconds.
Samples glideTone(double from, double to, double glide, double length, double attack, double tau) {
    Samples s = blank(length);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double k = std::min(t / glide, 1.0);
        const double hz = from * std::pow(to / from, k);
        s[i] = float(attackDecay(t, attack, tau) * std::sin(kTwoPi * phase));
        phase += hz / kSampleRate;
    }
    return s;
}

// Band-passed noise whose centre and level follow curves over time.
Samples sweptNoise(double length, const Curve& hz, const Curve& level, double q, std::uint32_t seed) {
    Samples s = blank(length);
    Noise noise(seed);
    Svf filter(q);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        s[i] = float(level.at(t)) * filter.step(noise.next(), hz.at(t)).band;
    }
    return s;
}

}  // namespace

Samples click(const SoundParams& p) {
    const bool woody = p.variant == 1;
    const double length = woody ? 0.16 : 0.12;
    Samples s = blank(length);
    Noise noise(11);
    Svf filter(0.8);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double hz = woody ? p.pitch * (1 - 0.15 * std::min(t / 0.04, 1.0)) : p.pitch;
        const double body = attackDecay(t, 0.001, woody ? 0.028 : 0.014) * std::sin(kTwoPi * phase);
        const double overtone = attackDecay(t, 0.001, 0.007) * std::sin(kTwoPi * phase * (woody ? 2.7 : 1.5));
        const double snap = std::exp(-t / 0.002) * filter.step(noise.next(), 5000).high;
        s[i] = float(body + 0.5 * overtone + 0.4 * snap);
        phase += hz / kSampleRate;
    }
    return s;
}

Samples whoosh(const SoundParams& p) {
    const double len = p.seconds;
    const double lo = p.pitch, hi = p.pitch * 9;
    const Curve centre = p.variant == 0   ? Curve{{0, lo}, {len, hi}}
                         : p.variant == 1 ? Curve{{0, hi}, {len, lo}}
                                          : Curve{{0, lo}, {len * 0.5, hi}, {len, lo}};
    const Curve level = p.variant == 0   ? Curve{{0, 0}, {len * 0.7, 1}, {len, 0}}
                        : p.variant == 1 ? Curve{{0, 0}, {len * 0.3, 1}, {len, 0}}
                                         : Curve{{0, 0}, {len * 0.45, 1}, {len * 0.55, 1}, {len, 0}};
    Samples s = sweptNoise(len, centre, level, 1.3, 21 + p.variant);
    // A second, lower band gives the rush some body.
    const Curve low{{0, lo * 0.6}, {len, lo * 0.6}};
    Samples body = sweptNoise(len, low, level, 0.9, 31 + p.variant);
    addInto(s, body, 0, 0.5f);
    return s;
}

Samples zoom(const SoundParams& p) {
    const bool up = p.variant == 0;
    Samples s = whoosh({p.pitch, p.seconds, up ? 0 : 1});
    const double from = up ? 380 : 900, to = up ? 900 : 380;
    addInto(s, glideTone(from, to, p.seconds * 0.8, p.seconds + 0.1, 0.03, p.seconds * 0.5), 0, 0.8f);
    if (up) addInto(s, ping(1760, 0.08, 0.3), frames(p.seconds * 0.8), 0.35f);
    return s;
}

Samples sparkle(const SoundParams& p) {
    // Notes of a major pentatonic scale high up, so any two of them sound well together.
    static constexpr std::array<int, 10> kNotes{84, 86, 88, 91, 93, 96, 98, 100, 103, 105};
    Samples s = blank(p.seconds);
    Noise pick(41);
    constexpr int kPings = 11;
    for (int k = 0; k < kPings; ++k) {
        const double at = 0.5 * double(k) / kPings + pick.uniform(0, 0.03);
        const int note = kNotes[std::size_t(pick.uniform(0, 9.99))];
        const double level = 1.0 - 0.6 * double(k) / kPings;
        addInto(s, ping(midiToHz(note), 0.11, 0.35, 2.0, 0.15), frames(at), float(level));
    }
    s.resize(frames(p.seconds));
    const Curve centre{{0, 7000}, {p.seconds, 9000}};
    const Curve level{{0, 0}, {0.05, 0.25}, {p.seconds, 0}};
    addInto(s, sweptNoise(p.seconds, centre, level, 3, 43), 0, 1.0f);
    return s;
}

Samples drop(const SoundParams& p) {
    Samples s = glideTone(p.pitch, p.pitch * 3.2, 0.07, 0.3, 0.003, 0.055);
    // A smaller echo drip right after.
    addInto(s, glideTone(p.pitch * 1.4, p.pitch * 4, 0.05, 0.2, 0.003, 0.035), frames(0.09), 0.3f);
    return s;
}

Samples plop(const SoundParams& p) {
    if (p.variant == 0) {  // cream: a soft squelch into a round plop
        const double len = 0.34;
        Samples s = sweptNoise(len, Curve{{0, 2200}, {0.2, 300}}, Curve{{0, 0}, {0.03, 1}, {0.2, 0.2}, {len, 0}}, 1.5, 51);
        addInto(s, glideTone(p.pitch * 1.6, p.pitch, 0.08, len - 0.1, 0.01, 0.06), frames(0.1), 0.9f);
        return s;
    }
    if (p.variant == 1) {  // ball: a springy boing that flies up
        const double len = 0.42;
        Samples s = blank(len);
        double phase = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            const double hz = p.pitch * (1 + 1.4 * std::min(t / 0.12, 1.0)) *
                              (1 + 0.06 * std::exp(-t / 0.15) * std::sin(kTwoPi * 16 * t));
            s[i] = float(attackDecay(t, 0.004, 0.12) * std::sin(kTwoPi * phase));
            phase += hz / kSampleRate;
        }
        return s;
    }
    // germ splat: a wet pop and a falling squeal
    const double len = 0.45;
    Samples s = sweptNoise(len, Curve{{0, 1800}, {0.05, 500}}, Curve{{0, 1}, {0.06, 0}}, 0.8, 53);
    Samples squeal = blank(len);
    double phase = 0;
    for (std::size_t i = 0; i < squeal.size(); ++i) {
        const double t = timeOf(i);
        const double hz = p.pitch * std::pow(0.3, std::min(t / 0.35, 1.0)) * (1 + 0.04 * std::sin(kTwoPi * 22 * t));
        squeal[i] = float(attackDecay(t - 0.02, 0.02, 0.13) * std::sin(kTwoPi * phase));
        phase += hz / kSampleRate;
    }
    addInto(s, squeal, 0, 0.6f);
    addInto(s, ping(2093, 0.06, 0.2), frames(0.02), 0.25f);
    return s;
}

Samples tink(const SoundParams& p) {
    if (p.variant == 0) {  // tweezers: two light metal ticks, tips closing then biting
        Samples s = blank(0.22);
        for (double at : {0.0, 0.06}) {
            Samples tick = blank(0.16);
            for (std::size_t i = 0; i < tick.size(); ++i) {
                const double t = timeOf(i);
                const double v = std::sin(kTwoPi * p.pitch * t) + 0.6 * std::sin(kTwoPi * p.pitch * 1.52 * t) +
                                 0.4 * std::sin(kTwoPi * p.pitch * 2.23 * t);
                tick[i] = float(attackDecay(t, 0.0008, 0.025) * v);
            }
            addInto(s, tick, frames(at), at == 0 ? 0.6f : 1.0f);
        }
        return s;
    }
    // a piece snapping home: a woody clack, then two rising chime notes
    Samples s = click({p.pitch, 0, 1});
    addInto(s, ping(midiToHz(84), 0.15, 0.4, 2.0, 0.2), frames(0.08), 0.5f);
    addInto(s, ping(midiToHz(91), 0.2, 0.5, 2.0, 0.2), frames(0.18), 0.5f);
    return s;
}

Samples hiss(const SoundParams& p) {
    const double len = p.seconds;
    const Curve level{{0, 0}, {0.03, 1}, {0.15, 0.8}, {len - 0.35, 0.55}, {len, 0}};
    Samples s = sweptNoise(len, Curve{{0, p.pitch}, {len, p.pitch * 0.8}}, level, 0.6, 61);
    addInto(s, sweptNoise(len, Curve{{0, p.pitch * 1.8}}, level, 1.0, 62), 0, 0.6f);
    return s;
}

Samples gurgle(const SoundParams& p) {
    const double len = p.seconds;
    const Curve swell{{0, 0}, {0.15, 0.7}, {len - 0.5, 1}, {len - 0.2, 0.6}, {len, 0}};
    Samples s = sweptNoise(len, Curve{{0, 380}, {len, 520}}, swell, 0.7, 71);
    Noise pick(73);
    // Bubbles: each a short rising chirp, as a bubble's note rises while it closes.
    for (double at = 0.05; at < len - 0.3; at += pick.uniform(0.025, 0.07)) {
        const double base = pick.uniform(p.pitch * 0.6, p.pitch * 1.6);
        const double size = pick.uniform(0.3, 1.0);
        addInto(s, glideTone(base, base * 1.8, 0.04, 0.06, 0.004, 0.015), frames(at), float(size * swell.at(at)));
    }
    // The final slurp as the last water goes up the tube.
    const double slurpAt = len - 0.45;
    Samples slurp = sweptNoise(0.4, Curve{{0, 500}, {0.35, 2400}}, Curve{{0, 0}, {0.1, 1}, {0.4, 0}}, 2.5, 75);
    addInto(s, slurp, frames(slurpAt), 0.8f);
    s.resize(frames(len));
    return s;
}

Samples grind(const SoundParams& p) {
    const double len = p.seconds;
    if (p.variant == 0) {  // drill: a buzzing whine with a little grit
        const Curve level{{0, 0}, {0.08, 1}, {len - 0.15, 0.9}, {len, 0}};
        Samples s = blank(len);
        double phase = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            const double hz = p.pitch * (1 + 0.08 * std::min(t / 0.1, 1.0) + 0.01 * std::sin(kTwoPi * 17 * t));
            double v = 0;
            for (int n = 1; n <= 8; ++n) v += std::sin(kTwoPi * n * phase) / n;
            s[i] = float(level.at(t) * v * 0.5);
            phase += hz / kSampleRate;
            phase -= std::floor(phase);
        }
        addInto(s, sweptNoise(len, Curve{{0, 2500}}, level, 1.2, 81), 0, 0.5f);
        return s;
    }
    // scraper: four short scrapes, one for each turn of the tool
    std::vector<std::pair<double, double>> shape{{0, 0}};
    constexpr int kScrapes = 4;
    const double each = len / kScrapes;
    for (int k = 0; k < kScrapes; ++k) {
        shape.emplace_back(k * each + 0.03, 1.0);
        shape.emplace_back(k * each + each * 0.8, 0.5);
        shape.emplace_back((k + 1) * each, 0.0);
    }
    const Curve level(shape);
    Samples s = sweptNoise(len, Curve{{0, p.pitch}}, level, 2.0, 83);
    addInto(s, sweptNoise(len, Curve{{0, p.pitch * 2.3}}, level, 3.0, 84), 0, 0.6f);
    return s;
}

Samples scanner(const SoundParams& p) {
    if (p.variant == 0) {  // detector: three rising beeps, then a happy warble
        Samples s = blank(0.95);
        const std::array<double, 3> notes{p.pitch, p.pitch * 1.335, p.pitch * 1.782};
        for (std::size_t k = 0; k < notes.size(); ++k) {
            Samples beep = blank(0.12);
            for (std::size_t i = 0; i < beep.size(); ++i) {
                const double t = timeOf(i);
                const double v = std::sin(kTwoPi * notes[k] * t) + 0.25 * std::sin(kTwoPi * notes[k] * 3 * t);
                beep[i] = float(bump(t, 0.12) * v);
            }
            addInto(s, beep, frames(0.15 * double(k)), 0.7f);
        }
        Samples warble = blank(0.45);
        for (std::size_t i = 0; i < warble.size(); ++i) {
            const double t = timeOf(i);
            const double hz = notes[2] * (1 + 0.06 * std::sin(kTwoPi * 14 * t));
            warble[i] = float(attackDecay(t, 0.01, 0.18) * std::sin(kTwoPi * hz * t));
        }
        addInto(s, warble, frames(0.47), 0.7f);
        return s;
    }
    // x-ray: a soft electric hum that swells with a rising tone and ends on a ding
    const double len = p.seconds;
    Samples s = blank(len);
    double phase = 0;
    const Curve level{{0, 0}, {0.1, 0.6}, {len - 0.4, 1}, {len - 0.25, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double hum = std::sin(kTwoPi * 120 * t) + 0.5 * std::sin(kTwoPi * 240 * t) + 0.3 * std::sin(kTwoPi * 360 * t);
        const double hz = p.pitch * std::pow(4.0, std::min(t / (len - 0.3), 1.0));
        s[i] = float(level.at(t) * (0.35 * hum + 0.6 * std::sin(kTwoPi * phase)));
        phase += hz / kSampleRate;
    }
    addInto(s, ping(midiToHz(93), 0.12, 0.25), frames(len - 0.27), 0.6f);
    s.resize(frames(len));
    return s;
}

Samples wrong(const SoundParams& p) {
    Samples s = blank(0.4);
    for (int k = 0; k < 2; ++k) {
        const double hz = p.pitch * (k == 0 ? 1.0 : 0.75);
        Samples tone = blank(0.18);
        double phase = 0;
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double t = timeOf(i);
            // Odd harmonics make it hollow, like a little wooden horn.
            const double v = std::sin(kTwoPi * phase) + std::sin(kTwoPi * 3 * phase) / 9 + std::sin(kTwoPi * 5 * phase) / 25;
            tone[i] = float(attackDecay(t, 0.01, 0.07) * v);
            phase += hz * (1 - 0.05 * t / 0.18) / kSampleRate;
        }
        addInto(s, tone, frames(0.16 * k));
    }
    return s;
}

Samples jingle(const SoundParams& p) {
    Samples s = blank(p.seconds);
    const std::array<int, 4> notes{0, 4, 7, 12};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const double hz = midiToHz(p.pitch + notes[k]);
        const bool last = k + 1 == notes.size();
        addInto(s, ping(hz, last ? 0.45 : 0.18, last ? 1.0 : 0.5, 2.0, 0.3), frames(0.11 * double(k)), 0.7f);
    }
    // The last chord rings under the top note.
    for (int n : {0, 4, 7}) addInto(s, ping(midiToHz(p.pitch + n), 0.5, 1.0, 2.0, 0.2), frames(0.33), 0.35f);
    s.resize(frames(p.seconds));
    Samples sp = sparkle({0, 1.0, 0});
    addInto(s, sp, frames(0.35), 0.3f);
    s.resize(frames(p.seconds));
    return s;
}

}  // namespace art::sound
