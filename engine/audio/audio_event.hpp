// One call made to an audio player, as the recording player keeps it and hands it to the
// headless runner (which prints it as a `sound`, `sound-stop`, `sound-stop-all`, `music` or
// `volume` line).
#pragma once

#include <string>

namespace engine {

struct AudioEvent {
    enum class Kind { Sound, SoundStop, SoundStopAll, Music, Volume };

    Kind kind = Kind::Sound;
    double time = 0;       // the director's clock when the call was made
    std::string file{};     // Sound, Music
    bool loop = false;     // Sound, Music
    unsigned id = 0;       // Sound (0: it could not start), SoundStop
    float pitch = 1;       // Sound
    float pan = 0;         // Sound
    float gain = 1;        // Sound
    std::string channel{};  // Volume: "music" or "effects"
    float value = 0;       // Volume
};

// The event's name on the headless output: "sound", "sound-stop", "sound-stop-all",
// "music", "volume".
[[nodiscard]] const char* toString(AudioEvent::Kind kind);

}  // namespace engine
