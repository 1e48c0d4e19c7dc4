// The toothpaste machine: a popup with a shopping list of three objects, six object panels,
// the machine with its glass, the three objects inside and the crank handle, and the paste
// tube. The child drops the three listed objects into the machine, puts the tube under it
// and cranks until the paste is made. Operations 1 and 3 both use it, at other z-orders
// and with other member names; the counting state stays with the scene.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/action.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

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
    PasteMachineNames names;
};

class PasteMachine {
public:
    static constexpr int kCranks = 100;
    static constexpr int kPasteHalf = 40, kPasteFull = 70;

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
    void scalePanels(float to, bool backIn);
    PasteMachineLayout layout_;
    engine::ActionHandle handleAction_ = 0;
};

}  // namespace op
