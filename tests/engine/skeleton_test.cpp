// Skeletons: the atlas and JSON readers, bone transforms at key times, slot changes, looping,
// time scale, turned atlas regions, and what broken files leave of a skeleton.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core_support.hpp"
#include "engine/assets/asset_files.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/skeleton/atlas.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "render_support.hpp"

using namespace engine;

namespace {

// body sits 100 up from the root; arm 50 right of body, turned 90 counter-clockwise.
// "Swing" turns body 0 -> 90 -> 0 over 2 s, jumps it to (10, 20) at 1 s (stepped), grows the
// arm 1 -> 3 wide, and shuts the eyes at 1.5 s. The hat's region is not in the atlas.
const char* kSkeleton = R"({
  "skeleton": { "width": 200, "height": 300 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 100, "length": 150 },
    { "name": "arm", "parent": "body", "x": 50, "rotation": 90 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "eyes", "bone": "body", "attachment": "eyes_open" },
    { "name": "hat", "bone": "arm", "attachment": "hat" }
  ],
  "skins": { "default": {
    "body": { "body": { "x": 0, "y": 50, "width": 100, "height": 200 } },
    "eyes": { "eyes_open": { "x": 0, "y": 150, "width": 20, "height": 10 },
              "eyes_shut": { "x": 0, "y": 150, "width": 20, "height": 10 } },
    "hat": { "hat": { "width": 30, "height": 30 } }
  } },
  "animations": {
    "Swing": {
      "bones": {
        "body": {
          "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 }, { "time": 2, "angle": 0 } ],
          "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "stepped" }, { "time": 1, "x": 10, "y": 20 } ]
        },
        "arm": { "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 2, "x": 3, "y": 1 } ] }
      },
      "slots": { "eyes": { "attachment": [ { "time": 0, "name": "eyes_open" },
                                           { "time": 1.5, "name": "eyes_shut" } ] } }
    },
    "Hide": { "slots": { "eyes": { "attachment": [ { "time": 0, "name": null } ] } } }
  }
})";

const char* kAtlas = R"(skel.png
size: 256,256
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 100, 200
  orig: 100, 200
  offset: 0, 0
  index: -1
eyes_open
  rotate: true
  xy: 110, 2
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
eyes_shut
  rotate: false
  xy: 110, 30
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
)";

class SkeletonTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        PictureCache::get().setLoader(std::make_shared<SizeTableLoader>(
            std::unordered_map<std::string, Size>{{"skel.png", {256, 256}}}));
        setAssetDir(dir.path().string());
        write("skel.json", kSkeleton);
        write("skel.atlas", kAtlas);
        scene = runScene();
    }
    void TearDown() override {
        setAssetDir("");
        CoreTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    SkeletonNode* place(const std::string& json = "skel.json", const std::string& atlas = "skel.atlas",
                        float scale = 1) {
        return scene->addChild(SkeletonNode::create(json, atlas, scale));
    }
    std::vector<DrawQuad> drawn() {
        DrawList list;
        director().render(list);
        return list.quads;
    }
    // Where a point of a bone's space lands in the node's space.
    static Vec2 at(const SkeletonNode* s, const char* bone, Vec2 local) {
        const auto t = s->boneTransform(bone);
        EXPECT_TRUE(t) << bone;
        return t ? t->apply(local) : Vec2{};
    }
    // Places the logged lines mentioning `text`.
    [[nodiscard]] int linesMentioning(const std::string& text) const {
        int n = 0;
        for (const auto& l : logged) n += l.find(text) != std::string::npos;
        return n;
    }

    render_test::TempDir dir;
    Scene* scene = nullptr;
};

#define EXPECT_NEAR_POINT(p, x_, y_)       \
    do {                                   \
        const Vec2 got_ = (p);             \
        EXPECT_NEAR(got_.x, (x_), 1e-2);   \
        EXPECT_NEAR(got_.y, (y_), 1e-2);   \
    } while (0)

TEST_F(SkeletonTest, SetupPoseChainsBonesCounterClockwise) {
    SkeletonNode* s = place();
    EXPECT_NEAR_POINT(at(s, "body", {0, 0}), 0, 100);
    // The arm's +x points up: it is turned 90 degrees counter-clockwise.
    EXPECT_NEAR_POINT(at(s, "arm", {10, 0}), 50, 110);
    EXPECT_FALSE(s->boneTransform("tail"));
    EXPECT_EQ(s->currentAnimation(), "");
    EXPECT_EQ(s->slotAttachment("eyes"), "eyes_open");
}

TEST_F(SkeletonTest, SkeletonScaleScalesTheWholePose) {
    SkeletonNode* s = place("skel.json", "skel.atlas", 0.5f);
    EXPECT_NEAR_POINT(at(s, "arm", {10, 0}), 25, 55);
    const auto quads = drawn();
    ASSERT_FALSE(quads.empty());
    const Rect body = quads[0].transform.apply(Rect(0, 0, quads[0].size.width, quads[0].size.height));
    EXPECT_NEAR(body.size.width, 50, 1e-2);
    EXPECT_NEAR(body.size.height, 100, 1e-2);
}

TEST_F(SkeletonTest, BonesFollowLinearAndSteppedKeys) {
    const struct {
        double time;
        Vec2 bodyPoint;  // body-space (10, 0)
        Vec2 armPoint;   // arm-space (10, 0)
    } cases[] = {
        {0.5, {7.071f, 107.071f}, {35.355f - 10.607f, 135.355f + 10.607f}},
        // stepped: the move holds (0, 0) until the key at 1 s
        {0.95, {0.786f, 109.969f}, {}},
        {1.0, {10, 130}, {}},
        {1.5, {17.071f, 127.071f}, {}},
    };
    for (const auto& c : cases) {
        SkeletonNode* s = place();
        ASSERT_TRUE(s->setAnimation(0, "Swing", false));
        run.advance(c.time);
        EXPECT_NEAR(s->animationTime(), c.time, 1e-4);
        EXPECT_NEAR_POINT(at(s, "body", {10, 0}), c.bodyPoint.x, c.bodyPoint.y);
        if (c.armPoint != Vec2{}) {
            // body turned 45: the arm root at (35.4, 135.4); the arm (90 + 45 turned) is
            // 1.5 wide, so its (10, 0) is 15 along the 135 degree direction.
            EXPECT_NEAR_POINT(at(s, "arm", {10, 0}), c.armPoint.x, c.armPoint.y);
        }
        s->removeFromParent();
    }
}

// A key that leaves out one of its values keeps that value's rest: scale 1, move 0, turn 0
// (real art writes "scale" keys with "x" alone).
TEST_F(SkeletonTest, KeysMissingAValueKeepItsRest) {
    write("keys.json", R"({
      "bones": [ { "name": "root" }, { "name": "arm", "parent": "root" } ],
      "animations": {
        "WideOnly":  { "bones": { "arm": { "scale": [ { "time": 0, "x": 2 } ] } } },
        "TallOnly":  { "bones": { "arm": { "scale": [ { "time": 0, "y": 3 } ] } } },
        "NoScale":   { "bones": { "arm": { "scale": [ { "time": 0 } ] } } },
        "RightOnly": { "bones": { "arm": { "translate": [ { "time": 0, "x": 5 } ] } } },
        "UpOnly":    { "bones": { "arm": { "translate": [ { "time": 0, "y": 5 } ] } } },
        "NoAngle":   { "bones": { "arm": { "rotate": [ { "time": 0 } ] } } }
      }
    })");
    const struct {
        const char* animation;
        Vec2 point;  // where arm-space (10, 10) lands
    } cases[] = {
        {"WideOnly", {20, 10}}, {"TallOnly", {10, 30}}, {"NoScale", {10, 10}},
        {"RightOnly", {15, 10}}, {"UpOnly", {10, 15}}, {"NoAngle", {10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animation);
        SkeletonNode* s = place("keys.json");
        ASSERT_TRUE(s->setAnimation(0, c.animation, false));
        run.advance(0.1);
        EXPECT_NEAR_POINT(at(s, "arm", {10, 10}), c.point.x, c.point.y);
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, LoopingWrapsAndOneShotHoldsItsEnd) {
    SkeletonNode* loop = place();
    SkeletonNode* once = place();
    loop->setAnimation(0, "Swing", true);
    once->setAnimation(0, "Swing", false);
    run.advance(2.5);
    EXPECT_NEAR(loop->animationTime(), 0.5, 1e-4);
    EXPECT_NEAR_POINT(at(loop, "body", {10, 0}), 7.071f, 107.071f);
    EXPECT_FALSE(loop->isComplete());
    EXPECT_NEAR(once->animationTime(), 2.0, 1e-6);
    EXPECT_TRUE(once->isComplete());
    EXPECT_NEAR_POINT(at(once, "body", {10, 0}), 20, 120);
    EXPECT_EQ(once->currentAnimation(), "Swing");
}

TEST_F(SkeletonTest, SlotAttachmentsChangeAtTheirKeysAndNullHides) {
    SkeletonNode* s = place();
    s->setAnimation(0, "Swing", true);
    const struct {
        double until;
        const char* eyes;
    } timeline[] = {{1.45, "eyes_open"}, {1.55, "eyes_shut"}, {1.95, "eyes_shut"}, {2.05, "eyes_open"}};
    double now = 0;
    for (const auto& step : timeline) {
        run.advance(step.until - now);
        now = step.until;
        EXPECT_EQ(s->slotAttachment("eyes"), step.eyes) << "at " << now;
    }
    const auto open = drawn();
    ASSERT_EQ(open.size(), 2u);  // body and eyes; the hat has no region
    s->setAnimation(0, "Hide", false);
    EXPECT_EQ(s->slotAttachment("eyes"), "");
    const auto hidden = drawn();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].source, Rect(2, 2, 100, 200));
}

TEST_F(SkeletonTest, TimeScaleSpeedsUpTheClock) {
    SkeletonNode* s = place();
    s->setAnimation(0, "Swing", true);
    s->setTimeScale(2);
    run.advance(0.25);
    EXPECT_NEAR(s->animationTime(), 0.5, 1e-4);
    s->setTimeScale(0.5);
    run.advance(1);
    EXPECT_NEAR(s->animationTime(), 1.0, 1e-4);
}

TEST_F(SkeletonTest, QuadsCoverTheirAttachmentsAndTurnedRegionsTurnBack) {
    SkeletonNode* s = place();
    s->setPosition(300, 400);
    s->setOpacity(128);
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 2u);
    const DrawQuad& body = quads[0];
    EXPECT_EQ(body.source, Rect(2, 2, 100, 200));
    EXPECT_EQ(body.tint.a, 128);
    // Centred at (0, 50) in body space, which is 100 up from the node.
    EXPECT_EQ(body.transform.apply(Rect(0, 0, body.size.width, body.size.height)),
              Rect(250, 450, 100, 200));

    // The eyes are stored turned clockwise: 10 x 20 on the page, shown 20 x 10.
    const DrawQuad& eyes = quads[1];
    EXPECT_EQ(eyes.source, Rect(110, 2, 10, 20));
    EXPECT_EQ(eyes.size, (Size{10, 20}));
    const Rect box = eyes.transform.apply(Rect(0, 0, 10, 20));
    EXPECT_NEAR(box.origin.x, 290, 1e-3);
    EXPECT_NEAR(box.origin.y, 645, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 10, 1e-3);
    // The stored top-left pixel was the picture's bottom-left before it was turned.
    EXPECT_NEAR_POINT(eyes.transform.apply(Vec2{0, 20}), 290, 645);
}

TEST_F(SkeletonTest, MissingRegionLeavesTheRestWithOneLine) {
    place();
    EXPECT_EQ(linesMentioning("skel.json"), 1);
    EXPECT_EQ(linesMentioning("hat"), 1);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(drawn().size(), 2u);
}

TEST_F(SkeletonTest, UnknownAnimationOrTrackChangesNothing) {
    SkeletonNode* s = place();
    ASSERT_TRUE(s->setAnimation(0, "Swing", true));
    logged.clear();
    EXPECT_FALSE(s->setAnimation(0, "Dance", true));
    EXPECT_FALSE(s->setAnimation(1, "Hide", false));
    EXPECT_EQ(s->currentAnimation(), "Swing");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("Dance"), std::string::npos);
}

TEST_F(SkeletonTest, BrokenSkeletonFilesLeaveOutTheirBrokenParts) {
    const struct {
        const char* name;
        std::string json;
        int bones;   // left in the skeleton
        int quads;   // drawn
    } cases[] = {
        {"missing", "", 0, 0},
        {"truncated", std::string(kSkeleton).substr(0, 300), 0, 0},
        {"not an object", "[1, 2, 3]", 0, 0},
        {"bones of the wrong type", R"({"bones": 5, "slots": [{"name": "body", "bone": "body"}]})", 0, 0},
        {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "leg", "parent": "hip"}]})", 1, 0},
        {"bad number", R"({"bones": [{"name": "root", "x": "far"}],
            "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
            "skins": {"default": {"body": {"body": {"width": 10, "height": "tall"}}}}})", 1, 1},
        {"mesh attachment", R"({"bones": [{"name": "root"}],
            "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
            "skins": {"default": {"body": {"body": {"type": "mesh"}}}}})", 1, 0},
        {"bad keys", R"({"bones": [{"name": "root"}], "animations": {"Idle": {"bones": {"root":
            {"rotate": [5, {"time": "soon"}, {"time": 1, "angle": 30}], "translate": 3}}}}})", 1, 0},
    };
    for (const auto& c : cases) {
        logged.clear();
        const std::string file = "broken.json";
        if (std::string(c.name) == "missing") std::filesystem::remove(dir.file(file));
        else write(file, c.json);
        SkeletonNode* s = place(file);
        EXPECT_EQ(linesMentioning(file), 1) << c.name;
        s->setAnimation(0, "Idle", true);  // may not exist: that is not a fault of the file
        run.advance(0.5);
        int bones = 0;
        for (const char* b : {"root", "body", "leg", "arm"}) bones += s->boneTransform(b).has_value();
        EXPECT_EQ(bones, c.bones) << c.name;
        EXPECT_EQ(static_cast<int>(drawn().size()), c.quads) << c.name;
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, MissingOrEmptyAtlasKeepsTheBonesMoving) {
    write("broken.atlas", "\n\n");  // truncated to nothing: no page
    for (const char* atlas : {"absent.atlas", "broken.atlas"}) {
        logged.clear();
        SkeletonNode* s = place("skel.json", atlas);
        s->setAnimation(0, "Swing", true);
        run.advance(1);
        EXPECT_NEAR_POINT(at(s, "body", {10, 0}), 10, 130);
        EXPECT_EQ(drawn().size(), 0u) << atlas;
        EXPECT_EQ(linesMentioning(atlas), 1) << atlas;
        s->removeFromParent();
    }
}

TEST(AtlasReader, ReadsPagesRegionsTurnsAndStrippedBorders) {
    const auto atlas = readAtlas(
        "\na.png\nsize: 64,64\nformat: RGBA8888\none\n  rotate: true\n  xy: 1, 2\n  size: 10, 20\n"
        "  orig: 12, 24\n  offset: 1, 3\n  index: -1\n\nb.png\nsize: 32,32\ntwo\nbounds: 4,5,6,7\n",
        "pages.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages, (std::vector<std::string>{"a.png", "b.png"}));
    const AtlasRegion* one = atlas->find("one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->page, 0);
    EXPECT_TRUE(one->rotated);
    EXPECT_EQ(one->bounds, Rect(1, 2, 20, 10));
    EXPECT_EQ(one->size, (Size{10, 20}));
    EXPECT_EQ(one->orig, (Size{12, 24}));
    EXPECT_EQ(one->offset, (Vec2{1, 3}));
    const AtlasRegion* two = atlas->find("two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->page, 1);
    EXPECT_FALSE(two->rotated);
    EXPECT_EQ(two->bounds, Rect(4, 5, 6, 7));
    EXPECT_EQ(two->orig, (Size{6, 7}));
    EXPECT_EQ(atlas->find("three"), nullptr);
}

TEST(AtlasReader, BadRegionsAreLeftOutWithOneLine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    const auto atlas = readAtlas("p.png\ngood\n  xy: 0, 0\n  size: 4, 4\nnoxy\n  size: 4, 4\n"
                                 "badsize\n  xy: 0, 0\n  size: 4\nturned\n  rotate: sideways\n"
                                 "  xy: 0, 0\n  size: 4, 4\n",
                                 "bad.atlas");
    const auto empty = readAtlas("\n\n", "empty.atlas");
    setLogSink(nullptr);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->regions.size(), 1u);
    EXPECT_EQ(atlas->regions[0].name, "good");
    EXPECT_FALSE(empty);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("bad.atlas"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("noxy"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("empty.atlas"), std::string::npos) << lines[1];
}

}  // namespace
