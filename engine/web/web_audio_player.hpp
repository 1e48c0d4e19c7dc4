// The browser's player on Web Audio. Ids are handed out as every player hands them out,
// so the game plays the same with or without sound; each file is decoded once by the
// browser, and a play asked for before its file is decoded starts once it is (unless it
// was stopped meanwhile). Copies of one file started in the same frame are heard as one
// (SameFrameCopies). The page resumes the sound on the first tap or key, as browsers
// allow sound only after one.
#pragma once

#include <memory>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/same_frame_copies.hpp"

namespace engine {

class WebAudioPlayer : public AudioPlayer {
public:
    // Null (logged) when the browser has no Web Audio. Pitch is not supported and ignored.
    [[nodiscard]] static std::unique_ptr<AudioPlayer> open();

    void playMusic(const std::string& file, bool loop) override;
    void setMusicVolume(float v) override;
    [[nodiscard]] float musicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1,
                        float pan = 0, float gain = 1) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    [[nodiscard]] float effectsVolume() const override { return effectsVolume_; }

private:
    WebAudioPlayer() = default;
    unsigned lastId_ = 0;
    SameFrameCopies copies_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace engine
