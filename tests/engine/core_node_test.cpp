/*
 * Checks what a node works out from its own settings (box, transforms, size) and what it owes to
 * its place in the tree: paint order, lookups, visibility and the running state. Drawing is tested
 * by letting the director render a live scene into a DrawList and reading the quads back in order.
 * The last test feeds a DrawList by hand to check its clips.
 */
#include <algorithm>

#include "core_support.hpp"
#include "engine/core/draw_list.hpp"

using namespace engine;
using coretest::CoreTest;

namespace {

// The tolerance absorbs the rounding of float sines and cosines in turned boxes.
void expectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.minX(), b.minX(), eps);
    EXPECT_NEAR(a.minY(), b.minY(), eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

std::vector<std::string> drawnNames(const DrawList& list) {
    std::vector<std::string> out;
    for (const auto& q : list.quads) out.push_back(q.picture ? q.picture->name : "<solid>");
    return out;
}

}  // namespace

using NodeTest = CoreTest;

TEST_F(NodeTest, BoundingBoxUnderRotationAndNegativeScale) {
    // Each box is the upright rectangle around a 40 by 60 node placed at (100, 200). Anchored at
    // the centre it starts at (100 - 20, 200 - 30) = (80, 170). Turned 90 degrees clockwise about
    // its lower left corner, the 40 side points down and the 60 side right: (100, 160, 60, 40).
    struct Case {
        Vec2 anchor;
        float sx, sy, rot;
        Rect box;
    } cases[] = {
        {{0, 0}, 1, 1, 0, {100, 200, 40, 60}},
        {{0.5f, 0.5f}, 1, 1, 0, {80, 170, 40, 60}},
        {{0.5f, 0.5f}, -1, 1, 0, {80, 170, 40, 60}},   // mirrored: the same box
        {{0, 0}, -1, 1, 0, {60, 200, 40, 60}},         // mirrored about its left edge
        {{0, 0}, 1, -2, 0, {100, 80, 40, 120}},
        {{0.5f, 0.5f}, 1, 1, 90, {70, 180, 60, 40}},   // a quarter turn swaps the sides
        {{0, 0}, 1, 1, 90, {100, 160, 60, 40}},        // clockwise about the corner
        {{0, 0}, 1, 1, -90, {40, 200, 60, 40}},
        {{0.5f, 0.5f}, 2, 2, 180, {60, 140, 80, 120}},
        {{0.5f, 0.5f}, 0, 0, 0, {100, 200, 0, 0}},
    };
    for (const auto& c : cases) {
        Node n;
        n.setContentSize({40, 60});
        n.setPosition(100, 200);
        n.setAnchorPoint(c.anchor);
        n.setScale(c.sx, c.sy);
        n.setRotation(c.rot);
        SCOPED_TRACE(testing::Message() << c.sx << " " << c.sy << " " << c.rot);
        expectNear(n.boundingBox(), c.box);
    }
}

TEST_F(NodeTest, ScaleZeroCannotBeHit) {
    Node n;
    n.setContentSize({40, 60});
    n.setPosition(100, 200);
    // The box shrinks to a point at (100, 200). Even that very point is outside it, and a
    // rectangle that surrounds it does not count as meeting it.
    n.setScale(0);
    EXPECT_FALSE(n.boundingBox().contains({100, 200}));
    EXPECT_FALSE(n.boundingBox().intersects(Rect(0, 0, 1000, 1000)));
}

TEST_F(NodeTest, WorldAndNodeSpaces) {
    Scene* scene = runScene();
    auto* parent = scene->make<Node>();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    auto* child = parent->make<Node>();
    child->setPosition(10, 0);
    // The child's (10, 0) is doubled to (20, 0), turned to (0, -20) and moved by (100, 100), which
    // gives (100, 80). The 5 by 5 size set further down becomes 10 by 10 and hangs below that
    // point, from y 70 to 80.
    Vec2 w = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 80, 1e-4);  // clockwise: +x turns to -y
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    child->setContentSize({5, 5});
    expectNear(child->worldBoundingBox(), {100, 70, 10, 10});
}

TEST_F(NodeTest, LayerScalesAboutItsCentreWithPositionAtLowerLeft) {
    Layer layer;
    EXPECT_EQ(layer.contentSize(), (Size{768, 1024}));
    expectNear(layer.boundingBox(), {0, 0, 768, 1024});
    // Scaling works about the middle: 1024 * 0.8 = 819.2, and the 204.8 lost is shared between top
    // and bottom, so the box starts at 102.4. Position still means the lower left corner.
    layer.setScaleY(0.8f);
    Vec2 centre = layer.nodeToParentTransform().apply(Vec2{384, 512});
    EXPECT_NEAR(centre.x, 384, 1e-3);
    EXPECT_NEAR(centre.y, 512, 1e-3);
    expectNear(layer.boundingBox(), {0, 102.4f, 768, 819.2f});
    layer.setScale(1);
    layer.setPosition(10, 20);
    expectNear(layer.boundingBox(), {10, 20, 768, 1024});
}

TEST_F(NodeTest, LayerTakesTheVisibleSize) {
    director().setFrameSize({2048, 1536});
    director().setDesignResolution({1024, 768}, FitPolicy::ExactFit);
    EXPECT_EQ(director().visibleSize(), (Size{1024, 768}));
    // Built after the design resolution is set, since the layer takes its size from what is
    // visible then. After the reset the design is gone and the frame size itself counts.
    Layer l;
    EXPECT_EQ(l.contentSize(), (Size{1024, 768}));
    Scene s;
    EXPECT_EQ(s.contentSize(), (Size{1024, 768}));
    director().reset();
    EXPECT_FALSE(director().hasDesignResolution());
    director().setFrameSize({500, 400});
    EXPECT_EQ(director().visibleSize(), (Size{500, 400}));
}

TEST_F(NodeTest, ZOrderThenArrival) {
    Scene* scene = runScene();
    auto* parent = scene->addChild(std::make_unique<Sprite>("tooth.png"));
    parent->setPosition(300, 300);
    auto add = [&](const char* pic, int z) {
        auto* s = parent->addChild(std::make_unique<Sprite>(pic), z);
        s->setName(pic);
        return s;
    };
    add("a.png", 1);
    add("b.png", -1);
    add("c.png", 0);
    add("hand.png", -1);
    add("bg.png", 1);
    std::vector<std::string> names;
    for (Node* c : parent->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"b.png", "hand.png", "c.png", "a.png", "bg.png"}));

    DrawList list;
    list.decodeImages = false;
    director().render(list);
    // Children below z 0 are painted before the parent's own picture, the rest after it. Among
    // equal z the one added first comes first.
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"b.png", "hand.png", "tooth.png",
                                                         "c.png", "a.png", "bg.png"}));
    // Reordering puts a child last among its new equals.
    parent->reorderChild(parent->childByName("a.png"), -1);
    names.clear();
    for (Node* c : parent->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"b.png", "hand.png", "a.png", "c.png", "bg.png"}));
}

TEST_F(NodeTest, HiddenSubtreesAndFarLeavesAreNotDrawn) {
    Scene* scene = runScene();
    auto* shown = scene->addChild(std::make_unique<Sprite>("a.png"));
    shown->setPosition(100, 100);
    auto* hidden = scene->addChild(std::make_unique<Sprite>("b.png"));
    // This child is visible by its own flag and is skipped because its parent is hidden.
    hidden->addChild(std::make_unique<Sprite>("c.png"));
    hidden->setVisible(false);
    auto* far = scene->addChild(std::make_unique<Sprite>("hand.png"));
    far->setPosition(-5000, 100);
    DrawList list;
    list.decodeImages = false;
    director().render(list);
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"a.png"}));
}

TEST_F(NodeTest, SpriteQuadCarriesSizeOpacityAndFlips) {
    Scene* scene = runScene();
    auto* s = scene->addChild(std::make_unique<Sprite>("b.png"));
    s->setPosition(100, 100);
    s->setOpacity(300);
    EXPECT_EQ(s->opacity(), 255);
    s->setOpacity(-4);
    EXPECT_EQ(s->opacity(), 0);
    s->setOpacity(128);
    s->setFlippedX(true);
    DrawList list;
    director().render(list);
    ASSERT_EQ(list.quads.size(), 1u);
    const DrawQuad& q = list.quads[0];
    ASSERT_NE(q.image, nullptr);
    EXPECT_EQ(q.image->width, 20);
    EXPECT_EQ(q.image->height, 30);
    EXPECT_EQ(q.size, (Size{20, 30}));
    EXPECT_EQ(q.tint.a, 128);
    EXPECT_TRUE(q.flipX);
    EXPECT_FALSE(q.flipY);
    // The flip travels as a flag and leaves the transform alone: the lower left corner is (100 -
    // 10, 100 - 15) = (90, 85), as for an unflipped sprite.
    EXPECT_EQ(q.transform.apply(Vec2{0, 0}), (Vec2{90, 85}));
}

TEST_F(NodeTest, SpriteSizeFollowsItsPicture) {
    Sprite s("hand.png");
    EXPECT_EQ(s.anchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s.contentSize(), (Size{40, 60}));
    s.setPicture("tooth.png");
    EXPECT_EQ(s.contentSize(), (Size{100, 120}));
    EXPECT_EQ(s.pictureName(), "tooth.png");
}

TEST_F(NodeTest, MissingPictureIsAPlaceholderLoggedOnce) {
    Sprite a("nope.png");
    Sprite b("nope.png");
    EXPECT_EQ(a.contentSize(), PictureCache::kPlaceholderSize);
    ASSERT_NE(a.picture(), nullptr);
    EXPECT_TRUE(a.picture()->placeholder);
    // Both sprites share one cached placeholder, which is why the miss is logged once and not per
    // sprite.
    EXPECT_EQ(a.picture(), b.picture());
    EXPECT_EQ(logged, (std::vector<std::string>{"picture nope.png: missing"}));
    const Image& img = a.picture()->image();
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.argb.size(), 64u * 64u);
}

TEST_F(NodeTest, LookupsByTagAndName) {
    Scene* scene = runScene();
    auto* a = scene->addChild(std::make_unique<Node>(), 0, 7);
    auto* b = scene->addChild(std::make_unique<Node>(), 0, 7);
    a->setName("first");
    auto* deep = b->make<Node>();
    deep->setName("deep");
    // Both children carry tag 7; the first in child order wins, and removing by tag takes out that
    // one alone. childByName looks at direct children, while findByName goes deeper.
    EXPECT_EQ(scene->childByTag(7), a);
    EXPECT_EQ(scene->childByTag(8), nullptr);
    EXPECT_EQ(scene->childByName("first"), a);
    EXPECT_EQ(scene->childByName("deep"), nullptr);
    EXPECT_EQ(scene->findByName("deep"), deep);
    EXPECT_EQ(deep->scene(), scene);
    EXPECT_EQ(deep->parent(), b);
    scene->removeChildByTag(7);
    EXPECT_EQ(scene->childByTag(7), b);
    EXPECT_EQ(scene->childByName("first"), nullptr);
}

TEST_F(NodeTest, TwelveTaggedChildrenRemovedInARowFromAHandler) {
    Scene* scene = runScene();
    auto* layer = scene->make<Layer>();
    constexpr int kHint = 42;
    std::vector<Node*> hands;
    for (int i = 0; i < 12; ++i) hands.push_back(layer->addChild(std::make_unique<Sprite>("hand.png"), 3, kHint));
    layer->make<Node>()->setTag(1);
    int found = 0;
    layer->scheduleOnce("clear", [&] {
        for (int i = 0; i < 12; ++i) {
            // The timer belongs to the layer whose children it removes. Equal z keeps the hands in
            // the order they were added, so each lookup yields hands[i]. Reading next after its
            // removal relies on the delayed freeing.
            Node* next = layer->childByTag(kHint);
            if (next == hands[static_cast<std::size_t>(i)]) ++found;
            layer->removeChildByTag(kHint);
            // Detached at once, freed later: not running, not found.
            EXPECT_FALSE(next->isRunning());
            EXPECT_EQ(next->parent(), nullptr);
        }
        EXPECT_EQ(layer->childByTag(kHint), nullptr);
    }, 0.1);
    run.advance(0.1);
    EXPECT_EQ(found, 12);
    EXPECT_EQ(layer->children().size(), 1u);
}

TEST_F(NodeTest, RunningFollowsTheTree) {
    struct Probe : Node {
        int enters = 0, exits = 0;
        void onEnter() override { ++enters; }
        void onExit() override { ++exits; }
    };
    auto free = std::make_unique<Probe>();
    EXPECT_FALSE(free->isRunning());
    Scene* scene = runScene();
    Probe* p = scene->addChild(std::move(free));
    EXPECT_TRUE(p->isRunning());
    EXPECT_EQ(p->enters, 1);
    // Ownership comes back to the test, so p stays valid while out of the tree. Adding the same
    // node again enters it a second time.
    auto back = scene->detachChild(p);
    ASSERT_EQ(back.get(), p);
    EXPECT_FALSE(p->isRunning());
    EXPECT_EQ(p->exits, 1);
    scene->addChild(std::move(back));
    EXPECT_EQ(p->enters, 2);
}

TEST(DrawList, ClipsNestByIntersection) {
    DrawList list;
    list.add({});
    list.pushClip({Rect(0, 0, 100, 100)});
    list.add({});
    // Each new rectangle is cut by the clip in force: (50, 50, 100, 100) keeps 50 by 50, and (-20,
    // 0, 30, 10) spans x from -20 to 10 and keeps 0 to 10. Popping goes back to the earlier index
    // and leaves the clip stored, since quads already added refer to it.
    list.pushClip({Rect(50, 50, 100, 100), Rect(-20, 0, 30, 10)});
    list.add({});
    list.popClip();
    list.add({});
    list.popClip();
    list.add({});
    ASSERT_EQ(list.quads.size(), 5u);
    EXPECT_EQ(list.quads[0].clip, -1);
    EXPECT_EQ(list.quads[1].clip, 0);
    EXPECT_EQ(list.quads[2].clip, 1);
    EXPECT_EQ(list.quads[3].clip, 0);
    EXPECT_EQ(list.quads[4].clip, -1);
    ASSERT_EQ(list.clips[1].size(), 2u);
    EXPECT_EQ(list.clips[1][0], Rect(50, 50, 50, 50));
    EXPECT_EQ(list.clips[1][1], Rect(0, 0, 10, 10));
}
