// Turns mono samples into a constant-bit-rate MP3 with LAME. The first frame carries the
// Info tag, which tells a decoder how many samples of encoder delay and padding to cut, so
// the file plays back exactly the samples given.
//
// A loop is fed to the encoder with its own tail before it and its head after it, and the
// tag is widened to cut those too: the encoder then sees the seam as the middle of the
// sound, and the first and last frames join without a click.
#pragma once

#include "art/sound/synth.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace art::sound {

using Bytes = std::vector<std::uint8_t>;

// Empty when LAME refuses the settings.
[[nodiscard]] Bytes encodeMp3(const Samples& pcm, int kbps, bool loop);

// The delay and padding an Info tag promises, read back from an encoded file.
struct TrimInfo {
    int delay = 0;
    int padding = 0;
    std::uint32_t frames = 0;  // audio frames after the tag frame
};
[[nodiscard]] std::optional<TrimInfo> readTrimInfo(const Bytes& mp3);

// What an MP3 decodes to with LAME's own decoder, both channels averaged, and its rate.
// The encoder's delay and padding are left in: they are near silence and do not change a
// peak or a loudness. Nothing when the bytes hold no MP3 frame.
struct Decoded {
    Samples samples;
    int rate = 0;
};
[[nodiscard]] std::optional<Decoded> decodeMp3(const Bytes& mp3);

// Samples of lead-in and lead-out given to the encoder around a loop.
inline constexpr std::size_t kLoopContext = 1152;

}  // namespace art::sound
