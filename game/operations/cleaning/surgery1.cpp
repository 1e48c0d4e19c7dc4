// Operation 1: the scene, its build, the phase table and the flow every phase shares
// (touch dispatch, the hint step, the return of a released tool, tool sets, completion).
#include "game/operations/cleaning/surgery1.hpp"

#include <optional>
#include <string>

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/completion_effect.hpp"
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
using op::kToolPanelAt;
using op::kWaterAnchor;
using op::kWaterAt;

namespace {

const Vec2 kMouthZoneAt{395, 456};
const Vec2 kMachineZoneAt{495, 319};
// Stacking, from low to high: overlay and paste at 5, a dragged object at 6, the reward burst at
// 10 and the buttons at 15. An object being dragged thus stays above the rest of the paste
// machine, and the buttons stay above everything the phases put on screen.
constexpr int kButtonsZ = 15;
constexpr int kOverlayZ = 5;
constexpr int kPasteZ = 5, kDraggedObjectZ = 6;
constexpr int kHiddenZ = -100;  // behind the background: hit boxes only
constexpr int kRewardZ = 10;
constexpr float kOffPanel = 500;  // tools wait this far below their homes
constexpr double kToolsEnterAfter = 1, kVoiceEvery = 10, kHintAfterEntry = 1;
constexpr double kCompletionStep = 0.5, kThanksAfter = 1, kNextAfterThanks = 0.5;
constexpr double kHintAfterGiveBack = 0.6, kHintAfterMachine = 0.1;

const std::array<Vec2, Surgery1::kRottenSpotCount> kRottenSpotsAt{
    {{329, 578}, {449, 574}, {488, 569}, {487, 423}, {419, 403}, {269, 434}}};
const std::array<Vec2, Surgery1::kGreenSpotCount> kGreenSpotsAt{
    {{389, 580}, {349, 579}, {243, 552}, {315, 415}, {392, 405}, {433, 406}, {504, 431},
     {501, 564}}};

// The six tools; homes are before the tall-layout offset, which lowers them by T.
const std::array<op::ToolRow, 6> kToolRows{{
    {"waterRemover", "S1WtrRmvrP.png", "S1WtrRmvrS.png", "S1WtrRmvrU.png", {119, 110},
     {0.6f, 0.8f}, {0.5f, 0.87f}, Vec2{180, 470}},
    {"brush", "S1BrushP.png", "S1BrushS.png", "S1BrushU.png", {332, 110}, {0.5f, 0.5f},
     {0.8f, 0.5f}, std::nullopt},
    {"dustRemover", "S1DustRmvrP.png", "S1DustRmvrS.png", "S1DustRmvrUAni1.png", {542, 86},
     {0.5f, 0.8f}, {0.34f, 0.91f}, Vec2{60, 615}},
    {"tongueCleaner", "S1TngClnrP.png", "S1TngClnrS.png", "S1TngClnrP.png", {154, 55},
     {0.2f, 0.2f}, {0.2f, 0.2f}, std::nullopt},
    {"spray", "S1MthSprayP.png", "S1MthSprayS.png", "S1MthSprayU.png", {369, 137},
     {0.5f, 0.5f}, {0.5f, 0.5f}, std::nullopt},
    {"greenDustRemover", "S1GrnDustRmvrP.png", "S1GrnDustRmvrS.png", "S1GrnDustRmvrU.png",
     {628, 58}, {0.8f, 0.2f}, {0.8f, 0.5f}, std::nullopt},
}};
// Measured in the in-hand brush's own coordinates, since the foam is its child and moves with it.
// The negative z below draws it behind the brush.
const Vec2 kFoamAt{40, 25};
constexpr int kFoamZ = -1;
const Vec2 kSprayCloudAt{-98, 203};
constexpr double kSprayCloudFrame = 0.4;

// The panel holds three tools at a time. The phases up to the rotten spots work with this set,
// those from the tongue onwards with the second.
constexpr std::array<Surgery1::Tool, 3> kFirstSet{
    Surgery1::kWaterRemover, Surgery1::kBrush, Surgery1::kDustRemover};
constexpr std::array<Surgery1::Tool, 3> kSecondSet{
    Surgery1::kTongueCleaner, Surgery1::kSpray, Surgery1::kGreenDustRemover};

}  // namespace

// Phase order is play order. The hint comes 0.6 s after a tool is given back; the machine
// stops at once, so its hint comes after 0.1 s.
const std::array<Surgery1::Row, Surgery1::kPhaseCount> Surgery1::kPhases{{
    {.slot = kWaterRemover, .held = kWater, .take = &Surgery1::takeWaterRemover,
     .drag = &Surgery1::moveWaterRemover, .giveBack = &Surgery1::returnWaterRemover,
     .hint = &Surgery1::hintWaterRemover, .hintAfterGiveBack = kHintAfterGiveBack},
    {.slot = kBrush, .take = &Surgery1::takePasteStart, .hint = &Surgery1::hintPasteStart},
    {.held = kObjects, .take = &Surgery1::takeObject, .drag = &Surgery1::moveObject,
     .giveBack = &Surgery1::returnObject, .hint = &Surgery1::hintObject,
     .hintAfterGiveBack = kHintAfterGiveBack},
    {.held = kPaste, .take = &Surgery1::takePaste, .drag = &Surgery1::movePaste,
     .giveBack = &Surgery1::returnPaste, .hint = &Surgery1::hintPaste,
     .hintAfterGiveBack = kHintAfterGiveBack},
    {.held = kMachine, .take = &Surgery1::takeMachine, .drag = &Surgery1::moveMachine,
     .giveBack = &Surgery1::returnMachine, .hint = &Surgery1::hintMachine,
     .hintAfterGiveBack = kHintAfterMachine},
    {.slot = kBrush, .held = kBrushing, .take = &Surgery1::takeBrush,
     .drag = &Surgery1::moveBrush, .giveBack = &Surgery1::returnBrush,
     .hint = &Surgery1::hintBrush, .hintAfterGiveBack = kHintAfterGiveBack},
    {.held = kRottenSpots, .take = &Surgery1::takeDustRemover,
     .drag = &Surgery1::moveDustRemover, .giveBack = &Surgery1::returnDustRemover,
     .hint = &Surgery1::hintDustRemover, .hintAfterGiveBack = kHintAfterGiveBack},
    {.slot = kTongueCleaner, .held = kTongue, .take = &Surgery1::takeTongueCleaner,
     .drag = &Surgery1::moveTongueCleaner, .giveBack = &Surgery1::returnTongueCleaner,
     .hint = &Surgery1::hintTongueCleaner, .hintAfterGiveBack = kHintAfterGiveBack},
    {.slot = kSpray, .held = kSpraying, .take = &Surgery1::takeSpray,
     .drag = &Surgery1::moveSpray, .giveBack = &Surgery1::returnSpray,
     .hint = &Surgery1::hintSpray, .hintAfterGiveBack = kHintAfterGiveBack},
    {.held = kGreenSpots, .take = &Surgery1::takeGreenDustRemover,
     .drag = &Surgery1::moveGreenDustRemover, .giveBack = &Surgery1::returnGreenDustRemover,
     .hint = &Surgery1::hintGreenDustRemover, .hintAfterGiveBack = kHintAfterGiveBack},
}};

std::unique_ptr<Scene> Surgery1::createScene() { return sceneWith<Surgery1>("Surgery1"); }

bool Surgery1::init() {
    listenToKeys();
    listenToTouches();
    strokeCount = 0;
    // Touches start locked, as the tools are still waiting below the panel.
    inputLocked = true;
    itemCount = 1;
    applyTallLayout(this);

    // Has to come before the patient's actions and the cycle's attach: they work on the sprites
    // and buttons created here.
    buildScene();
    patient_.startCrying();
    patient_.startBlinking();
    cycle_.attach(buttons_, &Surgery1::panelPicture);
    // leaveFirstSet schedules the same step under the same name for the second set, so
    // ToolEntryActions runs once for each set.
    scheduleOnce("ToolEntryActions", [this] { ToolEntryActions(0); }, kToolsEnterAfter);
    schedule("playCharVac", [this] { playCharVac(0); }, kVoiceEvery);
    return true;
}

// ---- build ---------------------------------------------------------------------------

void Surgery1::buildScene() {
    op::buildRoom(this, buttons_, {.z = kButtonsZ, .btnOffset = static_cast<float>(BtnPosI5)},
                  {background, chair, levelButton, moreGamesButton, nextButton});
    // publish copies the patient's sprites into this scene's own pointers, so it can follow only
    // after build has created them.
    patient_.build(this, CharNo);
    patient_.publish(patient, tears, tearDrops, eyesClosed);
    buildMouth();
    toolPanel = named(Gen.GetSprite(this, 0, "PanelMain.png",
                                    kToolPanelAt - Vec2{0, static_cast<float>(ToolPosI5)}),
                      "toolPanel");
    buildTools();
    darkOverlay = named(Gen.GetSprite(this, 0, "DarkBg.png", background->position(), kOverlayZ, 0),
                        "darkOverlay");
    buildPaste();
    // Must stand before the attach below, which copies the zone and probe pointers as they are at
    // that moment; attached earlier, the machine would be given null. The same holds for brushFoam
    // from buildTools and the mouth from buildMouth.
    buildZones();
    // The machine gets the addresses of itemCount, strokeCount and loopSoundOn, not copies. Scene
    // and machine therefore work on the same counters and sound flag, and a reset on one side is
    // seen on the other.
    paste_.attach({.object = &itemCount,
                   .turns = &strokeCount,
                   .soundOn = &loopSoundOn,
                   .zone = machineZone,
                   .probe = tipProbe,
                   .mouth = mouthBack,
                   .overlay = darkOverlay,
                   .brush = &tool(kBrush),
                   .foam = brushFoam,
                   .dirt = {brushDirt}});
    // The tongue cleaner's scrub shares the flag, so this silences it too.
    buttons_.onPopupStopWork([this] { paste_.effectsStopped(); });
}

void Surgery1::buildMouth() {
    // The mouth is created from back to front with no z given, so later sprites lie over earlier
    // ones: tongue and water first, then the teeth with their dirt and spots, and the front of the
    // mouth last. Moving a line here changes what covers what.
    mouthBack = named(Gen.GetSprite(this, 0, "MouthBck.png", kMouthAt), "mouthBack");
    mouthPart = named(Gen.GetSprite(this, 0, "S1Mouth_part.png", kMouthAt), "mouthPart");
    tongueDirt = named(Gen.GetSprite(this, 0, "S1dung_dust.png", kMouthAt), "tongueDirt");
    water = named(Gen.GetSprite(this, 0, "S1Water.png", kWaterAt), "water");
    water->setAnchorPoint(kWaterAnchor);
    teeth = named(Gen.GetSprite(this, 0, "S1Teeth.png", kMouthAt), "teeth");
    brushDirt = named(Gen.GetSprite(this, 0, "S1Brush_dust.png", kMouthAt), "brushDirt");
    for (std::size_t i = 0; i < rottenSpots.size(); ++i) {
        Sprite* spot = named(Gen.GetSprite(this, 0, "S1rotten_dust.png", kRottenSpotsAt[i]),
                             indexed("rottenSpots", i));
        // The dust is set up fully before the move into addChild, because the local pointer is
        // empty afterwards. The spot then owns it, and it can be reached through the name
        // "dustParticle". It stays hidden until it is wanted.
        auto dust = ParticleSystem::create("S1RtnDstPar.plist");
        dust->setPosition(Gen.GetCenter(spot));
        dust->setVisible(false);
        dust->setName("dustParticle");
        spot->addChild(std::move(dust));
        rottenSpots[i] = spot;
    }
    for (std::size_t i = 0; i < greenSpots.size(); ++i)
        greenSpots[i] = named(Gen.GetSprite(this, 0, "S1Green_dust.png", kGreenSpotsAt[i]),
                              indexed("greenSpots", i));
    mouthFront = named(Gen.GetSprite(this, 0, "MouthFrnt1.png", kMouthAt), "mouthFront");
}

void Surgery1::buildTools() {
    // Comes first: the foam and the spray cloud below are hung on in-hand sprites that this call
    // creates.
    op::buildTools(this, kToolRows, tools, kOffPanel, {});
    auto foam = ParticleSystem::create("TethBrshPar.plist");
    foam->setPosition(kFoamAt);
    foam->setVisible(false);
    foam->setName("brushFoam");
    // addChild takes over the foam and hands back a plain pointer, which is what the scene keeps;
    // the brush's sprite owns the node.
    brushFoam = tool(kBrush).U->addChild(std::move(foam), kFoamZ);

    sprayCloud = named(Gen.GetSprite(tool(kSpray).U, 0, "S1MthSprayAn1.png", kSprayCloudAt),
                       "sprayCloud");
    // The cloud is hidden while its two-picture animation runs on without end, so making it
    // visible is enough to show it moving.
    sprayCloud->setVisible(false);
    sprayCloud->runAction(repeatForever(
        animate({"S1MthSprayAn2.png", "S1MthSprayAn1.png"}, kSprayCloudFrame)));
}

void Surgery1::buildPaste() {
    op::PasteMachineLayout layout;
    layout.z = kPasteZ;
    layout.draggedZ = kDraggedObjectZ;
    layout.toolOffset = static_cast<float>(ToolPosI5);
    paste_.build(this, layout);
    // The machine builds its own nodes, and the scene then copies the pointers so that they can be
    // looked up as its members. requiredObjects is copied by value, so this must follow build, and
    // a later change inside the machine would not show here.
    requiredObjects = paste_.requiredObjects;
    pastePopup = paste_.popup;
    popupHint = paste_.popupHint;
    listObjects = paste_.listObjects;
    machine = paste_.machine;
    machineObjects = paste_.machineObjects;
    machineHandle = paste_.handle;
    objectPanels = paste_.objectPanels;
    pasteTube = paste_.tube;
    pasteInHand = paste_.fill;
}

void Surgery1::buildZones() {
    // The zones borrow a button picture just to have a size: its bounding box is the hit area.
    // They stay visible nodes but lie behind the background.
    mouthZone = named(Gen.GetSprite(this, 0, "CloseNormal.png", kMouthZoneAt, kHiddenZ),
                      "mouthZone");
    machineZone = named(Gen.GetSprite(this, 0, "CloseNormal.png", kMachineZoneAt, kHiddenZ),
                        "machineZone");
    // Parked off the play area until probeAt moves it to a tool's tip.
    tipProbe = named(Gen.GetSprite(this, 0, "CloseNormal.png", kParked, kHiddenZ), "tipProbe");
}

// ---- touches and the cycle's steps ---------------------------------------------------

bool Surgery1::onTouchBegan(Vec2 world) { return cycle_.touchBegan(world); }
void Surgery1::onTouchMoved(Vec2 world) { cycle_.touchMoved(world); }
void Surgery1::onTouchEnded(Vec2 world) { cycle_.touchEnded(world); }

void Surgery1::onKeyReleased(Key key) {
    // Other keys are ignored, and the popup opens when the key is let go, not when it is pressed.
    if (key == Key::Back) buttons_.openBackKeyPopup();
}

// The float is the scheduler's time step and is not used. This and show_indication pass straight
// on to the cycle, which picks the give-back or hint from the current phase's row in kPhases.
void Surgery1::moveBack(float) { cycle_.giveBack(); }
void Surgery1::show_indication(float) { cycle_.showHint(); }

void Surgery1::moveHint(Vec2 from, Vec2 to) { Gen.SetMoveInstruction(this, from, to, 0); }

// ---- shared pieces of the phases ------------------------------------------------------

bool Surgery1::hitsBox(const Node* node, Vec2 p) const { return node->boundingBox().contains(p); }

// Tests a small box around the tip, which is more forgiving than the single point of hitsBox. The
// probe is really moved and stays there. It is a child of the layer, so the target must be one
// too; the box of a deeper node would be in other coordinates.
bool Surgery1::probeAt(Vec2 tip, const Node* target) {
    tipProbe->setPosition(tip);
    return tipProbe->boundingBox().intersects(target->boundingBox());
}

void Surgery1::takeTool(Tool t, Vec2 p) { tool(t).takeUp(p); }

void Surgery1::flyToolHome(Tool t) { tool(t).flyHome(); }

// Stops every sound, not just the loop. Clearing the flag belongs with it: if it stayed true,
// scrub would take the loop for still running and the next scrubbing would be silent.
void Surgery1::stopLoopSound() {
    op::stopAllSounds();
    loopSoundOn = false;
}

bool Surgery1::scrub(Sprite* dirt, const char* sound) {
    // playSound answers 0 when nothing started, so the flag stays false and the next stroke tries
    // again. Once it is true, further strokes do not stack a second loop on the first.
    if (!loopSoundOn) loopSoundOn = op::playSound(sound, true) != 0;
    // Each stroke takes one step of opacity: 100 strokes bring the dirt from 255 to 155.
    dirt->setOpacity(dirt->opacity() - 1);
    ++strokeCount;
    // The count is not reset here, and it is shared by the brush and the tongue cleaner. It must
    // be back at 0 before the next scrubbing, or that one would be finished too early.
    return strokeCount >= kScrubStrokes;
}

void Surgery1::show_particle(Vec2 point) { op::playRewardBurst(this, point, kRewardZ); }

void Surgery1::playCharVac(float) {
    op::playPatientVoice({"aaah_sound.mp3", "when_picking_pliers.mp3", ""});
}

// ---- tool sets -------------------------------------------------------------------------

void Surgery1::ToolEntryActions(float) {
    op::playSound("entry_sfx.mp3");
    // phaseDone[kRottenSpots] is the switch between the sets: false on the first entry, one second
    // after init, and true on the second. It has to be set before the timer from leaveFirstSet
    // fires, or the first set would slide in again.
    for (Tool t : phaseDone[kRottenSpots] ? kSecondSet : kFirstSet) tool(t).slideIn();
    cycle_.scheduleHint(kHintAfterEntry);
}

void Surgery1::leaveFirstSet() {
    op::playSound("exit_sfx.mp3");
    for (Tool t : kFirstSet) tool(t).slideOut();
    // The second set waits a full second, which leaves the first one time to slide out of the
    // panel.
    scheduleOnce("ToolEntryActions", [this] { ToolEntryActions(0); }, kToolsEnterAfter);
}

// ---- completion ----------------------------------------------------------------------

// Runs when the green dust remover is home after the last spot.
void Surgery1::runCompletion() {
    op::OperationTool& green = tool(kGreenDustRemover);
    green.tickOff();
    green.P->setVisible(true);
    // The whole ending is one sequence on the green tool's in-hand sprite, so stopping that
    // sprite's actions would cut it short. Its times add up: tools out at 0.5 s, the smile at 1 s,
    // the completion effect 0.5 + 1 s later at 2.5 s, and the next button at 3 s.
    green.U->runAction(sequence(
        delay(kCompletionStep), call([this] {
            op::playSound("exit_sfx.mp3");
            for (Tool t : kSecondSet) tool(t).slideOut();
        }),
        delay(kCompletionStep), call([this] {
            // Crying ends and the open mouth's parts are hidden in the same step as the smile
            // begins, so the two faces are never seen together.
            patient_.stopCrying();
            teeth->setVisible(false);
            mouthBack->setVisible(false);
            mouthFront->setVisible(false);
            patient_.smile(CharNo);
        }),
        delay(kCompletionStep + kThanksAfter), call([this] { op::playCompletionEffect(this); }),
        delay(kNextAfterThanks), call([this] { buttons_.showNext(); })));
}
