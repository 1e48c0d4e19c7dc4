// Where two frames differ: the boxes a window repaints cover every quad that changed, came
// or went, and leave alone what stayed the same.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/damage.hpp"

using namespace engine;

namespace {

DrawQuad box(Rect r, std::uint8_t shade = 200) {
    DrawQuad q;
    q.size = r.size;
    q.source = Rect(0, 0, r.size.width, r.size.height);
    q.transform = Affine::translation(r.origin);
    q.tint = {shade, shade, shade, 255};
    return q;
}

// A screen background, two far-apart buttons and a mascot in between.
DrawList menu() {
    DrawList l;
    l.add(box(Rect(0, 0, 768, 1024), 90));
    l.add(box(Rect(20, 900, 100, 100)));
    l.add(box(Rect(300, 400, 200, 250)));
    l.add(box(Rect(650, 20, 100, 100)));
    return l;
}

bool covered(const std::vector<Rect>& areas, const Rect& r) {
    for (const Rect& a : areas)
        if (a.minX() <= r.minX() && a.minY() <= r.minY() && a.maxX() >= r.maxX() && a.maxY() >= r.maxY())
            return true;
    return false;
}

float coveredArea(const std::vector<Rect>& areas) {
    float sum = 0;
    for (const Rect& a : areas) sum += a.size.width * a.size.height;
    return sum;
}

struct Case {
    const char* name;
    std::function<void(DrawList&)> change;
    std::vector<Rect> mustCover;
    float mostArea;  // an upper bound on what is repainted
};

}  // namespace

TEST(Damage, RepaintsWhatChangedAndNothingElse) {
    const Case cases[] = {
        {"nothing changed", [](DrawList&) {}, {}, 0},
        {"the mascot moved up",
         [](DrawList& l) { l.quads[2].transform = Affine::translation({300, 410}); },
         {Rect(300, 400, 200, 250), Rect(300, 410, 200, 250)}, 200 * 260},
        {"a button fades a little", [](DrawList& l) { l.quads[3].tint.a = 254; }, {Rect(650, 20, 100, 100)}, 100 * 100},
        {"a sparkle appears in the middle",
         [](DrawList& l) { l.quads.insert(l.quads.begin() + 2, box(Rect(600, 600, 30, 30))); },
         {Rect(600, 600, 30, 30)}, 30 * 30},
        {"the top button is gone", [](DrawList& l) { l.quads.erase(l.quads.begin() + 1); }, {Rect(20, 900, 100, 100)}, 100 * 100},
        {"both buttons pulse: two small boxes, not one spanning the screen",
         [](DrawList& l) {
             l.quads[1].transform = Affine::translation({22, 902});
             l.quads[3].transform = Affine::translation({652, 22});
         },
         {Rect(20, 900, 102, 102), Rect(650, 20, 102, 102)}, 2 * 102 * 102},
        {"a clip around the mascot narrows",
         [](DrawList& l) {
             const DrawList all = l;
             l.clear();
             for (std::size_t i = 0; i < all.quads.size(); ++i) {
                 if (i == 2) l.pushClip({Rect(350, 450, 50, 50)});
                 l.add(all.quads[i]);
                 if (i == 2) l.popClip();
             }
         },
         {Rect(300, 400, 200, 250)}, 200 * 250},
        {"the fade's veil over everything",
         [](DrawList& l) { l.add(box(Rect(0, 0, 768, 1024), 0)); }, {Rect(0, 0, 768, 1024)}, 768 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawList before = menu();
        DrawList after = menu();
        c.change(after);
        const std::vector<Rect> areas = changedAreas(before, after);
        for (const Rect& r : c.mustCover) EXPECT_TRUE(covered(areas, r)) << r.minX() << "," << r.minY();
        EXPECT_LE(coveredArea(areas), c.mostArea);
    }
}

TEST(Damage, ManyScatteredChangesMergeIntoAFewBoxesThatStillCoverThem) {
    DrawList before, after;
    for (int i = 0; i < 40; ++i) {
        const Rect r(float(i % 8) * 90, float(i / 8) * 200, 40, 40);
        before.add(box(r));
        after.add(box(Rect(r.minX() + 5, r.minY(), 40, 40)));
    }
    const std::vector<Rect> areas = changedAreas(before, after, 6);
    EXPECT_LE(areas.size(), 6u);
    for (const DrawQuad& q : after.quads) EXPECT_TRUE(covered(areas, quadBounds(after, q)));
    for (const DrawQuad& q : before.quads) EXPECT_TRUE(covered(areas, quadBounds(before, q)));
}

// Boxes repainted in one pass must not overlap (a pixel would be drawn twice over), and
// near ones are not worth two places; boxes far apart stay apart.
TEST(Damage, NearOrOverlappingBoxesJoinAndFarOnesStayApart) {
    const float slack = 1000;
    const struct {
        const char* name;
        std::vector<Rect> boxes;
        std::vector<Rect> joined;
    } cases[] = {
        {"one box", {Rect(10, 10, 50, 50)}, {Rect(10, 10, 50, 50)}},
        {"overlapping", {Rect(0, 0, 100, 100), Rect(50, 50, 100, 100)}, {Rect(0, 0, 150, 150)}},
        {"touching", {Rect(0, 0, 100, 100), Rect(100, 0, 100, 100)}, {Rect(0, 0, 200, 100)}},
        {"a gap of 10 along a side of 100 costs 1000", {Rect(0, 0, 100, 100), Rect(110, 0, 100, 100)},
         {Rect(0, 0, 210, 100)}},
        {"a gap of 11 costs more", {Rect(0, 0, 100, 100), Rect(111, 0, 100, 100)},
         {Rect(0, 0, 100, 100), Rect(111, 0, 100, 100)}},
        {"two small changes far apart", {Rect(100, 800, 300, 100), Rect(500, 300, 120, 120)},
         {Rect(100, 800, 300, 100), Rect(500, 300, 120, 120)}},
        {"joining two makes a box that meets a third",
         {Rect(0, 0, 100, 100), Rect(105, 0, 100, 100), Rect(101, 98, 3, 50)}, {Rect(0, 0, 205, 148)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rect> boxes = c.boxes;
        mergeNearby(boxes, slack);
        EXPECT_EQ(boxes, c.joined);
    }
}

namespace {

// Pictures of 100 x 80 whose pixels keep only the box 30, 20, 40 x 30.
class BoxedLoader : public PictureLoader {
public:
    std::optional<Size> probe(const std::string&) override { return Size{100, 80}; }
    std::optional<Image> decode(const std::string&) override {
        Image img;
        img.width = 100;
        img.height = 80;
        img.argb.assign(100 * 80, 0);
        return img;
    }
    std::optional<PixelBox> keptBox(const std::string&) override { return PixelBox{30, 20, 40, 30}; }
};

}  // namespace

// Seen through boxes, a frame's quads stay where the frame put them: a quad already moved
// onto its picture's kept pixels is not moved again, whatever its flips, part or clip.
TEST(Damage, SeenThroughBoxesQuadsOfCutPicturesStayWhereTheyWere) {
    PictureCache::get().setLoader(std::make_shared<BoxedLoader>());
    struct QuadCase {
        const char* what;
        Rect source;
        bool flipX, flipY, clipped;
    };
    const QuadCase cases[] = {
        {"the whole picture", Rect(0, 0, 100, 80), false, false, false},
        {"flipped both ways", Rect(0, 0, 100, 80), true, true, false},
        {"a part across the box's edge", Rect(10, 30, 40, 40), false, true, false},
        {"through its own clip", Rect(0, 0, 100, 80), true, false, true},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList frame;
        frame.decodeImages = false;
        DrawQuad q = box(Rect(200, 300, 200, 160));
        q.picture = PictureCache::get().picture(c.what);
        q.source = c.source;
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        if (c.clipped) frame.pushClip({Rect(250, 320, 100, 100)});
        frame.add(q);
        if (c.clipped) frame.popClip();
        ASSERT_EQ(frame.quads.size(), 1u);
        DrawList seen;
        restrictTo(frame, {Rect(0, 0, 768, 1024)}, seen);
        ASSERT_EQ(seen.quads.size(), 1u);
        const DrawQuad &was = frame.quads[0], &now = seen.quads[0];
        EXPECT_EQ(now.source, was.source);
        EXPECT_EQ(now.size, was.size);
        EXPECT_EQ(now.transform.tx, was.transform.tx);
        EXPECT_EQ(now.transform.ty, was.transform.ty);
        EXPECT_EQ(quadBounds(seen, now), quadBounds(frame, was));
    }
    PictureCache::get().setLoader(nullptr);
}
