// An MP3 decoded to its end with libmpg123, the decoder the desktop's SDL_mixer plays MP3s
// with, so a file that passes here plays in the game.
#pragma once

#include <filesystem>
#include <string>

namespace art {

// Empty when the file decodes to the end and as long as its header says, else the fault:
// no audio at all, a decoding error part way, or a stream cut short.
[[nodiscard]] std::string mp3Fault(const std::filesystem::path& file);

}  // namespace art
