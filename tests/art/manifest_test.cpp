// The manifest itself: names are unique and fully expanded, and the layout choices that the
// scenes rely on hold (tips inside their tools, the patient's eyes and mouth, the markers).
#include <gtest/gtest.h>

#include <set>

#include "art/layout.hpp"
#include "art/manifest.hpp"

namespace {

TEST(Manifest, NamesAreUniqueAndExpanded) {
    std::set<std::string> seen;
    for (const auto& name : art::expectedAssetNames()) {
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
        EXPECT_EQ(name.find('%'), std::string::npos) << name;
    }
}

TEST(Manifest, PicturesHaveASizeAndOthersNameTheirPicture) {
    for (const auto& r : art::assetManifest()) {
        if (r.kind == art::AssetKind::Picture) {
            EXPECT_GT(r.width, 0) << r.name;
            EXPECT_GT(r.height, 0) << r.name;
        } else {
            EXPECT_NE(art::findAsset(r.source), nullptr) << r.name << " names " << r.source;
        }
    }
}

// A tool's working end must lie on its picture, or the child would work with empty air.
TEST(Manifest, ToolTipsLieOnTheirPictures) {
    int tools = 0;
    for (const auto& r : art::assetManifest()) {
        if (r.tip.x == 0 && r.tip.y == 0) continue;
        ++tools;
        EXPECT_TRUE(r.tip.x >= 0 && r.tip.x <= r.width && r.tip.y >= 0 && r.tip.y <= r.height)
            << r.name << " tip (" << r.tip.x << ", " << r.tip.y << ")";
    }
    EXPECT_GT(tools, 30);
}

struct HandCase {
    const char* name;
    art::Pt anchor;  // as the scene sets it
    art::Pt offset;  // the scene's tip offset from the finger
};

// Hand pictures hang from the finger by the scenes' anchors; the tip row must sit at the
// scenes' offsets from it.
TEST(Manifest, HandPicturesPutTheirTipsAtTheScenesOffsets) {
    const HandCase cases[] = {
        {"S1WtrRmvrU.png", {0.5f, 0.87f}, {55, 165}},      {"S1BrushU.png", {0.8f, 0.5f}, {-150, 20}},
        {"S1DustRmvrUAni1.png", {0.34f, 0.91f}, {-95, 135}}, {"S1TngClnrP.png", {0.2f, 0.2f}, {60, 110}},
        {"S1GrnDustRmvrU.png", {0.8f, 0.5f}, {-150, 0}},    {"S2UseTool2.png", {0.8f, 0.8f}, {-125, -150}},
        {"S2UseTool4.png", {0.15f, 0.15f}, {135, 50}},      {"S2UseTool5.png", {0.5f, 0.2f}, {0, 210}},
        {"S2UseTool6.png", {0.2f, 0.2f}, {110, 135}},       {"S3FillMchnU.png", {0.3f, 0.95f}, {-80, 75}},
        {"S3MagniGlsU.png", {0.5f, 0.2f}, {0, 200}},        {"S3XRayU1.png", {0.5f, 0.15f}, {0, -70}},
        {"S4UseTool2.png", {0.5f, 0.3f}, {0, 170}},         {"S4UseTool5.png", {0.8f, 0.8f}, {-115, -130}},
    };
    for (const auto& c : cases) {
        const auto* r = art::findAsset(c.name);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_NEAR(r->tip.x, c.anchor.x * r->width + c.offset.x, 0.5) << c.name;
        EXPECT_NEAR(r->tip.y, c.anchor.y * r->height + c.offset.y, 0.5) << c.name;
    }
}

TEST(Manifest, PatientPictureHoldsItsEyesAndMouth) {
    for (int i = 1; i <= 4; ++i) {
        for (const char* pose : {"Sit", "Normal", "Tear", "SitEB", "XRay1", "XRay2"}) {
            auto name = "Char" + std::to_string(i) + pose + ".png";
            const auto* r = art::findAsset(name);
            ASSERT_NE(r, nullptr) << name;
            EXPECT_EQ(r->width, art::kPatientW) << name;
            EXPECT_EQ(r->height, art::kPatientH) << name;
        }
    }
    // Tear drops start at (598, 1100) and (186, 1100) of the picture, under the eyes.
    EXPECT_NEAR((art::kEyeLeft.x + art::kEyeRight.x) / 2, art::kPatientW / 2.0, 1);
    EXPECT_NEAR(art::kEyeLeft.y, 1100, 20);
    // The mouth layers' centre lies inside the picture, in its lower half.
    const float mouthY = art::kMouth.y - art::kPatientPos.y + art::kPatientH / 2.0f;
    EXPECT_GT(mouthY, 0);
    EXPECT_LT(mouthY, art::kEyeLeft.y - 150);
}

TEST(Manifest, HiddenMarkersAreFingerSized) {
    const auto* marker = art::findAsset("CloseNormal.png");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->width, art::kMarkerSize);
    EXPECT_GE(art::kMarkerSize, 60);  // smaller than a child's fingertip plus a wobble is unfair
}

}  // namespace
