// Pictures cut to the box of what they show: the pixels kept are the box (one transparent
// texel around what shows), a quad of the picture shows the same as the whole picture did,
// in the software renderer, bilinear and nearest, however it is stretched, turned, flipped
// or cut; and a file the box does not belong to is told and shown cut.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/draw_list.hpp"
#include "engine/core/picture.hpp"
#include "engine/render/software_renderer.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

constexpr int kW = 16, kH = 15;  // cut unevenly: 3 and 4 columns, 2 and 5 rows
constexpr PixelBox kBox{3, 2, 9, 8};  // what shows is x 4..10, y 3..8

// A picture that shows colours of every kind (half-transparent too) in x 4..10, y 3..8.
Image fixture() {
    Image img = solidImage(kW, kH, {0, 0, 0, 0});
    for (int y = 3; y <= 8; ++y)
        for (int x = 4; x <= 10; ++x)
            setTexel(img, x, y, {std::uint8_t(x * 23), std::uint8_t(y * 29), std::uint8_t(200 - x * y),
                                 std::uint8_t((x + y) % 3 == 0 ? 128 : 255)});
    return img;
}

// "whole.png" is kept whole, "cut.png" is the same picture cut to its box, "other.png" is
// cut to that box too but shows a texel outside it (an index that is not the file's), and
// "blank.png" shows nothing.
class FixtureLoader : public PictureLoader {
public:
    std::optional<Size> probe(const std::string&) override { return Size{kW, kH}; }
    std::optional<Image> decode(const std::string& name) override {
        Image img = fixture();
        if (name == "other.png") setTexel(img, 14, 10, kWhite);
        if (name == "blank.png") img = solidImage(kW, kH, {0, 0, 0, 0});
        return img;
    }
    std::optional<PixelBox> keptBox(const std::string& name) override {
        if (name == "whole.png") return std::nullopt;
        return name == "blank.png" ? PixelBox{} : kBox;
    }
};

class PictureTrimTest : public ::testing::Test {
protected:
    void SetUp() override { PictureCache::get().setLoader(std::make_shared<FixtureLoader>()); }
    void TearDown() override { PictureCache::get().setLoader(nullptr); }
    static const Picture* picture(const std::string& name) { return PictureCache::get().picture(name); }
};

TEST_F(PictureTrimTest, APictureKeepsOnlyItsBoxButKeepsItsWholeSize) {
    const Picture* cut = picture("cut.png");
    EXPECT_EQ(cut->size, (Size{kW, kH}));
    const Image& img = cut->image();
    ASSERT_EQ(img.width, kBox.width);
    ASSERT_EQ(img.height, kBox.height);
    const Image whole = fixture();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            ASSERT_EQ(texel(img, x, y).a, texel(whole, x + kBox.x, y + kBox.y).a) << x << "," << y;
    EXPECT_EQ(cut->bytes(), std::size_t(kBox.width * kBox.height * 4));
    EXPECT_EQ(picture("whole.png")->image().width, kW);
}

TEST_F(PictureTrimTest, APictureShowingNothingKeepsOneTexelAndAddsNoQuads) {
    const Picture* blank = picture("blank.png");
    EXPECT_EQ(blank->image().width * blank->image().height, 1);
    DrawList list;
    DrawQuad q;
    q.picture = blank;
    q.image = list.pixelsOf(*blank);
    q.source = wholePicture(*blank, q.image);
    q.size = blank->size;
    list.add(q);
    EXPECT_TRUE(list.quads.empty());
}

TEST_F(PictureTrimTest, AFileThatDoesNotFitItsBoxIsToldOnceAndShownCut) {
    LogCapture logs;
    const Picture* other = picture("other.png");
    EXPECT_EQ(other->image().width, kBox.width);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_TRUE(logs.mentions("other.png")) << logs.lines[0];
    PictureCache::get().uploaded(*other);  // lets the pixels go: decoded again, not told again
    (void)other->image();
    EXPECT_EQ(logs.lines.size(), 1u);
}

struct QuadCase {
    const char* what;
    Rect source;  // in the whole picture's pixels
    Size size;
    float turn;   // degrees
    bool flipX, flipY;
};

// Draws the quad of `name` centred in a 64 x 64 target; `decode` as DrawList::decodeImages.
DrawList listOf(const Picture* p, const QuadCase& c, bool decode) {
    DrawList list;
    list.decodeImages = decode;
    DrawQuad q;
    q.picture = p;
    q.image = list.pixelsOf(*p);
    q.source = c.source;
    q.size = c.size;
    q.transform = Affine::translation({32, 32}) * Affine::rotation(c.turn) *
                  Affine::translation({-c.size.width / 2, -c.size.height / 2});
    q.flipX = c.flipX;
    q.flipY = c.flipY;
    list.add(q);
    return list;
}

TEST_F(PictureTrimTest, AQuadOfTheCutPictureDrawsWhatTheWholeOneDid) {
    const QuadCase cases[] = {
        {"as it is", Rect(0, 0, kW, kH), {kW, kH}, 0, false, false},
        {"stretched", Rect(0, 0, kW, kH), {40, 27}, 0, false, false},
        {"shrunk", Rect(0, 0, kW, kH), {11, 7}, 0, false, false},
        {"turned", Rect(0, 0, kW, kH), {32, 24}, 30, false, false},
        {"a quarter turn", Rect(0, 0, kW, kH), {32, 24}, 90, false, false},
        {"flipped across", Rect(0, 0, kW, kH), {32, 24}, 0, true, false},
        {"flipped upside down", Rect(0, 0, kW, kH), {32, 24}, 0, false, true},
        {"flipped both and turned", Rect(0, 0, kW, kH), {32, 24}, 45, true, true},
        {"part inside the box", Rect(5, 4, 4, 3), {24, 18}, 0, false, false},
        {"part across the box's edge", Rect(0, 6, 8, 6), {32, 24}, 0, true, false},
        {"part of fractional texels", Rect(1.5f, 2.25f, 9.5f, 7.5f), {30, 20}, 10, false, true},
    };
    for (const Sampling sampling : {Sampling::Bilinear, Sampling::Nearest})
        for (const QuadCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (sampling == Sampling::Bilinear ? " bilinear" : " nearest"));
            SoftwareRenderer whole(64, 64, {64, 64}), cut(64, 64, {64, 64});
            whole.setSampling(sampling);
            cut.setSampling(sampling);
            whole.render(listOf(picture("whole.png"), c, true));
            const DrawList cutList = listOf(picture("cut.png"), c, true);
            cut.render(cutList);
            int differ = 0, worst = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const Color a = whole.pixel(x, y), b = cut.pixel(x, y);
                    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                    differ += d > 0;
                    worst = std::max(worst, d);
                }
            EXPECT_EQ(differ, 0) << "worst by " << worst;
            // The texture path makes the same quad before any pixel is decoded.
            const DrawList undecoded = listOf(picture("cut.png"), c, false);
            ASSERT_EQ(undecoded.quads.size(), cutList.quads.size());
            if (!cutList.quads.empty()) {
                EXPECT_EQ(undecoded.quads[0].source, cutList.quads[0].source);
                EXPECT_EQ(undecoded.quads[0].size, cutList.quads[0].size);
            }
        }
}

TEST_F(PictureTrimTest, AQuadShowingOnlyTransparentTexelsIsNotAdded) {
    const QuadCase outside{"outside", Rect(12, 0, 4, 2), {8, 4}, 0, false, false};
    EXPECT_TRUE(listOf(picture("cut.png"), outside, true).quads.empty());
    EXPECT_EQ(listOf(picture("whole.png"), outside, true).quads.size(), 1u);
}

}  // namespace
