// The toothpaste machine of operations 1 and 3 once its crank has been turned and let go:
// no hint shows any more, but a child sees the objects in the glass already shrunk and
// turns the crank on until the paste is made.
#include <algorithm>
#include <optional>

#include "engine/core/layer.hpp"
#include "runner/child_taps.hpp"
#include "runner/screen_view.hpp"

namespace runner {
namespace {

constexpr int kMachineObjects = 3;

// Half-way: an object in the glass smaller than it fell in, not yet gone.
bool halfCranked(const engine::Node& machine) {
    for (int k = 1; k <= kMachineObjects; ++k) {
        const engine::Node* object = machine.childByName(indexed("machineObjects", k));
        if (object && object->isVisible() && object->scaleX() > 0.f && object->scaleX() < 1.f)
            return true;
    }
    return false;
}

// Circles well inside the machine, where every move turns the crank.
std::optional<ChildRub> crank(const engine::Scene& scene, const char* machineName) {
    const engine::Node* machine = scene.findByName(machineName);
    if (!onScreen(machine) || machine->numberOfRunningActions() > 0 || !halfCranked(*machine))
        return std::nullopt;
    const engine::Rect box = machine->worldBoundingBox();
    return ChildRub{box.center(), std::min(box.size.width, box.size.height) / 4};
}

}  // namespace

std::optional<ChildRub> surgery1Rub(const engine::Scene& scene) { return crank(scene, "machine"); }
std::optional<ChildRub> surgery3Rub(const engine::Scene& scene) { return crank(scene, "pasteMachine"); }

}  // namespace runner
