// The `dump` event: the scene stack, the game's globals, the audio and settings state, and
// the node trees (or one node), as FORMATS.md describes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runner/event_log.hpp"

namespace engine { class Node; }

namespace runner {

struct AudioState {
    std::string music;
    float musicVolume = 0;
    float effectsVolume = 0;
    std::vector<unsigned> loops;
};

[[nodiscard]] Json dumpNode(const engine::Node& node);

// Every field of a dump but "scenes" / "node".
[[nodiscard]] Json dumpState(const AudioState& audio);

}  // namespace runner
