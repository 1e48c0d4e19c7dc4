// The sound manifest: every sound file the game plays, with the recipe and parameters that
// make it and what it is meant to sound like. The generator renders from this table and the
// asset check reads the names from it.
#pragma once

#include "art/sound/recipes.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace art::sound {

struct SoundEntry {
    std::string name;  // file name in the asset folder
    Recipe recipe;
    SoundParams params;
    bool loops;        // played with the loop flag somewhere, so it must repeat seamlessly
    float level;       // peak level, 0..1
    int kbps;          // MP3 bit rate
    std::string description;
};

[[nodiscard]] const std::vector<SoundEntry>& soundManifest();
[[nodiscard]] std::vector<std::string> soundAssetNames();
[[nodiscard]] const SoundEntry* findSound(std::string_view name);

// The finished samples of one entry: the recipe's output brought to its level, loops
// centred on zero, one-shots with click-free ends.
[[nodiscard]] Samples renderSound(const SoundEntry& entry);

}  // namespace art::sound
