// Plays through `lead`, whose ids the game keeps, and repeats every call on `echo` (the
// sound device), translating ids: a window run records each call as a headless run does
// and is heard too. Volumes read back from the lead.
#pragma once

#include <map>

#include "engine/audio/audio_player.hpp"

namespace engine {

class MirrorPlayer : public AudioPlayer {
public:
    MirrorPlayer(AudioPlayer& lead, AudioPlayer& echo) : lead_(lead), echo_(echo) {}

    void playMusic(const std::string& file, bool loop) override;
    void setMusicVolume(float v) override;
    [[nodiscard]] float musicVolume() const override { return lead_.musicVolume(); }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1,
                        float pan = 0, float gain = 1) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    [[nodiscard]] float effectsVolume() const override { return lead_.effectsVolume(); }

    // The newest one-shot plays whose echo id is remembered: older ones have long ended.
    // Looping plays are remembered until they are stopped.
    static constexpr std::size_t kRemembered = 1024;

private:
    AudioPlayer& lead_;
    AudioPlayer& echo_;
    std::map<unsigned, unsigned> shots_;  // lead id -> echo id
    std::map<unsigned, unsigned> loops_;
};

}  // namespace engine
