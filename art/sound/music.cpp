// The background tune: sixteen bars in C major at 120 beats a minute, a mallet melody over a
// plucked bass, soft arpeggios and a light shaker. Every note that rings past the end wraps
// round to the start, so the tune loops without a seam.
#include "art/sound/recipes.hpp"

#include <array>
#include <cmath>
#include <vector>

namespace art::sound {
namespace {

constexpr std::size_t kBeat = kSampleRate / 2;  // 0.5 s, a whole number of samples
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;

struct Note {
    double beat;    // from the start of the bar
    double length;  // in beats
    int midi;
};

// The melody, one line per bar.
const std::array<std::vector<Note>, kBars> kMelody{{
    {{0, 1, 76}, {1, 1, 79}, {2, 1.5, 84}, {3.5, 0.5, 83}},
    {{0, 1, 81}, {1, 1, 79}, {2, 2, 76}},
    {{0, 1, 77}, {1, 1, 81}, {2, 1, 79}, {3, 1, 77}},
    {{0, 1, 76}, {1, 1, 74}, {2, 2, 79}},
    {{0, 1, 76}, {1, 1, 79}, {2, 1.5, 84}, {3.5, 0.5, 86}},
    {{0, 1, 84}, {1, 1, 83}, {2, 2, 81}},
    {{0, 1, 81}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 1, 76}, {3, 1, 74}},
    {{0, 1, 74}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 2, 71}},
    {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 77}, {3, 1, 81}},
    {{0, 1.5, 79}, {1.5, 0.5, 77}, {2, 1, 76}, {3, 1, 74}},
    {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 76}, {3, 1, 79}},
    {{0, 2, 81}, {2, 2, 84}},
    {{0, 1, 81}, {1, 1, 77}, {2, 1, 74}, {3, 1, 77}},
    {{0, 1, 79}, {1, 1, 83}, {2, 2, 86}},
    {{0, 1, 84}, {1, 1, 79}, {2, 1, 76}, {3, 1, 79}},
    {{0, 2, 74}, {2, 1, 71}, {3, 1, 74}},
}};

// Each bar's chord: root, third, fifth (MIDI, around middle C).
const std::array<std::array<int, 3>, kBars> kChords{{
    {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
    {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
    {53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64},
    {50, 53, 57}, {55, 59, 62}, {60, 64, 67}, {55, 59, 62},
}};

// A note that sounds for `length` seconds and then dies away quickly; the harmonics are
// given as (multiple, level, how fast it fades relative to the note's own decay).
struct Timbre {
    std::vector<std::array<double, 3>> partials;
    double attack, tau, release;
};

const Timbre kMallet{{{1, 1, 1}, {2, 0.3, 0.4}, {3, 0.1, 0.3}, {4.0, 0.06, 0.1}}, 0.004, 0.55, 0.08};
const Timbre kBass{{{1, 1, 1}, {2, 0.35, 0.6}, {3, 0.12, 0.4}}, 0.008, 0.7, 0.06};
const Timbre kPluck{{{1, 1, 1}, {3, 0.12, 0.5}}, 0.006, 0.22, 0.05};

Samples play(const Timbre& timbre, double hz, double length) {
    Samples s(frames(length + timbre.release * 6), 0.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double gate = t < length ? 1.0 : std::exp(-(t - length) / timbre.release);
        double v = 0;
        for (const auto& [mult, level, speed] : timbre.partials)
            v += level * attackDecay(t, timbre.attack, timbre.tau * speed) * std::sin(kTwoPi * hz * mult * t);
        s[i] = float(gate * v);
    }
    return s;
}

Samples shaker(Noise& noise) {
    Samples s(frames(0.05));
    Svf filter(0.7);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = float(attackDecay(timeOf(i), 0.003, 0.012)) * filter.step(noise.next(), 7000).high;
    return s;
}

Samples kick() {
    Samples s(frames(0.25));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        s[i] = float(attackDecay(t, 0.002, 0.07) * std::sin(kTwoPi * phase));
        phase += (45 + 70 * std::exp(-t / 0.03)) / kSampleRate;
    }
    return s;
}

double seconds(double beats) { return beats * double(kBeat) / kSampleRate; }

std::size_t at(int bar, double beat) {
    return std::size_t(bar) * kBeatsPerBar * kBeat + std::size_t(std::lround(beat * double(kBeat)));
}

}  // namespace

Samples tune(const SoundParams&) {
    Samples song(std::size_t(kBars) * kBeatsPerBar * kBeat, 0.0f);
    Samples melody(song.size(), 0.0f);
    for (int bar = 0; bar < kBars; ++bar)
        for (const Note& n : kMelody[std::size_t(bar)])
            addWrapped(melody, play(kMallet, midiToHz(n.midi), seconds(n.length) * 0.9), at(bar, n.beat));
    // A soft echo a dotted eighth behind, wrapped like everything else.
    addInto(song, melody, 0, 0.34f);
    addWrapped(song, melody, std::size_t(0.75 * double(kBeat)), 0.09f);

    Noise noise(201);
    const Samples thump = kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = kChords[std::size_t(bar)];
        addWrapped(song, play(kBass, midiToHz(chord[0] - 24), seconds(1.8)), at(bar, 0), 0.34f);
        addWrapped(song, play(kBass, midiToHz(chord[2] - 24), seconds(1.8)), at(bar, 2), 0.28f);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int tone = chord[std::size_t(eighth % 4 == 3 ? 1 : eighth % 4)] + (eighth >= 4 ? 12 : 0);
            addWrapped(song, play(kPluck, midiToHz(tone), seconds(0.45)), at(bar, eighth * 0.5), 0.07f);
            if (eighth % 2 == 1) addWrapped(song, shaker(noise), at(bar, eighth * 0.5), 0.05f);
        }
        addWrapped(song, thump, at(bar, 0), 0.16f);
        addWrapped(song, thump, at(bar, 2), 0.11f);
    }
    return song;
}

}  // namespace art::sound
