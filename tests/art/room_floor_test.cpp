// The tiled floors of the rooms reach both edges of the picture on every row of tiles: a row
// shifted half a tile must not leave the wall or the grass showing at the left edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/png_loader.hpp"
#include "engine/core/argb.hpp"

namespace {

const std::filesystem::path kAssets = CLINIC_ASSET_DIR;

struct Rgb {
    std::uint8_t r, g, b;
};

struct TiledRoom {
    const char* picture;
    Rgb tileA, tileB;  // the two tile colours, opaque
};

bool isTile(std::uint32_t px, const TiledRoom& room) {
    const auto same = [&](const Rgb& c) {
        return engine::redOf(px) == c.r && engine::greenOf(px) == c.g && engine::blueOf(px) == c.b;
    };
    return same(room.tileA) || same(room.tileB);
}

TEST(RoomFloors, EveryRowOfTilesReachesTheLeftAndRightEdges) {
    const TiledRoom rooms[] = {
        {"Com_BG.png", {240, 245, 250}, {200, 225, 240}},
        {"mainscreenbg.png", {240, 220, 190}, {225, 200, 165}},
    };
    for (const auto& room : rooms) {
        std::ifstream in(kAssets / room.picture, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const auto img = engine::decodePng(bytes, room.picture);
        ASSERT_TRUE(img) << room.picture;
        int floorRows = 0;
        for (int y = 0; y < img->height; ++y) {
            const auto at = [&](int x) { return img->argb[std::size_t(y) * img->width + x]; };
            if (!isTile(at(img->width / 2), room)) continue;
            ++floorRows;
            EXPECT_TRUE(isTile(at(1), room)) << room.picture << " row " << y << " left edge";
            EXPECT_TRUE(isTile(at(img->width - 2), room)) << room.picture << " row " << y << " right edge";
        }
        EXPECT_GT(floorRows, 100) << room.picture << ": no tiled floor found";
    }
}

}  // namespace
