#include "art/sound/speech.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

extern char** environ;

namespace art::sound {
namespace {

namespace fs = std::filesystem;

// The synthesizer's voice as it says the words: no pitch shift (it moves the formants and
// blurs the words), no speed-up (a child needs the time) and no room (reverb smears the
// consonants); sox only brings it to 44.1 kHz.
const std::vector<std::string> kShaping{"rate", "-v", std::to_string(kSampleRate)};

// The voice's silence hisses at -71 to -79 dB (10 ms RMS) and the soft first sounds of
// "th", "h" and "p" rise from about -68 dB: the line starts 10 ms before its first 5 ms over
// -66 dB, so a cue starts with its word and no word loses its first sound. Its last vowel
// fades slowly into the hiss: it ends 10 ms after its last 5 ms over -50 dB.
constexpr double kOnsetFloorDb = -66, kEndFloorDb = -50;
constexpr double kTrimWindowSeconds = 0.005;
constexpr double kLeadSeconds = 0.01, kTailSeconds = 0.01;

void trimSilence(Samples& s) {
    const std::size_t window = frames(kTrimWindowSeconds), step = window / 2;
    const auto louderThan = [&](std::size_t at, double db) {
        double e = 0;
        for (std::size_t i = at; i < at + window; ++i) e += double(s[i]) * s[i];
        return e > std::pow(10.0, db / 10) * double(window);
    };
    if (s.size() < window) return;
    std::size_t first = 0, last = s.size() - window;
    while (first <= last && !louderThan(first, kOnsetFloorDb)) first += step;
    if (first > last) return;  // all quiet: left to the level checks
    while (last > first && !louderThan(last, kEndFloorDb)) last -= std::min(last - first, step);
    const std::size_t from = first - std::min(first, frames(kLeadSeconds));
    const std::size_t to = std::min(s.size(), last + window + frames(kTailSeconds));
    s = Samples(s.begin() + long(from), s.begin() + long(to));
}

// Runs a program with the given arguments, its output thrown away; true when it exits 0.
bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The samples of a mono 32-bit float WAV as sox writes it; empty when it is not one.
Samples readFloatWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, &b[at], 4);
        return v;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) return {};
    bool isMonoFloat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) return {};
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            std::uint16_t format, channels, bits;
            std::memcpy(&format, &b[body], 2);
            std::memcpy(&channels, &b[body + 2], 2);
            std::memcpy(&bits, &b[body + 14], 2);
            isMonoFloat = (format == 3 || format == 0xFFFE) && channels == 1 && bits == 32 && u32(body + 4) == kSampleRate;
        } else if (std::memcmp(&b[at], "data", 4) == 0 && isMonoFloat) {
            Samples s(size / 4);
            std::memcpy(s.data(), &b[body], s.size() * 4);
            return s;
        }
        at = body + size + (size & 1);
    }
    return {};
}

std::optional<Samples> synthesize(const std::string& words, std::string& whyNot) {
    if (words.find_first_of("\"\\") != std::string::npos) {
        whyNot = "quotes or backslashes in the words";
        return std::nullopt;
    }
    std::string pattern = (fs::temp_directory_path() / "clinic_speech_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        whyNot = "no scratch folder";
        return std::nullopt;
    }
    const fs::path dir = pattern, script = dir / "say.scm", said = dir / "said.wav", shaped = dir / "shaped.wav";
    std::ofstream(script) << "(voice_cmu_us_slt_arctic_hts)\n(utt.save.wave (utt.synth (Utterance Text \"" << words
                          << "\")) \"" << said.string() << "\" 'riff)\n";
    std::optional<Samples> result;
    if (!run({"festival", "-b", script.string()}) || !fs::exists(said)) {
        whyNot = "festival (with the festvox-us-slt-hts voice) did not say it";
    } else {
        std::vector<std::string> sox{"sox", "-R", "-D", said.string(), "-e", "floating-point", "-b", "32", shaped.string()};
        sox.insert(sox.end(), kShaping.begin(), kShaping.end());
        Samples s = run(sox) ? readFloatWav(shaped) : Samples{};
        trimSilence(s);
        if (s.empty()) whyNot = "sox did not shape it";
        else result = std::move(s);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}

}  // namespace

std::optional<Samples> speak(const std::string& words, std::string* whyNot) {
    static std::mutex mutex;
    static std::map<std::string, std::pair<std::optional<Samples>, std::string>> said;
    {
        std::lock_guard lock(mutex);
        if (auto it = said.find(words); it != said.end()) {
            if (whyNot) *whyNot = it->second.second;
            return it->second.first;
        }
    }
    std::string reason;
    std::optional<Samples> s = synthesize(words, reason);
    std::lock_guard lock(mutex);
    said.emplace(words, std::make_pair(s, reason));
    if (whyNot) *whyNot = reason;
    return s;
}

}  // namespace art::sound
