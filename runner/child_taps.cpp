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
std::optional<engine::Vec2> popupTap(const engine::Scene& scene);
std::optional<ChildRub> surgery1Rub(const engine::Scene& scene);
std::optional<ChildRub> surgery3Rub(const engine::Scene& scene);

namespace {

template <class Found>
struct SceneFinder {
    std::string_view scene;
    std::optional<Found> (*find)(const engine::Scene&);
};

// One row per scene that asks for taps without a hint.
constexpr std::array<SceneFinder<engine::Vec2>, 4> kTaps{{{"Surgery3", &surgery3Tap},
                                                          {"BraceGame", &braceGameTap},
                                                          {"Surgery2", &surgery2Tap},
                                                          {"Ad_Popup", &popupTap}}};
// One row per scene that asks for drags without a hint.
constexpr std::array<SceneFinder<ChildDrag>, 3> kDrags{{{"Surgery3", &surgery3Drag},
                                                        {"Surgery4", &surgery4Drag},
                                                        {"Surgery2", &surgery2Drag}}};
// One row per scene with something to rub without a hint.
constexpr std::array<SceneFinder<ChildRub>, 2> kRubs{{{"Surgery1", &surgery1Rub},
                                                      {"Surgery3", &surgery3Rub}}};

template <class Found, std::size_t N>
std::optional<Found> findIn(const std::array<SceneFinder<Found>, N>& table, const engine::Scene& scene) {
    for (const SceneFinder<Found>& row : table)
        if (row.scene == scene.name()) return row.find(scene);
    return std::nullopt;
}

}  // namespace

std::optional<engine::Vec2> childTap(const engine::Scene& scene) { return findIn(kTaps, scene); }
std::optional<ChildDrag> childDrag(const engine::Scene& scene) { return findIn(kDrags, scene); }
std::optional<ChildRub> childRub(const engine::Scene& scene) { return findIn(kRubs, scene); }

}  // namespace runner
