// Spoken lines from a real speech synthesizer: Festival with the CMU "slt" HTS voice (a
// clear young woman's voice) says the words at its own pitch and pace, then sox brings it
// to 44.1 kHz and the silence around the words is cut, keeping every soft first sound. Both
// run as programs with fixed arguments; the words come from the sound table only.
#pragma once

#include "art/sound/synth.hpp"

#include <optional>
#include <string>

namespace art::sound {

// The line said and shaped, or nothing (with the reason in `whyNot`) when a program is
// missing or fails. The same words give the same samples; each is rendered once per run.
[[nodiscard]] std::optional<Samples> speak(const std::string& words, std::string* whyNot = nullptr);

}  // namespace art::sound
