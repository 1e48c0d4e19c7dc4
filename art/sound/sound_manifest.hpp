// The sound manifest: every sound file the game plays, with the recipe and parameters that
// make it and what it is meant to sound like. The generator renders from this table and the
// asset check reads the names from it.
#pragma once

#include "art/sound/recipes.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace art::sound {

// Every effect (the voices too) is brought to one loudness, so none jumps out of the game
// or hides; the music sits beneath them. Effects are read by their loudest 400 ms, the
// music as a whole (see loudness.hpp). No sample passes the ceiling, in the decoded MP3.
enum class Layer { Effect, Music };
inline constexpr double kEffectLoudness = -18;  // LUFS, maximum momentary
inline constexpr double kMusicLoudness = -20;   // LUFS, integrated
inline constexpr double kPeakCeilingDb = -1;    // dBFS

struct SoundEntry {
    std::string name;  // file name in the asset folder
    Recipe recipe;
    SoundParams params;
    bool loops;        // played with the loop flag somewhere, so it must repeat seamlessly
    Layer layer;
    int kbps;          // MP3 bit rate
    std::string description;
    // Spoken lines: the words, said by the speech synthesizer. The recipe is then the sung
    // stand-in for a machine without one.
    std::string words = {};
};

[[nodiscard]] const std::vector<SoundEntry>& soundManifest();
[[nodiscard]] std::vector<std::string> soundAssetNames();
[[nodiscard]] const SoundEntry* findSound(std::string_view name);

// The finished samples of one entry: the recipe's output brought to its layer's loudness
// with peaks a little under the ceiling (the encoder's ripple takes the rest), loops
// centred on zero, one-shots with click-free ends.
[[nodiscard]] Samples renderSound(const SoundEntry& entry);

// The loudness an entry is measured by and brought to.
[[nodiscard]] double targetLoudness(const SoundEntry& entry);
[[nodiscard]] double loudnessOf(const SoundEntry& entry, const Samples& s);

}  // namespace art::sound
