// Operation 2: the scene's build in drawing order, the step table, the buttons, the back
// key, the patient's voice and this scene's copies of the tool slides and the sparkle.
#include "game/operations/extraction/surgery2.hpp"

#include <string>

#include "engine/core/action.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/operation_room.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::indexed;
using op::named;
using op::numbered;
using op::kMouthAt;
using op::kParked;
using op::kScreenCentre;
using op::kToolPanelAt;
using op::kWaterAnchor;
using op::kWaterAt;

namespace {

// Hand pictures start at 10, above the chooser at 2, so a carried tool isn't hidden by the popup.
// Shadows and ticks take their z inside the panel tool that owns them, not in the scene.
constexpr int kButtonsZ = 3, kMarkersZ = 200, kChooserZ = 2, kHandZ = 10;
constexpr int kShadowZ = -1, kTickZ = 5;
// buildTools subtracts this and slideFirstSetIn adds it back, so both must use the same value or
// the first tools land off their homes.
constexpr float kBelowPanel = 500;  // the tools wait this far below their homes
// The slide ends 0.7 + 0.8 = 1.5 s after the build, which is the value of kFirstHint: the first
// hint comes as the tools arrive. Change these together.
constexpr float kEntrySlide = 0.8f, kEntryDelay = 0.7f;
constexpr double kFirstHint = 1.5, kVoiceEvery = 10;

// In the mouth tables below, one index means one place: blood spot 0 at (368, 594) belongs to bad
// tooth 0 at (367, 580), and filling i to crack i. Reordering one table alone breaks the pairs.
const std::array<Vec2, Surgery2::kItems> kFragmentsAt{{{336, 446}, {377, 442}, {422, 458}, {449, 437}}};
const std::array<Vec2, Surgery2::kItems> kBloodAt{{{368, 594}, {448, 592}, {330, 410}, {409, 405}}};
const std::array<Vec2, Surgery2::kItems> kBadTeethAt{{{367, 580}, {447, 576}, {331, 411}, {409, 405}}};
const std::array<Vec2, Surgery2::kItems> kCracksAt{{{282, 569}, {481, 566}, {288, 419}, {482, 418}}};
const std::array<Vec2, Surgery2::kItems> kFillingsAt{{{287, 569}, {482, 566}, {289, 419}, {486, 420}}};

// Design points before the tall-layout offset, which lowers them by T.
struct ToolRow {
    Vec2 design;
    // The point of the hand picture, as a fraction of its size, that is put on the finger.
    Vec2 handAnchor;
};
// The row index is the tool's slot in kSteps and its index in panelTools and handTools. Row 3, the
// swab jar, serves two steps.
const std::array<ToolRow, Surgery2::kTools> kToolRows{{
    {{65, -100}, {0.5f, 0.87f}},
    {{375, 125}, {0.8f, 0.8f}},
    {{630, 120}, {0.7f, 0.9f}},
    {{150, 105}, {0.15f, 0.15f}},
    {{320, 115}, {0.5f, 0.2f}},
    {{460, 100}, {0.2f, 0.2f}},
    {{665, 120}, {0.5f, 0.5f}},
}};
// Measured in the first tool's own picture, since its tick is a child of it.
const Vec2 kSuctionTickAt{225, 550};

const Vec2 kChooserAt{384, 475};
// Measured inside the chooser picture, in rows of three, three and two; index j is design j + 1.
const std::array<Vec2, Surgery2::kDesigns> kChoicesAt{
    {{155, 650}, {345, 650}, {533, 650}, {155, 425}, {345, 425}, {533, 425}, {225, 200}, {450, 200}}};
constexpr float kBadgeScale = 0.5f;

// Measured in the spray's hand picture. With the anchor at the middle of the mist's right edge,
// the mist reaches out to the left of this point.
const Vec2 kSprayMistAt{10, 255};
const Vec2 kSprayMistAnchor{1, 0.5f};
const Vec2 kTrayAway{-250, 305};
// Measured inside the tray, so the fragments travel with it.
const std::array<Vec2, Surgery2::kItems> kTrayPlaces{{{145, 60}, {180, 65}, {215, 60}, {260, 65}}};

}  // namespace

// One row a step. The tools answer in step order, the jar first closed, then open; a tool
// let go early flies home in 0.7 s and its step is offered again. The chooser has no tool:
// it answers every touch itself.
const std::array<Surgery2::Row, 9> Surgery2::kSteps{{
    {.slot = 0, .opacity = kEnabled, .held = 0, .take = &Surgery2::takeWaterTool,
     .drag = &Surgery2::moveWaterTool, .giveBack = &Surgery2::returnWaterTool,
     .hint = &Surgery2::hintWater, .hintAfterGiveBack = kFlyHome},
    {.slot = 1, .opacity = kEnabled, .held = 1, .take = &Surgery2::takeTweezers,
     .drag = &Surgery2::moveTweezers, .giveBack = &Surgery2::returnTweezers,
     .hint = &Surgery2::hintFragments, .hintAfterGiveBack = kFlyHome,
     .keepsHold = &Surgery2::tweezersFull},
    {.slot = 2, .opacity = kEnabled, .held = 2, .take = &Surgery2::takePliers,
     .drag = &Surgery2::movePliers, .giveBack = &Surgery2::returnPliers,
     .hint = &Surgery2::hintPulling, .hintAfterGiveBack = kFlyHome},
    {.slot = 3, .opacity = kEnabled, .take = &Surgery2::tapJar, .hint = &Surgery2::hintJar},
    {.slot = 3, .opacity = kOpened, .held = 3, .take = &Surgery2::takeSwab,
     .drag = &Surgery2::moveSwab, .giveBack = &Surgery2::returnSwab,
     .hint = &Surgery2::hintWiping, .hintAfterGiveBack = kFlyHome},
    {.slot = 4, .opacity = kEnabled, .held = 4, .take = &Surgery2::takePlacer,
     .drag = &Surgery2::movePlacer, .giveBack = &Surgery2::returnPlacer,
     .hint = &Surgery2::hintPlacing, .hintAfterGiveBack = kFlyHome},
    {.hint = &Surgery2::hintChoosing, .anyTouch = &Surgery2::touchChooser},
    {.slot = 5, .opacity = kEnabled, .held = 5, .take = &Surgery2::takeFiller,
     .drag = &Surgery2::moveFiller, .giveBack = &Surgery2::returnFiller,
     .hint = &Surgery2::hintFilling, .hintAfterGiveBack = kFlyHome},
    {.slot = 6, .opacity = kEnabled, .held = 6, .take = &Surgery2::takeSpray,
     .drag = &Surgery2::moveSpray, .giveBack = &Surgery2::returnSpray,
     .hint = &Surgery2::hintSpraying, .hintAfterGiveBack = kFlyHome},
}};

std::unique_ptr<Scene> Surgery2::createScene() { return sceneWith<Surgery2>("Surgery2"); }

// The build order is the drawing order among nodes of equal z, so the mouth goes over the room and
// the panel over the mouth. slideFirstSetIn needs the lowered positions that buildTools leaves,
// and the cycle is attached only when the panel pictures it looks up exist.
bool Surgery2::init() {
    listenToKeys();
    listenToTouches();
    applyTallLayout(this);

    buildFurniture();
    buildMouth();
    buildTools();
    slideFirstSetIn();
    buildChooser();
    buildHands();

    inputLocked = true;
    // The Step values follow the order of the rows in kSteps, so kWater is row 0. A step added to
    // one must be added at the same place in the other.
    phase = kWater;
    cycle_.attach(buttons_, &Surgery2::panelPicture);
    cycle_.scheduleHint(kFirstHint);
    // Repeats every 10 s for as long as the schedule runs; replace ignores its argument, so 0 is
    // only a filler.
    schedule("replace", [this] { replace(0); }, kVoiceEvery);
    return true;
}

// ---- build ---------------------------------------------------------------------------

void Surgery2::buildFurniture() {
    op::buildStepRoom(this, {buttons_, markers_, patient_}, kButtonsZ, kMarkersZ,
                      {{background, chair, levelButton, moreGamesButton, nextButton},
                       probe, targetZone, patient, patientTears, tearDrops, patientBlink});
    // The swab's rub: the next stroke in a gap starts it again.
    buttons_.onPopupStopWork([this] { loopSoundOn = false; });
}

void Surgery2::buildMouth() {
    mouthBack = named(Gen.GetSprite(this, 0, "MouthBck.png", kMouthAt), "mouthBack");
    badBreath = named(Gen.GetSprite(this, 0, "S2BadBreath.png", kMouthAt), "badBreath");
    tongue = named(Gen.GetSprite(this, 0, "S2Tounge.png", kMouthAt), "tongue");
    // Added before the water, so the water covers the fragments until it is cleared.
    for (std::size_t i = 0; i < kItems; ++i)
        fragments[i] = named(Gen.GetSprite(this, 0, "S2TeethCut.png", kFragmentsAt[i]),
                             indexed("fragments", i));
    water = named(Gen.GetSprite(this, 0, "S2Water.png", kWaterAt), "water");
    water->setAnchorPoint(kWaterAnchor);
    // Added before the teeth, so each bad tooth lies over its blood spot, and the spot comes into
    // view once the tooth is gone.
    for (std::size_t i = 0; i < kItems; ++i)
        bloodSpots[i] = named(Gen.GetSprite(this, 0, "S2TBlood.png", kBloodAt[i]),
                              indexed("bloodSpots", i));
    teeth = named(Gen.GetSprite(this, 0, "S2Teeth.png", kMouthAt), "teeth");
    for (std::size_t i = 0; i < kItems; ++i)
        badTeeth[i] = named(Gen.GetSprite(this, 0, numbered("S2BadTeeth%d.png", int(i) + 1),
                                          kBadTeethAt[i]),
                            indexed("badTeeth", i));
    // Each filling draws right over its crack.
    for (std::size_t i = 0; i < kItems; ++i) {
        // Step 7 reads a crack's opacity as its state: above kDisabled it is open, and fillCrack
        // sets it to kDisabled. A crack built at 250 or less would never take the filler.
        cracks[i] = named(Gen.GetSprite(this, 0, "S2TeethCrack.png", kCracksAt[i]),
                          indexed("cracks", i));
        fillings[i] = named(Gen.GetSprite(this, 0, "S2UseTool61.png", kFillingsAt[i]),
                            indexed("fillings", i));
        // Scale 0 keeps the filling unseen until fillCrack grows it to 1.
        fillings[i]->setScale(0);
    }
    mouthFront = named(Gen.GetSprite(this, 0, "MouthFrnt1.png", kMouthAt), "mouthFront");
    // Lowered by the tall layout's offset T (ToolPosI5), the same amount the tools on it are
    // lowered by.
    toolPanel = named(Gen.GetSprite(this, 0, "PanelMain.png",
                                    kToolPanelAt - Vec2{0, static_cast<float>(ToolPosI5)}),
                      "toolPanel");
}

// Each tool is made at the parking place, moved to its design point, then dropped by 500 + T. Tool
// 2 has design y 125: with T = 100 it waits at -475, and adding 500 brings it to 25, which is its
// home in that layout.
void Surgery2::buildTools() {
    for (std::size_t i = 0; i < kTools; ++i) {
        const int n = static_cast<int>(i) + 1;
        Sprite* P = named(Gen.GetSprite(this, 0, numbered("S2PanToolB%d.png", n), kParked),
                          indexed("panelTools", i));
        // Shadow and tick are children of the panel tool, so they take its own coordinates and
        // slide with it.
        const Vec2 centre = Gen.GetCenter(P);
        toolShadows[i] = named(
            Gen.GetSprite(P, 0, numbered("S2PanToolS%d.png", n), centre, kShadowZ),
            indexed("toolShadows", i));
        toolTicks[i] = named(Gen.GetSprite(P, 0, "LvlTick.png", centre, kTickZ),
                             indexed("toolTicks", i));
        // A tick is shown when its tool's work is finished, as fillCrack does after the fourth
        // crack.
        toolTicks[i]->setVisible(false);
        panelTools[i] = P;
    }
    toolTicks[0]->setPosition(kSuctionTickAt);
    for (std::size_t i = 0; i < kTools; ++i) panelTools[i]->setPosition(kToolRows[i].design);
    const Vec2 jarCentre = Gen.GetCenter(panelTools[3]);
    // The swab goes in before the lid, so the lid draws over it while the jar is closed.
    swab = named(Gen.GetSprite(panelTools[3], 0, "S2PanToolI4.png", jarCentre), "swab");
    jarLid = named(Gen.GetSprite(panelTools[3], 0, "S2PanToolC4.png", jarCentre), "jarLid");

    for (Sprite* P : panelTools) {
        P->setPosition(P->position() - Vec2{0, kBelowPanel + ToolPosI5});
        // Not yet offered: 250 matches no row of kSteps, which ask for 255 or 254. A step's hint
        // raises its tool to kEnabled, as hintFilling does.
        P->setOpacity(kDisabled);
    }
}

// Tools 1 to 3 rise onto the panel with one entry sound; 4 to 7 wait below until step 2 ends.
void Surgery2::slideFirstSetIn() {
    for (std::size_t i = 0; i < 3; ++i) {
        Sprite* P = panelTools[i];
        // The target is worked out before the call moves the tool past the edge. Only kBelowPanel
        // is added back, so the drop by T remains. The sound flag is set for the last tool alone,
        // which gives one sound instead of three.
        ToolEntryEffect(P, P->position() + Vec2{0, kBelowPanel}, ToolEffects::Bottom,
                        kEntrySlide, kEntryDelay, i == 2);
    }
}

void Surgery2::buildChooser() {
    // Fully transparent at first. It shares the chooser's z, so it must be added first to lie
    // behind it.
    dimmer = named(Gen.GetSprite(this, 0, "DarkBg.png", kScreenCentre, kChooserZ, 0), "dimmer");
    toothChooser = named(Gen.GetSprite(this, 0, "S2TeethPop.png", kChooserAt, kChooserZ,
                                       kDisabled),
                         "toothChooser");
    // Scale 0 hides the chooser together with its choices and badges, which are its children.
    toothChooser->setScale(0);
    // TEETHLOCK is indexed by design number, so j = 7 reads entry 8 and the table needs at least
    // nine entries. For j = 0 the test stops before reading it. An entry of 0 means still locked
    // and shows the badge.
    for (std::size_t j = 0; j < kDesigns; ++j) {
        Sprite* choice = named(Gen.GetSprite(toothChooser, 0,
                                             numbered("S2PanTeeth%d.png", int(j) + 1), kChoicesAt[j]),
                               indexed("toothChoices", j));
        const Size size = choice->contentSize();
        Sprite* badge = named(Gen.GetSprite(choice, 0, "videoadbtn.png",
                                            {size.width / 4, size.height / 4}),
                              indexed("videoBadges", j));
        badge->setScale(kBadgeScale);
        // Design 1 is always free; an unlock earlier in this run keeps its design free.
        badge->setVisible(j >= 1 && TEETHLOCK[j + 1] == 0);
        toothChoices[j] = choice;
        videoBadges[j] = badge;
    }
}

void Surgery2::buildHands() {
    for (std::size_t i = 0; i < kTools; ++i) {
        Sprite* U = named(Gen.GetSprite(this, 0, numbered("S2UseTool%d.png", int(i) + 1), kParked,
                                        kHandZ),
                          indexed("handTools", i));
        // The tips in op::tip are measured from the finger, so changing an anchor shifts the drawn
        // tip away from the point the probe tests.
        U->setAnchorPoint(kToolRows[i].handAnchor);
        handTools[i] = U;
    }
    handTools[4]->setPicture("S2UseTool51.png");  // the placer always carries a new tooth
    // A child of the spray's hand picture, so it follows the finger without being moved itself.
    sprayMist = named(Gen.GetSprite(handTools[6], 0, "S1MthSprayAn1.png", kSprayMistAt),
                      "sprayMist");
    sprayMist->setAnchorPoint(kSprayMistAnchor);
    // sprayBreath shows it after 0.5 s, just as the spray reaches the breath.
    sprayMist->setVisible(false);

    fragmentTray = named(Gen.GetSprite(this, 0, "S2HPlate.png", kTrayAway), "fragmentTray");
    for (std::size_t i = 0; i < kItems; ++i) {
        trayFragments[i] = named(Gen.GetSprite(fragmentTray, 0, "S2TeethCut.png", kTrayPlaces[i]),
                                 indexed("trayFragments", i));
        trayFragments[i]->setVisible(false);
    }
}

// ---- buttons, back key, voice ---------------------------------------------------------

void Surgery2::onKeyReleased(Key key) {
    if (key == Key::Back) buttons_.openBackKeyPopup();
}

void Surgery2::replace(float) {
    op::playPatientVoice({"when_picking_pliers.mp3", "aaah_sound.mp3"});
}

// ---- this scene's slides and sparkle ----------------------------------------------------

void Surgery2::ToolEntryEffect(Node* node, Vec2 target, int kind, float duration, float delay,
                               bool soundFlag) {
    // Used by slideFirstSetIn. Code that calls effects_ directly doesn't pass through these three
    // members, so a change made here won't reach it.
    effects_.ToolEntryEffect(node, target, kind, duration, delay, soundFlag);
}

// endOperation goes straight to effects_ for its exits, not through here.
void Surgery2::ToolExitEffect(Node* node, int kind, float duration, float delay, bool soundFlag) {
    effects_.ToolExitEffect(node, kind, duration, delay, soundFlag);
}

// The point is in layer coordinates. sparkleAfter bypasses this member too.
void Surgery2::ParticlePlay(Vec2 point) { effects_.ParticlePlay(point); }
