// The real player on SDL2_mixer. Each effect decodes once (chunks are cached per file) and
// each play gets its own id, never reused; an id remembers its channel only while that
// channel still plays it, so stopping an id that has ended, or whose channel now plays
// something else, stops nothing. Only one can be open at a time (the mixer is global).
// Copies of one file started in the same frame are heard as one (SameFrameCopies): the
// first copy's gain and pan hold for all of them. The effects pass through a leveler that
// keeps a pile-up of them near one effect's loudness (EffectsLeveler; the music is left
// alone). The mixer works in floating point, which does not clip, and a soft limiter
// brings the sum under full scale before it reaches the device.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_player.hpp"
#include "engine/audio/effects_leveler.hpp"
#include "engine/audio/same_frame_copies.hpp"
#include "engine/audio/soft_limiter.hpp"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Opens the sound device and returns the player, or null (logged) when it cannot be opened:
// the caller then falls back to the silent player. `frame` tells frames apart (by default
// the director's frame count).
[[nodiscard]] std::unique_ptr<AudioPlayer> openSdlAudio(SameFrameCopies::FrameClock frame = {});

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
    friend std::unique_ptr<AudioPlayer> openSdlAudio(SameFrameCopies::FrameClock frame);
    explicit SdlMixerPlayer(SameFrameCopies::FrameClock frame);  // the device is open

    static void channelFinished(int channel);
    static void limitMix(void* player, unsigned char* stream, int bytes);
    static void levelEffect(int channel, void* stream, int bytes, void* player);
    [[nodiscard]] Mix_Chunk* chunk(const std::string& file);
    [[nodiscard]] int freeChannel();
    [[nodiscard]] int channelOf(unsigned heardId) const;  // -1 when no channel plays it
    void applyVolume(int channel);

    std::map<std::string, Mix_Chunk*> chunks_;   // null: the file could not be read
    std::map<std::string, _Mix_Music*> music_;   // null: the file could not be read
    // Written by the main thread when a play starts, cleared by the mixer (on its own
    // thread) when the channel finishes: atomics, so no lock is shared with the mixer.
    std::array<std::atomic<unsigned>, kMaxChannels> playing_{};
    std::array<float, kMaxChannels> gain_{};
    std::array<std::atomic<float>, kMaxChannels> heardVolume_{};  // what the mixer applies after the effects
    int channels_ = 0;
    unsigned lastId_ = 0;
    SameFrameCopies copies_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    // Used by the mixer's thread only: each effect channel adds itself to `effects_` and
    // takes the leveler's gain, gliding over the buffer.
    EffectsLeveler leveler_;
    std::vector<float> effects_;
    SoftLimiter limiter_;
    int outputChannels_ = 2;
};

}  // namespace engine
