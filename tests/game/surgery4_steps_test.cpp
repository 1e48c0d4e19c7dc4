// Operation 4, steps 0 to 3: the water, the twelve gum spots, the pin rows and the pins.
#include "surgery4_fixture.hpp"

using engine::Vec2;

namespace s4test {
namespace {

TEST_F(Surgery4Test, WaterIsSuckedAwayAndTheGumStepFollowsThreeSecondsLater) {
    playWater();
    EXPECT_EQ(s->phase, 1);
    EXPECT_TRUE(s->toolTicks[0]->isVisible());
    EXPECT_EQ(panel(1)->opacity(), 250);
    EXPECT_FALSE(s->toolInHand[0]) << "the release finds nothing in hand";
    advance(2.6);
    EXPECT_FLOAT_EQ(s->water->scale(), 0);
    EXPECT_EQ(timesPlayed("S1Watering.mp3"), 1);
    EXPECT_EQ(timesPlayed("ParticleSound2.mp3"), 1);
    EXPECT_TRUE(s->inputLocked);
    advance(0.4);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(hintCount(), 12);
    EXPECT_EQ(panel(2)->opacity(), 255);
}

TEST_F(Surgery4Test, GumsAreTreatedOneAMoveAndKeptWhenTheGelIsLetGo) {
    playWater();
    ASSERT_TRUE(waitUntilReady());
    // One move over spots 1 and 2 at once treats only the first.
    downAt(panel(2)->position());
    EXPECT_EQ(hintCount(), 0) << "twelve hands cleared";
    EXPECT_FLOAT_EQ(s->probe->scale(), 0.1f);
    s->gums[1]->setPosition(s->gums[0]->position());
    moveAt(s->gums[0]->position() - kGelTip);
    EXPECT_TRUE(s->gums[0]->isVisible());
    EXPECT_FALSE(s->gums[1]->isVisible());
    EXPECT_EQ(s->doneCount, 1);
    s->gums[1]->setPosition({323, 575});
    upAt({700, 900});
    advance(0.7);

    ASSERT_TRUE(waitUntilReady());
    treatGums(8);
    upAt({700, 900});
    EXPECT_EQ(s->doneCount, 9);
    EXPECT_EQ(s->phase, 1);
    advance(0.7);
    EXPECT_EQ(hintCount(), 3);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->kind, HintKind::Jump);
    EXPECT_EQ(hint()->from, s->gums[9]->position() + Vec2(0, 50));

    treatGums(3);
    EXPECT_EQ(s->phase, 2);
    EXPECT_EQ(s->doneCount, 0);
    EXPECT_TRUE(s->toolTicks[1]->isVisible());
    EXPECT_EQ(timesPlayed("Cream.mp3"), 12);
    upAt({0, 0});
    advance(0.7);
    EXPECT_EQ(s->targetZone->position(), Vec2(390, 530));
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->from, panel(3)->position());
}

TEST_F(Surgery4Test, PinRowsSendTheFirstSetAwayAndBringThePinBox) {
    playWater();
    playGums();
    playPinRows();
    EXPECT_EQ(s->phase, 3);
    EXPECT_TRUE(s->pinRows[0]->isVisible());
    EXPECT_TRUE(s->pinRows[1]->isVisible());
    EXPECT_TRUE(s->toolTicks[2]->isVisible());
    advance(1.5);
    EXPECT_EQ(s->pinBox->position(), Vec2(384, 5));
    EXPECT_EQ(panel(1)->position().y, -720);
    EXPECT_EQ(panel(3)->position().y, -522);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(hintCount(), 12);
}

TEST_F(Surgery4Test, PinsGoOnlyOnFreeSpotsAndComeBackToTheirHolder) {
    playWater();
    playGums();
    playPinRows();
    setOnePin();
    EXPECT_TRUE(s->pins[0]->isVisible());
    EXPECT_FALSE(s->boxPins[0]->isVisible()) << "the pin taken stays out of the box";
    EXPECT_EQ(s->doneCount, 1);
    advance(0.5);
    EXPECT_EQ(hintCount(), 11);

    // Onto the spot that has its pin, then let go over nothing: back to holder 2.
    down(boxPinWorld(1));
    ASSERT_TRUE(s->pinInHand);
    EXPECT_EQ(s->heldPin->tag(), 2);
    moveAt(s->pins[0]->position() - kPinAbove - Vec2(10, 0));  // clear of spot 2
    EXPECT_TRUE(s->pinInHand);
    EXPECT_EQ(s->doneCount, 1);
    upAt({700, 900});
    EXPECT_EQ(s->phase, 3);
    advance(0.7);
    EXPECT_TRUE(s->boxPins[1]->isVisible());
    EXPECT_FALSE(s->inputLocked);
    down(boxPinWorld(1));
    EXPECT_TRUE(s->pinInHand) << "the same pin can be taken again";
    upAt({700, 900});
    advance(0.7);

    for (int i = 1; i < Surgery4::kGumCount; ++i) setOnePin();
    EXPECT_EQ(s->phase, 4);
    EXPECT_EQ(s->pinBox->opacity(), 250);
    advance(1.5);
    EXPECT_EQ(s->pinBox->position(), Vec2(384, -495));
    EXPECT_EQ(panel(4)->position(), Vec2(118, -34));
    EXPECT_EQ(panel(6)->position(), Vec2(633, 8));
    EXPECT_FALSE(s->inputLocked);
    ASSERT_NE(hint(), nullptr);
    // The hint starts as the slide ends, from where the tool is in that frame.
    EXPECT_LE(hint()->from.distance(panel(4)->position()), 2);
    EXPECT_EQ(hint()->to, Vec2(390, 530));
}

// The pin box waits below the panel, which a square frame shows: until the pin step its
// pins cannot be taken, wherever they are touched.
TEST_F(Surgery4Test, BoxPinsWaitForTheirStepWhereverTheBoxIsSeen) {
    ASSERT_TRUE(waitUntilReady());
    EXPECT_EQ(s->pinBox->opacity(), 250);
    tap(s->boxPins[0]->worldBoundingBox().center());
    EXPECT_FALSE(s->pinInHand);
    EXPECT_TRUE(s->boxPins[0]->isVisible());
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 0);
    EXPECT_EQ(s->phase, 0);
}

}  // namespace
}  // namespace s4test
