// The picture cache's budget: pixels of pictures that no node holds are let go, least
// recently let go first, once they pass the budget; held pictures keep theirs; a backend
// that made a texture is told when to drop it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core_support.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/picture.hpp"
#include "engine/core/sprite.hpp"

using namespace engine;

namespace {

// Each picture 10 x 10: 400 bytes of pixels.
constexpr std::size_t kBytes = 400;

class PictureBudgetTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        cache().setLoader(std::make_shared<SizeTableLoader>(
            std::unordered_map<std::string, Size>{}, Size{10, 10}));
        cache().setIdleBudget(2 * kBytes);
        listener = cache().addReleaseListener([this](const Picture& p) { released.push_back(p.name); });
    }
    void TearDown() override {
        cache().removeListener(listener);
        cache().setIdleBudget(PictureCache::kDefaultIdleBudget);
        CoreTest::TearDown();
    }
    static PictureCache& cache() { return PictureCache::get(); }
    // A sprite showing the picture, drawn once so its pixels are decoded.
    static std::unique_ptr<Sprite> shown(const std::string& name) {
        auto s = std::make_unique<Sprite>(name);
        (void)s->picture()->image();
        return s;
    }

    int listener = -1;
    std::vector<std::string> released;
};

TEST_F(PictureBudgetTest, PicturesLetGoAreReleasedOldestFirstPastTheBudget) {
    std::vector<std::unique_ptr<Sprite>> scene;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) scene.push_back(shown(name));
    EXPECT_EQ(cache().residentBytes(), 4 * kBytes);
    EXPECT_EQ(cache().idleBytes(), 0u);
    EXPECT_TRUE(released.empty()) << "held pictures keep their pixels whatever the budget";

    // The scene leaves in this order: c, a, d, b. Two fit in the budget.
    for (int i : {2, 0, 3, 1}) scene[std::size_t(i)].reset();
    EXPECT_EQ(released, (std::vector<std::string>{"c.png", "a.png"}));
    EXPECT_EQ(cache().idleBytes(), 2 * kBytes);
    EXPECT_FALSE(cache().picture("c.png")->decoded());
    EXPECT_TRUE(cache().picture("b.png")->decoded());
}

TEST_F(PictureBudgetTest, APictureHeldAgainLeavesTheIdleListAndKeepsItsPixels) {
    auto a = shown("a.png");
    const Picture* pic = a->picture();
    a.reset();
    EXPECT_EQ(cache().idleBytes(), kBytes);
    Sprite again("a.png");  // the next scene shows it too
    EXPECT_EQ(cache().idleBytes(), 0u);
    auto b = shown("b.png"), c = shown("c.png"), d = shown("d.png");
    b.reset(), c.reset(), d.reset();
    EXPECT_TRUE(pic->decoded());
    EXPECT_EQ(released, (std::vector<std::string>{"b.png"}));
}

TEST_F(PictureBudgetTest, AnUploadedPictureDropsItsDecodedCopyButCountsUntilReleased) {
    auto a = shown("a.png");
    const Picture* pic = a->picture();
    cache().uploaded(*pic);
    EXPECT_FALSE(pic->decoded());
    EXPECT_EQ(cache().residentBytes(), kBytes);
    EXPECT_EQ(pic->image().width, 10) << "decoded again on request (a screenshot)";
    cache().setIdleBudget(0);
    EXPECT_TRUE(released.empty());
    a.reset();
    EXPECT_EQ(released, (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(cache().residentBytes(), 0u);
}

TEST_F(PictureBudgetTest, AnUnheldPictureKeepsThePixelsJustAskedFor) {
    cache().setIdleBudget(0);
    const Image& img = cache().picture("a.png")->image();
    EXPECT_EQ(img.width, 10);
    EXPECT_TRUE(released.empty());
    (void)cache().picture("b.png")->image();  // the next request may let the first go
    EXPECT_EQ(released, (std::vector<std::string>{"a.png"}));
}

TEST_F(PictureBudgetTest, ClearingTellsTheBackendsAndLeavesHeldPicturesUsable) {
    auto a = shown("a.png");
    auto b = shown("b.png");
    b.reset();
    cache().clear();
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(a->picture()->image().width, 10);
    a.reset();  // no cache to report to any more: nothing to trip over
    EXPECT_EQ(cache().residentBytes(), 0u);
}

TEST_F(PictureBudgetTest, AFrameKeptByABackendKeepsItsPixelsAfterTheNodesGo) {
    cache().setIdleBudget(0);
    auto a = shown("a.png");
    DrawList kept;  // as a window keeps its last frame, to repaint it when uncovered
    DrawQuad q;
    q.picture = a->picture();
    q.image = kept.pixelsOf(*a->picture());
    kept.add(q);
    a.reset();  // the scene leaves before the next frame is drawn
    EXPECT_TRUE(released.empty()) << "a repaint of the kept frame still reads these pixels";
    EXPECT_EQ(q.image->width, 10);
    kept.clear();  // the next frame replaces it
    EXPECT_EQ(released, (std::vector<std::string>{"a.png"}));
}

}  // namespace
