// Which plays the players hear as one: the bookkeeping on its own, with a frame clock of
// the test's (the players' own cases are in tests/platform and the disk-driver test).
#include "engine/audio/same_frame_copies.hpp"

#include <gtest/gtest.h>

namespace {

using engine::SameFrameCopies;

class SameFrameCopiesTest : public ::testing::Test {
protected:
    // Starts `file` as a player does: joins the heard copy of this frame or is heard itself.
    unsigned start(const char* file, bool loop = false) {
        const unsigned id = ++lastId;
        if (const unsigned heard = copies.heardCopyOf(file, loop)) copies.join(id, heard, loop);
        else copies.heard(file, loop, id);
        return id;
    }

    std::uint64_t frame = 1;
    unsigned lastId = 0;
    SameFrameCopies copies{[this] { return frame; }};
};

TEST_F(SameFrameCopiesTest, StoppingReleasesTheHeardCopyOnlyWithItsLastHolder) {
    const unsigned a = start("giggle"), b = start("giggle"), c = start("giggle");
    for (unsigned id : {a, b, c}) EXPECT_EQ(copies.heardIdOf(id), a);
    EXPECT_EQ(copies.release(a), 0u) << "two copies still hold it";
    EXPECT_EQ(copies.heardIdOf(a), 0u) << "a stopped id no longer plays";
    EXPECT_EQ(copies.release(a), 0u) << "a second stop changes nothing";
    EXPECT_EQ(copies.heardIdOf(b), a);
    EXPECT_EQ(copies.release(c), 0u);
    EXPECT_EQ(copies.release(b), a) << "the last holder halts the heard copy";
    EXPECT_EQ(copies.heardIdOf(b), b) << "forgotten: nothing plays under it any more";
}

TEST_F(SameFrameCopiesTest, AStoppedOrFinishedFrameIsNotJoined) {
    const unsigned a = start("giggle");
    EXPECT_EQ(copies.release(a), a);
    EXPECT_EQ(copies.heardCopyOf("giggle", false), 0u) << "stopped in this frame: a new copy is heard";
    const unsigned b = start("giggle");
    ++frame;
    EXPECT_EQ(copies.heardCopyOf("giggle", false), 0u) << "the next frame starts afresh";
    EXPECT_EQ(copies.release(b), b);
    start("giggle");
    copies.clear();
    EXPECT_EQ(copies.heardCopyOf("giggle", false), 0u) << "after stop-all";
}

// One-shot groups are forgotten once they are long over; a looping group plays until stopped.
TEST_F(SameFrameCopiesTest, ALoopingGroupOutlivesManyNewerPlays) {
    const unsigned loopA = start("machine", true), loopB = start("machine", true);
    const unsigned shotA = start("tap"), shotB = start("tap");
    for (unsigned i = 0; i < SameFrameCopies::kRemembered + 10; ++i, ++frame) start("tap");
    EXPECT_EQ(copies.heardIdOf(loopB), loopA);
    EXPECT_EQ(copies.release(loopA), 0u);
    EXPECT_EQ(copies.release(loopB), loopA);
    EXPECT_EQ(copies.heardIdOf(shotB), shotB) << "the old one-shot group is gone";
    EXPECT_EQ(copies.release(shotA), shotA);
}

}  // namespace
