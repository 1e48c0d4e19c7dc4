// The toolkit: sprite factories, press pulses and the hint hand's timing.
#include "engine/core/action.hpp"
#include "engine/core/sprite.hpp"
#include "game/toolkit/generator.hpp"
#include "game_fixture.hpp"

using engine::Vec2;

namespace {

constexpr Vec2 kParking{58645, 58451};
constexpr Vec2 kHandParking{485645, 9585};

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class ToolkitTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto scene = std::make_unique<engine::Scene>("Test");
        layer = scene->make<engine::Layer>();
        runScene(std::move(scene));
    }
    engine::Layer* layer = nullptr;
};

TEST_F(ToolkitTest, SpriteFactoriesIgnoreTheIntegerAndParkTheUnplacedOne) {
    for (int unused : {0, 1, 5}) {
        engine::Sprite* sprite = Gen.GetSprite(layer, unused, "Indication.png");
        EXPECT_EQ(sprite->parent(), layer);
        EXPECT_EQ(sprite->position(), kParking);
        EXPECT_EQ(sprite->localZOrder(), 0);
        EXPECT_EQ(sprite->pictureName(), "Indication.png");
    }
    engine::Sprite* placed = Gen.GetSprite(layer, 2, "Indication.png", {10, 20});
    EXPECT_EQ(placed->position(), Vec2(10, 20));
    engine::Sprite* ordered = Gen.GetSprite(layer, 0, "Indication.png", {10, 20}, 7);
    EXPECT_EQ(ordered->localZOrder(), 7);
}

TEST_F(ToolkitTest, OpacityKeepsOnlyTheLowByte) {
    const struct {
        int given, kept;
    } cases[] = {{255, 255}, {254, 254}, {0, 0}, {256, 0}, {300, 44}};
    for (const auto& c : cases) {
        engine::Sprite* sprite = Gen.GetSprite(layer, 0, "Indication.png", {0, 0}, 3, c.given);
        EXPECT_EQ(sprite->opacity(), c.kept) << c.given;
    }
}

TEST_F(ToolkitTest, CenterIsHalfTheContentWhateverTheTransform) {
    engine::Node* node = layer->make<engine::Node>();
    node->setContentSize({200, 100});
    node->setPosition(333, -40);
    node->setScale(3, 0.5f);
    node->setAnchorPoint({0.9f, 0.1f});
    EXPECT_EQ(Gen.GetCenter(node), Vec2(100, 50));
}

TEST_F(ToolkitTest, PressStopsARunningMoveAndPulsesAboutTheScale) {
    engine::Node* node = layer->make<engine::Node>();
    node->runAction(engine::moveTo(1.0, {300, 0}));
    advance(0.5);
    const Vec2 stoppedAt = node->position();
    Gen.PressButton(node, 1);
    advance(0.2);
    EXPECT_NEAR(node->scale(), 1.1f, 1e-4);
    advance(0.2);
    EXPECT_NEAR(node->scale(), 1.0f, 1e-4);
    advance(1.0);
    EXPECT_EQ(node->position(), stoppedAt);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ToolkitTest, AttentionPulseWaitsAndLeavesOtherActionsRunning) {
    engine::Node* node = layer->make<engine::Node>();
    node->setScale(0.5f);
    node->runAction(engine::moveTo(2.0, {200, 0}));
    Gen.PressButton(node, 0.5f, 1.0f);
    advance(1.2);  // the delay, then the pulse's own 0.2 s wait
    EXPECT_NEAR(node->scale(), 0.5f, 1e-4);
    advance(0.2);
    EXPECT_NEAR(node->scale(), 0.6f, 1e-4);
    advance(0.2);
    EXPECT_NEAR(node->scale(), 0.5f, 1e-4);
    advance(0.4);
    expectNear(node->position(), {200, 0});
}

// ---- the hint hand ---------------------------------------------------------------------

struct HandLook {
    const char* name;
    HintKind kind;
    const char* picture;
    Vec2 anchor;
};

class HintLookTest : public ToolkitTest, public ::testing::WithParamInterface<HandLook> {
protected:
    HintHand* start(HintKind kind, float delay) {
        switch (kind) {
            case HintKind::Move: return Gen.SetMoveInstruction(layer, {10, 20}, {300, 400}, delay);
            case HintKind::DoubleMove:
                return Gen.SetDoubleMoveInstruction(layer, {10, 20}, {50, 60}, {300, 400}, delay);
            case HintKind::Scale: return Gen.SetScaleInstruction(layer, {10, 20}, delay);
            case HintKind::Jump: return Gen.SetJumpInstruction(layer, {10, 20}, delay);
        }
        return nullptr;
    }
};

TEST_P(HintLookTest, HandIsTaggedOrderedAndUnseenThroughTheDelay) {
    const HandLook& look = GetParam();
    HintHand* hand = start(look.kind, 2.0f);
    EXPECT_EQ(layer->childByTag(101), hand);
    EXPECT_EQ(hand->localZOrder(), 100);
    EXPECT_EQ(hand->pictureName(), look.picture);
    EXPECT_EQ(hand->anchorPoint(), look.anchor);
    EXPECT_EQ(hand->kind, look.kind);
    EXPECT_EQ(hand->from, Vec2(10, 20));

    advance(2.0 - 1.0 / 60);
    EXPECT_EQ(hand->position(), kHandParking);
    advance(2.0 / 60);
    EXPECT_LT(hand->position().distance({10, 20}), 30);  // at its first point
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HintLookTest,
    ::testing::Values(HandLook{"move", HintKind::Move, "Indication.png", {0.2f, 0.9f}},
                      HandLook{"double", HintKind::DoubleMove, "Indication.png", {0.2f, 0.9f}},
                      HandLook{"scale", HintKind::Scale, "Indication.png", {0.1f, 0.9f}},
                      HandLook{"jump", HintKind::Jump, "IndicationA.png", {0.5f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolkitTest, MoveHintGlidesInPointEightAndRestartsAfterPointThree) {
    HintHand* hand = Gen.SetMoveInstruction(layer, {0, 0}, {800, 0}, 1.0f);
    EXPECT_EQ(hand->to, Vec2(800, 0));
    advance(1.4);
    expectNear(hand->position(), {400, 0});
    advance(0.4);
    expectNear(hand->position(), {800, 0});
    advance(0.3 - 1.0 / 60);
    expectNear(hand->position(), {800, 0});  // resting
    advance(1.0 / 60 + 0.4);
    expectNear(hand->position(), {400, 0});  // the second cycle
}

TEST_F(ToolkitTest, DoubleMoveLegsTakeTheirDistanceAtSixHundredPointsASecond) {
    HintHand* hand = Gen.SetDoubleMoveInstruction(layer, {0, 0}, {600, 0}, {600, 300}, 0);
    EXPECT_EQ(hand->via, Vec2(600, 0));
    advance(0.1);
    expectNear(hand->position(), {0, 0});
    advance(0.5);
    expectNear(hand->position(), {300, 0});
    advance(0.5);
    expectNear(hand->position(), {600, 0});
    advance(0.25);
    expectNear(hand->position(), {600, 150});
    advance(0.25);
    expectNear(hand->position(), {600, 300});
    advance(0.2 + 0.1 + 0.3);  // rest, the next cycle's wait, then 0.3 s of the first leg
    expectNear(hand->position(), {180, 0});
}

TEST_F(ToolkitTest, ScaleHintPulsesInPlace) {
    HintHand* hand = Gen.SetScaleInstruction(layer, {50, 60}, 0.5f);
    advance(0.5 + 0.3);
    EXPECT_EQ(hand->position(), Vec2(50, 60));
    EXPECT_NEAR(hand->scale(), 1.1f, 1e-4);
    advance(0.3);
    EXPECT_NEAR(hand->scale(), 1.0f, 1e-4);
    advance(0.2 + 0.15);
    EXPECT_NEAR(hand->scale(), 1.05f, 1e-3);
}

TEST_F(ToolkitTest, JumpHintHopsTwiceAndLands) {
    HintHand* hand = Gen.SetJumpInstruction(layer, {50, 60}, 0);
    advance(0.1);  // the top of the first hop
    EXPECT_NEAR(hand->position().y, 85, 0.5);
    advance(0.1);
    EXPECT_NEAR(hand->position().y, 60, 0.5);
    advance(0.2);
    EXPECT_EQ(hand->position(), Vec2(50, 60));
    advance(0.5 + 0.1);  // rest, then the next cycle's first hop
    EXPECT_NEAR(hand->position().y, 85, 0.5);
}

TEST_F(ToolkitTest, ClearRemovesOneHandPerCallFirstFoundFirst) {
    Gen.ClearInstruction(layer);  // nothing to clear
    EXPECT_EQ(layer->children().size(), 0u);

    HintHand* first = Gen.SetMoveInstruction(layer, {0, 0}, {10, 10}, 0);
    HintHand* second = Gen.SetScaleInstruction(layer, {5, 5}, 0);
    advance(0.5);
    Gen.ClearInstruction(layer);
    ASSERT_EQ(layer->childByTag(101), second);
    EXPECT_EQ(second->kind, HintKind::Scale);
    (void)first;
    Gen.ClearInstruction(layer);
    EXPECT_EQ(layer->childByTag(101), nullptr);
    EXPECT_TRUE(layer->children().empty());
    advance(0.5);  // nothing left to step
}

TEST_F(ToolkitTest, ClearAsksTheGivenParentOnly) {
    engine::Node* other = layer->make<engine::Node>();
    Gen.SetMoveInstruction(other, {0, 0}, {10, 10}, 0);
    Gen.ClearInstruction(layer);
    EXPECT_NE(other->childByTag(101), nullptr);
}

}  // namespace
