#include "engine/audio/recording_player.hpp"

#include <algorithm>

#include "engine/core/director.hpp"

namespace engine {

const char* toString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Sound: return "sound";
        case AudioEvent::Kind::SoundStop: return "sound-stop";
        case AudioEvent::Kind::SoundStopAll: return "sound-stop-all";
        case AudioEvent::Kind::Music: return "music";
        case AudioEvent::Kind::Volume: return "volume";
    }
    return "?";
}

RecordingPlayer::RecordingPlayer(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Director::get().time(); };
}

void RecordingPlayer::record(AudioEvent event) {
    event.time = clock_();
    events_.push_back(event);
    if (onEvent) onEvent(events_.back());
}

void RecordingPlayer::playMusic(const std::string& file, bool loop) {
    silent_.playMusic(file, loop);
    musicFile_ = file;
    musicLoops_ = loop;
    record({.kind = AudioEvent::Kind::Music, .file = file, .loop = loop});
}

void RecordingPlayer::setMusicVolume(float v) {
    silent_.setMusicVolume(v);
    record({.kind = AudioEvent::Kind::Volume, .channel = "music", .value = v});
}

unsigned RecordingPlayer::playEffect(const std::string& file, bool loop, float pitch,
                                     float pan, float gain) {
    const unsigned id = silent_.playEffect(file, loop, pitch, pan, gain);
    if (loop && id != 0) loops_.push_back(id);
    record({.kind = AudioEvent::Kind::Sound, .file = file, .loop = loop, .id = id,
            .pitch = pitch, .pan = pan, .gain = gain});
    return id;
}

void RecordingPlayer::stopEffect(unsigned id) {
    std::erase(loops_, id);
    record({.kind = AudioEvent::Kind::SoundStop, .id = id});
}

void RecordingPlayer::stopAllEffects() {
    loops_.clear();
    record({.kind = AudioEvent::Kind::SoundStopAll});
}

void RecordingPlayer::setEffectsVolume(float v) {
    silent_.setEffectsVolume(v);
    record({.kind = AudioEvent::Kind::Volume, .channel = "effects", .value = v});
}

bool RecordingPlayer::isLooping(unsigned id) const {
    return std::find(loops_.begin(), loops_.end(), id) != loops_.end();
}

}  // namespace engine
