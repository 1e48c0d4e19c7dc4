// LevelScreen: the waiting room. Four sad patients walk in; the bubble above each shows
// the operation dealt to that patient, anew each time. A bubble tap picks patient and
// operation and opens the operation through the loading screen.
#pragma once

#include <array>
#include <memory>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

namespace engine { class SkeletonNode; }

class LevelScreen : public engine::Layer {
public:
    static constexpr int kPatients = 4;
    static constexpr int kTableItems = 5;

    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    void GetRand();
    void replaceScreen(float dt);

    bool onTouchBegan(engine::Vec2 world) override;
    void onTouchMoved(engine::Vec2 world) override;
    void onTouchEnded(engine::Vec2 world) override;
    void onKeyReleased(engine::Key key) override;

    // Indexed 1 to 4 (1 to 5 for the table items) as the game counts; slot 0 is unused.
    std::array<engine::Sprite*, kPatients + 1> backdrops{};
    engine::Sprite* room = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    std::array<engine::Sprite*, kPatients + 1> chairs{};
    std::array<engine::Sprite*, kPatients + 1> bubbles{};
    std::array<engine::SkeletonNode*, kPatients + 1> patients{};
    engine::Sprite* table = nullptr;
    std::array<engine::Sprite*, kTableItems + 1> tableItems{};
    std::array<int, kPatients + 1> operationOrder{};
    bool selectionMade = false;

private:
    void buildRoom();
    void buildPatient(int i);
    void buildTable();
    void startEntrances();
    void growBubbles();
    void chooseBubble(int i);
};
