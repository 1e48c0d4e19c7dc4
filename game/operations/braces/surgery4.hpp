// Operation 4, gums and braces. The patient cries with water in the mouth, four pimples
// and twelve gum spots. Seven steps in a fixed order: suck out the water (tool 1), treat the
// twelve gum spots (tool 2), fit the two pin rows (tool 3), set twelve pins from the pin box,
// apply the braces (tool 4, which opens the braces game), pop the four pimples (tool 5) and
// treat each popped one (tool 6). surgery4.cpp holds the scene, its build, buttons, the step
// table the tool cycle runs and what every step shares; surgery4_steps.cpp steps 0-3,
// surgery4_finale.cpp steps 4-6, the clock while the braces work and the finale.
//
// Node names: every member node is named after its member, arrays with 1-based indices
// ("gums[1]" to "gums[12]", "panelTools[1]" to "panelTools[6]", "boxPins[12]"...).
// toolShadows[i] and toolTicks[i] are children of panelTools[i], pinSticks[i] of pins[i],
// boxPins[j] of pinBox, toolDrop of handTools[6], clockHand of clock, and patientTears,
// tearDrops[1], tearDrops[2] and patientBlink of patient.
#pragma once

#include <array>
#include <memory>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/operation_buttons.hpp"
#include "game/operations/common/patient.hpp"
#include "game/operations/common/probe_markers.hpp"
#include "game/operations/common/tool_cycle.hpp"
#include "game/operations/common/tool_effects.hpp"

class Surgery4 : public engine::Layer {
public:
    static constexpr int kToolCount = 6;
    static constexpr int kGumCount = 12;
    static constexpr int kPimpleCount = 4;
    static constexpr int kStepCount = 7;

    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    bool onTouchBegan(engine::Vec2 world) override;
    void onTouchMoved(engine::Vec2 world) override;
    void onTouchEnded(engine::Vec2 world) override;
    void onKeyReleased(engine::Key key) override;

    void AllTouchSet(float dt);
    void replace(float dt);
    void ToolEntryEffect(engine::Node* node, engine::Vec2 target, int kind, float duration,
                         float delay, bool soundFlag) const;
    void ToolExitEffect(engine::Node* node, int kind, float duration, float delay,
                        bool soundFlag) const;
    void ParticlePlay(engine::Vec2 point) const;

    // ---- nodes ----
    engine::Sprite* background = nullptr;
    engine::Sprite* chair = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* probe = nullptr;
    engine::Sprite* targetZone = nullptr;
    engine::Sprite* patient = nullptr;
    engine::Sprite* patientTears = nullptr;
    std::array<engine::Sprite*, 2> tearDrops{};
    engine::Sprite* patientBlink = nullptr;
    engine::Sprite* mouthBack = nullptr;
    engine::Sprite* water = nullptr;
    std::array<engine::Sprite*, kPimpleCount> pimples{};
    engine::Sprite* teeth = nullptr;
    std::array<engine::Sprite*, kGumCount> gums{};
    std::array<engine::Sprite*, 2> pinRows{};
    std::array<engine::Sprite*, kGumCount> pins{};
    std::array<engine::Sprite*, kGumCount> pinSticks{};
    engine::Sprite* mouthFront = nullptr;
    engine::Sprite* toolPanel = nullptr;
    std::array<engine::Sprite*, kToolCount> panelTools{};
    std::array<engine::Sprite*, kToolCount> toolShadows{};
    std::array<engine::Sprite*, kToolCount> toolTicks{};
    std::array<engine::Sprite*, kToolCount> handTools{};
    engine::Sprite* toolDrop = nullptr;
    engine::Sprite* heldPin = nullptr;
    engine::Sprite* pinBox = nullptr;
    std::array<engine::Sprite*, kGumCount> boxPins{};
    engine::Sprite* dimmer = nullptr;
    engine::Sprite* clock = nullptr;
    engine::Sprite* clockHand = nullptr;

    // ---- state ----
    int phase = 0;
    bool inputLocked = true;
    std::array<bool, kToolCount> toolInHand{};
    bool pinInHand = false;
    int doneCount = 0;
    unsigned tickingSoundId = 0;

private:
    using Row = op::CycleRow<Surgery4>;
    static const std::array<Row, kStepCount> kSteps;
    // The in-hand flags in the order a move or a release looks at them: tools 1-3, a box pin,
    // tools 4-6 (the steps' order).
    enum Held { kTool1, kTool2, kTool3, kPin, kTool4, kTool5, kTool6 };
    static constexpr double kFlyBack = 0.7;  // a tool let go early is home, and offered again

    // build (surgery4.cpp)
    void buildRoom();
    void buildMouth();
    void buildTools();
    void buildPinBox();
    void buildClock();

    // what every step shares (surgery4.cpp)
    [[nodiscard]] engine::Node* panelPicture(int i) const { return panelTools[static_cast<std::size_t>(i)]; }
    [[nodiscard]] engine::Sprite* tool(int i) const { return panelTools[static_cast<std::size_t>(i - 1)]; }
    [[nodiscard]] engine::Sprite* hand(int i) const { return handTools[static_cast<std::size_t>(i - 1)]; }
    // Tool i's hand picture follows the finger, and the probe takes the tool's size.
    void takeTool(int i, engine::Vec2 p);
    // Let go early: the picture in hand flies to `to` and is parked; `shown` shows when it
    // arrives.
    void flyHome(engine::Sprite* inHand, engine::Vec2 to, engine::Sprite* shown);
    void enable(engine::Sprite* picture);
    void zoneToMouth();
    void moveHintTo(int toolNo, engine::Vec2 to);
    [[nodiscard]] bool probeHits(const engine::Node* target) const;
    [[nodiscard]] engine::Vec2 lowered(engine::Vec2 p) const;

    // steps 0-3 (surgery4_steps.cpp)
    void takeWater(engine::Vec2 p);
    void takeGums(engine::Vec2 p);
    void takePinRows(engine::Vec2 p);
    void takeBoxPin(engine::Vec2 world);
    void dragWater(engine::Vec2 p);
    void dragGums(engine::Vec2 p);
    void dragPinRows(engine::Vec2 p);
    void dragPin(engine::Vec2 p);
    void returnWater();
    void returnGums();
    void returnPinRows();
    void returnPin();
    void hintWater();
    void hintGums();
    void hintPinRows();
    void hintPins();
    [[nodiscard]] engine::Sprite* boxPinTaken() const;

    // steps 4-6 and the end (surgery4_finale.cpp)
    void takeBraces(engine::Vec2 p);
    void takePop(engine::Vec2 p);
    void takeTreat(engine::Vec2 p);
    void dragBraces(engine::Vec2 p);
    void dragPop(engine::Vec2 p);
    void dragTreat(engine::Vec2 p);
    void returnBraces();
    void returnPop();
    void returnTreat();
    void hintBraces();
    void hintPop();
    void hintTreat();
    void afterBraces();
    void bracesOff();
    void popPimple(std::size_t i);
    void treatPimple(std::size_t i);
    void finale();
    [[nodiscard]] engine::Sprite* firstPimpleAt(int opacity) const;

    ToolEffects effects_{*this};
    op::OperationButtons buttons_;
    op::Patient patient_;
    op::ProbeMarkers markers_;
    op::ToolCycle<Surgery4> cycle_{*this, kSteps,
                                   {.inputLocked = inputLocked,
                                    .held = {&toolInHand[0], &toolInHand[1], &toolInHand[2],
                                             &pinInHand, &toolInHand[3], &toolInHand[4],
                                             &toolInHand[5]},
                                    .phase = &phase},
                                   {.hintStep = "AllTouchSet", .buttonsTakeTheTouch = true}};
};
