// Operation 3: the scene and its layout, built in drawing order, the phase table, and its
// idle life (tears, blink, hopping germs, the patient's voice).
#include "game/operations/germs/surgery3.hpp"

#include <optional>
#include <string>

#include "engine/core/action.hpp"
#include "engine/core/clipping_node.hpp"
#include "engine/core/draw_node.hpp"
#include "engine/core/random.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/operation_room.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::indexed;
using op::named;
using op::kMouthAt;
using op::kParked;
using op::kScreenCentre;
using op::kToolPanelAt;
using op::kWaterAnchor;
using op::kWaterAt;

namespace {

const Vec2 kPopupAt{384, 460};
// The layers from low to high are tray 5, tool in hand 7, x-ray 9, popups 10, parts above popups
// 11 and buttons 15, so the buttons stay on top even of an open popup.
constexpr int kButtonsZ = 15;
constexpr int kTrayZ = 5, kInHandZ = 7;
constexpr int kXrayZ = 9;
constexpr int kPopupZ = 10, kAbovePopupZ = 11;
constexpr int kHiddenZ = -100;  // behind the background: hit boxes only
constexpr float kOffPanel = 500;  // tools wait this far (plus T) below their homes
constexpr double kToolsEnterAfter = 1, kVoiceEvery = 10;
constexpr double kToolReturnHint = 0.5, kMachineReturnHint = 0;

// The index ties the tables together: entry i here goes with mouthGerms[i] and with picture number
// i + 1. The other position tables below work the same way.
const std::array<Vec2, Surgery3::kGermCount> kMouthGermsAt{
    {{333, 455}, {377, 451}, {413, 449}, {447, 446}}};
constexpr int kHopLow = 20, kHopHigh = 40;
constexpr double kHop = 1;
const std::array<Vec2, 2> kAllergyAt{{{272, 499}, {519, 495}}};
const std::array<Vec2, Surgery3::kDirtCount> kDirtAt{
    {{369, 406}, {410, 404}, {328, 576}, {409, 579}}};
const std::array<Vec2, Surgery3::kCandyCount> kCandiesAt{
    {{369, 576}, {410, 579}, {450, 572}, {553, 542}, {295, 569}, {522, 557}, {332, 408},
     {451, 413}, {372, 407}, {295, 420}, {265, 434}, {410, 407}, {489, 421}}};
const std::array<Vec2, 2> kCavitiesAt{{{331, 575}, {487, 568}}};
const Vec2 kCrackAt{257, 559};

// Homes before the tall-layout offset, which lowers them by T.
const std::array<op::ToolRow, Surgery3::kToolCount> kToolRows{{
    {"suction", "S1WtrRmvrP.png", "S1WtrRmvrS.png", "S1WtrRmvrU.png", {119, 110}, {0.6f, 0.8f},
     {0.5f, 0.87f}, Vec2{180, 470}},
    {"fillingMachine", "S3FillMchnP.png", "S3FillMchnS.png", "S3FillMchnU.png", {350, 108},
     {0.5f, 0.5f}, {0.3f, 0.95f}, std::nullopt},
    {"magnifier", "S3MagniGls.png", "S3MagniGlsS.png", "S3MagniGlsU.png", {491, 49},
     {0.2f, 0.2f}, {0.5f, 0.2f}, std::nullopt},
    {"candyRemover", "S1GrnDustRmvrP.png", "S1GrnDustRmvrS.png", "S1GrnDustRmvrU.png",
     {101, 54}, {0.8f, 0.2f}, {0.8f, 0.5f}, std::nullopt},
    {"brush", "S1BrushP.png", "S1BrushS.png", "S1BrushU.png", {332, 112}, {0.5f, 0.5f},
     {0.8f, 0.5f}, std::nullopt},
    {"xray", "S3XRayP.png", "S3XRayS.png", "S3XRayU1.png", {498, 93}, {0.5f, 0.5f},
     {0.5f, 0.15f}, std::nullopt},
    {"spray", "S3SprayP.png", "S3SprayS.png", "S3SprayU.png", {666, 140}, {0.5f, 0.5f},
     {0.5f, 0.5f}, std::nullopt},
}};
const Vec2 kFoamAt{40, 25};
constexpr int kFoamZ = -1;
// It equals the last anchor pair in the xray row above, so the frame and the picture in hand line
// up when both are put at the same point.
const Vec2 kXrayAnchor{0.5f, 0.15f};
const Vec2 kXrayWindowSize{180, 125};
constexpr float kXrayPictureDrop = 122;  // the x-ray's centre falls on the patient
const Vec2 kSprayMistAt{-98, 203};
constexpr double kSprayMistFrame = 0.4;

// These are layer coordinates, not popup coordinates, because the germs are children of the layer.
const std::array<Vec2, Surgery3::kGermCount> kPopupGermsAt{
    {{218, 330}, {315, 330}, {424, 310}, {522, 330}}};
const Vec2 kDropperAway{530, 1200};  // plus T: above the screen
// This one is in the puzzle board's coordinates, while the targets below are in the layer's.
// Moving the board therefore means moving the targets by hand.
const Vec2 kPuzzlePictureAt{345.5f, 650};
const std::array<Vec2, Surgery3::kPieceCount> kPuzzleTargetsAt{
    {{448, 750}, {442, 666}, {433, 532}, {310, 731}, {329, 541}, {353, 714}}};
// Counted from 1 like the picture names, so the arrays are indexed with kTiltedPiece - 1, which is
// 4.
constexpr int kTiltedPiece = 5;
constexpr float kTilt = 10;
const Vec2 kMouthMarkerAt{395, 456};
const Vec2 kRoamingMarkerAt{495, 319};

// Indexes count from 0 and picture names from 1: stem "S3TeethDrt" with i = 0 gives
// "S3TeethDrt1.png".
std::string numbered(const char* stem, std::size_t i, const char* tail = ".png") {
    return stem + std::to_string(i + 1) + tail;
}
// The patient's number goes between the two parts: with CharNo 2, "XRay1" becomes
// "Char2XRay1.png".
std::string charPicture(const char* kind) {
    return "Char" + std::to_string(CharNo) + kind + ".png";
}

}  // namespace

// Chain order is play order; a row without a slot tests the touch itself, a row with
// nothing in hand is a tap. A tool given back is home in 0.5 s, when its hint comes; the
// machine stops at once.
const std::array<Surgery3::Row, Surgery3::kPhaseCount> Surgery3::kPhases{{
    {.slot = kSuction, .held = kSuck, .take = &Surgery3::startSuction,
     .drag = &Surgery3::dragSuction, .giveBack = &Surgery3::returnSuction,
     .hint = &Surgery3::hintSuction, .hintAfterGiveBack = kToolReturnHint},
    {.slot = kFillingMachine, .held = kFilling, .take = &Surgery3::startFilling,
     .drag = &Surgery3::dragFilling, .giveBack = &Surgery3::returnFilling,
     .hint = &Surgery3::hintFilling, .hintAfterGiveBack = kToolReturnHint},
    {.take = &Surgery3::startDropper, .hint = &Surgery3::hintDropper},
    {.slot = kMagnifier, .held = kGermScan, .take = &Surgery3::startMagnifier,
     .drag = &Surgery3::dragMagnifier, .giveBack = &Surgery3::returnMagnifier,
     .hint = &Surgery3::hintMagnifier, .hintAfterGiveBack = kToolReturnHint},
    {.take = &Surgery3::startGermHunt},
    {.slot = kCandyRemover, .held = kCandySweep, .take = &Surgery3::startCandyRemover,
     .drag = &Surgery3::dragCandyRemover, .giveBack = &Surgery3::returnCandyRemover,
     .hint = &Surgery3::hintCandyRemover, .hintAfterGiveBack = kToolReturnHint},
    {.slot = kBrush, .take = &Surgery3::startPastePopup, .hint = &Surgery3::hintPastePopup},
    {.held = kObjectDrop, .take = &Surgery3::startObject, .drag = &Surgery3::dragObject,
     .giveBack = &Surgery3::returnObject, .hint = &Surgery3::hintObject,
     .hintAfterGiveBack = kToolReturnHint},
    {.held = kPasteCup, .take = &Surgery3::startPasteCup, .drag = &Surgery3::dragPasteCup,
     .giveBack = &Surgery3::returnPasteCup, .hint = &Surgery3::hintPasteCup,
     .hintAfterGiveBack = kToolReturnHint},
    {.held = kMachineCrank, .take = &Surgery3::startMachine, .drag = &Surgery3::dragMachine,
     .giveBack = &Surgery3::returnMachine, .hint = &Surgery3::hintMachine,
     .hintAfterGiveBack = kMachineReturnHint},
    {.slot = kBrush, .held = kBrushing, .take = &Surgery3::startBrush,
     .drag = &Surgery3::dragBrush, .giveBack = &Surgery3::returnBrush,
     .hint = &Surgery3::hintBrush, .hintAfterGiveBack = kToolReturnHint},
    {.slot = kXray, .held = kXrayScan, .take = &Surgery3::startXray, .drag = &Surgery3::dragXray,
     .giveBack = &Surgery3::returnXray, .hint = &Surgery3::hintXray,
     .hintAfterGiveBack = kToolReturnHint},
    {.held = kToothPuzzle, .take = &Surgery3::startPiece, .drag = &Surgery3::dragPiece,
     .giveBack = &Surgery3::returnPiece, .hint = &Surgery3::hintPiece,
     .hintAfterGiveBack = kToolReturnHint, .anyRelease = &Surgery3::dropTest},
    {.slot = kSpray, .held = kSpraying, .take = &Surgery3::startSpray,
     .drag = &Surgery3::dragSpray, .giveBack = &Surgery3::returnSpray,
     .hint = &Surgery3::hintSpray, .hintAfterGiveBack = kToolReturnHint},
}};

std::unique_ptr<Scene> Surgery3::createScene() { return sceneWith<Surgery3>("Surgery3"); }

// The order matters. The builders add nodes in drawing order, buildXray hangs the mist on a tool
// from buildTools, and paste_.attach takes pointers that the mouth, tool, popup and marker
// builders fill in.
bool Surgery3::init() {
    listenToKeys();
    listenToTouches();
    rubCount = 0;
    // The paste machine receives this counter as its object number, which starts at 1, while the
    // turn counter starts at 0.
    stepCount = 1;
    // Touches are locked from the start and nothing in init unlocks them; the tools are still
    // below the panel until the entry actions run.
    inputLocked = true;
    // This comes before the builders, which read the global offsets ToolPosI5 and BtnPosI5 as they
    // place tools, buttons and popups.
    applyTallLayout(this);

    buildFurniture();
    buildMouth();
    toolPanel = named(Gen.GetSprite(this, 0, "PanelMain.png",
                                    kToolPanelAt - Vec2{0, static_cast<float>(ToolPosI5)}, kTrayZ),
                      "toolPanel");
    buildTools();
    buildXray();
    buildPopups();
    buildMarkers();
    // The counters and the sound flag are passed by address, so the scene and the paste machine
    // share one state. Resetting them here also resets them there.
    paste_.attach({.object = &stepCount,
                   .turns = &rubCount,
                   .soundOn = &loopSoundOn,
                   .zone = roamingMarker,
                   .probe = tipMarker,
                   .mouth = mouthBack,
                   .overlay = dimmer,
                   .brush = &tool(kBrush),
                   .foam = brushFoam,
                   .dirt = {teethDirt.begin(), teethDirt.end()}});
    buttons_.onPopupStopWork([this] { paste_.effectsStopped(); });
    // The patient's animations need the nodes made by patient_.build in buildFurniture.
    patient_.startCrying();
    patient_.startBlinking();
    cycle_.attach(buttons_, &Surgery3::panelPicture);
    // The entry runs once, a second after the scene is built, while the voice below repeats every
    // 10 s.
    scheduleOnce("ToolEntryActions", [this] { ToolEntryActions(0); }, kToolsEnterAfter);
    schedule("playCharVac", [this] { playCharVac(0); }, kVoiceEvery);
    return true;
}

// This must be built first: the mouth and the tools are drawn over the room and the patient. The
// buttons do not depend on the order, since they have a z of their own.
void Surgery3::buildFurniture() {
    op::buildRoom(this, buttons_, {.z = kButtonsZ, .btnOffset = static_cast<float>(BtnPosI5)},
                  {background, chair, levelButton, moreGamesButton, nextButton});
    patient_.build(this, CharNo, {.tearsName = "patientTears", .blinkName = "patientBlink"});
    // The patient's nodes are made by the helper; this hands their pointers to the scene's own
    // members.
    patient_.publish(patient, patientTears, tearDrops, patientBlink);
}

// These sprites are given no z, so the order of creation alone decides what covers what. The germs
// come before the raised tongue, the water before the teeth, and dirt, candies, cavities and crack
// lie on the teeth. The front of the mouth comes last, over them all.
void Surgery3::buildMouth() {
    mouthBack = named(Gen.GetSprite(this, 0, "MouthBck.png", kMouthAt), "mouthBack");
    for (std::size_t i = 0; i < mouthGerms.size(); ++i)
        mouthGerms[i] = named(Gen.GetSprite(this, 0, numbered("S3GermInMth", i), kMouthGermsAt[i]),
                              indexed("mouthGerms", i));
    startGermHops();
    tongueUp = named(Gen.GetSprite(this, 0, "S3MthTngUp.png", kMouthAt), "tongueUp");
    for (std::size_t i = 0; i < allergySpots.size(); ++i)
        allergySpots[i] = named(Gen.GetSprite(this, 0, "S3MthElergy.png", kAllergyAt[i]),
                                indexed("allergySpots", i));
    // Both spots use the same picture; the second is mirrored to suit the other side of the mouth.
    allergySpots[1]->setScaleX(-1);
    mouthWater = named(Gen.GetSprite(this, 0, "S1Water.png", kWaterAt), "mouthWater");
    // The anchor is the point of the picture that sits on kWaterAt, so a new anchor also shifts
    // the water.
    mouthWater->setAnchorPoint(kWaterAnchor);
    teeth = named(Gen.GetSprite(this, 0, "S3Teeth.png", kMouthAt), "teeth");
    for (std::size_t i = 0; i < teethDirt.size(); ++i)
        teethDirt[i] = named(Gen.GetSprite(this, 0, numbered("S3TeethDrt", i), kDirtAt[i]),
                             indexed("teethDirt", i));
    for (std::size_t i = 0; i < candies.size(); ++i)
        candies[i] = named(Gen.GetSprite(this, 0, numbered("S3CandyInMth", i), kCandiesAt[i]),
                           indexed("candies", i));
    for (std::size_t i = 0; i < cavities.size(); ++i)
        cavities[i] = named(Gen.GetSprite(this, 0, "S3TeethHoll.png", kCavitiesAt[i]),
                            indexed("cavities", i));
    toothCrack = named(Gen.GetSprite(this, 0, "S3TeethCrck.png", kCrackAt), "toothCrack");
    mouthFront = named(Gen.GetSprite(this, 0, "MouthFrnt1.png", kMouthAt), "mouthFront");
}

// Germ i hops every i seconds, each with its own height drawn once.
void Surgery3::startGermHops() {
    for (std::size_t i = 0; i < mouthGerms.size(); ++i) {
        // The height is drawn outside the repeated action, so a germ keeps it for the whole scene,
        // somewhere between 20 and 40.
        const auto height = static_cast<float>(engine::random().uniform(kHopLow, kHopHigh));
        // The pause grows with the index and the hop itself takes 1 s: germ 0 has a cycle of 1 + 1
        // = 2 s, germ 3 one of 4 + 1 = 5 s. The jump has no offset, so each germ lands where it
        // started and does not drift.
        mouthGerms[i]->runAction(repeatForever(sequence(
            delay(static_cast<double>(i + 1)), jumpBy(kHop, {0, 0}, height, 1))));
    }
}

void Surgery3::buildTools() {
    op::buildTools(this, kToolRows, tools, kOffPanel,
                   {.panelZ = kTrayZ,
                    .inHandZ = kInHandZ,
                    .panelSuffix = "Tray",
                    .shadowSuffix = "TrayShadow",
                    .inHandSuffix = "InHand"});
    // Only the P picture of this tool is mirrored here; S and U keep their direction.
    tool(kCandyRemover).P->setScaleX(-1);

    // The foam is set up before it is handed over, because the local pointer is empty after the
    // move. From then on the brush picture owns it and brushFoam only points to it.
    auto foam = ParticleSystem::create("TethBrshPar.plist");
    foam->setPosition(kFoamAt);
    foam->setVisible(false);
    foam->setName("brushFoam");
    // As a child of the brush in hand the foam follows it without code of its own, and kFoamAt is
    // in the brush's coordinates.
    brushFoam = tool(kBrush).U->addChild(std::move(foam), kFoamZ);
}

// The x-ray is a picture of the patient that stays still behind a moving window. The clip draws
// its child only where the stencil rectangle lies, so moving xrayWindow shows another part of the
// picture. The frame is a separate sprite and has to be moved along with the window.
void Surgery3::buildXray() {
    xrayFrame = named(Gen.GetSprite(this, 0, "S3XRayU2.png", kParked, kXrayZ), "xrayFrame");
    xrayFrame->setAnchorPoint(kXrayAnchor);

    auto clip = std::make_unique<ClippingNode>();
    clip->setPosition(kScreenCentre);
    clip->setName("xrayClip");
    auto window = std::make_unique<DrawNode>();
    // Only the shape counts: a stencil is not drawn itself, so the red is not seen.
    window->drawSolidRect({0, 0}, kXrayWindowSize, Color{255, 0, 0, 255});
    // With the window parked off the picture, the x-ray stays invisible although its sprite is in
    // place from the start.
    window->setPosition(kParked);
    window->setName("xrayWindow");
    // The raw pointer must be taken before the window is moved into the clip, which owns it
    // afterwards.
    xrayWindow = window.get();
    clip->setStencil(std::move(window));
    xrayClip = addChild(std::move(clip), kXrayZ);
    const Size size = xrayClip->contentSize();
    // The sprite is a child of the clip, so the point is in the clip's coordinates: half its size,
    // then 122 lower.
    xrayPicture = named(Gen.GetSprite(xrayClip, 0, charPicture("XRay1"),
                                      {size.width / 2, size.height / 2 - kXrayPictureDrop}),
                        "xrayPicture");

    sprayMist = named(Gen.GetSprite(tool(kSpray).U, 0, "S1MthSprayAn1.png", kSprayMistAt),
                      "sprayMist");
    sprayMist->setVisible(false);
    // The two pictures alternate from the start, even while the mist is hidden, so spraying only
    // has to switch its visibility.
    sprayMist->runAction(
        repeatForever(animate({"S1MthSprayAn2.png", "S1MthSprayAn1.png"}, kSprayMistFrame)));
}

void Surgery3::buildPopups() {
    // The dimmer is created before the popups that share its z, so it darkens the scene below and
    // they lie over it.
    dimmer = named(Gen.GetSprite(this, 0, "DarkBg.png", kScreenCentre, kPopupZ, 0), "dimmer");
    crackPopup = named(Gen.GetSprite(this, 0, "S3TeethPopM.png", kPopupAt, kPopupZ), "crackPopup");
    // Popups are closed by scale 0, not by visibility. The children made below shrink and grow
    // with their parent and need no opening of their own.
    crackPopup->setScale(0);
    const Vec2 crackCentre = Gen.GetCenter(crackPopup);
    named(Gen.GetSprite(crackPopup, 0, "S3TeethPopCrk.png", crackCentre), "crackCloseUp");
    for (std::size_t i = 0; i < crackPopupParts.size(); ++i) {
        // All parts sit at the same centre, so each picture file has to carry its part's place in
        // the popup.
        crackPopupParts[i] = named(Gen.GetSprite(crackPopup, 0, numbered("S3TethPopPrt", i),
                                                 crackCentre),
                                   indexed("crackPopupParts", i));
        crackPopupParts[i]->setVisible(false);
    }
    // The dropper belongs to the layer, not to the popup, so the popup's scale does not affect it.
    // It has the same z and is created later, which puts it in front.
    dropper = named(Gen.GetSprite(this, 0, "S3TethPopTool.png",
                                  kDropperAway + Vec2{0, static_cast<float>(ToolPosI5)}, kPopupZ),
                    "dropper");
    germPopup = named(Gen.GetSprite(this, 0, "S3BectPopM.png", kPopupAt, kPopupZ), "germPopup");
    germPopup->setScale(0);
    // The tongue lies one z above the popup's germs so that it covers them. It is no child of the
    // popup, so it needs a scale of its own, and opening one does not open the other.
    germPopupTongue = named(Gen.GetSprite(this, 0, "S3BectPopTng.png", kPopupAt, kAbovePopupZ),
                            "germPopupTongue");
    germPopupTongue->setScale(0);
    for (std::size_t i = 0; i < popupGerms.size(); ++i)
        popupGerms[i] = named(Gen.GetSprite(this, 0, numbered("S3BectGerm1_", i), kPopupGermsAt[i],
                                            kPopupZ, 0),
                              indexed("popupGerms", i));
    buildPaste();
    buildPuzzle();
}

// The machine is built by paste_ from this layout, then its node pointers are copied into the
// scene's members. The copies must come after build, and they would go stale if paste_ were ever
// built again.
void Surgery3::buildPaste() {
    op::PasteMachineLayout layout;
    layout.z = kPopupZ;
    // An object being dragged is lifted to 11, over the popup it came from at 10.
    layout.draggedZ = kAbovePopupZ;
    layout.toolOffset = static_cast<float>(ToolPosI5);
    layout.names.popupHint = "hintStrip";
    layout.names.listObjects = "hintObjects";
    layout.names.machine = "pasteMachine";
    layout.names.tube = "pastePanel";
    layout.names.fill = "pasteFill";
    paste_.build(this, layout);
    hintObjectIds = paste_.requiredObjects;
    pastePopup = paste_.popup;
    hintObjects = paste_.listObjects;
    pasteMachine = paste_.machine;
    machineObjects = paste_.machineObjects;
    machineHandle = paste_.handle;
    objectPanels = paste_.objectPanels;
    pastePanel = paste_.tube;
    pasteFill = paste_.fill;
}

// A piece exists three times: as a fill in the puzzle picture, as a piece on the board and as a
// loose piece to drag. All three use index i, as do the targets, so the picture numbers and the
// position table must stay in step.
void Surgery3::buildPuzzle() {
    puzzleBoard = named(Gen.GetSprite(this, 0, "S3TethPzlM.png", kPopupAt, kPopupZ), "puzzleBoard");
    puzzleBoard->setScale(0);
    puzzlePicture = named(Gen.GetSprite(puzzleBoard, 0, "S3TethPzlFullS.png", kPuzzlePictureAt),
                          "puzzlePicture");
    const Vec2 pictureCentre = Gen.GetCenter(puzzlePicture);
    for (std::size_t i = 0; i < puzzleFills.size(); ++i) {
        // The fills share the centre of the picture, so the offset of each piece is part of its
        // image.
        puzzleFills[i] = named(Gen.GetSprite(puzzlePicture, 0, numbered("S3TethPzlUse", i),
                                             pictureCentre, kPopupZ),
                               indexed("puzzleFills", i));
        puzzleFills[i]->setVisible(false);
    }
    // The targets serve as hit boxes in layer coordinates, where the loose pieces also live, so
    // the two can be compared directly.
    for (std::size_t i = 0; i < puzzleTargets.size(); ++i)
        puzzleTargets[i] = named(Gen.GetSprite(this, 0, "CloseNormal.png", kPuzzleTargetsAt[i],
                                               kHiddenZ),
                                 indexed("puzzleTargets", i));
    // Board pieces are scaled to 0 one by one, besides the board's own scale, so opening the board
    // does not yet show them.
    for (std::size_t i = 0; i < boardPieces.size(); ++i) {
        boardPieces[i] = named(Gen.GetSprite(puzzleBoard, 0, numbered("S3TethPzlPnl", i), kParked,
                                             kPopupZ),
                               indexed("boardPieces", i));
        boardPieces[i]->setScale(0);
    }
    // Loose pieces are children of the layer, so they keep full size whatever the scale of the
    // board, and are kept out of sight by their parked position.
    for (std::size_t i = 0; i < dragPieces.size(); ++i)
        dragPieces[i] = named(Gen.GetSprite(this, 0, numbered("S3TethPzlPnl", i), kParked, kPopupZ),
                              indexed("dragPieces", i));
    // Both copies get the same 10 degrees; otherwise the piece would jump in angle when one takes
    // the place of the other.
    boardPieces[kTiltedPiece - 1]->setRotation(kTilt);
    dragPieces[kTiltedPiece - 1]->setRotation(kTilt);
}

// The picture only gives these markers their size, as they lie behind the background. The paste
// machine gets the roaming marker as its zone and the tip marker as its probe, so anything that
// moves these two also affects its tests.
void Surgery3::buildMarkers() {
    mouthMarker = named(Gen.GetSprite(this, 0, "CloseNormal.png", kMouthMarkerAt, kHiddenZ),
                        "mouthMarker");
    roamingMarker = named(Gen.GetSprite(this, 0, "CloseNormal.png", kRoamingMarkerAt, kHiddenZ),
                          "roamingMarker");
    tipMarker = named(Gen.GetSprite(this, 0, "CloseNormal.png", kParked, kHiddenZ), "tipMarker");
}

void Surgery3::playCharVac(float) {
    op::playPatientVoice({"aaah_sound.mp3", "when_picking_pliers.mp3", ""});
}
