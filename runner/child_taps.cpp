#include "runner/child_taps.hpp"

#include <array>
#include <string_view>

#include "engine/core/layer.hpp"

namespace runner {
namespace {

using Finder = std::optional<engine::Vec2> (*)(const engine::Scene&);

struct SceneTaps {
    std::string_view scene;
    Finder find;
};

// One row per scene that asks for taps without a hint.
constexpr std::array<SceneTaps, 0> kTaps{};

}  // namespace

std::optional<engine::Vec2> childTap(const engine::Scene& scene) {
    for (const SceneTaps& row : kTaps)
        if (row.scene == scene.name()) return row.find(scene);
    return std::nullopt;
}

}  // namespace runner
