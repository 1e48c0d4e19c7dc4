// The braces game, pushed over operation 4. Two belts of sticks pass across the screen, each
// stick of one of six kinds; the speech bubble shows the kind the patient wants. A tap on a
// passing stick of that kind sends it onto the next bracket: six on the upper arch, then
// the lower arch comes up for six more. The wish changes every 8 s and after every right
// tap, and each change locks the sticks for 4 s while the bubble shows the new wish. Each
// placed kind goes into BSTICKNO[1..12]; after the twelfth the scene pops itself.
//
// Node names: "wishPicture" (child of wishBubble), "upperArch", "lowerArch",
// "archBrackets[1]" to "[6]" (children of upperArch) and "[7]" to "[12]" (of lowerArch),
// "bracketTargets[1..12]", "flyingStick", "topSticks[1..5]", "bottomSticks[1..5]". A
// stick's tag is its kind; its picture is S4BGStick<kind>.png, the wish's
// S4BGHP_<kind>.png (S4BGHP_0.png while the patient thinks).
#pragma once

#include <array>
#include <memory>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/operation_buttons.hpp"
#include "game/operations/common/tool_effects.hpp"

class BraceGame : public engine::Layer {
public:
    static constexpr int kBracketCount = 12;
    static constexpr int kBeltSticks = 5;
    static constexpr int kKinds = 6;

    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    bool onTouchBegan(engine::Vec2 world) override;
    void onKeyReleased(engine::Key key) override;

    void SetAc(float dt);
    void AllTouchSet(float dt);

    // ---- nodes ----
    engine::Sprite* background = nullptr;
    engine::Sprite* wishBubble = nullptr;
    engine::Sprite* wishPicture = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Sprite* upperArch = nullptr;
    engine::Sprite* lowerArch = nullptr;
    std::array<engine::Sprite*, kBracketCount> archBrackets{};
    std::array<engine::Sprite*, kBracketCount> bracketTargets{};
    engine::Sprite* flyingStick = nullptr;
    std::array<engine::Sprite*, kBeltSticks> topSticks{};
    std::array<engine::Sprite*, kBeltSticks> bottomSticks{};

    // ---- state ----
    int wantedKind = 1;
    bool inputLocked = true;
    int placedCount = 0;

private:
    void buildArches();
    void buildSticks();
    void startBelts();
    void newWish();  // lock, draw the wish, show it, unlock in 4 s
    void runWishSequence();
    void place(engine::Sprite* stick);
    void changeArches();
    void finish();
    void giveKind(engine::Sprite* stick);

    ToolEffects effects_{*this};
    op::OperationButtons buttons_;
};
