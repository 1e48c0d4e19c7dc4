// The tool cycle on a scene of two tools: what letting go does in a chain and with a step
// number, a tool that stays in hand, and misuse (a table index out of range, a slot row
// before the panel is attached) that asserts in debug builds and does nothing in release.
#include <array>
#include <string>
#include <vector>

#include "game/operations/common/checked.hpp"
#include "game/operations/common/tool_cycle.hpp"
#include "operation_fixture.hpp"

using engine::Vec2;

namespace {

// Two tools on a panel; the scene only records what the cycle asks of it.
class CycleScene : public engine::Layer {
public:
    using Row = op::CycleRow<CycleScene>;
    static const std::array<Row, 2> kRows;

    explicit CycleScene(bool chained, bool attached = true) : chained_(chained), attached_(attached) {}
    bool init() override {
        listenToTouches();
        for (std::size_t i = 0; i < panel.size(); ++i)
            panel[i] = Gen.GetSprite(this, 0, "CloseNormal.png", kAt[i]);
        buttons.build(this, {});
        if (attached_) cycle.attach(buttons, &CycleScene::slot);
        return true;
    }
    bool onTouchBegan(Vec2 world) override { return cycle.touchBegan(world); }
    void onTouchMoved(Vec2 world) override { cycle.touchMoved(world); }
    void onTouchEnded(Vec2 world) override { cycle.touchEnded(world); }

    static constexpr std::array<Vec2, 2> kAt{{{200, 300}, {500, 300}}};
    bool inputLocked = false;
    std::array<bool, 2> toolInHand{};
    std::array<bool, 2> phaseDone{};
    bool returnPending = false;
    int phase = 0;
    bool keep = false;  // tool 2 holds on when let go
    std::array<engine::Sprite*, 2> panel{};
    std::vector<std::string> calls;

    engine::Node* slot(int i) const { return op::at(panel, i); }
    void take(Vec2) { calls.push_back("take"); }
    void drag(Vec2) { calls.push_back("drag"); }
    void giveBack() { calls.push_back("giveBack"); }
    void hint() { calls.push_back("hint"); }
    bool keeps() const { return keep; }

private:
    bool chained_, attached_;
    op::OperationButtons buttons;  // in their corners, out of the tools' way

public:
    op::ToolCycle<CycleScene> cycle{
        *this, kRows,
        chained_ ? op::CycleState{.inputLocked = inputLocked,
                                  .held = op::flagsOf(toolInHand),
                                  .phaseDone = phaseDone,
                                  .returnPending = &returnPending}
                 : op::CycleState{.inputLocked = inputLocked,
                                  .held = op::flagsOf(toolInHand),
                                  .phase = &phase}};
};

const std::array<CycleScene::Row, 2> CycleScene::kRows{{
    {.slot = 0, .opacity = 255, .held = 0, .take = &CycleScene::take, .drag = &CycleScene::drag,
     .giveBack = &CycleScene::giveBack, .hint = &CycleScene::hint, .hintAfterGiveBack = 0.5},
    {.slot = 1, .opacity = 255, .held = 1, .take = &CycleScene::take, .drag = &CycleScene::drag,
     .giveBack = &CycleScene::giveBack, .hint = &CycleScene::hint, .hintAfterGiveBack = 0.5,
     .keepsHold = &CycleScene::keeps},
}};

class ToolCycleTest : public gametest::GameTest {
protected:
    CycleScene* start(bool chained, bool attached = true) {
        runScene(engine::sceneWith<CycleScene>("CycleScene", chained, attached));
        frames(1);
        return screen<CycleScene>();
    }
};

// Letting go early: a chain gives the tool back on the next frame, a step scene at once;
// either way the hint comes after the row's delay and the same row is offered again.
TEST_F(ToolCycleTest, LettingGoEarlyGivesTheToolBackAndTheHintFollows) {
    for (const bool chained : {true, false}) {
        CycleScene* s = start(chained);
        ASSERT_NE(s, nullptr);
        tap(CycleScene::kAt[0]);  // down and up, one frame each
        const int framesToGiveBack = chained ? 1 : 0;
        ASSERT_GE(s->calls.size(), 1u) << "chained " << chained;
        EXPECT_EQ(s->calls[0], "take");
        EXPECT_TRUE(s->inputLocked);
        if (framesToGiveBack == 1) {
            EXPECT_EQ(s->calls.size(), 1u) << "a chain waits a frame";
            frames(1);
        }
        EXPECT_EQ(s->calls, (std::vector<std::string>{"take", "giveBack"})) << "chained " << chained;
        EXPECT_FALSE(s->toolInHand[0]);
        advance(0.5);
        EXPECT_FALSE(s->inputLocked) << "chained " << chained;
        EXPECT_EQ(s->calls.back(), "hint");
        EXPECT_EQ(s->phase, 0);
    }
}

TEST_F(ToolCycleTest, AToolThatKeepsHoldStaysInHandWhenLetGo) {
    CycleScene* s = start(false);
    ASSERT_NE(s, nullptr);
    s->keep = true;
    down(CycleScene::kAt[1]);
    move(CycleScene::kAt[1] + Vec2{5, 0});
    up(CycleScene::kAt[1] + Vec2{5, 0});
    EXPECT_TRUE(s->toolInHand[1]);
    EXPECT_TRUE(s->inputLocked);
    EXPECT_EQ(s->calls, (std::vector<std::string>{"take", "drag"}));
    // The next touch takes nothing new; its moves drag the tool on.
    down(CycleScene::kAt[0]);
    move(CycleScene::kAt[0] + Vec2{5, 0});
    EXPECT_EQ(s->calls, (std::vector<std::string>{"take", "drag", "drag"}));
}

// Programmer errors assert in debug builds; in release they do nothing.
TEST_F(ToolCycleTest, MisuseAssertsInDebugAndDoesNothingInRelease) {
    const std::array<int*, 2> table{};
    EXPECT_DEBUG_DEATH(EXPECT_EQ(op::at(table, 2), nullptr), "fixed table");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(op::at(table, -1), nullptr), "fixed table");

    CycleScene* s = start(false, /*attached=*/false);
    ASSERT_NE(s, nullptr);
    EXPECT_DEBUG_DEATH(
        {
            s->onTouchBegan(CycleScene::kAt[0]);
            EXPECT_TRUE(s->calls.empty());
            EXPECT_FALSE(s->inputLocked);
        },
        "before attach");
}

// The suite runs with asserts on, so the checks above fire where the tests run.
TEST(TestBuild, KeepsAssertsOn) {
    const std::array<int*, 1> table{};
    EXPECT_DEATH((void)op::at(table, 1), "index outside a fixed table");
}

}  // namespace
