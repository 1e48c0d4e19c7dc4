// A small cartoon voice: the harmonics of a gliding pitch, each weighted by the vowel's
// formant resonances, with vibrato and a little breath. Patients' sighs, worried sounds,
// happy chirps and cheers are all lines sung by it.
#pragma once

#include "art/sound/synth.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace art::sound {

struct VoiceLine {
    double seconds = 0.5;
    Curve pitch{{0, 300}};     // fundamental in Hz over time
    Curve loudness{{0, 1}};    // 0..1 over time; shapes syllables too
    std::vector<std::pair<double, char>> vowels{{0, 'a'}};  // vowel targets over time
    double vibrato = 0.02;     // depth as a fraction of the pitch
    double vibratoHz = 5.5;
    double breath = 0.015;     // level of the breathy noise
    std::uint32_t seed = 1;
};

// Vowel letters: a (ah), e (eh), i (ee), o (oh), u (oo), U (uh), y (ay as in "yay").
[[nodiscard]] Samples sing(const VoiceLine& line);

}  // namespace art::sound
