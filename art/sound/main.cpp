// clinic_soundgen OUTDIR: renders every sound of the manifest and writes it as MP3 into
// OUTDIR. `clinic_soundgen --list` prints the manifest instead; `--levels DIR` measures the
// sounds in a folder (these or dropped-in ones); `--mix-levels FILE` finds the loudest
// moments of a recording of the game's output (what SDL's disk audio driver writes:
// SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE build/runner/clinic --autoplay).
#include "art/sound/mastering.hpp"
#include "art/sound/loudness.hpp"
#include "art/sound/mp3_encoder.hpp"
#include "art/sound/sound_manifest.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace art::sound;

namespace {

// Returns false when either the write or the rename fails. The error_code form of rename reports
// instead of throwing, which matters because generate calls this on worker threads, where an
// escaping exception would end the program.
bool writeFile(const fs::path& path, const Bytes& bytes) {
    // Written beside the target and renamed, so a reader never sees half a file.
    const fs::path tmp = path.string() + ".part";
    {
        // The inner scope closes the stream, and so flushes it, before the rename. Truncating
        // discards whatever an interrupted run left under the same .part name.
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

// A file that cannot be opened gives an empty vector, so reportLevels handles a missing file and a
// non-MP3 through the same failed decode.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// One line per manifest sound found in `dir`: rate, sample peak, and both loudness measures.
int reportLevels(const fs::path& dir) {
    std::cout << "name\trate\tpeak dBFS\tmax momentary LUFS\tintegrated LUFS\n";
    std::cout << std::fixed << std::setprecision(1);
    // An unreadable file does not stop the report; it only turns the exit code into 1 at the end.
    int unreadable = 0;
    for (const SoundEntry& e : soundManifest()) {
        const std::optional<Decoded> d = decodeMp3(readFile(dir / e.name));
        if (!d) {
            std::cerr << "clinic_soundgen: " << (dir / e.name) << ": missing or not an MP3\n";
            ++unreadable;
            continue;
        }
        std::cout << e.name << '\t' << d->rate << '\t' << samplePeakDb(d->samples) << '\t'
                  << maxMomentaryLufs(d->samples, d->rate) << '\t' << integratedLufs(d->samples, d->rate) << '\n';
    }
    return unreadable == 0 ? 0 : 1;
}

// The recording as 32-bit float stereo at 44.1 kHz, both channels averaged (a centred sound
// reads as it does in its file). The loudest 400 ms of every second (read with 400 ms of
// overlap, so none is missed); the loudest five seconds printed, at least 3 s apart.
int reportMixLevels(const fs::path& file) {
    const Bytes bytes = readFile(file);
    constexpr std::size_t kFrame = 2 * sizeof(float);
    if (bytes.size() < kFrame * kSampleRate) {
        std::cerr << "clinic_soundgen: " << file << ": missing, or under a second of 32-bit float stereo\n";
        return 1;
    }
    Samples mono(bytes.size() / kFrame);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float lr[2];
        std::memcpy(lr, &bytes[i * kFrame], kFrame);
        mono[i] = 0.5f * (lr[0] + lr[1]);
    }
    const std::size_t stretch = kSampleRate, overlap = kSampleRate * 2 / 5;
    std::vector<std::pair<double, double>> loudest;  // (LUFS, seconds)
    for (std::size_t at = 0; at < mono.size(); at += stretch) {
        const auto end = mono.begin() + long(std::min(mono.size(), at + stretch + overlap));
        loudest.emplace_back(maxMomentaryLufs(Samples(mono.begin() + long(at), end)), double(at) / kSampleRate);
    }
    std::sort(loudest.rbegin(), loudest.rend());
    std::cout << std::fixed << std::setprecision(1) << file.string() << ": " << double(mono.size()) / kSampleRate
              << " s, sample peak " << samplePeakDb(mono) << " dBFS; loudest 400 ms:\n";
    std::vector<double> shown;
    for (const auto& [lufs, at] : loudest) {
        if (shown.size() == 5) break;
        if (std::any_of(shown.begin(), shown.end(), [&](double t) { return std::abs(t - at) < 3; })) continue;
        shown.push_back(at);
        std::cout << "  " << lufs << " LUFS in the second from " << at << " s\n";
    }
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
    // Shared by all workers: each next++ hands out an index exactly once, so no two threads render
    // the same entry or write the same file. A thread stops when its index reaches the table size.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> bytesWritten{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    auto worker = [&] {
        for (std::size_t i; (i = next++) < table.size();) {
            const SoundEntry& e = table[i];
            const Bytes mp3 = masterSound(e);
            if (mp3.empty() || !writeFile(dir / e.name, mp3)) {
                std::lock_guard lock(logMutex);
                std::cerr << "clinic_soundgen: could not encode or write " << (dir / e.name) << '\n';
                // The other sounds are still rendered after a failure, so one run names every
                // sound that went wrong.
                failed = true;
            }
            bytesWritten += mp3.size();
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns 0 into 1 thread
    // and 64 into 16.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    // Destroying the jthreads joins them. This has to come before failed and bytesWritten are
    // read, or the result could be reported while sounds are still being written.
    pool.clear();
    if (failed) return 1;
    std::cout << "clinic_soundgen: " << table.size() << " sounds, " << bytesWritten / 1024 << " KiB in " << dir.string()
              << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--list") return listManifest();
    if (argc == 3 && std::string_view(argv[1]) == "--levels") return reportLevels(argv[2]);
    if (argc == 3 && std::string_view(argv[1]) == "--mix-levels") return reportMixLevels(argv[2]);
    if (argc != 2 || std::string_view(argv[1]).starts_with("--")) {
        std::cerr << "usage: clinic_soundgen OUTDIR | --list | --levels DIR | --mix-levels FILE\n";
        return 2;
    }
    return generate(argv[1]);
}
