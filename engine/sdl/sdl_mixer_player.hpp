// The real player on SDL2_mixer. Each effect decodes once (chunks are cached per file) and
// each play gets its own id, never reused; an id remembers its channel only while that
// channel still plays it, so stopping an id that has ended, or whose channel now plays
// something else, stops nothing. Only one can be open at a time (the mixer is global).
// The mixer works in floating point, which does not clip, and a soft limiter brings the
// sum under full scale before it reaches the device.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/soft_limiter.hpp"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Opens the sound device and returns the player, or null (logged) when it cannot be opened:
// the caller then falls back to the silent player.
[[nodiscard]] std::unique_ptr<AudioPlayer> openSdlAudio();

class SdlMixerPlayer : public AudioPlayer {
public:
    ~SdlMixerPlayer() override;  // closes the device
    SdlMixerPlayer(const SdlMixerPlayer&) = delete;
    SdlMixerPlayer& operator=(const SdlMixerPlayer&) = delete;

    void playMusic(const std::string& file, bool loop) override;
    void setMusicVolume(float v) override;
    [[nodiscard]] float musicVolume() const override { return musicVolume_; }
    // Pitch is not supported by the mixer and is ignored.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1,
                        float pan = 0, float gain = 1) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    [[nodiscard]] float effectsVolume() const override { return effectsVolume_; }

    [[nodiscard]] bool isPlaying(unsigned id) const;
    [[nodiscard]] bool isMusicPlaying() const;

    // The mixer grows its channels up to this many when all are busy.
    static constexpr int kMaxChannels = 256;

private:
    friend std::unique_ptr<AudioPlayer> openSdlAudio();
    SdlMixerPlayer();  // the device is open

    static void channelFinished(int channel);
    static void limitMix(void* player, unsigned char* stream, int bytes);
    [[nodiscard]] Mix_Chunk* chunk(const std::string& file);
    [[nodiscard]] int freeChannel();
    void applyVolume(int channel) const;

    std::map<std::string, Mix_Chunk*> chunks_;   // null: the file could not be read
    std::map<std::string, _Mix_Music*> music_;   // null: the file could not be read
    // Written by the main thread when a play starts, cleared by the mixer (on its own
    // thread) when the channel finishes: atomics, so no lock is shared with the mixer.
    std::array<std::atomic<unsigned>, kMaxChannels> playing_{};
    std::array<float, kMaxChannels> gain_{};
    int channels_ = 0;
    unsigned lastId_ = 0;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    SoftLimiter limiter_;  // used by the mixer's thread only
    int outputChannels_ = 2;
};

}  // namespace engine
