// Operation 2, extraction. The patient cries with a mouth full of trouble; nine steps in a
// fixed order: clear the water, carry four fragments to the tray, pull four bad teeth, open
// the swab jar, wipe four blood spots, then four times bring the tooth placer to a gap and
// pick a design in the popup, fill four cracks, spray the bad breath away. surgery2.cpp
// holds the scene, buttons and voice; surgery2_cycle.cpp the touch dispatch, pick-up,
// release and hint tables; surgery2_pulling.cpp steps 0-2; surgery2_teeth.cpp steps 3-6;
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
#include "game/operations/common/patient.hpp"
#include "game/operations/common/probe_markers.hpp"
#include "game/operations/common/tool_effects.hpp"

class Surgery2 : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    bool onTouchBegan(engine::Vec2 world) override;
    void onTouchMoved(engine::Vec2 world) override;
    void onTouchEnded(engine::Vec2 world) override;
    void onKeyReleased(engine::Key key) override;

    void AllTouchSet(float dt);
    void replace(float dt);
    void ToolEntryEffect(engine::Node* node, engine::Vec2 target, int kind, float duration,
                         float delay, bool soundFlag);
    void ToolExitEffect(engine::Node* node, int kind, float duration, float delay,
                        bool soundFlag);
    void ParticlePlay(engine::Vec2 point);

    static constexpr int kTools = 7;
    static constexpr int kItems = 4;    // fragments, bad teeth, blood spots, gaps, cracks
    static constexpr int kDesigns = 8;
    enum Step { kWater, kFragments, kPulling, kJar, kWiping, kPlacing, kChoosing, kFilling,
                kSpraying };
    // Opacity as state: the three values look alike on screen.
    static constexpr int kEnabled = 255, kOpened = 254, kDisabled = 250;

    // ---- nodes (index 0 is the game's number 1) ----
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
    engine::Sprite* badBreath = nullptr;
    engine::Sprite* tongue = nullptr;
    std::array<engine::Sprite*, kItems> fragments{};
    engine::Sprite* water = nullptr;
    std::array<engine::Sprite*, kItems> bloodSpots{};
    engine::Sprite* teeth = nullptr;
    std::array<engine::Sprite*, kItems> badTeeth{};
    std::array<engine::Sprite*, kItems> cracks{};
    std::array<engine::Sprite*, kItems> fillings{};
    engine::Sprite* mouthFront = nullptr;
    engine::Sprite* toolPanel = nullptr;
    std::array<engine::Sprite*, kTools> panelTools{};
    std::array<engine::Sprite*, kTools> toolShadows{};
    std::array<engine::Sprite*, kTools> toolTicks{};
    std::array<engine::Sprite*, kTools> handTools{};
    engine::Sprite* swab = nullptr;
    engine::Sprite* jarLid = nullptr;
    engine::Sprite* sprayMist = nullptr;
    engine::Sprite* dimmer = nullptr;
    engine::Sprite* toothChooser = nullptr;
    std::array<engine::Sprite*, kDesigns> toothChoices{};
    std::array<engine::Sprite*, kDesigns> videoBadges{};
    engine::Sprite* fragmentTray = nullptr;
    std::array<engine::Sprite*, kItems> trayFragments{};

    // ---- state ----
    int phase = kWater;
    bool inputLocked = true;
    std::array<bool, kTools> toolInHand{};
    int doneCount = 0;
    unsigned loopSoundId = 0;
    bool loopSoundOn = false;

private:
    // How a tool on the panel answers a touch (pick-up table).
    struct PickRow {
        int tool;        // 0-based
        int opacity;     // the panel picture's state that lets it be taken
        void (Surgery2::*take)(int, engine::Vec2);
    };
    // What a release does while tool `tool` is held (release table).
    struct ReleaseRow {
        bool (Surgery2::*mayReturn)() const;  // null: always
        void (Surgery2::*before)();           // null: nothing
        engine::Vec2 flyTo;                   // before the tall-layout offset
        engine::Sprite* Surgery2::*showAgain; // null: the tool's panel picture
        int phase;
    };
    static const std::array<PickRow, 8> kPicks;
    static const std::array<ReleaseRow, kTools> kReleases;
    static const std::array<void (Surgery2::*)(), 9> kHints;
    static const std::array<void (Surgery2::*)(engine::Vec2), kTools> kMoves;

    // build (surgery2.cpp)
    void buildFurniture();
    void buildMouth();
    void buildTools();
    void buildChooser();
    void buildHands();
    void slideFirstSetIn();

    // cycle (surgery2_cycle.cpp)
    void scheduleHint(double delay);
    void takeCommon(int tool, engine::Vec2 p, engine::Sprite* hide);
    void takeTool(int tool, engine::Vec2 p);    // tools 1, 2
    void takePliers(int tool, engine::Vec2 p);
    void tapJar(int tool, engine::Vec2 p);
    void takeSwab(int tool, engine::Vec2 p);
    void takeRaised(int tool, engine::Vec2 p);  // tools 5-7: back above the chooser
    void release(int tool);
    [[nodiscard]] bool tweezersEmpty() const;
    void silenceRubbing();
    [[nodiscard]] int toolHeld() const;
    void moveHint(const engine::Node* from, const engine::Node* to);
    void hintWater();
    void hintFragments();
    void hintPulling();
    void hintJar();
    void hintWiping();
    void hintPlacing();
    void hintChoosing();
    void hintFilling();
    void hintSpraying();
    [[nodiscard]] bool probeMeets(const engine::Node* item) const;
    void runOnLayer(double after, std::function<void()> fn);
    void sparkleAfter(double after);
    [[nodiscard]] engine::Vec2 lowered(engine::Vec2 p) const;

    // steps 0-2 (surgery2_pulling.cpp)
    void moveWaterTool(engine::Vec2 p);
    void moveTweezers(engine::Vec2 p);
    void movePliers(engine::Vec2 p);
    void clearWater();
    void fragmentsDone();
    void pullTooth(int i);
    void toothPulled();
    void swapToolSets();

    // steps 3-6 (surgery2_teeth.cpp)
    void moveSwab(engine::Vec2 p);
    void movePlacer(engine::Vec2 p);
    void wipeSpot(int i);
    void wipingDone();
    void serveGap(int i);
    void touchChooser(engine::Vec2 world);
    void unlockDesign(int j);
    void chooseDesign(int j);

    // steps 7-8 and the end (surgery2_finish.cpp)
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
};
