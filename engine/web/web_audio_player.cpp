#include "engine/web/web_audio_player.hpp"

#include "engine/audio/sound_files.hpp"
#include "engine/core/log.hpp"
#include "engine/web/page.hpp"

namespace engine {

std::unique_ptr<AudioPlayer> WebAudioPlayer::open() {
    if (!clinic_audio_open()) {
        log("sound: this browser has no Web Audio");
        return nullptr;
    }
    return std::unique_ptr<AudioPlayer>(new WebAudioPlayer);
}

void WebAudioPlayer::playMusic(const std::string& file, bool loop) {
    if (const auto path = findSoundFile(file)) clinic_audio_music(path->c_str(), loop);
}

void WebAudioPlayer::setMusicVolume(float v) {
    musicVolume_ = v;
    clinic_audio_volume(1, v);
}

unsigned WebAudioPlayer::playEffect(const std::string& file, bool loop, float, float pan, float gain) {
    // Ids as the silent player hands them out: the next one for every file that exists.
    const auto path = findSoundFile(file);
    if (!path) return 0;
    const unsigned id = ++lastId_;
    if (const unsigned heardId = copies_.heardCopyOf(file, loop)) {
        copies_.join(id, heardId, loop);
        return id;
    }
    copies_.heard(file, loop, id);
    clinic_audio_effect(id, path->c_str(), loop, gain, pan);
    return id;
}

void WebAudioPlayer::stopEffect(unsigned id) {
    if (const unsigned heardId = copies_.release(id)) clinic_audio_stop(heardId);
}

void WebAudioPlayer::stopAllEffects() {
    clinic_audio_stop_all();
    copies_.clear();
}

void WebAudioPlayer::setEffectsVolume(float v) {
    effectsVolume_ = v;
    clinic_audio_volume(0, v);
}

}  // namespace engine
