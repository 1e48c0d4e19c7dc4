// The members every operation scene keeps, under the names the dumps, the tests and the
// autoplay know: the room's nodes and the touch cycle's state. A chain scene (operations 1
// and 3) derives from ChainState, one in-hand and one done flag per phase; a step scene
// (operations 2 and 4) from StepState, a step number, the tool panel's pictures and one
// in-hand flag per tool. The scene adds only its own members.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"
#include "game/operations/common/operation_room.hpp"
#include "game/operations/common/tool_cycle.hpp"

namespace op {

template <std::size_t Phases>
struct ChainState : RoomNodes {
    engine::Vec2 touchPoint;
    std::array<bool, Phases> toolInHand{};
    std::array<bool, Phases> phaseDone{};
    bool inputLocked = true;
    bool returnPending = false;
    bool loopSoundOn = false;

protected:
    // What the scene's ToolCycle works on.
    CycleState cycleState() {
        return chainState(inputLocked, toolInHand, phaseDone, returnPending, touchPoint);
    }
};

template <std::size_t Tools>
struct StepState : StepRoomNodes {
    static constexpr int kToolCount = static_cast<int>(Tools);
    std::array<engine::Sprite*, Tools> panelTools{};
    std::array<engine::Sprite*, Tools> toolShadows{};
    std::array<engine::Sprite*, Tools> toolTicks{};
    std::array<engine::Sprite*, Tools> handTools{};

    int phase = 0;
    bool inputLocked = true;
    std::array<bool, Tools> toolInHand{};
    int doneCount = 0;

protected:
    // What the scene's ToolCycle works on; `held` when a row's flag is not a tool's.
    CycleState cycleState(std::vector<bool*> held) {
        return {.inputLocked = inputLocked, .held = std::move(held), .phase = &phase};
    }
    CycleState cycleState() { return cycleState(flagsOf(toolInHand)); }
};

}  // namespace op
