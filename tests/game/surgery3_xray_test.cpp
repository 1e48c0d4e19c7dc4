// Phases 12 to 14: the x-ray window, the tooth puzzle and the spray.
#include <set>

#include "engine/core/clipping_node.hpp"
#include "engine/core/draw_node.hpp"
#include "surgery3_fixture.hpp"

using engine::Vec2;

namespace s3test {
namespace {

const Vec2 kCrackedTooth{270, 567};

TEST_F(Surgery3Test, TheXrayWindowFollowsTheFingerAndRestsOverTheCrack) {
    playUntil(S::kXrayScan);
    ASSERT_TRUE(waitUntilReady());
    downAt(hint()->from);
    EXPECT_TRUE(s->xrayFrame->isVisible());
    EXPECT_EQ(s->roamingMarker->position(), kCrackedTooth);
    const Vec2 finger{600, 800};
    moveAt(finger);
    const Vec2 inClip = s->xrayClip->convertToNodeSpace(w(finger));
    const Vec2 corner = inClip - Vec2{90, 140};
    EXPECT_EQ(s->xrayWindow->position(), corner);
    EXPECT_EQ(s->xrayFrame->position(), finger);
    EXPECT_FALSE(s->phaseDone[S::kXrayScan]);

    // Let go early: the window leaves, device and frame fly home.
    upAt(finger);
    advance(0.55);
    EXPECT_EQ(s->xrayWindow->position(), Vec2(100000, 100000));
    EXPECT_FALSE(s->xrayFrame->isVisible());
    EXPECT_TRUE(tool(S::kXray).P->isVisible());

    ASSERT_TRUE(waitUntilReady());
    takeAndBring(S::kXrayScan, kCrackedTooth);
    EXPECT_TRUE(s->phaseDone[S::kXrayScan]);
    EXPECT_EQ(timesPlayed("x_ray.mp3"), 1);
    advance(0.55);
    EXPECT_EQ(tool(S::kXray).U->position(), Vec2(270, 637));
    const Vec2 rest = s->xrayClip->convertToNodeSpace(s->convertToNodeSpace({180, 497}));
    EXPECT_NEAR(s->xrayWindow->position().x, rest.x, 0.01);
    EXPECT_NEAR(s->xrayWindow->position().y, rest.y, 0.01);
}

TEST_F(Surgery3Test, PiecesGetTheSixScatterPointsInSomeOrderAndOnlyTheFirstIsHinted) {
    playUntil(S::kToothPuzzle);
    ASSERT_FALSE(HasFatalFailure());
    std::set<std::pair<int, int>> spots;
    for (const engine::Sprite* piece : s->boardPieces) {
        EXPECT_FLOAT_EQ(piece->scale(), 0.8f);
        const Vec2 p = piece->position();
        spots.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
    }
    EXPECT_EQ(spots.size(), 6u);
    EXPECT_FLOAT_EQ(s->boardPieces[4]->rotation(), 10);
    EXPECT_FLOAT_EQ(s->dragPieces[4]->rotation(), 10);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->to, s->puzzleTargets[0]->position());
    // The hand starts on piece 1 as the child sees it.
    EXPECT_TRUE(s->boardPieces[0]->worldBoundingBox().contains(w(hint()->from)));

    placePiece(0);
    EXPECT_TRUE(s->phaseDone[S::kToothPuzzle]);
    ASSERT_TRUE(waitUntilReady());
    EXPECT_EQ(s->stepCount, 2);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_TRUE(s->puzzleFills[0]->isVisible());
    EXPECT_FALSE(s->boardPieces[0]->isVisible());
}

TEST_F(Surgery3Test, AMissedDropSendsThePieceBackAndAPlacedOneCannotBeTakenAgain) {
    playUntil(S::kToothPuzzle);
    ASSERT_TRUE(waitUntilReady());
    placePiece(0);
    ASSERT_TRUE(waitUntilReady());

    // Piece 2 dropped on piece 1's place: back to the board.
    down(worldCentreOf(s->boardPieces[1]));
    moveAt(s->puzzleTargets[0]->position());
    upAt(s->puzzleTargets[0]->position());
    EXPECT_FALSE(s->phaseDone[S::kToothPuzzle]);
    advance(0.55);
    EXPECT_TRUE(s->boardPieces[1]->isVisible());
    EXPECT_FALSE(s->dragPieces[1]->isVisible());
    EXPECT_FALSE(s->puzzleFills[1]->isVisible());
    ASSERT_TRUE(waitUntilReady());

    // Where piece 1 lay nothing can be taken now; a tap never counts as a drop.
    tap(worldCentreOf(s->boardPieces[0]));
    EXPECT_FALSE(s->toolInHand[S::kToothPuzzle]);
    tap(worldCentreOf(s->boardPieces[1]));
    EXPECT_FALSE(s->phaseDone[S::kToothPuzzle]);
    EXPECT_EQ(s->stepCount, 2);
}

TEST_F(Surgery3Test, TheSixthPieceHealsTheToothAndTheXrayShowsItUntilTheWindowLeaves) {
    playUntil(S::kToothPuzzle);
    ASSERT_TRUE(waitUntilReady());
    playPhase();
    advance(1.25);
    EXPECT_EQ(s->stepCount, 7);
    EXPECT_FALSE(s->toothCrack->isVisible());
    EXPECT_EQ(s->xrayPicture->pictureName(), "Char1XRay2.png");
    advance(1.8);
    EXPECT_NE(s->xrayWindow->position(), Vec2(100000, 100000));
    advance(0.3);
    EXPECT_EQ(s->xrayWindow->position(), Vec2(100000, 100000));
    ASSERT_TRUE(waitUntilReady());
    EXPECT_EQ(tool(S::kXray).tick->opacity(), 255);
    EXPECT_EQ(hint()->from, tool(S::kSpray).home);
}

TEST_F(Surgery3Test, TheSprayTakesBothSpotsAndTheToolsLeave) {
    playUntil(S::kSpraying);
    ASSERT_TRUE(waitUntilReady());
    clearRecords();
    takeAndBring(S::kSpraying);
    EXPECT_TRUE(s->phaseDone[S::kSpraying]);
    upAt(s->touchPoint);
    advance(0.6);
    EXPECT_TRUE(s->sprayMist->isVisible());
    advance(2.5);
    EXPECT_EQ(s->allergySpots[0]->opacity(), 0);
    EXPECT_FLOAT_EQ(tool(S::kSpray).U->scaleX(), -1);
    advance(3.0);
    EXPECT_EQ(s->allergySpots[1]->opacity(), 0);
    EXPECT_EQ(timesPlayed("S1spray.mp3"), 2);
    advance(1.6);
    for (S::Tool t : {S::kCandyRemover, S::kBrush, S::kXray, S::kSpray})
        EXPECT_EQ(tool(t).P->position(), tool(t).away);
    // No hint comes after the spray: only the buttons answer.
    advance(5);
    EXPECT_TRUE(s->inputLocked);
    EXPECT_EQ(hintCount(), 0);
    EXPECT_TRUE(s->patientBlink->numberOfRunningActions() > 0);
}

}  // namespace
}  // namespace s3test
