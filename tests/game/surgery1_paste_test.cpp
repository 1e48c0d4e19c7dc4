// Phases 1 to 5 of the cleaning: the popup, the three objects, the tube, the crank counts
// and the 255 brush strokes.
#include "surgery1_fixture.hpp"

using engine::Rect;
using engine::Vec2;

namespace s1test {
namespace {

// Two waits bracket the moment input comes back. At 2.1 s after the tap the popup, the panels, the
// machine and the tube must be at their final values with input still locked, and by 2.6 s input
// must be open. A slower opening animation fails here even if it ends in the right place.
TEST_F(Surgery1Test, TapOnTheBrushOpensThePopupThenTheMachineAndTubeSlideIn) {
    playUntil(Surgery1::kPasteStart);
    ASSERT_TRUE(waitUntilReady());
    EXPECT_EQ(hint()->kind, HintKind::Scale);
    tapAt(tool(Surgery1::kBrush).home);
    EXPECT_TRUE(s->phaseDone[Surgery1::kPasteStart]);
    EXPECT_TRUE(tool(Surgery1::kBrush).P->isVisible());  // the brush stays on the panel
    advance(2.1);
    EXPECT_FLOAT_EQ(s->pastePopup->scale(), 1);
    EXPECT_EQ(s->darkOverlay->opacity(), 255);
    for (const engine::Sprite* panel : s->objectPanels) EXPECT_FLOAT_EQ(panel->scale(), 1);
    EXPECT_EQ(s->machine->position(), Vec2(516, 219));
    EXPECT_EQ(s->pasteTube->position(), Vec2(196, 177));
    EXPECT_EQ(timesPlayed("ZoomIn2.mp3"), 1);
    EXPECT_TRUE(s->inputLocked);
    advance(0.5);
    EXPECT_FALSE(s->inputLocked);
    // requiredObjects holds object numbers counted from 1 while objectPanels is indexed from 0, so
    // object 4 is panel 3.
    EXPECT_EQ(hint()->from, s->objectPanels[s->requiredObjects[0] - 1]->position());
}

// Each of the three rounds tries the unwanted panels first and the wanted one after them, so a
// scene that accepted a wrong object fails before the right one is played.
TEST_F(Surgery1Test, OnlyTheListedObjectAnswersAndDropsFillTheMachineInOrder) {
    playUntil(Surgery1::kObjects);
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(waitUntilReady()) << "object " << k;
        const int wanted = s->requiredObjects[k - 1];
        for (int other = 1; other <= 6; ++other) {
            if (other == wanted) continue;
            // Panels overlap only when the pictures are large; test each where only it lies.
            const engine::Sprite* panel = s->objectPanels[other - 1];
            if (s->objectPanels[wanted - 1]->boundingBox().contains(centre(panel))) continue;
            downAt(centre(panel));
            EXPECT_FALSE(s->inputLocked) << "panel " << other;
            upAt(centre(panel));
        }
        // After the wrong touches the hint must still start at the wanted panel, which shows that
        // none of them was taken as the answer.
        ASSERT_EQ(hint()->from, s->objectPanels[wanted - 1]->position());
        takeAndBring(Surgery1::kObjects);
        // The phase is marked done while the finger is still down; the drop is checked after the
        // release.
        EXPECT_TRUE(s->phaseDone[Surgery1::kObjects]);
        upAt(s->touchPoint);
        advance(0.55);
        EXPECT_FALSE(s->objectPanels[wanted - 1]->isVisible());
        // Machine objects are indexed by the order of dropping, not by object number: if the
        // second wanted object is number 5, panel index 4 disappears and machine object index 1
        // appears.
        EXPECT_TRUE(s->machineObjects[k - 1]->isVisible());
        advance(0.5);
        EXPECT_EQ(s->machineObjects[k - 1]->position(), Vec2(130, 115));
    }
    advance(0.5);
    // The counter is back at 1 after the third drop, so a later phase that counts items starts
    // from its first one.
    EXPECT_EQ(s->itemCount, 1);
    EXPECT_TRUE(s->phaseDone[Surgery1::kObjects]);
    EXPECT_EQ(s->machineZone->position(), Vec2(416, 192));
    EXPECT_EQ(timesPlayed("drop.mp3"), 3);
}

// Dragging puts the panel at z-order 6 and the flight home must not lower it again. The landing is
// checked at 0.55 s and the unlock 0.1 s later, so input may open slightly after the panel
// arrives.
TEST_F(Surgery1Test, ReleasedObjectPanelGoesHomeAndStaysAbove) {
    playUntil(Surgery1::kObjects);
    ASSERT_TRUE(waitUntilReady());
    engine::Sprite* panel = s->objectPanels[s->requiredObjects[0] - 1];
    const Vec2 home = panel->position();
    downAt(home);
    moveAt({700, 900});
    EXPECT_EQ(panel->localZOrder(), 6);
    upAt({700, 900});
    advance(0.55);
    EXPECT_EQ(panel->position(), home);
    EXPECT_EQ(panel->localZOrder(), 6);
    EXPECT_FLOAT_EQ(panel->scale(), 1);
    advance(0.1);
    EXPECT_FALSE(s->inputLocked);
}

// The first touch ends at 60, between the two picture changes, so the second touch can reach 70
// and 100 on the expected turns only if the count survives the release.
TEST_F(Surgery1Test, CrankingChangesThePasteAt40And70AndFinishesAt100AcrossTouches) {
    playUntil(Surgery1::kMachine);
    ASSERT_TRUE(waitUntilReady());
    ASSERT_NE(hint(), nullptr);
    downAt(centre(s->machine));
    EXPECT_EQ(hint(), nullptr);
    const struct {
        int upTo;
        const char* paste;
    } stages[] = {{39, "S1PasteAni1.png"}, {40, "S1PasteAni2.png"}, {60, "S1PasteAni2.png"}};
    int turned = 0;
    for (const auto& stage : stages) {
        // upTo is a total since the phase began while crank takes further turns, so the loop
        // cranks 39, 1 and 20.
        crank(stage.upTo - turned);
        turned = stage.upTo;
        EXPECT_EQ(s->strokeCount, turned);
        EXPECT_EQ(s->pasteInHand->pictureName(), stage.paste) << "at " << turned;
    }
    EXPECT_GT(s->machineHandle->numberOfRunningActions(), 0);
    // Let go at 60: the handle stops, no hint comes, the count stays.
    upAt(s->touchPoint);
    advance(0.3);
    EXPECT_EQ(s->machineHandle->numberOfRunningActions(), 0);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_EQ(s->strokeCount, 60);

    downAt(centre(s->machine));
    // Counting on from 60, these calls reach 69, 70, 99 and 100, which tests both remaining
    // thresholds one turn short and then exactly.
    crank(9);
    EXPECT_EQ(s->pasteInHand->pictureName(), "S1PasteAni2.png");
    crank(1);
    EXPECT_EQ(s->pasteInHand->pictureName(), "S1PasteAni3.png");
    crank(29);
    EXPECT_FALSE(s->phaseDone[Surgery1::kMachine]);
    crank(1);
    EXPECT_TRUE(s->phaseDone[Surgery1::kMachine]);
    // Brushing counts its strokes in this same counter, so 100 turns left in it would cut the 255
    // strokes to 155.
    EXPECT_EQ(s->strokeCount, 0);
    for (const engine::Sprite* object : s->machineObjects) EXPECT_FLOAT_EQ(object->scale(), 0);
    EXPECT_EQ(tool(Surgery1::kBrush).P->pictureName(), "S1BrushP1.png");
    EXPECT_EQ(s->machineHandle->numberOfRunningActions(), 0);
    upAt(s->touchPoint);
    // The popup closes and the brushing hint comes 3 s later.
    advance(2.9);
    EXPECT_TRUE(s->inputLocked);
    advance(0.2);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_FLOAT_EQ(s->pastePopup->scale(), 0);
    EXPECT_EQ(hint()->from, tool(Surgery1::kBrush).home);
}

TEST_F(Surgery1Test, CrankingOffTheMachineStopsTheHandleAndKeepsTheCount) {
    playUntil(Surgery1::kMachine);
    ASSERT_TRUE(waitUntilReady());
    downAt(centre(s->machine));
    // Clearing after the touch means the loop sound has to start during these ten turns, once for
    // the whole run and not once per turn.
    clearRecords();
    crank(10);
    expectLoopStartedOnce("S1MchnRun.mp3");
    ASSERT_GT(s->machineHandle->numberOfRunningActions(), 0);
    const Rect box = s->machine->boundingBox();
    // A point 50 units past the box's upper right corner is off the machine, and the finger has
    // not been lifted.
    moveAt({box.maxX() + 50, box.maxY() + 50});
    EXPECT_EQ(s->machineHandle->numberOfRunningActions(), 0);
    EXPECT_FALSE(s->loopSoundOn);
    EXPECT_EQ(s->strokeCount, 10);
    crank(5);
    EXPECT_EQ(s->strokeCount, 15);
    // Exactly one action shows that the handle turns again without a second rotation stacked on
    // the first.
    EXPECT_EQ(s->machineHandle->numberOfRunningActions(), 1);
}

TEST_F(Surgery1Test, BrushingTakes255StrokesOverTheMouthOnly) {
    playUntil(Surgery1::kBrushing);
    ASSERT_TRUE(waitUntilReady());
    downAt(tool(Surgery1::kBrush).home);
    const Vec2 tip = kTip[Surgery1::kBrushing];
    // Strokes with the tip below the mouth count nothing and keep the foam off.
    const Rect mouth = s->mouthBack->boundingBox();
    // This puts the tip a full probe height under the mouth's lower edge: with the edge at 300 and
    // a probe 40 high, the tip goes to 260.
    const Vec2 below{mouth.center().x, mouth.minY() - s->tipProbe->boundingBox().size.height};
    // The finger goes to the target minus the tip offset, because the brush works at its tip.
    // Switching x between 0 and 1 makes consecutive positions differ, so the strokes are real
    // moves.
    for (int i = 0; i < 20; ++i) moveAt(below - tip + Vec2{static_cast<float>(i % 2), 0});
    EXPECT_EQ(s->strokeCount, 0);
    EXPECT_EQ(s->brushDirt->opacity(), 255);
    EXPECT_FALSE(s->brushFoam->isVisible());

    clearRecords();
    scrub(Surgery1::kBrushing, 254, s->mouthBack);
    expectLoopStartedOnce("S1teeth-brush.mp3");
    EXPECT_EQ(s->strokeCount, 254);
    // The dirt's opacity is 255 minus the strokes: 254 leave 1, and the last one both clears it
    // and ends the phase.
    EXPECT_EQ(s->brushDirt->opacity(), 1);
    EXPECT_TRUE(s->brushFoam->isVisible());
    EXPECT_FALSE(s->phaseDone[Surgery1::kBrushing]);
    moveAt(below - tip);  // off the mouth: foam off, count kept
    EXPECT_FALSE(s->brushFoam->isVisible());
    EXPECT_EQ(s->strokeCount, 254);
    scrub(Surgery1::kBrushing, 1, s->mouthBack);
    EXPECT_TRUE(s->phaseDone[Surgery1::kBrushing]);
    EXPECT_EQ(s->brushDirt->opacity(), 0);
    EXPECT_EQ(s->strokeCount, 0);
    EXPECT_FALSE(s->brushFoam->isVisible());
    upAt(s->touchPoint);
    advance(0.55);
    const op::OperationTool& brush = tool(Surgery1::kBrush);
    EXPECT_EQ(brush.tick->opacity(), 255);
    EXPECT_EQ(brush.P->pictureName(), "S1BrushP.png");
    EXPECT_TRUE(brush.P->isVisible());
    EXPECT_FALSE(brush.U->isVisible());
}

TEST_F(Surgery1Test, BrushLetGoMidwayKeepsItsStrokes) {
    playUntil(Surgery1::kBrushing);
    ASSERT_TRUE(waitUntilReady());
    takeAndBring(Surgery1::kBrushing);
    scrub(Surgery1::kBrushing, 99, s->mouthBack);
    upAt(s->touchPoint);
    // Foam and sound must stop within two frames of the release, without waiting for the brush to
    // get home.
    frames(2);
    EXPECT_FALSE(s->brushFoam->isVisible());
    EXPECT_FALSE(s->loopSoundOn);
    ASSERT_TRUE(waitUntilReady(1));
    takeAndBring(Surgery1::kBrushing);
    // Bringing the brush onto the mouth counts as a stroke itself, so 1 + 99 before the release
    // and 1 after it make 101, and the dirt is left at 154.
    EXPECT_EQ(s->strokeCount, 101);
    EXPECT_EQ(s->brushDirt->opacity(), 255 - 101);
}

}  // namespace
}  // namespace s1test
