#include "runner/child_taps.hpp"

#include <array>
#include <string_view>

#include "engine/core/layer.hpp"

namespace runner {

std::optional<engine::Vec2> surgery3Tap(const engine::Scene& scene);
std::optional<ChildDrag> surgery3Drag(const engine::Scene& scene);
std::optional<engine::Vec2> braceGameTap(const engine::Scene& scene);
std::optional<ChildDrag> surgery4Drag(const engine::Scene& scene);
std::optional<engine::Vec2> surgery2Tap(const engine::Scene& scene);
std::optional<ChildDrag> surgery2Drag(const engine::Scene& scene);

namespace {

using Finder = std::optional<engine::Vec2> (*)(const engine::Scene&);
using DragFinder = std::optional<ChildDrag> (*)(const engine::Scene&);

struct SceneTaps {
    std::string_view scene;
    Finder find;
};

struct SceneDrags {
    std::string_view scene;
    DragFinder find;
};

// One row per scene that asks for taps without a hint.
constexpr std::array<SceneTaps, 3> kTaps{{{"Surgery3", &surgery3Tap}, {"BraceGame", &braceGameTap},
                                          {"Surgery2", &surgery2Tap}}};
// One row per scene that asks for drags without a hint.
constexpr std::array<SceneDrags, 3> kDrags{{{"Surgery3", &surgery3Drag}, {"Surgery4", &surgery4Drag},
                                            {"Surgery2", &surgery2Drag}}};

}  // namespace

std::optional<engine::Vec2> childTap(const engine::Scene& scene) {
    for (const SceneTaps& row : kTaps)
        if (row.scene == scene.name()) return row.find(scene);
    return std::nullopt;
}

std::optional<ChildDrag> childDrag(const engine::Scene& scene) {
    for (const SceneDrags& row : kDrags)
        if (row.scene == scene.name()) return row.find(scene);
    return std::nullopt;
}

}  // namespace runner
