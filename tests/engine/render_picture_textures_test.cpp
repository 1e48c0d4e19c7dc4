// The window's textures of pictures, where SDL draws the quads (as on a GPU): a picture is
// decoded only to become a texture and its decoded copy goes at once; once the picture
// cache lets it go its texture goes too, and showing it again decodes it again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/picture.hpp"
#include "engine/core/sprite.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "render_support.hpp"

using namespace engine;

namespace {

class PictureTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::get().reset();
        Director::get().setDesignResolution(SdlWindow::kDesignSize, FitPolicy::ExactFit);
        PictureCache::get().setLoader(std::make_shared<SizeTableLoader>(
            std::unordered_map<std::string, Size>{{"white.png", {200, 200}}}));
        window.setSdlDrawing(true);
        ASSERT_TRUE(window.open("picture textures"));
        ASSERT_FALSE(window.needsDecodedPictures());
        auto scene = std::make_unique<Scene>("Pictures");
        this->scene = scene.get();
        Director::get().runWithScene(std::move(scene));
    }
    void TearDown() override {
        Director::get().reset();
        PictureCache::get().setIdleBudget(PictureCache::kDefaultIdleBudget);
        PictureCache::get().setLoader(nullptr);
    }
    Sprite* show() {
        Sprite* s = scene->addChild(std::make_unique<Sprite>("white.png"));
        s->setPosition(384, 512);
        return s;
    }
    // Draws the frame as the window's runner does and reads the centre back.
    Color centre() {
        Director::get().tick(1.0 / 60);
        DrawList list;
        list.decodeImages = window.needsDecodedPictures();
        Director::get().render(list);
        window.present(list);
        const Image shot = window.screenshot();
        return render_test::texel(shot, shot.width / 2, shot.height / 2);
    }

    SdlWindow window;
    Scene* scene = nullptr;
};

TEST_F(PictureTexturesTest, ADrawnPictureKeepsNoDecodedCopyAndComesBackAfterItsRelease) {
    Sprite* s = show();
    const Picture* white = s->picture();
    EXPECT_EQ(centre().r, 255);
    EXPECT_FALSE(white->decoded()) << "the texture is the only copy";
    EXPECT_EQ(PictureCache::get().residentBytes(), white->bytes());

    PictureCache::get().setIdleBudget(0);
    s->removeFromParent();
    EXPECT_EQ(centre().r, 0);  // gone: the black of an empty frame
    EXPECT_EQ(PictureCache::get().residentBytes(), 0u) << "let go, texture and all";

    show();
    EXPECT_EQ(centre().r, 255) << "decoded and uploaded again";
    EXPECT_FALSE(white->decoded());
}

}  // namespace
