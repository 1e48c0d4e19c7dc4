// Whole scenes drawn off-screen from real PNG files and read back pixel by pixel: what the
// tree says is what lands on screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/png_loader.hpp"
#include "engine/core/action.hpp"
#include "engine/core/clipping_node.hpp"
#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "engine/render/software_renderer.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

constexpr Size kDesign{768, 1024};
constexpr double kStep = 1.0 / 60;

class SceneDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writePng(solidImage(100, 100, kRed), dir.file("red.png")));
        ASSERT_TRUE(writePng(solidImage(100, 100, kGreen), dir.file("green.png")));
        ASSERT_TRUE(writePng(solidImage(60, 40, kBlue), dir.file("blue.png")));
        Image split = solidImage(40, 20, kRed);  // left half red, right half green
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 40; ++x) setTexel(split, x, y, kGreen);
        ASSERT_TRUE(writePng(split, dir.file("split.png")));
        setAssetDir(dir.path().string());
        installAssetPictures();
        Director& d = Director::get();
        d.reset();
        d.setDesignResolution(kDesign, FitPolicy::ExactFit);
        auto s = std::make_unique<Scene>("DrawingTest");
        scene = s.get();
        d.runWithScene(std::move(s));
    }
    void TearDown() override {
        Director::get().reset();
        PictureCache::get().setLoader(nullptr);
        setAssetDir("");
    }

    // Draws the current frame at half size (one pixel per two points).
    SoftwareRenderer& frame() {
        DrawList list;
        Director::get().render(list);
        target.render(list);
        return target;
    }
    Color at(float x, float y) { return target.pixelAt({x, y}); }

    static Sprite* sprite(Node* parent, const char* file, Vec2 pos, int z = 0) {
        Sprite* s = parent->addChild(std::make_unique<Sprite>(file), z);
        s->setPosition(pos);
        return s;
    }
    static void advance(double seconds) {
        for (int i = 0; i < int(std::lround(seconds / kStep)); ++i) Director::get().tick(kStep);
    }

    TempDir dir;
    Scene* scene = nullptr;
    SoftwareRenderer target{384, 512, kDesign};
};

}  // namespace

TEST_F(SceneDrawing, LaterSiblingsOverAndNegativeZUnderTheParent) {
    Sprite* red = sprite(scene, "red.png", {300, 500});   // 250..350 x 450..550
    sprite(red, "green.png", {100, 50}, -1);               // 300..400 x 450..550, under red
    sprite(scene, "blue.png", {340, 500});                 // 310..370 x 480..520, over both
    frame();
    EXPECT_COLOR(at(320, 500), kBlue, 0);
    EXPECT_COLOR(at(320, 460), kRed, 0);
    EXPECT_COLOR(at(380, 460), kGreen, 0);
    EXPECT_COLOR(at(260, 460), kRed, 0);
    EXPECT_COLOR(at(240, 460), kBlack, 0);
}

TEST_F(SceneDrawing, OpacityIsTheNodesOwn) {
    Sprite* faded = sprite(scene, "red.png", {200, 200});
    faded->setOpacity(128);
    sprite(faded, "green.png", {250, 50});  // beside it, at full strength
    frame();
    const Color half{128, 0, 0, 255};
    EXPECT_COLOR(at(200, 200), half, 1);
    EXPECT_COLOR(at(350, 250), kGreen, 0);
}

TEST_F(SceneDrawing, AnchorRotationAndScalePlaceThePicture) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float rotation, scale;
        std::vector<Vec2> blue, black;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, 0, 1, {{400, 300}, {428, 318}}, {{400, 325}, {435, 300}}},
        {"lower-left anchor", {0, 0}, 0, 1, {{405, 305}, {455, 335}}, {{395, 295}, {465, 300}}},
        {"turned a quarter", {0.5f, 0.5f}, 90, 1, {{400, 325}, {415, 300}}, {{425, 300}, {400, 335}}},
        {"doubled", {0.5f, 0.5f}, 0, 2, {{455, 335}, {345, 265}}, {{465, 300}, {400, 345}}},
        {"scale 0", {0.5f, 0.5f}, 0, 0, {}, {{400, 300}, {401, 301}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        Sprite* s = sprite(scene, "blue.png", {400, 300});  // 60 x 40
        s->setAnchorPoint(c.anchor);
        s->setRotation(c.rotation);
        s->setScale(c.scale);
        frame();
        for (Vec2 p : c.blue) EXPECT_COLOR(at(p.x, p.y), kBlue, 0) << p.x << "," << p.y;
        for (Vec2 p : c.black) EXPECT_COLOR(at(p.x, p.y), kBlack, 0) << p.x << "," << p.y;
    }
}

TEST_F(SceneDrawing, HiddenSubtreesDrawNothing) {
    Sprite* parent = sprite(scene, "red.png", {200, 200});
    sprite(parent, "green.png", {250, 50});
    parent->setVisible(false);
    frame();
    EXPECT_COLOR(at(200, 200), kBlack, 0);
    EXPECT_COLOR(at(350, 250), kBlack, 0);
}

TEST_F(SceneDrawing, FlipsMirrorThePicture) {
    struct Case {
        bool flipX;
        Color left, right;
    } cases[] = {{false, kRed, kGreen}, {true, kGreen, kRed}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        sprite(scene, "split.png", {200, 200})->setFlippedX(c.flipX);  // 180..220
        frame();
        EXPECT_COLOR(at(186, 200), c.left, 0) << c.flipX;
        EXPECT_COLOR(at(214, 200), c.right, 0) << c.flipX;
    }
}

TEST_F(SceneDrawing, ClipShowsChildrenOnlyUnderTheStencilOfAScaledLayer) {
    // The x-ray window: a layer squeezed to 0.8 about the screen centre, a clip node in its
    // middle, a 180 x 125 stencil from (-90, -60) in the clip node's space.
    auto* layer = scene->make<Layer>();
    layer->setScaleY(0.8f);
    auto* clip = layer->addChild(std::make_unique<ClippingNode>(), 9);
    clip->setPosition({384, 512});
    auto window = std::make_unique<DrawNode>();
    window->drawSolidRect({0, 0}, {180, 125}, kGreen);
    window->setPosition({-90, -60});
    clip->setStencil(std::move(window));
    sprite(clip, "red.png", {0, 0})->setScale(4);  // far larger than the window
    sprite(layer, "blue.png", {100, 100}, 10);      // outside the clip, drawn as usual
    frame();
    // World window: x 294..474, y 512 - 60 * 0.8 .. 512 + 65 * 0.8 = 464..564.
    for (Vec2 p : {Vec2{384, 512}, Vec2{300, 470}, Vec2{470, 560}})
        EXPECT_COLOR(at(p.x, p.y), kRed, 0) << p.x << "," << p.y;
    // 460 and 570 lie inside the window only if the layer's squeeze were ignored.
    for (Vec2 p : {Vec2{290, 512}, Vec2{480, 512}, Vec2{384, 458}, Vec2{384, 570}})
        EXPECT_COLOR(at(p.x, p.y), kBlack, 0) << p.x << "," << p.y;
    EXPECT_COLOR(at(100, 100 * 0.8f + 512 * 0.2f), kBlue, 0);

    clip->stencil()->clear();  // an empty stencil lets nothing through
    frame();
    EXPECT_COLOR(at(384, 512), kBlack, 0);
}

TEST_F(SceneDrawing, DrawNodeOnItsOwnDrawsItsRectangles) {
    auto* shapes = scene->make<DrawNode>();
    shapes->setPosition({100, 100});
    shapes->drawSolidRect({50, 30}, {0, 0}, kGreen);  // corners in either order
    shapes->drawSolidRect({200, 0}, {220, 20}, kBlue);
    frame();
    EXPECT_COLOR(at(120, 120), kGreen, 0);
    EXPECT_COLOR(at(310, 110), kBlue, 0);
    EXPECT_COLOR(at(160, 120), kBlack, 0);
}

TEST_F(SceneDrawing, FrameAnimationShowsRealPicturesInTurn) {
    Sprite* s = sprite(scene, "red.png", {200, 200});
    s->runAction(animate({"green.png", "blue.png", "red.png"}, 0.5));
    advance(0.25);
    EXPECT_COLOR(frame().pixelAt({200, 200}), kGreen, 0);
    advance(0.5);
    EXPECT_COLOR(frame().pixelAt({200, 200}), kBlue, 0);
    EXPECT_EQ(s->contentSize(), (Size{60, 40}));
    EXPECT_COLOR(at(200, 230), kBlack, 0);  // the smaller picture, not the old box
    advance(1.0);
    EXPECT_COLOR(frame().pixelAt({200, 200}), kRed, 0);
    EXPECT_EQ(s->numberOfRunningActions(), 0);
}

TEST_F(SceneDrawing, PictureChangeByFileName) {
    Sprite* s = sprite(scene, "red.png", {200, 200});
    s->setPicture("blue.png");
    EXPECT_EQ(s->pictureName(), "blue.png");
    EXPECT_EQ(s->contentSize(), (Size{60, 40}));
    frame();
    EXPECT_COLOR(at(200, 200), kBlue, 0);
    EXPECT_COLOR(at(200, 230), kBlack, 0);
    LogCapture logs;
    s->setPicture("no_such_picture.png");  // a placeholder of the fixed size instead
    EXPECT_EQ(s->contentSize(), PictureCache::kPlaceholderSize);
    EXPECT_TRUE(logs.mentions("no_such_picture.png"));
    frame();
    EXPECT_FALSE(sameColor(at(200, 200), kBlack));
}

// A fade of 0.4 s, frame by frame as the renderer draws it: the old picture darkens to
// black by the middle, the new one comes out of black. A push fades as a replace does,
// with the scene beneath as the old picture (operation 4 pushes the braces game so).
TEST_F(SceneDrawing, ReplaceAndPushFadeThroughBlack) {
    struct Case {
        const char* what;
        bool push;
    };
    for (const Case& c : {Case{"replace", false}, Case{"push", true}}) {
        SCOPED_TRACE(c.what);
        sprite(scene, "red.png", {200, 200});
        auto next = std::make_unique<Scene>("Next");
        sprite(next.get(), "green.png", {400, 200});
        if (c.push)
            Director::get().pushScene(std::move(next), 0.4);
        else
            Director::get().replaceScene(std::move(next), 0.4);
        struct Step {
            double after;      // seconds since the last step
            Color old, fresh;  // at the old scene's picture and at the new one's
        };
        const Step steps[] = {{0.1, {128, 0, 0, 255}, kBlack},  // a quarter: half dark
                              {0.1, kBlack, kBlack},            // the middle: all black
                              {0.1, c.push ? Color{128, 0, 0, 255} : kBlack, {0, 128, 0, 255}},
                              {0.1, c.push ? kRed : kBlack, kGreen}};
        for (const Step& s : steps) {
            advance(s.after);
            frame();
            EXPECT_COLOR(at(200, 200), s.old, 2) << "at the old picture";
            EXPECT_COLOR(at(400, 200), s.fresh, 2) << "at the new picture";
        }
        Director::get().reset();
        Director::get().setDesignResolution(kDesign, FitPolicy::ExactFit);
        auto fresh = std::make_unique<Scene>("DrawingTest");
        scene = fresh.get();
        Director::get().runWithScene(std::move(fresh));
    }
}

TEST_F(SceneDrawing, ScreenshotIsWrittenWithoutADisplay) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    sprite(scene, "red.png", {100, 100});
    sprite(scene, "blue.png", {700, 1000});
    DrawList list;
    Director::get().render(list);
    SoftwareRenderer full(768, 1024);
    full.render(list);
    ASSERT_TRUE(writePng(full.image(), dir.file("shot.png")));
    if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);

    PngPictureLoader loader;
    const auto shot = loader.decode("shot.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 768);
    EXPECT_EQ(shot->height, 1024);
    EXPECT_EQ(shot->argb, full.image().argb);
    EXPECT_COLOR(full.pixelAt({100, 100}), kRed, 0);
    EXPECT_COLOR(full.pixel(700, 1024 - 1000), kBlue, 0);
}
