// A tool of an operation: its panel picture P lying on the tool panel, P's shadow, the tick
// that shows when the tool's job is done, and the in-hand picture U that follows the
// finger. Nodes are named after the tool: "<name>P", its children "<name>S" and
// "<name>Tick", and "<name>U" beside P on the layer.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

namespace op {

struct ToolLayout {
    std::string name{};
    std::string panelFile{}, shadowFile{}, inHandFile{};
    engine::Vec2 home{};                   // P's place on the panel, and U's rest point
    engine::Vec2 start{};                  // where P waits before the panel brings it in
    engine::Vec2 panelAnchor{0.5f, 0.5f};
    engine::Vec2 inHandAnchor{0.5f, 0.5f};
    std::optional<engine::Vec2> tickPos{};  // in P's coordinates; P's centre when empty
    int panelZ = 0, shadowZ = -1, tickZ = 1, inHandZ = 1;
    int tickOpacity = 0;
    // Node names are name + suffix; operation 3 calls them "...Tray", "...InHand".
    std::string panelSuffix = "P", shadowSuffix = "S", tickSuffix = "Tick", inHandSuffix = "U";
};

class OperationTool;

// A row of a scene's tool table: the tool's pictures, its home before the tall layout
// lowers it by T, its anchors and where its tick sits.
struct ToolRow {
    const char* name;
    const char* panelFile;
    const char* shadowFile;
    const char* inHandFile;
    engine::Vec2 home;
    engine::Vec2 panelAnchor;
    engine::Vec2 inHandAnchor;
    std::optional<engine::Vec2> tickPos;
};

// Builds tool i from row i, P and then U; every P waits `below` (and T) under its home.
// `base` gives the z-orders and the name suffixes.
void buildTools(engine::Layer* layer, std::span<const ToolRow> rows,
                std::span<OperationTool> tools, float below, const ToolLayout& base);

class OperationTool {
public:
    void buildPanel(engine::Layer* layer, const ToolLayout& layout);
    void buildInHand(engine::Layer* layer);  // U, hidden at home; after buildPanel

    // Taken from the panel: P hides, U shows at the finger.
    void takeUp(engine::Vec2 p);
    void follow(engine::Vec2 p) { U->setPosition(p); }
    // Let go early: U flies home and hides, P shows again when it arrives.
    void flyHome();
    // U goes home and hides, then `then` runs.
    void goHomeThen(std::function<void()> then);
    void tickOff() { tick->setOpacity(255); }
    // The water clearer's job: U goes to the water, which shrinks away with the sucking
    // sound, then home; P shows with its tick and `done` runs.
    void suckWater(engine::Sprite* water, std::function<void()> done);
    // Panel entry and exit: 0.5 s, overshooting.
    void slideIn();
    void slideOut();

    engine::Sprite* P = nullptr;
    engine::Sprite* S = nullptr;
    engine::Sprite* tick = nullptr;
    engine::Sprite* U = nullptr;
    engine::Vec2 home;
    engine::Vec2 away;  // below the screen, where P waits off the panel

private:
    ToolLayout layout_;
};

}  // namespace op
