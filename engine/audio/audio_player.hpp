// Audio: background music and effects. playEffect returns a non-zero id when the effect
// starts and 0 when it cannot (only a missing or unreadable file gives 0): every player,
// the silent one included, hands out ids exactly as a working one does, so the game plays
// the same with or without a sound device.
#pragma once

#include <string>

namespace engine {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void setMusicVolume(float v) = 0;
    [[nodiscard]] virtual float musicVolume() const = 0;
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1,
                                float pan = 0, float gain = 1) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    [[nodiscard]] virtual float effectsVolume() const = 0;
};

}  // namespace engine
