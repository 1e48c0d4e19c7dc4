// The player without a sound device (headless runs, or a window whose device would not
// open). It hands out ids exactly as a working player does: every effect whose file exists
// gets the next non-zero id, a missing file gets 0. Volumes are kept so they read back.
#pragma once

#include "engine/audio/audio_player.hpp"

namespace engine {

class SilentPlayer : public AudioPlayer {
public:
    void playMusic(const std::string& file, bool loop) override;
    void setMusicVolume(float v) override { musicVolume_ = v; }
    [[nodiscard]] float musicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1,
                        float pan = 0, float gain = 1) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float v) override { effectsVolume_ = v; }
    [[nodiscard]] float effectsVolume() const override { return effectsVolume_; }

private:
    unsigned lastId_ = 0;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace engine
