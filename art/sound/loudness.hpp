// Loudness as listeners hear it, after ITU-R BS.1770: the signal is K-weighted (a shelf
// that lifts the presence region as the head does, and a high-pass that ignores rumble),
// then its mean square is read over 400 ms blocks, in LUFS (a full-scale 1 kHz sine reads
// -3.01). Works at any sample rate, so old and new files are measured the same way.
#pragma once

#include "art/sound/synth.hpp"

namespace art::sound {

// The loudest 400 ms of a sound ("maximum momentary loudness"). This is the measure for
// effects: most are shorter than one gating block, where the integrated measure has nothing
// to gate; a sound shorter than the window is read as if silence followed it, so a click
// counts as loud as the ear finds it over the blink it lasts, not over seconds.
[[nodiscard]] double maxMomentaryLufs(const Samples& s, int rate = kSampleRate);

// The gated loudness of a whole programme (400 ms blocks, 75 % overlap, blocks below
// -70 LUFS and then those 10 LU below the mean left out): the measure for the music.
[[nodiscard]] double integratedLufs(const Samples& s, int rate = kSampleRate);

// The loudest sample, in dB relative to full scale.
[[nodiscard]] double samplePeakDb(const Samples& s);

[[nodiscard]] double toDb(double gain);
[[nodiscard]] double fromDb(double db);

}  // namespace art::sound
