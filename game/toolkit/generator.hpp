// GeneratorClass: the toolkit every scene builds its sprites with, gives press feedback
// with and shows the hint hand with. One instance, the global `Gen`. It keeps no state.
#pragma once

#include <string>
#include <vector>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

enum class HintKind { Move, DoubleMove, Scale, Jump };

// The pointing hand: tag 101, z 100 under the node it was started on. It also carries what
// it shows, in its parent's coordinates, for tests and the autoplay.
class HintHand : public engine::Sprite {
public:
    HintHand();
    explicit HintHand(const std::string& file);
    ~HintHand() override;
    HintHand(const HintHand&) = delete;
    HintHand& operator=(const HintHand&) = delete;

    // Every hand in being, in the order they were made, wherever they are (a removed hand
    // leaves when it is freed): the autoplay looks for the one shown every frame, without
    // walking the whole scene.
    [[nodiscard]] static const std::vector<const HintHand*>& all();

    HintKind kind = HintKind::Move;
    engine::Vec2 from, via, to;
};

class GeneratorClass : public engine::Layer {
public:
    ~GeneratorClass() override;

    static constexpr int kHintTag = 101;
    static constexpr int kHintZ = 100;

    [[nodiscard]] engine::Vec2 GetCenter(const engine::Node* node) const;

    engine::Sprite* GetSprite(engine::Node* parent, int unused, const std::string& file);
    engine::Sprite* GetSprite(engine::Node* parent, int unused, const std::string& file,
                              engine::Vec2 pos);
    engine::Sprite* GetSprite(engine::Node* parent, int unused, const std::string& file,
                              engine::Vec2 pos, int z);
    engine::Sprite* GetSprite(engine::Node* parent, int unused, const std::string& file,
                              engine::Vec2 pos, int z, int opacity);

    void PressButton(engine::Node* node, float scale);
    void PressButton(engine::Node* node, float scale, float delay);

    HintHand* SetMoveInstruction(engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                                 float delay);
    HintHand* SetDoubleMoveInstruction(engine::Node* parent, engine::Vec2 from,
                                       engine::Vec2 via, engine::Vec2 to, float delay);
    HintHand* SetScaleInstruction(engine::Node* parent, engine::Vec2 pos, float delay);
    HintHand* SetJumpInstruction(engine::Node* parent, engine::Vec2 pos, float delay);
    void ClearInstruction(engine::Node* parent);
};
