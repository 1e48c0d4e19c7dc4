// clinic_soundgen OUTDIR: renders every sound of the manifest and writes it as MP3 into
// OUTDIR. `clinic_soundgen --list` prints the manifest instead.
#include "art/sound/mp3_encoder.hpp"
#include "art/sound/sound_manifest.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace art::sound;

namespace {

bool writeFile(const fs::path& path, const Bytes& bytes) {
    // Written beside the target and renamed, so a reader never sees half a file.
    const fs::path tmp = path.string() + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

int listManifest() {
    for (const SoundEntry& e : soundManifest())
        std::cout << e.name << (e.loops ? "  [loop]  " : "  ") << e.description << '\n';
    return 0;
}

int generate(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::cerr << "clinic_soundgen: cannot create " << dir << ": " << ec.message() << '\n';
        return 1;
    }
    const auto& table = soundManifest();
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> bytesWritten{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    auto worker = [&] {
        for (std::size_t i; (i = next++) < table.size();) {
            const SoundEntry& e = table[i];
            const Bytes mp3 = encodeMp3(renderSound(e), e.kbps, e.loops);
            if (mp3.empty() || !writeFile(dir / e.name, mp3)) {
                std::lock_guard lock(logMutex);
                std::cerr << "clinic_soundgen: could not encode or write " << (dir / e.name) << '\n';
                failed = true;
            }
            bytesWritten += mp3.size();
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    pool.clear();
    if (failed) return 1;
    std::cout << "clinic_soundgen: " << table.size() << " sounds, " << bytesWritten / 1024 << " KiB in " << dir.string()
              << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--list") return listManifest();
    if (argc != 2) {
        std::cerr << "usage: clinic_soundgen OUTDIR | --list\n";
        return 2;
    }
    return generate(argv[1]);
}
