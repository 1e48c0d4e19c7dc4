// Operation 2, extraction. The patient cries with a mouth full of trouble; nine steps in a
// fixed order: clear the water, carry four fragments to the tray, pull four bad teeth, open
// the swab jar, wipe four blood spots, then four times bring the tooth placer to a gap and
// pick a design in the popup, fill four cracks, spray the bad breath away. surgery2.cpp
// holds the scene, buttons, voice and the step table the tool cycle runs; surgery2_cycle.cpp
// what every step shares; surgery2_pulling.cpp steps 0-2; surgery2_teeth.cpp steps 3-6;
// surgery2_finish.cpp steps 7-8 and the end.
//
// Node names (dumps, tests and the autoplay look them up): every member node is named after
// its member, indexed ones with the 1-based numbers of the game: "panelTools[1]" to
// "panelTools[7]" with children "toolShadows[i]" and "toolTicks[i]", "handTools[i]",
// "fragments[i]", "bloodSpots[i]", "badTeeth[i]", "cracks[i]", "fillings[i]",
// "toothChoices[j]" (children of "toothChooser") with "videoBadges[j]", "trayFragments[i]"
// (children of "fragmentTray"), "swab" and "jarLid" (children of panelTools[4]),
// "sprayMist" (child of handTools[7]), "patient" with "patientTears", "tearDrops[1]",
// "tearDrops[2]" and "patientBlink".
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/operation_buttons.hpp"
#include "game/operations/common/operation_layer.hpp"
#include "game/operations/common/operation_state.hpp"
#include "game/operations/common/patient.hpp"
#include "game/operations/common/probe_markers.hpp"
#include "game/operations/common/tool_cycle.hpp"
#include "game/operations/common/tool_effects.hpp"

class Surgery2 : public op::OperationLayer<Surgery2>, public op::StepState<7> {
public:
    friend class op::OperationLayer<Surgery2>;  // reaches cycle_ and buttons_
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    void AllTouchSet(float dt);
    void replace(float dt);

    static constexpr int kTools = kToolCount;
    static constexpr int kItems = 4;    // fragments, bad teeth, blood spots, gaps, cracks
    static constexpr int kDesigns = 8;
    enum Step { kWater, kFragments, kPulling, kJar, kWiping, kPlacing, kChoosing, kFilling,
                kSpraying };
    // Opacity as state: the three values look alike on screen.
    static constexpr int kEnabled = 255, kOpened = 254, kDisabled = 250;

    // ---- nodes (index 0 is the game's number 1; the room's own in op::StepState) ----
    engine::Sprite* badBreath = nullptr;
    engine::Sprite* tongue = nullptr;
    std::array<engine::Sprite*, kItems> fragments{};
    std::array<engine::Sprite*, kItems> bloodSpots{};
    std::array<engine::Sprite*, kItems> badTeeth{};
    std::array<engine::Sprite*, kItems> cracks{};
    std::array<engine::Sprite*, kItems> fillings{};
    engine::Sprite* swab = nullptr;
    engine::Sprite* jarLid = nullptr;
    engine::Sprite* sprayMist = nullptr;
    engine::Sprite* toothChooser = nullptr;
    std::array<engine::Sprite*, kDesigns> toothChoices{};
    std::array<engine::Sprite*, kDesigns> videoBadges{};
    engine::Sprite* fragmentTray = nullptr;
    std::array<engine::Sprite*, kItems> trayFragments{};

    // ---- state (the cycle's own in op::StepState) ----
    unsigned loopSoundId = 0;
    bool loopSoundOn = false;

private:
    using Row = op::CycleRow<Surgery2>;
    static constexpr double kFlyHome = 0.7;  // a tool let go early is home, and offered again
    static const std::array<Row, 9> kSteps;

    // build (surgery2.cpp)
    void buildFurniture();
    void buildMouth();
    void buildTools();
    void buildChooser();
    void buildHands();
    void slideFirstSetIn();

    // what every step shares (surgery2_cycle.cpp)
    [[nodiscard]] engine::Node* panelPicture(int i) const { return panelTools[static_cast<std::size_t>(i)]; }
    // The tool's hand picture follows the finger; `hideNode` leaves the panel.
    void takeHand(int tool, engine::Vec2 p, engine::Sprite* hideNode);
    // Let go early: the hand picture flies to `to` (before the tall layout lowers it) and is
    // parked; `showAgain` shows when it arrives.
    void flyHome(int tool, engine::Vec2 to, engine::Sprite* showAgain);
    void silenceRubbing();
    void moveHint(const engine::Node* from, const engine::Node* to);
    [[nodiscard]] bool probeMeets(const engine::Node* item) const;
    void runOnLayer(double after, std::function<void()> fn);
    void sparkleAfter(double after);
    [[nodiscard]] engine::Vec2 lowered(engine::Vec2 p) const;

    // steps 0-2 (surgery2_pulling.cpp)
    void takeWaterTool(engine::Vec2 p);
    void takeTweezers(engine::Vec2 p);
    void takePliers(engine::Vec2 p);
    void returnWaterTool();
    void returnTweezers();
    void returnPliers();
    [[nodiscard]] bool tweezersFull() const;
    void hintWater();
    void hintFragments();
    void hintPulling();
    void moveWaterTool(engine::Vec2 p);
    void moveTweezers(engine::Vec2 p);
    void movePliers(engine::Vec2 p);
    void clearWater();
    void fragmentsDone();
    void pullTooth(int i);
    void toothPulled();
    void swapToolSets();

    // steps 3-6 (surgery2_teeth.cpp)
    void tapJar(engine::Vec2 p);
    void takeSwab(engine::Vec2 p);
    void takePlacer(engine::Vec2 p);
    void returnSwab();
    void returnPlacer();
    void hintJar();
    void hintWiping();
    void hintPlacing();
    void hintChoosing();
    void moveSwab(engine::Vec2 p);
    void movePlacer(engine::Vec2 p);
    void wipeSpot(int i);
    void wipingDone();
    void serveGap(int i);
    void touchChooser(engine::Vec2 world);
    void unlockDesign(int j);
    void chooseDesign(int j);

    // steps 7-8 and the end (surgery2_finish.cpp)
    void takeFiller(engine::Vec2 p);
    void takeSpray(engine::Vec2 p);
    void returnFiller();
    void returnSpray();
    void hintFilling();
    void hintSpraying();
    void moveFiller(engine::Vec2 p);
    void moveSpray(engine::Vec2 p);
    void fillCrack(int i);
    void sprayBreath();
    void endOperation();

    op::OperationButtons buttons_;
    op::Patient patient_;
    op::ProbeMarkers markers_;
    ToolEffects effects_{*this};
    engine::ActionHandle mistAnimation_ = 0;
    op::ToolCycle<Surgery2> cycle_{*this, kSteps, cycleState(),
                                   {.hintStep = "AllTouchSet", .buttonsTakeTheTouch = true}};
};
