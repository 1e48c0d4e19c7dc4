#include "tests/sound/hearing/hearing.hpp"

#include "art/sound/mp3_encoder.hpp"
#include "art/sound/sound_manifest.hpp"

#include <pocketsphinx.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace hearing {
namespace {

using art::sound::kPi;
using art::sound::kSampleRate;
using art::sound::Noise;
using art::sound::Svf;

constexpr int kRecogniserRate = 16000;
constexpr double kMargin = 0.3;  // seconds of quiet around an utterance, as a microphone gives

Samples padded(const Samples& s, double before, double after) {
    Samples out(std::size_t(before * kSampleRate), 0.0f);
    out.insert(out.end(), s.begin(), s.end());
    out.resize(out.size() + std::size_t(after * kSampleRate), 0.0f);
    return out;
}

// `stages` two-pole sections each way: 12 dB an octave per stage outside [low, high] Hz.
Samples bandPass(const Samples& in, double low, double high, int stages) {
    Samples s = in;
    for (int k = 0; k < stages; ++k) {
        Svf hp, lp;
        for (float& v : s) v = lp.step(hp.step(v, low).high, high).low;
    }
    return s;
}

// A resonance of `db` at `hz`, a bell one octave or so wide.
Samples bell(const Samples& in, double hz, double db) {
    Svf band(1.0);
    const float extra = float(std::pow(10.0, db / 20) - 1);
    Samples s = in;
    for (float& v : s) v += extra * band.step(v, hz).band;
    return s;
}

double rms(const Samples& s) {
    double e = 0;
    for (float v : s) e += double(v) * v;
    return s.empty() ? 0 : std::sqrt(e / double(s.size()));
}

// A phone's or small toy's speaker: nothing under 300 Hz or over 5 kHz.
Samples smallSpeaker(const Samples& s) { return bandPass(s, 300, 5000, 2); }

// A living room: four combs into two all-passes (a Schroeder reverberator) with about
// 0.35 s of tail, mixed 9 dB under the direct sound.
Samples roomReverb(const Samples& dry) {
    Samples in = padded(dry, 0, 0.5), wet(in.size(), 0.0f);
    constexpr double kTail = 0.35;  // seconds to fall by 60 dB
    for (const double ms : {29.7, 37.1, 41.1, 43.7}) {
        const std::size_t delay = std::size_t(ms * kSampleRate / 1000);
        const float feedback = float(std::pow(10.0, -3 * ms / 1000 / kTail));
        Samples line(delay, 0.0f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            float& slot = line[i % delay];
            const float out = slot;
            slot = in[i] + feedback * out;
            wet[i] += 0.25f * out;
        }
    }
    for (const double ms : {5.0, 1.7}) {
        const std::size_t delay = std::size_t(ms * kSampleRate / 1000);
        constexpr float g = 0.7f;
        Samples line(delay, 0.0f);
        for (std::size_t i = 0; i < wet.size(); ++i) {
            float& slot = line[i % delay];
            const float delayed = slot, x = wet[i] + g * delayed;
            slot = x;
            wet[i] = delayed - g * x;
        }
    }
    const float wetGain = float(0.35 * rms(in) / std::max(1e-9, rms(wet)));
    for (std::size_t i = 0; i < in.size(); ++i) in[i] += wetGain * wet[i];
    return in;
}

// A room's hum and hiss 20 dB under the line, before, during and after it.
Samples noisyRoom(const Samples& line) {
    constexpr double kSnrDb = 20;
    Samples s = padded(line, kMargin, kMargin);
    Noise noise(7);
    Samples hiss(s.size());
    Svf soften;
    for (float& v : hiss) v = soften.step(noise.next(), 2500).low;  // more rumble than hiss
    const float gain = float(rms(line) / std::max(1e-9, rms(hiss)) * std::pow(10.0, -kSnrDb / 20));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += gain * hiss[i];
    return s;
}

// Played with the volume turned well down.
Samples quiet(const Samples& s) {
    Samples out = s;
    for (float& v : out) v *= 0.063f;  // -24 dB
    return out;
}

// A telephone line: 300 Hz to 3.4 kHz.
Samples phoneBand(const Samples& s) { return bandPass(s, 300, 3400, 3); }

// A tablet's speakers: thin under 500 Hz, a peak near 3 kHz, little over 8 kHz.
Samples tabletSpeaker(const Samples& s) { return bell(bandPass(s, 500, 8000, 1), 3000, 6); }

// A cheap player's 11 kHz: averaged four to one, then drawn back up by straight lines.
Samples cheapResample(const Samples& s) {
    Samples low(s.size() / 4);
    for (std::size_t i = 0; i < low.size(); ++i) low[i] = 0.25f * (s[4 * i] + s[4 * i + 1] + s[4 * i + 2] + s[4 * i + 3]);
    Samples out(low.size() * 4, 0.0f);
    for (std::size_t i = 0; i + 1 < low.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) out[4 * i + k] = low[i] + (low[i + 1] - low[i]) * float(k) / 4;
    return out;
}

std::optional<Samples> readLine(const std::string& path, std::string& fault) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fault = path + ": missing";
        return std::nullopt;
    }
    const art::sound::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    const auto decoded = art::sound::decodeMp3(bytes);
    if (!decoded || decoded->rate != kSampleRate) {
        fault = path + (decoded ? ": not at 44.1 kHz" : ": not an MP3");
        return std::nullopt;
    }
    return decoded->samples;
}

}  // namespace

const std::vector<Variant>& speakerAndRoomVariants() {
    static const std::vector<Variant> variants{
        {"small speaker", smallSpeaker}, {"room reverb", roomReverb}, {"noisy room", noisyRoom, kMargin},
        {"quiet", quiet},                {"phone band", phoneBand},   {"tablet speaker", tabletSpeaker},
        {"cheap resample", cheapResample},
    };
    return variants;
}

std::string asHeard(const std::string& words) {
    std::string out;
    for (char c : words)
        if (std::isalpha(static_cast<unsigned char>(c)) || c == ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::int16_t> toRecogniserRate(const Samples& in) {
    constexpr double kStep = double(kSampleRate) / kRecogniserRate;
    constexpr double kCutoff = 0.9 / kStep;  // in cycles per input sample, times two
    constexpr int kHalfWidth = 48;
    std::vector<std::int16_t> out(std::size_t(double(in.size()) / kStep));
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double centre = double(n) * kStep;
        double sum = 0;
        for (long k = long(centre) - kHalfWidth; k <= long(centre) + kHalfWidth; ++k) {
            if (k < 0 || k >= long(in.size())) continue;
            const double x = double(k) - centre;
            const double sinc = x == 0 ? 1 : std::sin(kPi * kCutoff * x) / (kPi * kCutoff * x);
            const double window = 0.5 + 0.5 * std::cos(kPi * x / (kHalfWidth + 1));
            sum += double(in[std::size_t(k)]) * 32767.0 * kCutoff * sinc * window;
        }
        out[n] = std::int16_t(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

struct OpenRecogniser::Decoder {
    ps_decoder_t* ps;
};

OpenRecogniser::OpenRecogniser(const std::string& modelDir) {
    const std::string hmm = modelDir + "/en-us/en-us", lm = modelDir + "/en-us/en-us.lm.bin",
                      dict = modelDir + "/en-us/cmudict-en-us.dict";
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict",
                                   dict.c_str(), "-logfn", "/dev/null", nullptr);
    if (!config) return;
    if (ps_decoder_t* ps = ps_init(config)) decoder_ = new Decoder{ps};
    cmd_ln_free_r(config);
}

OpenRecogniser::~OpenRecogniser() {
    if (!decoder_) return;
    ps_free(decoder_->ps);
    delete decoder_;
}

std::string OpenRecogniser::hear(const Samples& line) {
    if (!decoder_) return "";
    const std::vector<std::int16_t> pcm = toRecogniserRate(padded(line, kMargin, kMargin));
    ps_start_utt(decoder_->ps);
    ps_process_raw(decoder_->ps, pcm.data(), pcm.size(), FALSE, TRUE);
    ps_end_utt(decoder_->ps);
    const char* hyp = ps_get_hyp(decoder_->ps, nullptr);
    return hyp ? hyp : "";
}

int LineHearings::heardThroughVariants() const {
    return int(std::count(throughVariants.begin(), throughVariants.end(), asHeard(words)));
}

std::vector<LineHearings> hearAllLines(const std::string& modelDir, const std::string& soundDir,
                                       std::vector<std::string>* faults, int workers) {
    std::vector<LineHearings> all;
    for (const art::sound::SoundEntry& e : art::sound::soundManifest())
        if (!e.words.empty()) all.push_back({e.name, e.words, "", {}});
    std::vector<std::string> lineFaults(all.size());
    std::atomic<std::size_t> next{0};
    std::mutex loading;  // the recogniser's set-up shares state between decoders
    // Each line gets a fresh recogniser, which then hears the file and the variants in
    // order: what it heard before would tune its noise and level estimates.
    const auto listen = [&] {
        for (std::size_t i; (i = next++) < all.size();) {
            LineHearings& h = all[i];
            std::optional<OpenRecogniser> ear;
            std::unique_lock lock(loading);
            ear.emplace(modelDir);
            lock.unlock();
            const std::optional<Samples> line = readLine(soundDir + "/" + h.name, lineFaults[i]);
            if (!ear->ready() && lineFaults[i].empty()) lineFaults[i] = "no US English model in " + modelDir;
            h.fromFile = line ? ear->hear(*line) : "";
            for (const Variant& v : speakerAndRoomVariants()) h.throughVariants.push_back(line ? ear->hear(v.apply(*line)) : "");
            lock.lock();  // and so does its tidying up
            ear.reset();
        }
    };
    std::vector<std::thread> team;
    for (int w = 1; w < std::max(1, workers); ++w) team.emplace_back(listen);
    listen();
    for (std::thread& t : team) t.join();
    if (faults)
        for (const std::string& f : lineFaults)
            if (!f.empty()) faults->push_back(f);
    return all;
}

}  // namespace hearing
