// A missing picture never makes the game unfinishable: its placeholder keeps the size the
// picture would have had, so its drop zone or tool can still be hit. For every picture of
// the set, removed alone, the autoplay still finishes every operation.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "art/manifest.hpp"
#include "engine/assets/asset_files.hpp"
#include "engine/core/picture.hpp"
#include "runner/autoplay.hpp"
#include "runner/session.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> pictureNames() {
    std::vector<std::string> names;
    for (const art::AssetRecipe& r : art::assetManifest())
        if (r.kind == art::AssetKind::Picture) names.push_back(r.name);
    return names;
}

// The built set seen through links, less one picture.
class SetWithoutOne {
public:
    explicit SetWithoutOne(const std::string& missing)
        : dir_(fs::temp_directory_path() / ("clinic-without-" + std::to_string(::getpid()) + "-" + missing)) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::recursive_directory_iterator(engine::builtAssetDir())) {
            const fs::path rel = fs::relative(entry.path(), engine::builtAssetDir());
            if (entry.is_directory()) fs::create_directories(dir_ / rel);
            else if (rel.generic_string() != missing) fs::create_symlink(fs::absolute(entry.path()), dir_ / rel);
        }
        engine::setAssetDir(dir_.string());
    }
    ~SetWithoutOne() {
        engine::setAssetDir("");
        fs::remove_all(dir_);
    }

private:
    fs::path dir_;
};

class MissingPicture : public ::testing::TestWithParam<std::string> {};

TEST_P(MissingPicture, LeavesEveryOperationFinishable) {
    const std::string& name = GetParam();
    SetWithoutOne assets(name);
    std::ostringstream out;
    runner::Session session(out);
    const art::AssetRecipe* recipe = art::findAsset(name);
    ASSERT_NE(recipe, nullptr);
    const engine::Picture* placeholder = engine::PictureCache::get().picture(name);
    EXPECT_TRUE(placeholder->placeholder);
    EXPECT_EQ(placeholder->size, (engine::Size{float(recipe->width), float(recipe->height)}));
    EXPECT_TRUE(runner::Autoplay(session).tour()) << out.str().substr(0, 2000);
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string s = info.param;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(EachPicture, MissingPicture, ::testing::ValuesIn(pictureNames()), testName);

}  // namespace
