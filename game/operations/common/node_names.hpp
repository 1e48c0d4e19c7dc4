// How the operation scenes name their nodes and pictures. Every member node is named after
// its member, indexed ones as "name[i]" with the game's 1-based numbers, so dumps, tests and
// the autoplay can find them; numbered pictures come from a pattern with one number.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/core/sprite.hpp"

namespace op {

// The name of the array member at 0-based index i: "rottenSpots[1]" for i = 0.
inline std::string indexed(const std::string& name, std::size_t i) {
    return name + "[" + std::to_string(i + 1) + "]";
}

inline engine::Sprite* named(engine::Sprite* s, const std::string& name) {
    s->setName(name);
    return s;
}

// "S2BadTeeth%d.png" with n = 3 gives "S2BadTeeth3.png".
inline std::string numbered(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

}  // namespace op
