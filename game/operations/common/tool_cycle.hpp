// ToolCycle: the touch cycle every operation runs, from the scene's table of rows. Buttons
// first; the first open row whose tool is under the finger is taken (the input locks, the
// hint goes, the tap sounds); moves go to the row in hand; letting go early gives the tool
// back, and the hint step comes again after the row's delay. The state is the scene's own
// members, held here by reference, so dumps, tests and the autoplay see the names they know.
// Which row is open: in a chain (operations 1 and 3) the first whose `phaseDone` is false;
// with a step number (`phase`, operations 2 and 4) every row whose panel picture shows the
// row's opacity. The scene owns the cycle, the table and the nodes; the cycle owns nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/layer.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/checked.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/operation_buttons.hpp"
#include "game/toolkit/generator.hpp"

namespace op {

inline constexpr int kNone = -1;

// One row: a phase (operations 1 and 3) or a step (operations 2 and 4).
template <class Scene>
struct CycleRow {
    using Touch = void (Scene::*)(engine::Vec2);
    int slot = kNone;     // the panel picture to touch; kNone: `take` tests the touch itself
    int opacity = kNone;  // the slot's state that lets it be taken; kNone: any
    int held = kNone;     // the in-hand flag of the row; kNone: a tap, nothing stays in hand
    Touch take = nullptr;  // after the usual take-up when the row has a slot
    Touch drag = nullptr;
    void (Scene::*giveBack)() = nullptr;
    void (Scene::*hint)() = nullptr;
    double hintAfterGiveBack = 0;
    int hintsCleared = 1;  // hint hands its take-up removes (one per open spot at most)
    bool (Scene::*keepsHold)() const = nullptr;      // a release leaves the tool in hand
    void (Scene::*anyTouch)(engine::Vec2 world) = nullptr;  // every touch, after the pick-up
    void (Scene::*anyRelease)() = nullptr;                  // every release, first
};

// The scene's members the cycle works on. A chain names `phaseDone` (one flag per row) and
// `returnPending`; a step scene names `phase`.
struct CycleState {
    bool& inputLocked;
    std::vector<bool*> held;  // in the order a move or a release looks at them
    std::span<bool> phaseDone{};
    bool* returnPending = nullptr;
    int* phase = nullptr;
    engine::Vec2* touchPoint = nullptr;  // where the scene keeps the last touch, if it does
};

// The in-hand flags of an array member, in its order.
template <std::size_t N>
std::vector<bool*> flagsOf(std::array<bool, N>& flags) {
    std::vector<bool*> out;
    for (bool& flag : flags) out.push_back(&flag);
    return out;
}

// The state of a chain scene (operations 1 and 3), under the names they share.
template <std::size_t N>
CycleState chainState(bool& inputLocked, std::array<bool, N>& toolInHand,
                      std::array<bool, N>& phaseDone, bool& returnPending,
                      engine::Vec2& touchPoint) {
    return {.inputLocked = inputLocked,
            .held = flagsOf(toolInHand),
            .phaseDone = phaseDone,
            .returnPending = &returnPending,
            .touchPoint = &touchPoint};
}

struct CycleLayout {
    const char* hintStep = "show_indication";  // the timer key of the hint step
    // Operations 2 and 4: a touch that hits a button picks up nothing.
    bool buttonsTakeTheTouch = false;
};

template <class Scene>
class ToolCycle {
public:
    using Row = CycleRow<Scene>;
    using SlotNode = engine::Node* (Scene::*)(int) const;

    ToolCycle(Scene& scene, std::span<const Row> rows, CycleState state, CycleLayout layout = {})
        : scene_(scene), rows_(rows), state_(std::move(state)), layout_(layout) {
        assert(state_.phaseDone.empty() || state_.phaseDone.size() == rows_.size());
        assert(state_.phaseDone.empty() != (state_.phase == nullptr));
    }
    // After the build: the scene's buttons and how a row's slot is found.
    void attach(OperationButtons& buttons, SlotNode slotNode) {
        buttons_ = &buttons;
        slotNode_ = slotNode;
    }

    // ---- touches ------------------------------------------------------------------------
    bool touchBegan(engine::Vec2 world) {
        const engine::Vec2 p = remember(world);
        const bool button = buttons_ != nullptr && buttons_->touch(p);
        if (!(button && layout_.buttonsTakeTheTouch)) pickUp(p);
        for (const Row& row : rows_)
            if (row.anyTouch) (scene_.*row.anyTouch)(world);
        return true;
    }
    void touchMoved(engine::Vec2 world) {
        const engine::Vec2 p = remember(world);
        if (const Row* row = rowInHand(); row && row->drag) (scene_.*row->drag)(p);
    }
    // A chain gives the tool back on the next frame, once; a step scene at once.
    void touchEnded(engine::Vec2 world) {
        remember(world);
        for (const Row& row : rows_)
            if (row.anyRelease) (scene_.*row.anyRelease)();
        if (!chained()) {
            giveBack();
            return;
        }
        if (state_.inputLocked && !*state_.returnPending) {
            *state_.returnPending = true;
            scene_.scheduleOnce("moveBack", [this] { giveBack(); }, 0);
        }
    }

    // ---- the cycle's steps --------------------------------------------------------------
    // The tool in hand goes home and its row is offered again after the row's delay; a
    // tool already at work finds no row in hand, and its own ending brings the hint. A
    // release never takes the operation back to a step that is done (the swab can still be
    // taken from its jar after the wiping): the step stays where it is.
    void giveBack() {
        const Row* row = rowInHand();
        if (row == nullptr || (row->keepsHold && (scene_.*row->keepsHold)())) return;
        setHeld(row->held, false);
        if (row->giveBack) (scene_.*row->giveBack)();
        if (!chained()) *state_.phase = std::max(*state_.phase, index(*row));
        scheduleHint(row->hintAfterGiveBack);
    }
    // The hint step: the input unlocks and the open row shows its hint.
    void showHint() {
        state_.inputLocked = false;
        if (state_.returnPending) *state_.returnPending = false;
        const int i = current();
        if (i >= 0 && i < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(i)].hint)
            (scene_.*rows_[static_cast<std::size_t>(i)].hint)();
    }
    void scheduleHint(double delay) {
        scene_.scheduleOnce(layout_.hintStep, [this] { showHint(); }, delay);
    }
    // The usual take-up: the input locks, the row's hint hands go, the tap sounds, the row
    // is in hand.
    void takeUp(int held) {
        state_.inputLocked = true;
        setHeld(held, true);
        const Row* row = rowHolding(held);
        const int hands = row ? row->hintsCleared : 1;
        for (int i = 0; i < hands; ++i) Gen.ClearInstruction(&scene_);
        playSound("Tap Button.mp3");
    }

    // The open row: the first not done in a chain, the step number otherwise; kNone when a
    // chain is through.
    [[nodiscard]] int current() const {
        if (!chained()) return *state_.phase;
        for (std::size_t i = 0; i < state_.phaseDone.size(); ++i)
            if (!state_.phaseDone[i]) return static_cast<int>(i);
        return kNone;
    }

private:
    [[nodiscard]] bool chained() const { return !state_.phaseDone.empty(); }
    [[nodiscard]] int index(const Row& row) const { return static_cast<int>(&row - rows_.data()); }

    engine::Vec2 remember(engine::Vec2 world) {
        const engine::Vec2 p = scene_.convertToNodeSpace(world);
        if (state_.touchPoint) *state_.touchPoint = p;
        return p;
    }

    // A row's in-hand flag; a number outside the scene's flags asserts, reads as not held
    // and is never set.
    [[nodiscard]] bool* heldFlag(int held) const {
        const bool inside = held >= 0 && held < static_cast<int>(state_.held.size());
        assert(inside && "a row's in-hand flag outside the scene's flags");
        return inside ? state_.held[static_cast<std::size_t>(held)] : nullptr;
    }
    [[nodiscard]] bool isHeld(int held) const {
        const bool* flag = held == kNone ? nullptr : heldFlag(held);
        return flag != nullptr && *flag;
    }
    void setHeld(int held, bool on) {
        if (bool* flag = held == kNone ? nullptr : heldFlag(held)) *flag = on;
    }

    // The row's panel picture; nullptr (and an assert) when the scene never attached its
    // panel or the picture is missing.
    [[nodiscard]] const engine::Node* slotOf(const Row& row) const {
        if (slotNode_ == nullptr) {
            assert(false && "a row with a slot before attach()");
            return nullptr;
        }
        const engine::Node* slot = (scene_.*slotNode_)(row.slot);
        return present(slot) ? slot : nullptr;
    }

    [[nodiscard]] bool open(const Row& row) const {
        if (chained()) return index(row) == current();
        if (row.slot == kNone) return false;
        const engine::Node* slot = slotOf(row);
        return slot != nullptr && slot->opacity() == row.opacity;
    }

    // The open rows in order; the first under the finger is taken. In a chain only one row
    // is open, and it alone is asked, hit or not.
    void pickUp(engine::Vec2 p) {
        if (state_.inputLocked) return;
        for (const Row& row : rows_) {
            if (!open(row)) continue;
            if (isHeld(row.held)) return;
            if (row.slot == kNone) {
                if (row.take) (scene_.*row.take)(p);
                return;
            }
            const engine::Node* slot = slotOf(row);
            if (slot == nullptr || !slot->boundingBox().contains(p)) {
                if (chained()) return;
                continue;
            }
            takeUp(row.held);
            if (row.take) (scene_.*row.take)(p);
            return;
        }
    }

    // The row whose in-hand flag is `held`.
    [[nodiscard]] const Row* rowHolding(int held) const {
        for (const Row& row : rows_)
            if (row.held == held) return &row;
        return nullptr;
    }

    // The first row in hand, in the order of the in-hand flags; a chain skips done rows.
    [[nodiscard]] const Row* rowInHand() const {
        const Row* found = nullptr;
        std::size_t foundAt = state_.held.size();
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Row& row = rows_[i];
            if (!isHeld(row.held)) continue;
            if (chained() && (state_.phaseDone[i] || !row.drag)) continue;
            const auto at = static_cast<std::size_t>(row.held);
            if (at < foundAt) {
                found = &row;
                foundAt = at;
            }
        }
        return found;
    }

    Scene& scene_;
    std::span<const Row> rows_;
    CycleState state_;
    CycleLayout layout_;
    OperationButtons* buttons_ = nullptr;
    SlotNode slotNode_ = nullptr;
};

}  // namespace op
