/*
 * Builds tools from a table and moves them between panel and finger. P and U are two separate
 * pictures of one tool: taking it up hides P and shows U, and the ways home end with U hidden. The
 * moves are queued actions that return at once, so later work belongs in the callbacks. The tool
 * must stay at its address while suckWater runs, because its last step uses `this`.
 */
#include "game/operations/common/operation_tool.hpp"

#include "engine/core/action.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace op {

namespace {
constexpr double kHomeFlight = 0.5;
constexpr double kPanelSlide = 0.5;
const Vec2 kSuckAt{270, 270};  // the tube's mouth over the water
constexpr double kToWater = 0.5, kSucking = 2;
}  // namespace

void buildTools(Layer* layer, std::span<const ToolRow> rows, std::span<OperationTool> tools,
                float below, const ToolLayout& base) {
    const Vec2 lowered{0, static_cast<float>(ToolPosI5)};
    // Stops at the shorter of the two spans; a tool without a row keeps its null nodes and must
    // not be used.
    for (std::size_t i = 0; i < tools.size() && i < rows.size(); ++i) {
        const ToolRow& row = rows[i];
        ToolLayout layout = base;
        layout.name = row.name;
        layout.panelFile = row.panelFile;
        layout.shadowFile = row.shadowFile;
        layout.inHandFile = row.inHandFile;
        layout.home = row.home - lowered;
        // T counts twice below the row's home. With T = 50, below = 300 and a row home at y 200,
        // home is y 150 and start is y -200.
        layout.start = layout.home - Vec2{0, below + static_cast<float>(ToolPosI5)};
        layout.panelAnchor = row.panelAnchor;
        layout.inHandAnchor = row.inHandAnchor;
        layout.tickPos = row.tickPos;
        tools[i].buildPanel(layer, layout);
        tools[i].buildInHand(layer);
    }
}

void OperationTool::buildPanel(Layer* layer, const ToolLayout& layout) {
    layout_ = layout;
    home = layout.home;
    away = layout.start;
    P = Gen.GetSprite(layer, 0, layout.panelFile, layout.start, layout.panelZ);
    P->setAnchorPoint(layout.panelAnchor);
    P->setName(layout.name + layout.panelSuffix);
    // The shadow and the tick are children of P, so they slide and hide with it and their places
    // are in its coordinates.
    const Vec2 centre = Gen.GetCenter(P);
    S = Gen.GetSprite(P, 0, layout.shadowFile, centre, layout.shadowZ);
    S->setName(layout.name + layout.shadowSuffix);
    tick = Gen.GetSprite(P, 0, "LvlTick.png", layout.tickPos.value_or(centre), layout.tickZ,
                         layout.tickOpacity);
    tick->setName(layout.name + layout.tickSuffix);
}

void OperationTool::buildInHand(Layer* layer) {
    U = Gen.GetSprite(layer, 0, layout_.inHandFile, home, layout_.inHandZ);
    U->setAnchorPoint(layout_.inHandAnchor);
    U->setVisible(false);
    U->setName(layout_.name + layout_.inHandSuffix);
}

void OperationTool::takeUp(Vec2 p) {
    P->setVisible(false);
    U->setPosition(p);
    U->setVisible(true);
}

void OperationTool::flyHome() {
    U->runAction(sequence(moveTo(kHomeFlight, home), hide()));
    // Two nodes run side by side here, so P's delay has to equal U's flight or the tool would
    // vanish or show double for a moment.
    P->runAction(sequence(delay(kHomeFlight), show()));
}

void OperationTool::goHomeThen(std::function<void()> then) {
    // P stays hidden here, unlike in flyHome; showing it again is left to `then`.
    U->runAction(sequence(moveTo(kHomeFlight, home), hide(), call(std::move(then))));
}

void OperationTool::suckWater(Sprite* water, std::function<void()> done) {
    U->runAction(sequence(
        moveTo(kToWater, kSuckAt), call([water] {
            playSound("S1Watering.mp3");
            // The shrinking runs on the water's own node, so the delay of kSucking below is what
            // keeps U there until it ends. `done` comes after 0.5 + 2 + 0.5 = 3 seconds.
            water->runAction(scaleTo(kSucking, 0.0f));
        }),
        delay(kSucking), moveTo(kHomeFlight, home), hide(), call([this, done = std::move(done)] {
            P->setVisible(true);
            tickOff();
            done();
        })));
}

void OperationTool::slideIn() { P->runAction(easeBackOut(moveTo(kPanelSlide, home))); }

void OperationTool::slideOut() { P->runAction(easeBackIn(moveTo(kPanelSlide, away))); }

}  // namespace op
