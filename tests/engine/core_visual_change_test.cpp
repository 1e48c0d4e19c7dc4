// The director's visual generation: what makes the next frame look different moves it on,
// and nothing else does, so a window can skip drawing frames that would be the same.
#include "core_support.hpp"

using namespace engine;
using namespace coretest;

namespace {

// The stage each case acts on. The pointers only borrow: a case that removes `hand` leaves its
// pointer unusable, which is fine because the stage is filled anew for the next case.
struct Stage {
    Scene* scene = nullptr;
    Sprite* tooth = nullptr;
    Sprite* hand = nullptr;
};

// One row of the table. `act` is the only thing done between two readings of the generation, and
// `changes` says whether the readings must differ, not by how much.
struct Case {
    const char* name;
    std::function<void(Stage&, FrameDriver&)> act;
    bool changes;
};

}  // namespace

class VisualChange : public CoreTest {};

TEST_F(VisualChange, OnlyWhatShowsMovesTheGeneration) {
    // Most rows come in pairs, a setter given the value already held and the same setter given a
    // new one. The "same" values repeat what the loop below sets up, so they have to change
    // together with it.
    const Case cases[] = {
        {"a frame with nothing going on", [](Stage&, FrameDriver& r) { r.frames(3); }, false},
        {"the same position again", [](Stage& s, FrameDriver&) { s.tooth->setPosition(100, 200); }, false},
        {"a new position", [](Stage& s, FrameDriver&) { s.tooth->setPosition(101, 200); }, true},
        {"the same scale", [](Stage& s, FrameDriver&) { s.tooth->setScale(1); }, false},
        {"a new scale on one axis", [](Stage& s, FrameDriver&) { s.tooth->setScale(1, 0.8f); }, true},
        {"a new rotation", [](Stage& s, FrameDriver&) { s.tooth->setRotation(5); }, true},
        {"an opacity clamped to what it was", [](Stage& s, FrameDriver&) { s.tooth->setOpacity(300); }, false},
        {"a new opacity", [](Stage& s, FrameDriver&) { s.tooth->setOpacity(254); }, true},
        {"hidden", [](Stage& s, FrameDriver&) { s.hand->setVisible(false); }, true},
        {"flipped", [](Stage& s, FrameDriver&) { s.hand->setFlippedX(true); }, true},
        {"the same picture", [](Stage& s, FrameDriver&) { s.hand->setPicture("hand.png"); }, false},
        {"another picture of another size", [](Stage& s, FrameDriver&) { s.hand->setPicture("a.png"); }, true},
        {"a tag and a name", [](Stage& s, FrameDriver&) { s.hand->setTag(7), s.hand->setName("x"); }, false},
        {"reordered", [](Stage& s, FrameDriver&) { s.scene->reorderChild(s.tooth, 5); }, true},
        {"a child added", [](Stage& s, FrameDriver&) { s.tooth->addChild(std::make_unique<Node>()); }, true},
        {"a child removed", [](Stage& s, FrameDriver&) { s.hand->removeFromParent(); }, true},
        {"a move under way",
         [](Stage& s, FrameDriver& r) { s.tooth->runAction(moveBy(1, {50, 0})), r.frames(1); }, true},
        {"a delay and a timer that change nothing",
         [](Stage& s, FrameDriver& r) {
             // An action and a timer keep the scheduler busy for two frames without touching a
             // node. Being busy must not count as a change in itself, or a waiting scene would be
             // redrawn for nothing.
             s.tooth->runAction(delay(1));
             s.tooth->scheduleOnce("nothing", [] {}, 0);
             r.frames(2);
         },
         false},
        {"a scene pushed", [](Stage&, FrameDriver&) { Director::get().pushScene(std::make_unique<Scene>("Top")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind, such as the scene pushed by the last row.
        director().reset();
        Stage s;
        s.scene = runScene();
        s.tooth = s.scene->make<Sprite>("tooth.png");
        s.tooth->setPosition(100, 200);
        s.hand = s.scene->make<Sprite>("hand.png");
        // A frame runs before the first reading, so that whatever starting the scene sets off is
        // not put down to the case.
        run.frames(1);
        const std::uint64_t before = director().visualGeneration();
        c.act(s, run);
        EXPECT_EQ(director().visualGeneration() != before, c.changes);
    }
}

// A fade changes the picture on every one of its frames, and stops changing after it.
TEST_F(VisualChange, AFadeChangesEveryFrameUntilItEnds) {
    runScene("Old");
    run.frames(1);
    // Half a second at 60 frames a second is 30 frames, the count of the loop below.
    director().replaceScene(std::make_unique<Scene>("New"), 0.5);
    for (int frame = 0; frame < 30; ++frame) {
        // Read again on each turn, so every frame is held against the one just before it. A single
        // reading ahead of the loop would pass even if only the first frame changed.
        const std::uint64_t before = director().visualGeneration();
        run.frames(1);
        EXPECT_NE(director().visualGeneration(), before) << "fade frame " << frame;
    }
    // Were the fade still running, the five quiet frames below would fail for the wrong reason.
    ASSERT_FALSE(director().isFading());
    const std::uint64_t after = director().visualGeneration();
    run.frames(5);
    EXPECT_EQ(director().visualGeneration(), after);
}
