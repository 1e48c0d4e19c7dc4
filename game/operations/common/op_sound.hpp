// Sound effects as the operation scenes play them: through the director's audio player,
// without looking at MUSIC (switching sound off sets the effects volume to 0 instead).
#pragma once

#include <string>

#include "engine/audio/audio_player.hpp"
#include "engine/core/director.hpp"

namespace op {

// Returns the effect's id, 0 when it could not start.
inline unsigned playSound(const std::string& file, bool loop = false) {
    return engine::Director::get().audio().playEffect(file, loop);
}

inline void stopAllSounds() { engine::Director::get().audio().stopAllEffects(); }

}  // namespace op
