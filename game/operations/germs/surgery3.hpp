// Operation 3, germs and fillings. The patient sits with water, four germs, two cavities, a
// cracked tooth, dirty teeth, thirteen sweets and two allergy spots in the mouth; fourteen
// phases in a fixed order: suction, two fillings (each opens a close-up of the cracked
// tooth that takes four drops), the magnifier and the popup germs tapped away, the sweets,
// the toothpaste machine and brushing, the x-ray window and the six-piece tooth puzzle, the
// spray. Each phase is one row of the tool cycle's table (panel slot, start, drag, give
// back, hint). surgery3.cpp builds the scene and holds the table; surgery3_engine.cpp the
// pieces every phase shares;
// surgery3_germs.cpp phases 1-5, surgery3_paste.cpp phases 6-11, surgery3_xray.cpp 12-14
// and the end.
//
// Node names (dumps, tests and the autoplay look them up): every member node is named after
// its member; arrays are 1-based, so candies[0] is "candies[1]". Each tool's pictures are
// named after the tool: "suctionTray" with children "suctionTrayShadow" and "suctionTick",
// and "suctionInHand" on the layer; likewise fillingMachine, magnifier, candyRemover, brush,
// xray, spray. Further names: "crackCloseUp" (child of crackPopup), "hintStrip",
// "machineGlassBack", "machineGlassFront", "drop" (each glue drop), "rewardParticle",
// "completionParticle"; the x-ray stencil `xrayWindow` is the clip's stencil, not a child.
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

namespace engine {
class ParticleSystem;
class ClippingNode;
class DrawNode;
}  // namespace engine

// The fourteen phases in chain order (Surgery3::kSuck ...); the game's own phase numbers
// are these + 1.
struct GermPhases {
    enum Phase { kSuck, kFilling, kCrackDrops, kGermScan, kGermHunt, kCandySweep, kPastePopup,
                 kObjectDrop, kPasteCup, kMachineCrank, kBrushing, kXrayScan, kToothPuzzle,
                 kSpraying, kPhaseCount };
};

class Surgery3 : public op::OperationLayer<Surgery3>,
                 public GermPhases,
                 public op::ChainState<GermPhases::kPhaseCount> {
public:
    friend class op::OperationLayer<Surgery3>;  // reaches cycle_ and buttons_
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    void ToolEntryActions(float dt);
    void show_indication(float dt);
    void moveBack(float dt);
    void show_particle(engine::Vec2 point);
    void playCharVac(float dt);

    enum Tool { kSuction, kFillingMachine, kMagnifier, kCandyRemover, kBrush, kXray, kSpray,
                kToolCount };
    static constexpr int kGermCount = 4;
    static constexpr int kCandyCount = 13;
    static constexpr int kDirtCount = 4;
    static constexpr int kCrackParts = 4;
    static constexpr int kPieceCount = 6;
    static constexpr int kBrushStrokes = op::PasteMachine::kBrushStrokes;
    static constexpr int kFillingsDone = 251;  // the filling tray loses 2 per cavity

    // ---- nodes (the room's own in op::RoomNodes) ----
    engine::Sprite* patientTears = nullptr;
    engine::Sprite* patientBlink = nullptr;
    std::array<engine::Sprite*, kGermCount> mouthGerms{};
    engine::Sprite* tongueUp = nullptr;
    std::array<engine::Sprite*, 2> allergySpots{};
    engine::Sprite* mouthWater = nullptr;
    std::array<engine::Sprite*, kDirtCount> teethDirt{};
    std::array<engine::Sprite*, kCandyCount> candies{};
    std::array<engine::Sprite*, 2> cavities{};
    engine::Sprite* toothCrack = nullptr;
    std::array<op::OperationTool, kToolCount> tools{};
    engine::ParticleSystem* brushFoam = nullptr;
    engine::Sprite* xrayFrame = nullptr;
    engine::ClippingNode* xrayClip = nullptr;
    engine::DrawNode* xrayWindow = nullptr;
    engine::Sprite* xrayPicture = nullptr;
    engine::Sprite* sprayMist = nullptr;
    engine::Sprite* dimmer = nullptr;
    engine::Sprite* crackPopup = nullptr;
    std::array<engine::Sprite*, kCrackParts> crackPopupParts{};
    engine::Sprite* dropper = nullptr;
    engine::Sprite* germPopup = nullptr;
    engine::Sprite* germPopupTongue = nullptr;
    std::array<engine::Sprite*, kGermCount> popupGerms{};
    engine::Sprite* pastePopup = nullptr;
    std::array<engine::Sprite*, 3> hintObjects{};
    engine::Sprite* pasteMachine = nullptr;
    std::array<engine::Sprite*, 3> machineObjects{};
    engine::Sprite* machineHandle = nullptr;
    std::array<engine::Sprite*, 6> objectPanels{};
    engine::Sprite* pastePanel = nullptr;
    engine::Sprite* pasteFill = nullptr;
    engine::Sprite* puzzleBoard = nullptr;
    engine::Sprite* puzzlePicture = nullptr;
    std::array<engine::Sprite*, kPieceCount> puzzleFills{};
    std::array<engine::Sprite*, kPieceCount> puzzleTargets{};
    std::array<engine::Sprite*, kPieceCount> boardPieces{};
    std::array<engine::Sprite*, kPieceCount> dragPieces{};
    engine::Sprite* mouthMarker = nullptr;
    engine::Sprite* roamingMarker = nullptr;
    engine::Sprite* tipMarker = nullptr;

    // ---- state (the cycle's own in op::ChainState) ----
    int stepCount = 1;
    int rubCount = 0;
    int selectedPiece = 0;
    std::array<int, 3> hintObjectIds{};  // object numbers 1 to 6, for hint entries 1 to 3

private:
    using Row = op::CycleRow<Surgery3>;
    static const std::array<Row, kPhaseCount> kPhases;

    // build (surgery3.cpp)
    void buildFurniture();
    void buildMouth();
    void buildTools();
    void buildXray();
    void buildPopups();
    void buildPaste();
    void buildPuzzle();
    void buildMarkers();
    void startGermHops();

    // shared flow (surgery3_engine.cpp)
    [[nodiscard]] engine::Node* panelPicture(int t) const { return tools[static_cast<std::size_t>(t)].P; }
    void moveHint(engine::Vec2 from, engine::Vec2 to);
    void pulseHint(engine::Vec2 at);
    [[nodiscard]] op::OperationTool& tool(Tool t) { return tools[t]; }
    [[nodiscard]] const op::OperationTool& tool(Tool t) const { return tools[t]; }
    [[nodiscard]] static bool hits(const engine::Node* node, engine::Vec2 p);
    [[nodiscard]] static bool meets(const engine::Node* probe, const engine::Node* target);
    [[nodiscard]] bool tipAt(engine::Vec2 tip, const engine::Node* target);
    void takeDragTool(Tool t, engine::Vec2 p);
    void returnDragTool(Tool t);
    void stopLoopSound();
    void leaveSet(bool setB);
    [[nodiscard]] bool oneInThree() const;

    // phases 1-5 (surgery3_germs.cpp)
    void startSuction(engine::Vec2 p);
    void startFilling(engine::Vec2 p);
    void startDropper(engine::Vec2 p);
    void startMagnifier(engine::Vec2 p);
    void startGermHunt(engine::Vec2 p);
    void dragSuction(engine::Vec2 p);
    void dragFilling(engine::Vec2 p);
    void dragMagnifier(engine::Vec2 p);
    void returnSuction();
    void returnFilling();
    void returnMagnifier();
    void hintSuction();
    void hintFilling();
    void hintDropper();
    void hintMagnifier();
    void fillCavity(std::size_t i);
    void openCrackPopup();
    void dropStep();
    void closeCrackPopup();
    void cavityDone();
    void openGermPopup();
    void startPopupGerms();
    void killGerm(std::size_t i);
    void closeGermPopup();

    // phases 6-11 (surgery3_paste.cpp)
    void startCandyRemover(engine::Vec2 p);
    void startPastePopup(engine::Vec2 p);
    void startObject(engine::Vec2 p);
    void startPasteCup(engine::Vec2 p);
    void startMachine(engine::Vec2 p);
    void startBrush(engine::Vec2 p);
    void dragCandyRemover(engine::Vec2 p);
    void dragObject(engine::Vec2 p);
    void dragPasteCup(engine::Vec2 p);
    void dragMachine(engine::Vec2 p);
    void dragBrush(engine::Vec2 p);
    void returnCandyRemover();
    void hintCandyRemover();
    void hintPastePopup();
    void hintBrush();
    void knockCandy(std::size_t i);
    void candiesDone();
    void objectStep();

    // phases 12-14 and the end (surgery3_xray.cpp)
    void startXray(engine::Vec2 p);
    void startPiece(engine::Vec2 p);
    void startSpray(engine::Vec2 p);
    void dragXray(engine::Vec2 p);
    void dragPiece(engine::Vec2 p);
    void dragSpray(engine::Vec2 p);
    void returnXray();
    void returnPiece();
    void returnSpray();
    void hintXray();
    void hintPiece();
    void hintSpray();
    void dropTest();
    void openPuzzle();
    void scatterPieces();
    void placementStep();
    void puzzleComplete();
    void putXrayAway();
    void sprayMouth();
    void healPatient();
    void runFinale();
    [[nodiscard]] engine::Vec2 boardPieceOnLayer(std::size_t i) const;

    op::OperationButtons buttons_;
    op::Patient patient_;
    op::PasteMachine paste_;
    // The machine supplies its own give-back and hint calls to the rows.
    template <auto Method>
    static constexpr op::SceneCall<Surgery3> onPaste = &op::partCall<&Surgery3::paste_, Method>;
    op::ToolCycle<Surgery3> cycle_{*this, kPhases, cycleState()};
};
