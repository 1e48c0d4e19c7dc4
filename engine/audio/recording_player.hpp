// The player of tests and the headless runner: behaves like the silent player (same ids)
// and keeps every call with the time it was made, which music is on, the volumes and which
// looping effects still play. onEvent, when set, hears each call as it is recorded.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/audio_event.hpp"
#include "engine/audio/silent_player.hpp"

namespace engine {

class RecordingPlayer : public AudioPlayer {
public:
    using Clock = std::function<double()>;
    // Without a clock the director's time stamps the calls.
    explicit RecordingPlayer(Clock clock = {});

    std::function<void(const AudioEvent&)> onEvent;

    void playMusic(const std::string& file, bool loop) override;
    void setMusicVolume(float v) override;
    [[nodiscard]] float musicVolume() const override { return silent_.musicVolume(); }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1,
                        float pan = 0, float gain = 1) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    [[nodiscard]] float effectsVolume() const override { return silent_.effectsVolume(); }

    [[nodiscard]] const std::vector<AudioEvent>& events() const { return events_; }
    [[nodiscard]] const std::string& musicFile() const { return musicFile_; }  // "" before any
    [[nodiscard]] bool musicLoops() const { return musicLoops_; }
    // Looping effects started and not stopped since, in the order they started.
    [[nodiscard]] const std::vector<unsigned>& loopingIds() const { return loops_; }
    [[nodiscard]] bool isLooping(unsigned id) const;
    void clearEvents() { events_.clear(); }

private:
    void record(AudioEvent event);

    Clock clock_;
    SilentPlayer silent_;
    std::vector<AudioEvent> events_;
    std::string musicFile_;
    bool musicLoops_ = false;
    std::vector<unsigned> loops_;
};

}  // namespace engine
