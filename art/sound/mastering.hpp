// The last step before a sound is written: encode, decode the MP3 again and measure what a
// player will hear. The encoder moves levels by a few tenths of a dB, so the gain is trimmed
// until the decoded sound measures its target with no sample above the ceiling.
#pragma once

#include "art/sound/mp3_encoder.hpp"
#include "art/sound/sound_manifest.hpp"

namespace art::sound {

// Empty when the encoder fails.
[[nodiscard]] Bytes masterSound(const SoundEntry& e);

}  // namespace art::sound
