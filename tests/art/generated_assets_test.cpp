// The generated asset folder against the manifest: every picture decodes at its listed size,
// every particle file and skeleton reads, and the asset check finds nothing wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "art/asset_check.hpp"
#include "art/manifest.hpp"

namespace {

const std::filesystem::path kAssets = CLINIC_ASSET_DIR;

TEST(GeneratedAssets, EveryPictureDecodesAtItsManifestSize) {
    for (const auto& r : art::assetManifest()) {
        if (r.kind != art::AssetKind::Picture) continue;
        auto size = art::readPngSize(kAssets / r.name);
        // A picture that does not read ends the test, as its size is used next; wrong sizes are
        // gathered over the whole manifest.
        ASSERT_TRUE(size) << r.name << " does not decode";
        EXPECT_EQ(size->width, r.width) << r.name;
        EXPECT_EQ(size->height, r.height) << r.name;
    }
}

TEST(GeneratedAssets, AssetCheckFindsTheWholeSet) {
    auto report = art::checkAssets(kAssets);
    // Both lists go into the message, so one failing run names all the files at fault.
    std::ostringstream why;
    for (const auto& m : report.missing) why << "missing " << m << "\n";
    for (const auto& u : report.unreadable) why << "unreadable " << u << "\n";
    EXPECT_TRUE(report.ok()) << why.str();
}

// Maps each key to the element right after it, so a duration key followed by a real gives that
// real's node. The nodes are handles into doc, which the caller must keep alive while using the
// map. A file that does not load gives an empty map.
std::map<std::string, pugi::xml_node> plistDict(pugi::xml_document& doc, const std::filesystem::path& file) {
    std::map<std::string, pugi::xml_node> values;
    if (!doc.load_file(file.c_str())) return values;
    auto dict = doc.child("plist").child("dict");
    for (auto key = dict.child("key"); key; key = key.next_sibling("key")) values[key.text().get()] = key.next_sibling();
    return values;
}

// Bursts must end by themselves; the scrubbing effects run while they are shown.
TEST(GeneratedAssets, ParticleFilesNameTheirPictureAndEndWhenTheyShould) {
    const std::map<std::string, bool> finite = {{"ToolFin_5.plist", true},
                                                {"PhaseCompleteParticle.plist", true},
                                                {"TethBrshPar.plist", false},
                                                {"S1RtnDstPar.plist", false}};
    for (const auto& [name, ends] : finite) {
        pugi::xml_document doc;
        auto values = plistDict(doc, kAssets / name);
        ASSERT_FALSE(values.empty()) << name;
        ASSERT_TRUE(values.count("textureFileName")) << name;
        const std::string picture = values["textureFileName"].text().get();
        // The picture is looked up in the manifest, not on disk.
        EXPECT_NE(art::findAsset(picture), nullptr) << name << " names " << picture;
        // A duration of zero or less counts as endless. A missing number reads as 0, so an effect
        // that should end fails without one, as do the two checks below.
        EXPECT_EQ(values["duration"].text().as_double() > 0, ends) << name;
        EXPECT_GT(values["maxParticles"].text().as_int(), 0) << name;
        EXPECT_GT(values["particleLifespan"].text().as_double(), 0) << name;
    }
}

struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;
};

// Reads the first line as the page name, then collects regions by indentation. An unindented line
// without a colon starts a region, and the indented lines after it describe that region.
// Unindented lines with a colon are page settings and are passed over.
std::map<std::string, AtlasRegion> readAtlas(const std::filesystem::path& file, std::string& page) {
    std::ifstream in(file);
    std::map<std::string, AtlasRegion> regions;
    std::string line, current;
    std::getline(in, page);
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            if (line.find(':') == std::string::npos) current = line;
            continue;
        }
        if (current.empty()) continue;
        // The entry is made by the first indented line, so a name with nothing under it does not
        // appear in the result.
        auto& r = regions[current];
        if (line.find("xy:") != std::string::npos) {
            std::sscanf(line.c_str(), " xy: %d, %d", &r.x, &r.y);
        } else if (line.find("size:") != std::string::npos) {
            // A line such as "  size: 40, 30" gives w 40 and h 30; indented lines with other
            // labels leave the region as it is.
            std::sscanf(line.c_str(), " size: %d, %d", &r.w, &r.h);
        }
    }
    return regions;
}

// The name has no extension, because the skeleton, its atlas and its page picture all share it.
struct SkeletonCase {
    const char* name;
    std::vector<std::string> animations;
};

// Skeletons: bones parents first, every attachment has its atlas region inside the page,
// the animations the scenes start exist and move something.
TEST(GeneratedAssets, SkeletonsHoldTheirAnimationsAndRegions) {
    const SkeletonCase cases[] = {{"loading", {"Idle"}},
                                  {"MainScrn", {"Idle"}},
                                  {"girl_1", {"Sit_Sad_EB", "Sit_Sad_EB2"}},
                                  {"boy_2", {"Sit_Sad_EB", "Sit_Sad_EB2"}},
                                  {"boy_1", {"Sit_Sad_EB", "Sit_Sad_EB2"}},
                                  {"girl_2", {"Sit_Sad_EB", "Sit_Sad_EB2"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ifstream in(kAssets / (std::string(c.name) + ".json"));
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // line turns into a plain test failure.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        std::set<std::string> bones;
        for (const auto& b : doc["bones"]) {
            if (b.contains("parent")) {
                // The set holds only the bones read so far, so a parent listed after its child
                // fails here even though it exists.
                EXPECT_TRUE(bones.count(b["parent"].get<std::string>())) << b["name"];
            }
            bones.insert(b["name"].get<std::string>());
        }
        std::string page;
        auto regions = readAtlas(kAssets / (std::string(c.name) + ".atlas"), page);
        EXPECT_EQ(page, std::string(c.name) + ".png");
        auto pageSize = art::readPngSize(kAssets / page);
        ASSERT_TRUE(pageSize);
        for (const auto& slot : doc["slots"]) {
            EXPECT_TRUE(bones.count(slot["bone"].get<std::string>())) << slot["name"];
            // A slot missing from the skin gives a null here: the contains check then fails and
            // the loop below has nothing to visit.
            const auto& attachments = doc["skins"]["default"][slot["name"].get<std::string>()];
            EXPECT_TRUE(attachments.contains(slot["attachment"].get<std::string>())) << slot["name"];
            // Goes through all the attachments the skin offers for the slot, not just the one it
            // starts with.
            for (const auto& [attachment, box] : attachments.items()) {
                ASSERT_TRUE(regions.count(attachment)) << attachment;
                const auto& r = regions[attachment];
                // A region may touch the page's edge: on a page 256 wide, x 200 with w 56 fits and
                // w 57 does not.
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= pageSize->width && r.y + r.h <= pageSize->height) << attachment;
            }
        }
        for (const auto& name : c.animations) {
            ASSERT_TRUE(doc["animations"].contains(name)) << name;
            // An animation without a bones part reads as null, which counts as empty and fails as
            // well.
            EXPECT_FALSE(doc["animations"][name]["bones"].empty()) << name;
        }
    }
}

}  // namespace
