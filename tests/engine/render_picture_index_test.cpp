// The size index written with the pictures: sizes of the generator's own files come from
// it without opening them; real art put in their place, or files it does not list, are read
// from their header; a missing picture's placeholder takes the size the index gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/picture_index.hpp"
#include "engine/core/argb.hpp"
#include "engine/assets/png_loader.hpp"
#include "engine/render/software_renderer.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

class PictureIndexTest : public ::testing::Test {
protected:
    void SetUp() override { setAssetDir(dir.path().string()); }
    void TearDown() override {
        PictureCache::get().setLoader(nullptr);
        setAssetDir("");
    }
    std::uintmax_t writePicture(const std::string& name, int w, int h) {
        EXPECT_TRUE(writePng(solidImage(w, h, {10, 20, 30, 255}), dir.file(name)));
        return std::filesystem::file_size(dir.file(name));
    }
    void writeIndex(const std::string& body) {
        std::ofstream(dir.file(kPictureIndexFile), std::ios::binary) << "name\twidth\theight\tbytes\n" << body;
    }
    TempDir dir;
};

TEST_F(PictureIndexTest, SizesComeFromTheIndexForTheGeneratorsFilesAndFromHeadersOtherwise) {
    // "ours.png" is 10 x 10 on disk, but the index says 40 x 20: only the index is read.
    const auto ours = writePicture("ours.png", 10, 10);
    const auto real = writePicture("real.png", 30, 12);  // dropped in over a generated file
    writePicture("extra.png", 7, 9);                      // not in the index at all
    writeIndex("ours.png\t40\t20\t" + std::to_string(ours) + "\n" +
               "real.png\t64\t64\t" + std::to_string(real + 1) + "\n" +
               "gone.png\t120\t80\t999\n");
    struct Case {
        const char* name;
        Size size;
        bool placeholder;
    } cases[] = {
        {"ours.png", {40, 20}, false},
        {"real.png", {30, 12}, false},
        {"extra.png", {7, 9}, false},
        {"gone.png", {120, 80}, true},  // missing: the size it would have had
        {"unknown.png", PictureCache::kPlaceholderSize, true},
    };
    installAssetPictures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        const Picture* p = PictureCache::get().picture(c.name);
        EXPECT_EQ(p->size, c.size);
        EXPECT_EQ(p->placeholder, c.placeholder);
        EXPECT_EQ(logs.mentions(c.name), c.placeholder);
    }
}

TEST_F(PictureIndexTest, APlaceholderIsDrawnVisiblyAtItsSize) {
    writeIndex("gone.png\t48\t24\t999\n");
    installAssetPictures();
    LogCapture logs;
    const Image& img = PictureCache::get().picture("gone.png")->image();
    ASSERT_EQ(img.width, 48);
    ASSERT_EQ(img.height, 24);
    int opaque = 0, coloured = 0;
    for (const std::uint32_t word : img.argb) {
        opaque += alphaOf(word) == 255;
        coloured += redOf(word) > 200;
    }
    EXPECT_EQ(opaque, 48 * 24);
    EXPECT_GT(coloured, 48 * 24 / 4) << "a bright pattern, not a blank";
}

TEST_F(PictureIndexTest, BadLinesAreLeftOutAndToldOnce) {
    const auto ok = writePicture("ok.png", 5, 5);
    writeIndex("no numbers here\n\t3\t3\t3\nok.png\t6\t6\t" + std::to_string(ok) + "\nneg.png\t-1\t4\t5\n");
    LogCapture logs;
    const PictureIndex index = readPictureIndex(dir.path().string());
    EXPECT_EQ(index.size(), 1u);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_TRUE(logs.mentions(kPictureIndexFile)) << logs.lines[0];
    EXPECT_TRUE(logs.mentions("line 2")) << logs.lines[0];
}

TEST_F(PictureIndexTest, TheBoxWorthKeepingComesFromTheIndexForTheGeneratorsFilesOnly) {
    const auto len = [&](const char* name) { return std::to_string(writePicture(name, 20, 10)); };
    const std::string boxed = len("boxed.png"), old = len("old.png"), full = len("full.png"),
                      wide = len("wide.png"), real = len("real.png");
    writeIndex("boxed.png\t20\t10\t" + boxed + "\t2\t1\t15\t8\n" +  // line 2
               "old.png\t20\t10\t" + old + "\n" +                    // written before boxes
               "full.png\t20\t10\t" + full + "\t0\t0\t20\t10\n" +  // nothing to cut
               "wide.png\t20\t10\t" + wide + "\t8\t0\t13\t10\n" +  // line 5: past the right edge
               "real.png\t20\t10\t" + real + "1\t2\t1\t15\t8\n");  // real art dropped in
    LogCapture logs;
    installAssetPictures();
    struct Case {
        const char* name;
        std::optional<PixelBox> kept;
    } cases[] = {
        {"boxed.png", PixelBox{2, 1, 15, 8}},
        {"old.png", std::nullopt},
        {"full.png", std::nullopt},
        {"wide.png", std::nullopt},
        {"real.png", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture* p = PictureCache::get().picture(c.name);
        EXPECT_EQ(p->size, (Size{20, 10}));
        EXPECT_EQ(p->kept, c.kept);
    }
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_TRUE(logs.mentions("line 5")) << logs.lines[0];
    EXPECT_TRUE(logs.mentions("wide.png")) << logs.lines[0];
}

TEST_F(PictureIndexTest, AFolderWithoutAnIndexTakesPlaceholderSizesFromTheBuiltSet) {
    const PictureIndex built = readPictureIndex(builtAssetDir());
    ASSERT_FALSE(built.empty()) << "the build writes " << kPictureIndexFile;
    const auto& [name, entry] = *built.begin();
    installAssetPictures();
    LogCapture logs;
    const Picture* p = PictureCache::get().picture(name);
    EXPECT_TRUE(p->placeholder);
    EXPECT_EQ(p->size, entry.size);
}

}  // namespace
