/*
 * Runs the paste-making popup: a drawn shopping list, object panels to drag into a machine, a
 * handle to crank and a tube to fill. build creates every node hidden, scaled to 0 or at its off
 * position, open brings them in, and close takes them out. In between, the scene passes in touches
 * and list numbers and gets callbacks when a move has ended. requiredObjects ties it together:
 * list entry k leads through it to the panel of that kind, while listObjects and machineObjects
 * follow the order of the list itself.
 */
#include "game/operations/common/paste_machine.hpp"

#include <cassert>

#include "engine/core/random.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/app/globals.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace op {

namespace {
constexpr int kObjectKinds = 6;
constexpr double kStep = 0.5;  // every slide, scale and pause of the popup
constexpr double kCloseAfter = 1.0;
constexpr double kSettle = 1.0;
constexpr float kDroppedScale = 0.8f;
constexpr double kHandleFrame = 0.2;
constexpr int kHandleFrames = 8;
}  // namespace

void PasteMachine::drawObjects() {
    // Three different objects, each drawn again until it differs from the ones before.
    for (std::size_t k = 0; k < requiredObjects.size(); ++k) {
        int n = 0;
        bool taken = true;
        // The loop can end only while there are more kinds than list entries. With 4 and 2 already
        // drawn, another 2 is rejected and a 5 is kept.
        while (taken) {
            n = engine::random().uniform(1, kObjectKinds);
            taken = false;
            for (std::size_t j = 0; j < k; ++j) taken = taken || requiredObjects[j] == n;
        }
        requiredObjects[k] = n;
    }
}

void PasteMachine::build(Layer* layer, const PasteMachineLayout& layout) {
    layout_ = layout;
    layer_ = layer;
    const PasteMachineNames& names = layout.names;
    const float t = layout.toolOffset;

    popup = Gen.GetSprite(layer, 0, "S1MainPopup.png", layout.popupAt, layout.z);
    popup->setScale(0);
    popup->setName(names.popup);
    // Has to come before the list and machine pictures, whose file names are made from the drawn
    // numbers.
    drawObjects();
    popupHint = Gen.GetSprite(popup, 0, "S1MainPopupHint.png", layout.popupHintAt);
    popupHint->setName(names.popupHint);
    for (std::size_t k = 0; k < listObjects.size(); ++k) {
        listObjects[k] = Gen.GetSprite(popup, 0,
                                       numbered("S1HintObjIn%d.png", requiredObjects[k]),
                                       layout.listAt[k]);
        listObjects[k]->setName(indexed(names.listObjects, k));
    }

    machine = Gen.GetSprite(layer, 0, "S1Mchn.png", {layout.machineOffX + t, layout.machineY},
                            layout.z);
    machine->setName(names.machine);
    const Vec2 centre = Gen.GetCenter(machine);
    // Back glass, objects, front glass and handle are added in this order so that the objects lie
    // between the two panes.
    glassBack = Gen.GetSprite(machine, 0, "S1MchnGlsS.png", centre);
    glassBack->setName("machineGlassBack");
    for (std::size_t k = 0; k < machineObjects.size(); ++k) {
        machineObjects[k] = Gen.GetSprite(
            machine, 0, numbered("S1MchnInObj%d.png", requiredObjects[k]), layout.objectInMachine);
        machineObjects[k]->setVisible(false);
        machineObjects[k]->setName(indexed(names.machineObjects, k));
    }
    glassFront = Gen.GetSprite(machine, 0, "S1MchnGlsF.png", centre);
    glassFront->setName("machineGlassFront");
    handle = Gen.GetSprite(machine, 0, "S1MchnInHndlAn1.png", centre);
    handle->setName(names.handle);

    // One panel per kind, not per list entry, so panel i shows object number i + 1 whether or not
    // it is on the list.
    for (std::size_t i = 0; i < objectPanels.size(); ++i) {
        objectPanels[i] = Gen.GetSprite(layer, 0,
                                        numbered("S1PopupPanel%d.png", static_cast<int>(i) + 1),
                                        layout.panelHomes[i], layout.z);
        objectPanels[i]->setScale(0);
        objectPanels[i]->setName(indexed(names.objectPanels, i));
    }
    tube = Gen.GetSprite(layer, 0, "S1PastePanel.png", {layout.tubeOffX - t, layout.tubeY},
                         layout.z);
    tube->setName(names.tube);
    // The hidden fill also marks the tube's resting place: open slides the tube to wherever the
    // fill stands.
    fill = Gen.GetSprite(layer, 0, "S1PasteAni1.png", layout.fillAt, layout.z);
    fill->setVisible(false);
    fill->setName(names.fill);
}

void PasteMachine::scalePanels(float to, bool backIn) {
    for (Sprite* panel : objectPanels) {
        IntervalPtr scale = scaleTo(kStep, to);
        panel->runAction(backIn ? easeBackIn(std::move(scale)) : std::move(scale));
    }
}

void PasteMachine::open(Node* runner, Node* overlay, std::function<void()> ready) {
    // Times from the call: overlay and popup at 0.5 s, panels at 1.0 s, tube and machine at 1.5 s.
    // `ready` runs as those last two start to slide, half a second before they arrive.
    runner->runAction(sequence(
        delay(kStep), call([this, overlay] {
            overlay->runAction(fadeIn(kStep));
            popup->runAction(easeBackOut(scaleTo(kStep, 1.0f)));
            playSound("ZoomIn2.mp3");
        }),
        delay(kStep), call([this] { scalePanels(1, false); }),
        delay(kStep), call([this, ready = std::move(ready)] {
            playSound("entry_sfx.mp3");
            tube->runAction(easeBackOut(moveTo(kStep, fill->position())));
            machine->runAction(easeBackOut(moveTo(kStep, {layout_.machineOnX, layout_.machineY})));
            ready();
        })));
}

void PasteMachine::close(Node* overlay, std::function<void()> hintDue) {
    const float t = layout_.toolOffset;
    // The machine leaves after 1 s, the panels shrink at 1.5 s, and at 2 s the overlay fades,
    // `hintDue` runs and the popup itself shrinks.
    popup->runAction(sequence(
        delay(kCloseAfter), call([this, t] {
            playSound("exit_sfx.mp3");
            machine->runAction(
                easeBackIn(moveTo(kStep, {layout_.machineOffX + t, layout_.machineY})));
            // The fill goes to the tube's off position in its place, since takeTube has hidden the
            // tube and shown the fill.
            fill->runAction(easeBackIn(moveTo(kStep, {layout_.tubeOffX - t, layout_.tubeY})));
        }),
        delay(kStep), call([this] { scalePanels(0, true); }),
        delay(kStep), call([overlay, hintDue = std::move(hintDue)] {
            overlay->runAction(fadeOut(kStep));
            hintDue();
        }),
        spawn(easeBackIn(scaleTo(kStep, 0.0f)), call([] { playSound("ZoomOut1.mp3"); }))));
}

// The k-th listed object (1 to 3) is object number requiredObjects[k - 1] (1 to 6); a k
// outside the list asks for the first.
std::size_t PasteMachine::listed(int k) const {
    // With requiredObjects {4, 2, 6}, k = 1 gives index 3, the panel of object 4. In release a bad
    // k falls back to entry 1, so the index stays inside the panels.
    const bool inList = k >= 1 && k <= static_cast<int>(requiredObjects.size());
    assert(inList && "no such entry on the shopping list");
    return static_cast<std::size_t>(requiredObjects[inList ? static_cast<std::size_t>(k - 1) : 0] - 1);
}

Sprite* PasteMachine::panelFor(int k) const { return objectPanels[listed(k)]; }

Vec2 PasteMachine::panelHome(int k) const { return layout_.panelHomes[listed(k)]; }

void PasteMachine::takePanel(int k, Vec2 p) {
    Sprite* panel = panelFor(k);
    panel->setPosition(p);
    panel->parent()->reorderChild(panel, layout_.draggedZ);
}

void PasteMachine::dropPanel(int k, std::function<void()> settled) {
    // The machine's objects are in list order, so k - 1 picks one directly, while the panel is
    // looked up by kind. k must be 1 to 3.
    Sprite* object = machineObjects[static_cast<std::size_t>(k - 1)];
    panelFor(k)->runAction(sequence(
        spawn(moveTo(kStep, layout_.dropPoint), scaleTo(kStep, kDroppedScale)), hide(),
        call([this, object] {
            playSound("drop.mp3");
            object->setVisible(true);
            object->runAction(moveTo(kStep, layout_.objectSettled));
        }),
        delay(kSettle), call(std::move(settled))));
}

void PasteMachine::returnPanel(int k) { panelFor(k)->runAction(moveTo(kStep, panelHome(k))); }

void PasteMachine::takeTube(Vec2 p) {
    tube->setVisible(false);
    fill->setPosition(p);
    fill->setVisible(true);
}

void PasteMachine::returnTube() {
    // The fill flies to the hidden tube's place, and the tube shows again after the same kStep, so
    // the two swap as it lands.
    fill->runAction(sequence(moveTo(kStep, tube->position()), hide()));
    tube->runAction(sequence(delay(kStep), show()));
}

void PasteMachine::seatFill(std::function<void()> seated) {
    fill->runAction(sequence(moveTo(kStep, layout_.fillSeated), call(std::move(seated))));
}

void PasteMachine::turn(int n) {
    // Computed from the count, not stepped by 0.01, so the hundredth turn lands on 0 exactly.
    const float left = static_cast<float>(kCranks - n) / kCranks;
    for (Sprite* object : machineObjects) object->setScale(left);
    // Tested for equality, so the picture changes once, and a caller that skipped one of these
    // counts would miss the change.
    if (n == kPasteHalf) fill->setPicture("S1PasteAni2.png");
    if (n == kPasteFull) fill->setPicture("S1PasteAni3.png");
}

void PasteMachine::runHandle() {
    // A handleAction_ of 0 means that the handle is not running; otherwise it is the id that
    // stopHandle needs.
    if (handleAction_ != 0) return;  // one animation, however often the sound is retried
    std::vector<std::string> frames;
    for (int i = 1; i <= kHandleFrames; ++i) frames.push_back(numbered("S1MchnInHndlAn%d.png", i));
    handleAction_ = handle->runAction(repeatForever(animate(std::move(frames), kHandleFrame)));
}

void PasteMachine::stopHandle() {
    if (handleAction_ == 0) return;
    handle->stopAction(handleAction_);
    handleAction_ = 0;
}

// Called for each crank movement, with the turn count and sound flag kept by the caller. Returns
// true just on the turn that reaches kCranks, so the finish is reported once. The caller must then
// stop cranking, as a further turn would make the scale negative, and call stopRunning, because
// the loop and the handle are still going.
bool PasteMachine::crank(bool overMachine, int& turns, bool& soundOn) {
    if (!overMachine) {
        // The handle is checked as well, because it turns even when the sound could not start and
        // soundOn stayed false.
        if (soundOn || handleRunning()) stopRunning(soundOn);
        return false;
    }
    if (!soundOn) {
        // An id of 0 leaves soundOn false, so the next turn tries the sound again.
        soundOn = playSound("S1MchnRun.mp3", true) != 0;
        runHandle();
    }
    ++turns;
    turn(turns);
    return turns == kCranks;
}

void PasteMachine::stopRunning(bool& soundOn) {
    stopHandle();
    // Ends every effect that is playing, not just the machine's loop, whose id is not kept.
    stopAllSounds();
    soundOn = false;
}

}  // namespace op
