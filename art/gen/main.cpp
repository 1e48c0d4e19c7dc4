// clinic_artgen: draws every picture, particle file and skeleton of the game into a folder.
//   clinic_artgen DIR                          the whole set, plus DIR/manifest.tsv and
//                                              the size index DIR/picture-sizes.tsv
//   clinic_artgen --contact-sheet FILE [DIR]   one sheet of the pictures found in DIR
#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "art/gen/canvas.hpp"
#include "art/gen/contact_sheet.hpp"
#include "art/gen/kept_box.hpp"
#include "art/gen/painters.hpp"
#include "art/gen/particles.hpp"
#include "art/gen/skeletons.hpp"
#include "art/manifest.hpp"

namespace {

bool makeOne(const art::AssetRecipe& r, const std::filesystem::path& dir) {
    switch (r.kind) {
        case art::AssetKind::Picture: {
            if (r.look == art::Look::SkeletonPage) return true;  // written with its skeleton
            art::Canvas canvas(r.width, r.height);
            art::paintPicture(canvas, r);
            return canvas.savePng(dir / r.name);
        }
        case art::AssetKind::Particle: return art::writeParticleList(r.name, dir);
        case art::AssetKind::Skeleton: return art::writeSkeleton(r.name.substr(0, r.name.size() - 5), dir);
        default: return true;
    }
}

// Runs job(i) for every i in [0, count) on a few threads, the lowest first.
template <class Job>
void inParallel(std::size_t count, Job job) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> threads;
    const unsigned n = std::max(2u, std::min(16u, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < n; ++i) threads.emplace_back(work);
    for (auto& t : threads) t.join();
}

// Each picture's size, file length and the box worth keeping, so the game knows sizes
// without opening the files, tells a file of ours from real art put in its place, and
// keeps only the pixels that show.
bool writePictureIndex(const std::filesystem::path& dir) {
    std::vector<const art::AssetRecipe*> pictures;
    for (const auto& r : art::assetManifest())
        if (r.kind == art::AssetKind::Picture) pictures.push_back(&r);
    std::vector<std::optional<art::KeptBox>> boxes(pictures.size());
    inParallel(pictures.size(), [&](std::size_t i) { boxes[i] = art::keptBoxOfFile(dir / pictures[i]->name); });
    std::ofstream out(dir / "picture-sizes.tsv", std::ios::binary);
    out << "name\twidth\theight\tbytes\tbox_x\tbox_y\tbox_width\tbox_height\n";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const art::AssetRecipe& r = *pictures[i];
        std::error_code error;
        const auto bytes = std::filesystem::file_size(dir / r.name, error);
        if (error || !boxes[i]) return false;
        const art::KeptBox& b = *boxes[i];
        out << r.name << '\t' << r.width << '\t' << r.height << '\t' << bytes << '\t' << b.x << '\t' << b.y
            << '\t' << b.width << '\t' << b.height << '\n';
    }
    return bool(out);
}

int generate(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const auto& rows = art::assetManifest();
    std::atomic<int> failures{0};
    // The biggest pictures first, so no thread is left with a patient at the end.
    std::vector<const art::AssetRecipe*> order;
    for (const auto& r : rows) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->width * a->height > b->width * b->height; });
    inParallel(order.size(), [&](std::size_t i) {
        if (!makeOne(*order[i], dir)) ++failures;
    });
    std::ofstream tsv(dir / "manifest.tsv", std::ios::binary);
    art::writeManifestTsv(tsv);
    if (failures == 0 && !writePictureIndex(dir)) ++failures;
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--contact-sheet") {
        std::filesystem::path dir = args.size() >= 3 ? std::filesystem::path(args[2]) : std::filesystem::path(CLINIC_ASSET_DIR);
        return art::writeContactSheet(dir, args[1]) ? 0 : 1;
    }
    // A word that looks like an option is never taken for the folder to fill.
    if (args.size() == 1 && !args[0].starts_with('-')) return generate(args[0]);
    const bool help = args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
    (help ? std::cout : std::cerr) << "usage: clinic_artgen DIR | clinic_artgen --contact-sheet FILE [DIR]\n";
    return help ? 0 : 2;
}
