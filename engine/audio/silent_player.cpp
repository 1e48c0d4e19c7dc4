#include "engine/audio/silent_player.hpp"

#include "engine/audio/sound_files.hpp"

namespace engine {

void SilentPlayer::playMusic(const std::string& file, bool) {
    (void)findSoundFile(file);  // a missing music file is reported like a missing effect
}

unsigned SilentPlayer::playEffect(const std::string& file, bool, float, float, float) {
    return findSoundFile(file) ? ++lastId_ : 0;
}

}  // namespace engine
