// PNG pictures: sizes from the header alone, every stored layout decoded to the same colours
// (premultiplied), and bad files reported once and replaced by the cache's placeholder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/png_loader.hpp"
#include "engine/core/argb.hpp"
#include "render_png_fixtures.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void putBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A picture with four different corners, to see rows and columns land right.
Image corners(int w, int h) {
    Image img = solidImage(w, h, {10, 20, 30, 255});
    setTexel(img, 0, 0, kRed);
    setTexel(img, w - 1, 0, kGreen);
    setTexel(img, 0, h - 1, kBlue);
    setTexel(img, w - 1, h - 1, {255, 255, 255, 64});
    return img;
}

class PngFiles : public ::testing::Test {
protected:
    void SetUp() override { setAssetDir(dir.path().string()); }
    void TearDown() override { setAssetDir(""); }
    TempDir dir;
};

}  // namespace

TEST_F(PngFiles, WrittenPixelsDecodeUnchanged) {
    const Image img = corners(5, 3);
    ASSERT_TRUE(writePng(img, dir.file("c.png")));
    PngPictureLoader loader;
    const auto size = loader.probe("c.png");
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (Size{5, 3}));
    const auto back = loader.decode("c.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->argb, img.argb);
}

// Screenshots are written with light compression: still every pixel comes back, in pictures
// of any width and with every alpha over many colours.
TEST_F(PngFiles, WrittenPicturesOfEveryAlphaComeBackExactly) {
    for (const int width : {1, 7, 256, 769}) {
        SCOPED_TRACE(width);
        Image img;
        img.width = width;
        img.height = 37;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const std::uint32_t alpha = std::uint32_t(x * 7 + y) & 255, mix = std::uint32_t(x * 31 + y * 97);
                img.argb.push_back(alpha << 24 | (mix & 0xffffff));
            }
        premultiplyAll(img.argb);
        ASSERT_TRUE(writePng(img, dir.file("every.png")));
        const auto back = PngPictureLoader().decode("every.png");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->argb, img.argb);
    }
}

TEST_F(PngFiles, EveryStoredLayoutDecodesToStraightRgba) {
    const std::vector<png_color> palette = {{255, 0, 0}, {0, 0, 255}};
    struct Case {
        const char* what;
        PngLayout layout;
        std::vector<std::vector<png_byte>> rows;  // 2x2 pictures
        Color topLeft, bottomRight;
        bool usePalette = false;
    } cases[] = {
        {"palette with transparency", {PNG_COLOR_TYPE_PALETTE, 8}, {{0, 1}, {0, 1}}, kRed, {0, 0, 255, 128}, true},
        {"4-bit palette", {PNG_COLOR_TYPE_PALETTE, 4}, {{0x01}, {0x01}}, kRed, {0, 0, 255, 128}, true},
        {"grey", {PNG_COLOR_TYPE_GRAY, 8}, {{0, 255}, {255, 100}}, kBlack, {100, 100, 100, 255}},
        {"1-bit grey", {PNG_COLOR_TYPE_GRAY, 1}, {{0x40}, {0x80}}, kBlack, kBlack},
        {"grey with alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {{255, 255, 0, 0}, {0, 0, 50, 128}}, kWhite, {50, 50, 50, 128}},
        {"16-bit RGBA", {PNG_COLOR_TYPE_RGBA, 16},
         {{0xff, 0xff, 0, 0, 0, 0, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0xff, 0xff},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}},
         kRed, kBlue},
        {"interlaced RGB", {PNG_COLOR_TYPE_RGB, 8, true},
         {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}}, kRed, kWhite},
    };
    const std::vector<png_byte> trns = {255, 128};
    PngPictureLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeRawPng(dir.file("l.png"), 2, 2, c.layout, c.rows,
                                c.usePalette ? palette : std::vector<png_color>{},
                                c.usePalette ? trns : std::vector<png_byte>{}));
        const auto img = loader.decode("l.png");
        ASSERT_TRUE(img);
        ASSERT_EQ(img->argb.size(), 4u);
        EXPECT_COLOR(texel(*img, 0, 0), c.topLeft, 1);
        EXPECT_COLOR(texel(*img, 1, 1), c.bottomRight, 1);
    }
}

TEST_F(PngFiles, ProbeReadsTheHeaderOnly) {
    // A valid header over a body of rubbish: the size is there, the pixels are not.
    ASSERT_TRUE(writePng(corners(300, 200), dir.file("real.png")));
    const std::string bytes = fileBytes(dir.file("real.png"));
    putBytes(dir.file("header_only.png"), bytes.substr(0, 33) + std::string(500, 'x'));
    LogCapture logs;
    PngPictureLoader loader;
    EXPECT_EQ(loader.probe("header_only.png"), (Size{300, 200}));
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_FALSE(loader.decode("header_only.png"));
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_TRUE(logs.mentions("header_only.png"));
}

TEST_F(PngFiles, BadFilesLogOneLineNamingTheFile) {
    ASSERT_TRUE(writePng(corners(64, 64), dir.file("real.png")));
    const std::string good = fileBytes(dir.file("real.png"));
    std::string scrambled = good;
    for (std::size_t i = 40; i < scrambled.size() - 20; ++i) scrambled[i] = char(scrambled[i] ^ 0x5a);
    std::string huge = good;  // claims 100000 x 100000
    huge[16] = 0, huge[17] = 1, huge[18] = char(0x86), huge[19] = char(0xa0);
    struct Case {
        const char* what;
        std::string bytes;
        bool probeOk;  // the header alone looks right
    } cases[] = {
        {"empty", "", false},
        {"not a png", "GIF89a, clearly something else entirely", false},
        {"truncated header", good.substr(0, 12), false},
        {"truncated body", good.substr(0, good.size() / 2), true},
        {"scrambled data", scrambled, true},
        {"absurd size", huge, false},
    };
    PngPictureLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putBytes(dir.file("bad.png"), c.bytes);
        {
            LogCapture logs;
            EXPECT_EQ(loader.probe("bad.png").has_value(), c.probeOk);
            EXPECT_EQ(logs.lines.size(), c.probeOk ? 0u : 1u);
        }
        LogCapture logs;
        EXPECT_FALSE(loader.decode("bad.png"));
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_TRUE(logs.mentions("bad.png")) << logs.lines[0];
    }
}

TEST_F(PngFiles, CacheShowsAPlaceholderForABrokenPicture) {
    ASSERT_TRUE(writePng(corners(40, 30), dir.file("real.png")));
    const std::string good = fileBytes(dir.file("real.png"));
    putBytes(dir.file("cut.png"), good.substr(0, good.size() - 30));
    installAssetPictures();
    LogCapture logs;
    const Picture* cut = PictureCache::get().picture("cut.png");
    EXPECT_EQ(cut->size, (Size{40, 30}));  // known before any decoding
    const Image& img = cut->image();
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(img.height, 30);
    EXPECT_TRUE(logs.mentions("cut.png"));
    const Picture* missing = PictureCache::get().picture("nowhere.png");
    EXPECT_TRUE(missing->placeholder);
    EXPECT_EQ(missing->size, PictureCache::kPlaceholderSize);
    const Picture* real = PictureCache::get().picture("real.png");
    EXPECT_FALSE(real->placeholder);
    EXPECT_COLOR(texel(real->image(), 0, 0), kRed, 0);
    PictureCache::get().setLoader(nullptr);
}

TEST_F(PngFiles, WritingWhereNoFolderIsFailsWithALogLine) {
    LogCapture logs;
    EXPECT_FALSE(writePng(corners(2, 2), dir.file("no/such/folder/x.png")));
    EXPECT_TRUE(logs.mentions("x.png"));
    EXPECT_FALSE(writePng(Image{}, dir.file("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}
