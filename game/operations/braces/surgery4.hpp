// Operation 4, gums and braces. The patient cries with water in the mouth, four pimples
// and twelve gum spots. Seven steps in a fixed order: suck out the water (tool 1), treat the
// twelve gum spots (tool 2), fit the two pin rows (tool 3), set twelve pins from the pin box,
// apply the braces (tool 4, which opens the braces game), pop the four pimples (tool 5) and
// treat each popped one (tool 6). surgery4.cpp holds the scene, its build and buttons,
// surgery4_steps.cpp the tool cycle and steps 0-3, surgery4_finale.cpp steps 4-6, the
// clock while the braces work and the finale.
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
    // What can be in hand, in the order the release and the drag look at it.
    enum Held { kTool1, kTool2, kTool3, kPin, kTool4, kTool5, kTool6, kHeldCount };

    // One step: what AllTouchSet enables and how it hints.
    struct StepRow {
        engine::Sprite* (Surgery4::*enabled)() const;
        void (Surgery4::*hint)();
        bool zoneToMouth;  // targetZone moves to the middle of the mouth first
    };
    // One thing in hand: its drag work and where it flies when let go early.
    struct HeldRow {
        void (Surgery4::*drag)(engine::Vec2);
        engine::Vec2 (Surgery4::*homeFor)() const;
        int phase;
    };
    static const std::array<StepRow, kStepCount> kSteps;
    static const std::array<HeldRow, kHeldCount> kHeldRows;

    // build (surgery4.cpp)
    void buildRoom();
    void buildMouth();
    void buildTools();
    void buildPinBox();
    void buildClock();

    // tool cycle (surgery4_steps.cpp)
    [[nodiscard]] int heldItem() const;
    void clearHeld(int held);
    void scheduleAllTouchSet(double delay);
    void takeTool(int i, engine::Vec2 p);
    bool takeBoxPin(engine::Vec2 world);
    void release(int held);
    void removeHints(int count);
    [[nodiscard]] bool probeHits(const engine::Node* target) const;
    [[nodiscard]] engine::Sprite* tool(int i) const { return panelTools[static_cast<std::size_t>(i - 1)]; }
    [[nodiscard]] engine::Sprite* hand(int i) const { return handTools[static_cast<std::size_t>(i - 1)]; }
    [[nodiscard]] engine::Sprite* tool1() const { return tool(1); }
    [[nodiscard]] engine::Sprite* tool2() const { return tool(2); }
    [[nodiscard]] engine::Sprite* tool3() const { return tool(3); }
    [[nodiscard]] engine::Sprite* tool4() const { return tool(4); }
    [[nodiscard]] engine::Sprite* tool5() const { return tool(5); }
    [[nodiscard]] engine::Sprite* tool6() const { return tool(6); }
    [[nodiscard]] engine::Sprite* box() const { return pinBox; }
    [[nodiscard]] engine::Vec2 tool1Home() const;
    [[nodiscard]] engine::Vec2 tool2Home() const;
    [[nodiscard]] engine::Vec2 tool3Home() const;
    [[nodiscard]] engine::Vec2 pinHome() const;
    [[nodiscard]] engine::Vec2 tool4Home() const;
    [[nodiscard]] engine::Vec2 tool5Home() const;
    [[nodiscard]] engine::Vec2 tool6Home() const;
    void hintWater();
    void hintGums();
    void hintPinRows();
    void hintPins();
    void hintBraces();
    void hintPop();
    void hintTreat();
    void moveHintTo(int toolNo, engine::Vec2 to);
    void dragWater(engine::Vec2 p);
    void dragGums(engine::Vec2 p);
    void dragPinRows(engine::Vec2 p);
    void dragPin(engine::Vec2 p);

    // steps 4-6 and the end (surgery4_finale.cpp)
    void dragBraces(engine::Vec2 p);
    void dragPop(engine::Vec2 p);
    void dragTreat(engine::Vec2 p);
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
};
