// The recipes: each turns a few parameters into the samples of one sound. What `pitch`,
// `seconds` and `variant` mean is each recipe's own (see the comment beside it); the sound
// table names the parameters every file uses.
#pragma once

#include "art/sound/synth.hpp"

namespace art::sound {

struct SoundParams {
    double pitch = 0;    // a base frequency in Hz, or a MIDI note for voices
    double seconds = 0;  // the length, where a recipe lets it vary
    int variant = 0;     // picks a shape within a recipe
};

using Recipe = Samples (*)(const SoundParams&);

// One-shot effects.
[[nodiscard]] Samples click(const SoundParams& p);    // variant 0 bright tick, 1 woody tock
[[nodiscard]] Samples whoosh(const SoundParams& p);   // variant 0 rising, 1 falling, 2 both
[[nodiscard]] Samples zoom(const SoundParams& p);     // whoosh with a pitched bloop, 0 up 1 down
[[nodiscard]] Samples sparkle(const SoundParams& p);  // a shower of little bells
[[nodiscard]] Samples drop(const SoundParams& p);     // a water drop "bloop"
[[nodiscard]] Samples plop(const SoundParams& p);     // 0 cream squish, 1 ball bounces, 2 germ splat
[[nodiscard]] Samples tink(const SoundParams& p);     // 0 tweezers' metal tick, 1 piece snapping home
[[nodiscard]] Samples hiss(const SoundParams& p);     // spray mist
[[nodiscard]] Samples gurgle(const SoundParams& p);   // suction slurping water and bubbles
[[nodiscard]] Samples grind(const SoundParams& p);    // 0 dental drill buzz, 1 four scrapes
[[nodiscard]] Samples scanner(const SoundParams& p);  // 0 germ detector beeps, 1 x-ray hum
[[nodiscard]] Samples wrong(const SoundParams& p);    // a soft falling "bonk-bonk"
[[nodiscard]] Samples jingle(const SoundParams& p);   // a bright rising fanfare

// Loops: whole periods, so the last sample runs on into the first.
[[nodiscard]] Samples scrub(const SoundParams& p);    // 0 toothbrush, 1 rubbing with a squeak
[[nodiscard]] Samples whirr(const SoundParams& p);    // the paste machine's crank and motor
[[nodiscard]] Samples creak(const SoundParams& p);    // pliers rocking a tooth, four creaks
[[nodiscard]] Samples ticking(const SoundParams& p);  // tick-tock, two a second

// Voices.
[[nodiscard]] Samples sigh(const SoundParams& p);     // a patient's long "aaah"
[[nodiscard]] Samples worried(const SoundParams& p);  // a patient's "uh-oh"
[[nodiscard]] Samples chirp(const SoundParams& p);    // happy chirp number `variant` (1 to 16)
[[nodiscard]] Samples hooray(const SoundParams& p);   // "hoo-ray!" as the title lands
[[nodiscard]] Samples thanks(const SoundParams& p);   // "thank you!" and a little crowd's cheer
[[nodiscard]] Samples giggle(const SoundParams& p);   // a germ's squeaky "hee-hee-hee"

// The background tune, one seamless loop.
[[nodiscard]] Samples tune(const SoundParams& p);

}  // namespace art::sound
