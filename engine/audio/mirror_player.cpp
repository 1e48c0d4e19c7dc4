#include "engine/audio/mirror_player.hpp"

namespace engine {

void MirrorPlayer::playMusic(const std::string& file, bool loop) {
    lead_.playMusic(file, loop);
    echo_.playMusic(file, loop);
}

void MirrorPlayer::setMusicVolume(float v) {
    lead_.setMusicVolume(v);
    echo_.setMusicVolume(v);
}

unsigned MirrorPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                  float gain) {
    const unsigned id = lead_.playEffect(file, loop, pitch, pan, gain);
    const unsigned echoId = echo_.playEffect(file, loop, pitch, pan, gain);
    if (id == 0 || echoId == 0) return id;
    auto& ids = loop ? loops_ : shots_;
    ids[id] = echoId;
    if (shots_.size() > kRemembered) shots_.erase(shots_.begin());
    return id;
}

void MirrorPlayer::stopEffect(unsigned id) {
    lead_.stopEffect(id);
    for (auto* ids : {&loops_, &shots_}) {
        const auto it = ids->find(id);
        if (it == ids->end()) continue;
        echo_.stopEffect(it->second);
        ids->erase(it);
    }
}

void MirrorPlayer::stopAllEffects() {
    lead_.stopAllEffects();
    echo_.stopAllEffects();
    loops_.clear();
    shots_.clear();
}

void MirrorPlayer::setEffectsVolume(float v) {
    lead_.setEffectsVolume(v);
    echo_.setEffectsVolume(v);
}

}  // namespace engine
