// The toothpaste machine: a popup with a shopping list of three objects, six object panels,
// the machine with its glass, the three objects inside and the crank handle, and the paste
// tube. The child drops the three listed objects into the machine, puts the tube under it
// and cranks until the paste is made, then brushes. Operations 1 and 3 both use it, at other
// z-orders and with other member names; the counting state stays with the scene, which the
// machine's phases reach through PasteMembers.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/action.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/operation_tool.hpp"

namespace engine { class ParticleSystem; }

namespace op {

struct PasteMachineNames {
    std::string popup = "pastePopup";
    std::string popupHint = "popupHint";
    std::string listObjects = "listObjects";      // "hintObjects" in operation 3
    std::string machine = "machine";              // "pasteMachine"
    std::string machineObjects = "machineObjects";
    std::string handle = "machineHandle";
    std::string objectPanels = "objectPanels";
    std::string tube = "pasteTube";               // "pastePanel"
    std::string fill = "pasteInHand";             // "pasteFill"
};

// The scene's nodes and members the machine's phases work with (operation 1's names in the
// comments; operation 3 counts in stepCount and rubCount).
struct PasteMembers {
    int* object = nullptr;   // itemCount: the listed object asked for, 1 to 3
    int* turns = nullptr;    // strokeCount: crank turns, then brush strokes
    bool* soundOn = nullptr;  // loopSoundOn
    engine::Node* zone = nullptr;   // machineZone: where objects and the tube are dropped
    engine::Node* probe = nullptr;  // tipProbe: the working tip of what is in hand
    engine::Node* mouth = nullptr;  // mouthBack: where the brush scrubs
    engine::Node* overlay = nullptr;  // darkOverlay: dims the room while the popup is up
    OperationTool* brush = nullptr;
    engine::ParticleSystem* foam = nullptr;
    std::vector<engine::Sprite*> dirt;  // each stroke wipes each a little
};

struct PasteMachineLayout {
    int z = 5;          // every node on the layer
    int draggedZ = 6;   // an object panel once it has been taken
    float toolOffset = 0;  // ToolPosI5: the machine and the tube wait further out
    engine::Vec2 popupAt{384, 460};
    engine::Vec2 popupHintAt{341, 776};
    std::array<engine::Vec2, 3> listAt{{{202, 779}, {341, 779}, {468, 784}}};
    float machineOffX = 1000, machineOnX = 516, machineY = 219;
    engine::Vec2 objectInMachine{130, 200}, objectSettled{130, 115};
    std::array<engine::Vec2, 6> panelHomes{
        {{208, 646}, {372, 641}, {540, 648}, {201, 500}, {382, 498}, {553, 491}}};
    float tubeOffX = -196, tubeY = 177;
    engine::Vec2 fillAt{196, 177};
    engine::Vec2 dropPoint{494, 340};  // where a dropped panel shrinks into the machine
    engine::Vec2 fillSeated{326, 169};
    engine::Vec2 tubeZoneAt{416, 192};  // the tube goes under the spout, lower than the objects
    engine::Vec2 crankHintFrom{555, 240}, crankHintTo{555, 200};
    int rewardZ = 10;
    PasteMachineNames names;
};

class PasteMachine {
public:
    static constexpr int kCranks = 100;
    static constexpr int kPasteHalf = 40, kPasteFull = 70;
    static constexpr int kBrushStrokes = 255;  // one opacity step of the dirt per stroke

    // Draws the three different objects and builds the nodes in their drawing order.
    void build(engine::Layer* layer, const PasteMachineLayout& layout);

    // The popup opens, run by `runner` (the tapped brush): overlay, list, panels, then the
    // tube and the machine slide in; `ready` runs when they are in place.
    void open(engine::Node* runner, engine::Node* overlay, std::function<void()> ready);
    // Popup closing, run on the popup; `hintDue` runs when the overlay starts to fade.
    void close(engine::Node* overlay, std::function<void()> hintDue);

    // k = 1 to 3: the k-th listed object's panel and its home.
    [[nodiscard]] engine::Sprite* panelFor(int k) const;
    [[nodiscard]] engine::Vec2 panelHome(int k) const;
    void takePanel(int k, engine::Vec2 p);
    // The panel shrinks into the machine, object k drops into the glass; `settled` runs 1 s
    // after the object has begun to fall.
    void dropPanel(int k, std::function<void()> settled);
    void returnPanel(int k);

    void takeTube(engine::Vec2 p);
    void returnTube();
    void seatFill(std::function<void()> seated);

    // One turn of the crank at count n (1 to 100): objects shrink, the paste grows.
    void turn(int n);
    void runHandle();
    void stopHandle();
    [[nodiscard]] bool handleRunning() const { return handleAction_ != 0; }

    // One move of the held crank. Over the machine it turns once (the run sound and the
    // handle start with the first turn, a sound that could not start is tried again on the
    // next); off it the machine stops. `turns` and `soundOn` are the scene's; true on the
    // last turn.
    bool crank(bool overMachine, int& turns, bool& soundOn);
    // The handle and every sound stop: the crank let go, or the paste made.
    void stopRunning(bool& soundOn);
    // Every sound was stopped from outside (the popup opened): the handle stands, the foam
    // goes and the loop counts as silent, so the next turn or stroke starts it again.
    void effectsStopped();

    // ---- the phases, on the scene's members (after the build) ----------------------------
    void attach(const PasteMembers& members) { m_ = members; }
    // Objects: the one asked for is taken, dragged to the zone and dropped in; true when it
    // drops. settleObject (from `settled`) gives the reward and asks for the next one; false
    // after the third, when the zone moves down for the tube.
    [[nodiscard]] bool objectUnder(engine::Vec2 p) const;
    void takeObject(engine::Vec2 p) { takePanel(*m_.object, p); }
    bool dragObject(engine::Vec2 p, std::function<void()> settled);
    bool settleObject();
    void returnObject() { returnPanel(*m_.object); }
    void hintObject();
    // The tube: true when it is seated; `hintDue` runs after its reward.
    [[nodiscard]] bool tubeUnder(engine::Vec2 p) const;
    bool dragTube(engine::Vec2 p, std::function<void()> hintDue);
    void hintTube();
    // The crank: taken on the machine; no hint once turning has begun. True on the last
    // turn: the machine stops, the brush gets its paste and the popup closes.
    [[nodiscard]] bool machineUnder(engine::Vec2 p) const;
    void takeCrank(engine::Node* layer);
    bool dragCrank(engine::Vec2 p, std::function<void()> hintDue);
    void returnCrank() { stopRunning(*m_.soundOn); }
    void hintCrank();
    // Brushing: strokes count while the tip is on the mouth; true on the last, when the brush
    // goes home with its tick and `hintDue` runs.
    bool dragBrush(engine::Vec2 p, std::function<void()> hintDue);
    void returnBrush();

    std::array<int, 3> requiredObjects{};  // object numbers 1 to 6, all different
    engine::Sprite* popup = nullptr;
    engine::Sprite* popupHint = nullptr;
    std::array<engine::Sprite*, 3> listObjects{};
    engine::Sprite* machine = nullptr;
    engine::Sprite* glassBack = nullptr;
    std::array<engine::Sprite*, 3> machineObjects{};
    engine::Sprite* glassFront = nullptr;
    engine::Sprite* handle = nullptr;
    std::array<engine::Sprite*, 6> objectPanels{};
    engine::Sprite* tube = nullptr;
    engine::Sprite* fill = nullptr;

private:
    void drawObjects();
    [[nodiscard]] std::size_t listed(int k) const;
    void scalePanels(float to, bool backIn);
    void reward(engine::Vec2 at) const;
    void brushingDone(std::function<void()> hintDue);
    void stopScrubbing();
    PasteMachineLayout layout_;
    PasteMembers m_;
    engine::Layer* layer_ = nullptr;
    engine::ActionHandle handleAction_ = 0;
};

}  // namespace op
