// Operation 1, cleaning. The patient sits with a dirty mouth; ten phases in a fixed order:
// suck out the water, open the toothpaste machine, drop three listed objects into it, put
// the paste tube in, crank it, brush, grind away six rotten spots, scrub the tongue, spray,
// scrape eight green spots. Each phase is one row of the tool cycle's table (panel slot,
// take, move rule, give back, hint). surgery1.cpp holds the scene and the flow, surgery1_paste.cpp the
// toothpaste machine and brushing (phases 1-5), surgery1_tools.cpp the cleaning tools
// (phases 0 and 6-9).
//
// Node names (dumps, tests and the autoplay look them up): every member node is named after
// its member; arrays are named with 1-based indices, so rottenSpots[0] is "rottenSpots[1]".
// The six tools live in `tools`, indexed by Tool; each tool's sprites are named after it:
// "waterRemoverP" (panel picture, on the layer) with children "waterRemoverS" (shadow) and
// "waterRemoverTick", and "waterRemoverU" (in-hand picture, on the layer); likewise
// "brush...", "dustRemover...", "tongueCleaner...", "spray...", "greenDustRemover...".
// Further named nodes: "brushFoam" (child of brushU), "sprayCloud" (child of sprayU),
// "dustParticle" (child of each rotten spot), "patient" with children "tears",
// "tearDrops[1]", "tearDrops[2]", "eyesClosed", the machine's "machineGlassBack" and
// "machineGlassFront", and the bursts "rewardParticle" and "completionParticle".
#pragma once

#include <array>
#include <memory>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/operation_buttons.hpp"
#include "game/operations/common/operation_layer.hpp"
#include "game/operations/common/operation_state.hpp"
#include "game/operations/common/operation_tool.hpp"
#include "game/operations/common/paste_machine.hpp"
#include "game/operations/common/patient.hpp"
#include "game/operations/common/tool_cycle.hpp"

namespace engine { class ParticleSystem; }

// The ten phases in chain order (Surgery1::kWater ... Surgery1::kPhaseCount).
struct CleaningPhases {
    enum Phase { kWater, kPasteStart, kObjects, kPaste, kMachine, kBrushing, kRottenSpots,
                 kTongue, kSpraying, kGreenSpots, kPhaseCount };
};

class Surgery1 : public op::OperationLayer<Surgery1>,
                 public CleaningPhases,
                 public op::ChainState<CleaningPhases::kPhaseCount> {
public:
    friend class op::OperationLayer<Surgery1>;  // reaches cycle_ and buttons_
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    void ToolEntryActions(float dt);
    void show_indication(float dt);
    void moveBack(float dt);
    void show_particle(engine::Vec2 point);
    void playCharVac(float dt);

    enum Tool { kWaterRemover, kBrush, kDustRemover, kTongueCleaner, kSpray, kGreenDustRemover };
    static constexpr int kRottenSpotCount = 6;
    static constexpr int kGreenSpotCount = 8;
    static constexpr int kScrubStrokes = op::PasteMachine::kBrushStrokes;  // tongue too

    // ---- nodes (the room's own in op::RoomNodes) ----
    engine::Sprite* tears = nullptr;
    engine::Sprite* eyesClosed = nullptr;
    engine::Sprite* mouthPart = nullptr;
    engine::Sprite* tongueDirt = nullptr;
    engine::Sprite* water = nullptr;
    engine::Sprite* brushDirt = nullptr;
    std::array<engine::Sprite*, kRottenSpotCount> rottenSpots{};
    std::array<engine::Sprite*, kGreenSpotCount> greenSpots{};
    std::array<op::OperationTool, 6> tools{};
    engine::ParticleSystem* brushFoam = nullptr;
    engine::Sprite* sprayCloud = nullptr;
    engine::Sprite* darkOverlay = nullptr;
    engine::Sprite* pastePopup = nullptr;
    engine::Sprite* popupHint = nullptr;
    std::array<engine::Sprite*, 3> listObjects{};
    engine::Sprite* machine = nullptr;
    std::array<engine::Sprite*, 3> machineObjects{};
    engine::Sprite* machineHandle = nullptr;
    std::array<engine::Sprite*, 6> objectPanels{};
    engine::Sprite* pasteTube = nullptr;
    engine::Sprite* pasteInHand = nullptr;
    engine::Sprite* mouthZone = nullptr;
    engine::Sprite* machineZone = nullptr;
    engine::Sprite* tipProbe = nullptr;

    // ---- state (the cycle's own in op::ChainState) ----
    int strokeCount = 0;
    int itemCount = 1;
    std::array<int, 3> requiredObjects{};  // object numbers 1 to 6, for list entries 1 to 3

private:
    using Row = op::CycleRow<Surgery1>;
    static const std::array<Row, kPhaseCount> kPhases;

    // build
    void buildScene();
    void buildMouth();
    void buildTools();
    void buildPaste();
    void buildZones();
    // flow
    [[nodiscard]] engine::Node* panelPicture(int t) const { return tools[static_cast<std::size_t>(t)].P; }
    void moveHint(engine::Vec2 from, engine::Vec2 to);
    void leaveFirstSet();
    void runCompletion();
    [[nodiscard]] op::OperationTool& tool(Tool t) { return tools[t]; }
    [[nodiscard]] const op::OperationTool& tool(Tool t) const { return tools[t]; }
    [[nodiscard]] bool hitsBox(const engine::Node* node, engine::Vec2 p) const;
    [[nodiscard]] bool probeAt(engine::Vec2 tip, const engine::Node* target);
    void flyToolHome(Tool t);
    void takeTool(Tool t, engine::Vec2 p);
    void stopLoopSound();
    // a scrub stroke of the brush or the tongue cleaner; true when the dirt is gone
    bool scrub(engine::Sprite* dirt, const char* sound);

    // phases 1-5 (surgery1_paste.cpp)
    void takePasteStart(engine::Vec2 p);
    void takeObject(engine::Vec2 p);
    void takePaste(engine::Vec2 p);
    void takeMachine(engine::Vec2 p);
    void takeBrush(engine::Vec2 p);
    void moveObject(engine::Vec2 p);
    void movePaste(engine::Vec2 p);
    void moveMachine(engine::Vec2 p);
    void moveBrush(engine::Vec2 p);
    void hintPasteStart();
    void hintBrush();
    void objectSettled();

    // phases 0 and 6-9 (surgery1_tools.cpp)
    void takeWaterRemover(engine::Vec2 p);
    void takeDustRemover(engine::Vec2 p);
    void takeTongueCleaner(engine::Vec2 p);
    void takeSpray(engine::Vec2 p);
    void takeGreenDustRemover(engine::Vec2 p);
    void moveWaterRemover(engine::Vec2 p);
    void moveDustRemover(engine::Vec2 p);
    void moveTongueCleaner(engine::Vec2 p);
    void moveSpray(engine::Vec2 p);
    void moveGreenDustRemover(engine::Vec2 p);
    void returnWaterRemover();
    void returnDustRemover();
    void returnTongueCleaner();
    void returnSpray();
    void returnGreenDustRemover();
    void hintWaterRemover();
    void hintDustRemover();
    void hintTongueCleaner();
    void hintSpray();
    void hintGreenDustRemover();
    void rottenSpotCleaned();
    void greenSpotCleaned();
    void cleanSpot(Tool t, std::size_t spot, bool rotten);
    [[nodiscard]] engine::Sprite* firstDirtySpot(bool rotten) const;

    op::OperationButtons buttons_;
    op::Patient patient_;
    op::PasteMachine paste_;
    // The machine supplies its own give-back and hint calls to the rows.
    template <auto Method>
    static constexpr op::SceneCall<Surgery1> onPaste = &op::partCall<&Surgery1::paste_, Method>;
    op::ToolCycle<Surgery1> cycle_{*this, kPhases, cycleState()};
};
