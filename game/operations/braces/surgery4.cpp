// Operation 4: the scene, its build, the step table and what every step shares, the
// buttons, the back key, the patient's voice and this scene's tool slides and sparkle.
#include "game/operations/braces/surgery4.hpp"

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

constexpr int kButtonsZ = 3;
constexpr int kMarkerZ = 200;
// The shadow's -1 puts it behind its panel picture and the tick's 5 in front. Tools in hand, at
// 10, pass over the clock and the buttons.
constexpr int kTickZ = 5, kShadowZ = -1, kHandZ = 10;
constexpr int kClockZ = 2;
constexpr float kOffPanel = 500;  // tools wait this far (and T) below their homes
// At 250 of 255 a waiting picture looks almost the same as an enabled one; the difference marks
// whose turn it is more than it shows.
constexpr int kWaiting = 250;     // a panel picture's opacity while it is not its turn
constexpr int kEnabled = 255;
const Vec2 kMouthZoneAt{390, 530};  // where the zone waits for tools 3 to 6
// Probe scale for each tool once taken; 0 leaves it as it is (tool 1 works by its own box).
constexpr std::array<float, Surgery4::kToolCount> kProbeScale{0, 0.1f, 1, 1, 0.1f, 0.1f};
// The delay and the slide add up to 1.5 s, the moment of the first hint, which starts from a
// tool's position and so needs the tools at rest.
constexpr double kEntrySlide = 0.8, kEntryDelay = 0.7;
constexpr double kFirstHintAfter = 1.5, kVoiceEvery = 10;

const std::array<Vec2, Surgery4::kPimpleCount> kPimplesAt{
    {{522, 483}, {504, 516}, {260, 488}, {271, 519}}};
// Counted from 0, so indices 2 and 3 are flipped.
constexpr std::size_t kFirstMirroredPimple = 2;  // pimples 3 and 4 face the other way
const std::array<Vec2, 2> kPinRowsAt{{{390, 568}, {390, 420}}};

// designPoint is the panel picture's home before T is taken off; handAnchor is the point of the
// hand picture that sits on the touch.
struct ToolRow {
    Vec2 designPoint;
    Vec2 handAnchor;
};
// Tools 4 to 6 have homes close to those of tools 1 to 3 (x 118, 389, 633 against 65, 332, 595),
// so the two sets can't share the panel.
const std::array<ToolRow, Surgery4::kToolCount> kTools{{
    {{65, -100}, {0.5f, 0.87f}},
    {{332, 111}, {0.5f, 0.3f}},
    {{595, 98}, {0.5f, 0.5f}},
    {{118, 86}, {0.5f, 0.5f}},
    {{389, 115}, {0.8f, 0.8f}},
    {{633, 128}, {0.5f, 0.5f}},
}};
// In tool 1's own space. That picture's home is as low as y -100, so its tick gets a point of its
// own instead of the centre.
const Vec2 kTool1TickAt{225, 550};
const Vec2 kDropAt{60, 245};  // the ointment bottle's nozzle
constexpr float kDropTurn = 180;

const Vec2 kPinBoxBelow{384, -375};
// In the box's own space, two rows of six.
const std::array<Vec2, Surgery4::kGumCount> kBoxPinsAt{
    {{103, 163}, {170, 163}, {236, 163}, {304, 163}, {372, 163}, {438, 163}, {97, 100},
     {169, 100}, {237, 100}, {303, 100}, {373, 100}, {444, 100}}};

// The gum spots, upper row first; the pins sit on the same points.
const std::array<Vec2, Surgery4::kGumCount> kGumSpots{
    {{287, 566}, {323, 575}, {364, 578}, {410, 577}, {450, 576}, {489, 569}, {290, 422},
     {327, 412}, {370, 406}, {412, 405}, {453, 409}, {490, 419}}};

// Beyond the left edge of the screen, at the height the clock keeps when it slides straight in.
const Vec2 kClockAway{-384, 512};
// The hand turns about a point near its lower end, not about its middle.
const Vec2 kClockHandAnchor{0.5f, 0.15f};

}  // namespace

// One row a step, in the order the tools answer and the flags in hand are looked at. The
// pin box has no panel picture: its pins answer every touch themselves. The gel and a box
// pin are taken while a hand stands on every open spot, so their take-up clears twelve.
const std::array<Surgery4::Row, Surgery4::kStepCount> Surgery4::kSteps{{
    {.slot = 0, .opacity = kEnabled, .held = kTool1, .take = &Surgery4::takeWater,
     .drag = &Surgery4::dragWater, .giveBack = &Surgery4::returnWater,
     .hint = &Surgery4::hintWater, .hintAfterGiveBack = kFlyBack},
    {.slot = 1, .opacity = kEnabled, .held = kTool2, .take = &Surgery4::takeGums,
     .drag = &Surgery4::dragGums, .giveBack = &Surgery4::returnGums,
     .hint = &Surgery4::hintGums, .hintAfterGiveBack = kFlyBack, .hintsCleared = kGumCount},
    {.slot = 2, .opacity = kEnabled, .held = kTool3, .take = &Surgery4::takePinRows,
     .drag = &Surgery4::dragPinRows, .giveBack = &Surgery4::returnPinRows,
     .hint = &Surgery4::hintPinRows, .hintAfterGiveBack = kFlyBack},
    {.held = kPin, .drag = &Surgery4::dragPin, .giveBack = &Surgery4::returnPin,
     .hint = &Surgery4::hintPins, .hintAfterGiveBack = kFlyBack, .hintsCleared = kGumCount,
     .anyTouch = &Surgery4::takeBoxPin},
    {.slot = 3, .opacity = kEnabled, .held = kTool4, .take = &Surgery4::takeBraces,
     .drag = &Surgery4::dragBraces, .giveBack = &Surgery4::returnBraces,
     .hint = &Surgery4::hintBraces, .hintAfterGiveBack = kFlyBack},
    {.slot = 4, .opacity = kEnabled, .held = kTool5, .take = &Surgery4::takePop,
     .drag = &Surgery4::dragPop, .giveBack = &Surgery4::returnPop,
     .hint = &Surgery4::hintPop, .hintAfterGiveBack = kFlyBack},
    {.slot = 5, .opacity = kEnabled, .held = kTool6, .take = &Surgery4::takeTreat,
     .drag = &Surgery4::dragTreat, .giveBack = &Surgery4::returnTreat,
     .hint = &Surgery4::hintTreat, .hintAfterGiveBack = kFlyBack},
}};

std::unique_ptr<Scene> Surgery4::createScene() { return sceneWith<Surgery4>("Surgery4"); }

// The build order matters: buildMouth() places the gums before the pins copy their positions, and
// the cycle is attached once the buttons and panel pictures exist. The hint and the voice are
// timed last, when the nodes they work with are in place.
bool Surgery4::init() {
    listenToKeys();
    listenToTouches();
    applyTallLayout(this);

    buildRoom();
    buildMouth();
    buildTools();
    buildPinBox();
    buildClock();

    inputLocked = true;
    phase = 0;
    // The cycle looks pictures up through panelPicture(), which counts from 0 like the rows' slot,
    // whereas tool() and hand() count from 1: slot 3 is tool(4).
    cycle_.attach(buttons_, &Surgery4::panelPicture);
    cycle_.scheduleHint(kFirstHintAfter);
    schedule("replace", [this] { replace(0); }, kVoiceEvery);
    return true;
}

// ---- build ---------------------------------------------------------------------------

void Surgery4::buildRoom() {
    // The shared builder creates the room's nodes and fills the members handed to it, so they are
    // null before this call.
    op::buildStepRoom(this, {buttons_, markers_, patient_}, kButtonsZ, kMarkerZ,
                      {{background, chair, levelButton, moreGamesButton, nextButton},
                       probe, targetZone, patient, patientTears, tearDrops, patientBlink});
}

// None of these nodes asks for a z of its own, so the order of creation layers them: mouth back,
// water, pimples, teeth, gums, pin rows, pins, mouth front, panel. Moving a line changes what
// covers what.
void Surgery4::buildMouth() {
    mouthBack = named(Gen.GetSprite(this, 0, "MouthBck.png", kMouthAt), "mouthBack");
    water = named(Gen.GetSprite(this, 0, "S2Water.png", kWaterAt), "water");
    water->setAnchorPoint(kWaterAnchor);
    for (std::size_t i = 0; i < pimples.size(); ++i) {
        pimples[i] = named(Gen.GetSprite(this, 0, "S4Pimp1.png", kParked), indexed("pimples", i));
        pimples[i]->setFlippedX(i >= kFirstMirroredPimple);
        pimples[i]->setPosition(kPimplesAt[i]);
    }
    teeth = named(Gen.GetSprite(this, 0, "S4Teeth1.png", kMouthAt), "teeth");

    // Gums, pin rows, pins and sticks are all made here but hidden, so later steps just have to
    // show them.
    for (std::size_t i = 0; i < gums.size(); ++i) {
        gums[i] = named(Gen.GetSprite(this, 0, "S4Gum.png", kParked), indexed("gums", i));
        gums[i]->setVisible(false);
        gums[i]->setPosition(kGumSpots[i]);
    }
    for (std::size_t r = 0; r < pinRows.size(); ++r) {
        pinRows[r] = named(Gen.GetSprite(this, 0, numbered("S4Pin%d.png", static_cast<int>(r + 1)),
                                         kPinRowsAt[r]),
                           indexed("pinRows", r));
        pinRows[r]->setVisible(false);
    }
    for (std::size_t i = 0; i < pins.size(); ++i) {
        // Pins sit on the gum spots, so the gums must already have their final positions.
        pins[i] = named(Gen.GetSprite(this, 0, "S4Pin.png", gums[i]->position()), indexed("pins", i));
        pins[i]->setVisible(false);
        // As a child of its pin, a stick is seen only when both it and the pin are visible.
        pinSticks[i] = named(Gen.GetSprite(pins[i], 0, "S4Stick1.png", Gen.GetCenter(pins[i])),
                             indexed("pinSticks", i));
        pinSticks[i]->setVisible(false);
    }
    mouthFront = named(Gen.GetSprite(this, 0, "MouthFrnt1.png", kMouthAt), "mouthFront");
    toolPanel = named(Gen.GetSprite(this, 0, "PanelMain.png",
                                    kToolPanelAt - Vec2{0, static_cast<float>(ToolPosI5)}),
                      "toolPanel");
}

void Surgery4::buildTools() {
    const auto t = static_cast<float>(ToolPosI5);
    for (std::size_t i = 0; i < panelTools.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        Sprite* p = named(Gen.GetSprite(this, 0, numbered("S4PanToolB%d.png", n), kParked),
                          indexed("panelTools", i));
        // The centre in the picture's own space, used for its children; it doesn't depend on where
        // the picture stands.
        const Vec2 centre = Gen.GetCenter(p);
        toolShadows[i] = named(Gen.GetSprite(p, 0, numbered("S4PanToolS%d.png", n), centre, kShadowZ),
                               indexed("toolShadows", i));
        toolTicks[i] = named(Gen.GetSprite(p, 0, "LvlTick.png", centre, kTickZ),
                             indexed("toolTicks", i));
        toolTicks[i]->setVisible(false);
        panelTools[i] = p;
    }
    toolTicks[0]->setPosition(kTool1TickAt);
    for (std::size_t i = 0; i < panelTools.size(); ++i) {
        panelTools[i]->setPosition(kTools[i].designPoint);
        // Tool 2, with its home at y 111, starts at -389 - T. The entry slide adds 500 but not T,
        // so it comes to rest at 111 - T, in line with the panel, which is lowered by T as well.
        panelTools[i]->setPosition(panelTools[i]->position() - Vec2{0, kOffPanel + t});
        // All six start as waiting, whether on their way in or not.
        panelTools[i]->setOpacity(kWaiting);
    }
    // The first set comes in; the second waits below the screen until the pins are set.
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec2 at = panelTools[i]->position();
        // The sound flag is true just for the third tool, so three slides ask for one sound.
        ToolEntryEffect(panelTools[i], at + Vec2{0, kOffPanel}, ToolEffects::Bottom,
                        static_cast<float>(kEntrySlide), static_cast<float>(kEntryDelay), i == 2);
    }
    for (std::size_t i = 0; i < handTools.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        handTools[i] = named(Gen.GetSprite(this, 0, numbered("S4UseTool%d.png", n), kParked, kHandZ),
                             indexed("handTools", i));
        handTools[i]->setAnchorPoint(kTools[i].handAnchor);
    }
    // A child of tool 6's hand picture, so it travels with the bottle and needs placing once.
    toolDrop = named(Gen.GetSprite(handTools[5], 0, "S4UseTool61.png", kDropAt, kHandZ), "toolDrop");
    toolDrop->setRotation(kDropTurn);
    toolDrop->setVisible(false);
}

void Surgery4::buildPinBox() {
    // One picture in hand stands for whichever box pin was taken; it looks the same as the pins in
    // the box.
    heldPin = named(Gen.GetSprite(this, 0, "S4UseTool32.png", kParked, kHandZ), "heldPin");
    pinBox = named(Gen.GetSprite(this, 0, "S4UseTool31.png",
                                 kPinBoxBelow - Vec2{0, static_cast<float>(ToolPosI5)}),
                   "pinBox");
    // Its pins wait like the panel pictures: below the panel is in sight in a square frame.
    pinBox->setOpacity(kWaiting);
    // Children of the box, so they move along when it does.
    for (std::size_t j = 0; j < boxPins.size(); ++j) {
        boxPins[j] = named(Gen.GetSprite(pinBox, 0, "S4UseTool32.png", kParked), indexed("boxPins", j));
        boxPins[j]->setPosition(kBoxPinsAt[j]);
    }
}

void Surgery4::buildClock() {
    // The dimmer is made before the clock at the same z and so lies behind it; both stay below the
    // buttons at 3.
    dimmer = named(Gen.GetSprite(this, 0, "DarkBg.png", kScreenCentre, kClockZ, 0), "dimmer");
    clock = named(Gen.GetSprite(this, 0, "S4Clk1.png", kClockAway, kClockZ), "clock");
    clockHand = named(Gen.GetSprite(clock, 0, "S4Clk2.png", Gen.GetCenter(clock)), "clockHand");
    // The hand was placed on the clock's centre; changing the anchor lays its pivot on that point.
    clockHand->setAnchorPoint(kClockHandAnchor);
}

// ---- touches and what every step shares ---------------------------------------------------

bool Surgery4::onTouchBegan(Vec2 world) { return cycle_.touchBegan(world); }
void Surgery4::onTouchMoved(Vec2 world) { cycle_.touchMoved(world); }
void Surgery4::onTouchEnded(Vec2 world) { cycle_.touchEnded(world); }
// Brings up the current step's hint. The cycle's hintStep carries the same name, so renaming one
// means looking at the other.
void Surgery4::AllTouchSet(float) { cycle_.showHint(); }

// i counts from 1. The panel picture is hidden while the hand picture stands at the touch, so the
// tool is never seen twice.
void Surgery4::takeTool(int i, Vec2 p) {
    tool(i)->setVisible(false);
    hand(i)->setPosition(p);
    // Tool 2 shrinks the probe to 0.1 for the small gum spots, tool 3 sets it back to 1, and tool
    // 1's entry of 0 leaves it alone. The scale stays until another tool changes it.
    if (const float s = kProbeScale[static_cast<std::size_t>(i - 1)]; s > 0) probe->setScale(s);
}

// Two actions run side by side for the same 0.7 s: as the picture in hand is parked, the one at
// home shows. The steps wait equally long before hinting again, so the tool is back by then.
void Surgery4::flyHome(Sprite* inHand, Vec2 to, Sprite* shown) {
    inHand->runAction(sequence(moveTo(kFlyBack, to), place(kParked)));
    shown->runAction(sequence(delay(kFlyBack), show()));
}

void Surgery4::enable(Sprite* picture) { picture->setOpacity(kEnabled); }

void Surgery4::zoneToMouth() { targetZone->setPosition(kMouthZoneAt); }

// Starts from where the panel picture stands now, so it must have finished sliding in.
void Surgery4::moveHintTo(int toolNo, Vec2 to) {
    Gen.SetMoveInstruction(this, tool(toolNo)->position(), to, 0);
}

// A target is hit by the probe, not by the finger, so the probe's scale decides how near is near
// enough.
bool Surgery4::probeHits(const Node* target) const { return markers_.meets(target); }

// Turns a design point into its place in the current layout: with T at 100, {384, -375} becomes
// {384, -475}.
Vec2 Surgery4::lowered(Vec2 p) const { return p - Vec2{0, static_cast<float>(ToolPosI5)}; }

// ---- keys, voice ---------------------------------------------------------------------------

void Surgery4::onKeyReleased(Key key) {
    if (key == Key::Back) buttons_.openBackKeyPopup();
}

void Surgery4::replace(float) {
    op::playPatientVoice({"when_picking_pliers.mp3", "aaah_sound.mp3"});
}

// ---- this scene's slides and sparkle ----------------------------------------------------------

void Surgery4::ToolEntryEffect(Node* node, Vec2 target, int kind, float duration, float delay,
                               bool soundFlag) const {
    effects_.ToolEntryEffect(node, target, kind, duration, delay, soundFlag);
}

void Surgery4::ToolExitEffect(Node* node, int kind, float duration, float delay,
                              bool soundFlag) const {
    effects_.ToolExitEffect(node, kind, duration, delay, soundFlag);
}

void Surgery4::ParticlePlay(Vec2 point) const { effects_.ParticlePlay(point); }
