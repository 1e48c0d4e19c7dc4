// Voice recipes: each is one or more lines for the cartoon voice.
#include "art/sound/recipes.hpp"
#include "art/sound/voice.hpp"

#include <array>
#include <cmath>

namespace art::sound {
namespace {

// The shapes a happy chirp can take.
enum class Contour { Rise, Fall, RiseFall, TwoUp, TwoDown, Three };

struct ChirpRow {
    Contour contour;
    char first, second;  // vowels: one glides into the other, or one per syllable
    int note;            // starting pitch, MIDI
};

// Sixteen chirps, no two alike in shape, vowels and pitch together.
constexpr std::array<ChirpRow, 16> kChirps{{
    {Contour::Rise, 'i', 'i', 64},      // "wee!"
    {Contour::Fall, 'y', 'a', 67},      // "yay"
    {Contour::RiseFall, 'o', 'a', 62},  // "wow"
    {Contour::TwoUp, 'i', 'i', 64},     // "yip-pee"
    {Contour::TwoDown, 'a', 'a', 69},   // "ta-da"
    {Contour::Three, 'a', 'a', 67},     // "la-la-la"
    {Contour::Rise, 'o', 'u', 60},      // "ooh?"
    {Contour::Fall, 'e', 'i', 71},      // "hey"
    {Contour::RiseFall, 'a', 'y', 65},  // "aye"
    {Contour::TwoUp, 'u', 'i', 62},     // "woo-hee"
    {Contour::TwoDown, 'y', 'o', 72},   // "yay-oh"
    {Contour::Three, 'i', 'i', 71},     // "hee-hee-hee"
    {Contour::Rise, 'a', 'a', 67},      // "ah?"
    {Contour::Fall, 'o', 'o', 64},      // "oh"
    {Contour::TwoUp, 'a', 'y', 69},     // "ha-yay"
    {Contour::RiseFall, 'i', 'u', 74},  // "ee-oo"
}};

// Loudness of back-to-back syllables, each `each` seconds with a short gap between.
Curve syllables(int count, double each) {
    std::vector<std::pair<double, double>> pts{{0, 0}};
    for (int k = 0; k < count; ++k) {
        const double at = k * each;
        pts.emplace_back(at + 0.025, 1.0);
        pts.emplace_back(at + each * 0.7, 0.8);
        pts.emplace_back(at + each * 0.9, 0.0);
    }
    return Curve(pts);
}

VoiceLine chirpLine(const ChirpRow& row) {
    const double f = midiToHz(row.note);
    const double up = std::pow(2.0, 5.0 / 12), down = std::pow(2.0, -4.0 / 12);
    VoiceLine line;
    line.vibrato = 0.015;
    switch (row.contour) {
    case Contour::Rise:
        line.seconds = 0.4;
        line.pitch = Curve{{0, f}, {0.35, f * up * up}};
        line.loudness = Curve{{0, 0}, {0.03, 1}, {0.28, 0.9}, {0.4, 0}};
        line.vowels = {{0, row.first}, {0.35, row.second}};
        break;
    case Contour::Fall:
        line.seconds = 0.42;
        line.pitch = Curve{{0, f * up}, {0.1, f * up * 1.05}, {0.4, f * down}};
        line.loudness = Curve{{0, 0}, {0.03, 1}, {0.3, 0.8}, {0.42, 0}};
        line.vowels = {{0.02, row.first}, {0.2, row.second}};
        break;
    case Contour::RiseFall:
        line.seconds = 0.5;
        line.pitch = Curve{{0, f}, {0.2, f * up * up}, {0.48, f}};
        line.loudness = Curve{{0, 0}, {0.04, 1}, {0.38, 0.8}, {0.5, 0}};
        line.vowels = {{0.05, row.first}, {0.3, row.second}};
        break;
    case Contour::TwoUp:
        line.seconds = 0.48;
        line.pitch = Curve{{0, f}, {0.16, f}, {0.2, f * up}, {0.45, f * up * 1.06}};
        line.loudness = syllables(2, 0.22);
        line.vowels = {{0, row.first}, {0.18, row.first}, {0.24, row.second}};
        break;
    case Contour::TwoDown:
        line.seconds = 0.48;
        line.pitch = Curve{{0, f * up}, {0.16, f * up}, {0.2, f}, {0.45, f * 0.97}};
        line.loudness = syllables(2, 0.22);
        line.vowels = {{0, row.first}, {0.18, row.first}, {0.24, row.second}};
        break;
    case Contour::Three:
        line.seconds = 0.5;
        line.pitch = Curve{{0, f}, {0.12, f}, {0.16, f * up}, {0.28, f * up}, {0.32, f * up * up}};
        line.loudness = syllables(3, 0.16);
        line.vowels = {{0, row.first}};
        break;
    }
    return line;
}

}  // namespace

Samples sigh(const SoundParams& p) {
    const double f = midiToHz(p.pitch);
    VoiceLine line;
    line.seconds = p.seconds;
    line.pitch = Curve{{0, f * 1.06}, {0.15, f * 1.1}, {p.seconds, f * 0.82}};
    line.loudness = Curve{{0, 0}, {0.08, 1}, {p.seconds * 0.6, 0.85}, {p.seconds, 0}};
    line.vowels = {{0, 'o'}, {0.15, 'a'}};
    line.vibrato = 0.025;
    line.breath = 0.03;
    line.seed = 131;
    return sing(line);
}

Samples worried(const SoundParams& p) {
    const double f = midiToHz(p.pitch);
    VoiceLine line;
    line.seconds = 0.8;
    // "uh" up high, a catch in the throat, "oh" falling away.
    line.pitch = Curve{{0, f}, {0.2, f * 1.05}, {0.3, f * 0.8}, {0.75, f * 0.68}};
    line.loudness = Curve{{0, 0}, {0.03, 1}, {0.18, 0.9}, {0.22, 0}, {0.28, 0}, {0.32, 1}, {0.6, 0.7}, {0.8, 0}};
    line.vowels = {{0, 'U'}, {0.22, 'U'}, {0.3, 'o'}, {0.7, 'u'}};
    line.vibrato = 0.035;
    line.vibratoHz = 7;
    line.seed = 137;
    return sing(line);
}

Samples chirp(const SoundParams& p) {
    const ChirpRow& row = kChirps[std::size_t(p.variant - 1) % kChirps.size()];
    VoiceLine line = chirpLine(row);
    line.seed = std::uint32_t(140 + p.variant);
    return sing(line);
}

Samples hooray(const SoundParams& p) {
    const double f = midiToHz(p.pitch);
    VoiceLine line;
    line.seconds = 0.9;
    line.pitch = Curve{{0, f}, {0.18, f * 1.05}, {0.24, f * 1.33}, {0.5, f * 1.5}, {0.85, f * 1.4}};
    line.loudness = Curve{{0, 0}, {0.03, 0.8}, {0.17, 0.7}, {0.21, 0.2}, {0.26, 1}, {0.6, 0.9}, {0.9, 0}};
    line.vowels = {{0, 'u'}, {0.2, 'u'}, {0.26, 'e'}, {0.45, 'y'}, {0.8, 'i'}};
    line.vibrato = 0.03;
    line.seed = 161;
    return sing(line);
}

Samples thanks(const SoundParams& p) {
    const double f = midiToHz(p.pitch);
    VoiceLine line;
    line.seconds = 0.8;
    // "thank" bright and up, the k a short silence, "you" sliding down.
    line.pitch = Curve{{0, f * 1.1}, {0.25, f * 1.2}, {0.34, f * 1.3}, {0.75, f * 0.95}};
    line.loudness = Curve{{0, 0}, {0.04, 1}, {0.22, 0.8}, {0.26, 0}, {0.31, 0}, {0.34, 1}, {0.62, 0.8}, {0.8, 0}};
    line.vowels = {{0, 'e'}, {0.1, 'y'}, {0.24, 'y'}, {0.32, 'i'}, {0.45, 'u'}};
    line.breath = 0.02;
    line.seed = 171;
    Samples s = sing(line);
    // A few children cheering "yaaay" after it, each at their own pitch and moment.
    constexpr std::array<double, 4> kVoices{1.0, 1.12, 0.9, 1.26};
    for (std::size_t k = 0; k < kVoices.size(); ++k) {
        VoiceLine kid;
        kid.seconds = 0.9;
        const double g = f * kVoices[k];
        kid.pitch = Curve{{0, g}, {0.25, g * 1.25}, {0.9, g * 1.1}};
        kid.loudness = Curve{{0, 0}, {0.1, 1}, {0.6, 0.7}, {0.9, 0}};
        kid.vowels = {{0, 'y'}, {0.2, 'a'}, {0.75, 'y'}};
        kid.vibrato = 0.04;
        kid.vibratoHz = 5 + double(k);
        kid.seed = std::uint32_t(181 + k);
        addInto(s, sing(kid), frames(0.7 + 0.06 * double(k)), 0.35f);
    }
    return s;
}

Samples giggle(const SoundParams& p) {
    const double f = midiToHz(p.pitch);
    VoiceLine line;
    line.seconds = 0.62;
    line.pitch = Curve{{0, f * 1.2}, {0.15, f * 1.1}, {0.3, f}, {0.45, f * 0.92}, {0.6, f * 0.85}};
    line.loudness = syllables(4, 0.15);
    line.vowels = {{0, 'i'}, {0.5, 'e'}};
    line.vibrato = 0.06;
    line.vibratoHz = 13;
    line.breath = 0.04;
    line.seed = 191;
    return sing(line);
}

}  // namespace art::sound
