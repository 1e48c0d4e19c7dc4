/*
 * Pins the conventions of the geometry types: closed rectangle edges, empty rectangles that meet
 * nothing, clockwise rotation in degrees and products that apply the right factor first. The two
 * expectNear overloads allow for floating-point rounding, while plain equality marks results that
 * must be exact. The last test works on a shared random source and seeds it before each run of
 * draws, so its outcome does not depend on what was drawn earlier.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

using namespace engine;

namespace {

void expectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

void expectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.minX(), b.minX(), eps);
    EXPECT_NEAR(a.minY(), b.minY(), eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

}  // namespace

TEST(Rect, ContainsIncludesEdgesAndEmptyContainsNothing) {
    struct Case {
        Rect r;
        Vec2 p;
        bool in;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5}, true},    {{0, 0, 10, 10}, {0, 0}, true},
        {{0, 0, 10, 10}, {10, 10}, true},  {{0, 0, 10, 10}, {10.01f, 5}, false},
        {{0, 0, 10, 10}, {-0.01f, 5}, false}, {{0, 0, 0, 10}, {0, 5}, false},
        {{0, 0, 10, 0}, {5, 0}, false},    {{0, 0, 0, 0}, {0, 0}, false},
        {{-5, -5, 10, 10}, {-5, 5}, true},
    };
    // A point on an edge or corner counts as inside, but a rectangle with no width or no height
    // contains nothing, not even its own origin.
    for (const auto& c : cases) EXPECT_EQ(c.r.contains(c.p), c.in) << c.p.x << "," << c.p.y;
}

TEST(Rect, IntersectsAndEmptyMeetsNothing) {
    struct Case {
        Rect a, b;
        bool meet;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true},  // touching edges meet
        {{0, 0, 10, 10}, {11, 0, 5, 5}, false},
        {{0, 0, 10, 10}, {2, 2, 0, 5}, false},  // zero width inside
        {{0, 0, 0, 0}, {0, 0, 0, 0}, false},
        {{0, 0, 10, 10}, {-5, -5, 30, 30}, true},
    };
    for (const auto& c : cases) {
        // Both orders are tried because meeting must be symmetric, also when one side is empty.
        EXPECT_EQ(c.a.intersects(c.b), c.meet);
        EXPECT_EQ(c.b.intersects(c.a), c.meet);
    }
}

TEST(Rect, UniteIgnoresEmptySides) {
    // The union spans x from 0 to 25 (20 + 5) and y from 0 to 15 (5 + 10), gap included.
    EXPECT_EQ(Rect(0, 0, 10, 10).unite(Rect(20, 5, 5, 10)), Rect(0, 0, 25, 15));
    // If an empty side's origin counted, this box would grow to 100 x 100.
    EXPECT_EQ(Rect(0, 0, 10, 10).unite(Rect(100, 100, 0, 0)), Rect(0, 0, 10, 10));
    EXPECT_EQ(Rect(100, 100, 0, 5).unite(Rect(0, 0, 10, 10)), Rect(0, 0, 10, 10));
}

TEST(Affine, RotationIsClockwise) {
    // With y pointing up, +x turning to -y is a clockwise quarter turn.
    expectNear(Affine::rotation(90).apply(Vec2{1, 0}), {0, -1});
    expectNear(Affine::rotation(-90).apply(Vec2{1, 0}), {0, 1});
    expectNear(Affine::rotation(180).apply(Vec2{1, 0}), {-1, 0});
    expectNear(Affine::rotation(45).apply(Vec2{1, 0}), {std::sqrt(0.5f), -std::sqrt(0.5f)});
    // Quarter turns are exact.
    EXPECT_EQ(Affine::rotation(90).apply(Vec2{3, 4}), (Vec2{4, -3}));
    // 450 is a full turn plus 90, so it must give the same exact result as 90.
    EXPECT_EQ(Affine::rotation(450).apply(Vec2{3, 4}), (Vec2{4, -3}));
}

TEST(Affine, ComposeAppliesRightFirst) {
    Affine t = Affine::translation({10, 0});
    Affine s = Affine::scaling(2, 3);
    // Scaling first takes (1, 1) to (2, 3) and the move gives (12, 3). The other way round, the
    // move gives (11, 1) and scaling makes it (22, 3).
    expectNear((t * s).apply(Vec2{1, 1}), {12, 3});
    expectNear((s * t).apply(Vec2{1, 1}), {22, 3});
}

TEST(Affine, InverseUndoes) {
    // Mixing a move, a turn and an uneven mirrored scale uses every part of the matrix, and both
    // orders of undoing are checked.
    Affine m = Affine::translation({5, -7}) * Affine::rotation(33) * Affine::scaling(2, -0.5f);
    Affine inv = m.inverted();
    for (Vec2 p : {Vec2{0, 0}, Vec2{1, 2}, Vec2{-30, 17}}) {
        expectNear(inv.apply(m.apply(p)), p, 1e-3f);
        expectNear(m.apply(inv.apply(p)), p, 1e-3f);
    }
    expectNear((m * inv).apply(Vec2{3, 4}), {3, 4}, 1e-3f);
}

TEST(Affine, SingularInverseHitsNothing) {
    // A zero scale has no true inverse. All that is required is that a point mapped through the
    // substitute lands outside ordinary bounds, so a flattened shape is not hit.
    Affine flat = Affine::scaling(0, 0);
    Vec2 p = flat.inverted().apply(Vec2{1, 1});
    EXPECT_FALSE(Rect(-100, -100, 200, 200).contains(p));
}

TEST(Affine, RectBoxes) {
    struct Case {
        Affine m;
        Rect in, out;
        bool aligned;
    } cases[] = {
        {Affine::identity(), {0, 0, 10, 20}, {0, 0, 10, 20}, true},
        {Affine::scaling(-1, 1), {0, 0, 10, 20}, {-10, 0, 10, 20}, true},
        {Affine::scaling(2, -2), {0, 0, 10, 20}, {0, -40, 20, 40}, true},
        {Affine::rotation(90), {0, 0, 10, 20}, {0, -10, 20, 10}, false},
        {Affine::rotation(45), {0, 0, 10, 10}, {0, -7.0711f, 14.1421f, 14.1421f}, false},
    };
    // The box encloses all four turned corners. At 45 degrees the 10 x 10 square has corners (0,
    // 0), (7.07, -7.07), (14.14, 0) and (7.07, 7.07). A quarter turn still reports false from
    // axisAligned, though its sides lie along the axes.
    for (const auto& c : cases) {
        expectNear(c.m.apply(c.in), c.out);
        EXPECT_EQ(c.m.axisAligned(), c.aligned);
    }
}

TEST(Random, SeedableUniformInClosedRange) {
    Random& r = engine::random();  // qualified: ::random() from <cstdlib> would clash
    r.seed(42);
    std::vector<int> first;
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.uniform(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        sawLo |= v == 3;
        sawHi |= v == 7;
        if (i < 20) first.push_back(v);
    }
    // Both ends of the range can be drawn. With five values and 2000 draws, missing one is
    // practically impossible for a uniform source.
    EXPECT_TRUE(sawLo && sawHi);
    r.seed(42);
    // The same seed must replay the first twenty draws.
    for (int v : first) EXPECT_EQ(r.uniform(3, 7), v);
    r.seed(1);
    std::uint32_t orBits = 0;
    for (int i = 0; i < 64; ++i) orBits |= r.next32();
    EXPECT_EQ(orBits, 0xFFFFFFFFu);  // every bit shows up
}
