// The spoken lines say their words: a speech recogniser (PocketSphinx, US English, on a small
// grammar of every line the game says and a few it does not) must hear each file as its own
// words. Then the waveform: a line lasts as long as a short phrase, starts at once and is
// largely voice.
#include "art/sound/sound_manifest.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <pocketsphinx.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace art::sound;
namespace fs = std::filesystem;

namespace {

constexpr int kRecogniserRate = 16000;

// From the files' 44.1 kHz down to the recogniser's 16 kHz through a windowed-sinc low-pass
// at 7.2 kHz (SDL's own converter leaves enough aliasing to confuse the recogniser).
std::vector<std::int16_t> toRecogniserRate(const std::vector<std::int16_t>& in) {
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
            sum += in[std::size_t(k)] * kCutoff * sinc * window;
        }
        out[n] = std::int16_t(std::clamp(sum, -32768.0, 32767.0));
    }
    return out;
}

// "Great job!" as the recogniser spells it: "great job".
std::string asHeard(const std::string& words) {
    std::string out;
    for (char c : words)
        if (std::isalpha(static_cast<unsigned char>(c)) || c == ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<const SoundEntry*> spokenLines() {
    std::vector<const SoundEntry*> lines;
    for (const SoundEntry& e : soundManifest())
        if (!e.words.empty()) lines.push_back(&e);
    return lines;
}

std::string grammar() {
    std::string g = "#JSGF V1.0;\ngrammar lines;\npublic <line> = oh no | try again | hello | good night";
    for (const SoundEntry* e : spokenLines()) g += " | " + asHeard(e->words);
    return g + ";\n";
}

class SpokenLines : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixerReady_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 1, 1024) == 0;
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", SPEECH_MODEL_DIR "/en-us/en-us", "-dict",
                                       SPEECH_MODEL_DIR "/en-us/cmudict-en-us.dict", "-logfn", "/dev/null", nullptr);
        decoder_ = config ? ps_init(config) : nullptr;
        if (decoder_) {
            ps_set_lm_file(decoder_, "english", SPEECH_MODEL_DIR "/en-us/en-us.lm.bin");
            ps_set_jsgf_string(decoder_, "lines", grammar().c_str());
        }
    }
    static void TearDownTestSuite() {
        if (decoder_) ps_free(decoder_);
        if (mixerReady_) Mix_CloseAudio();
        SDL_Quit();
    }
    void SetUp() override {
        ASSERT_TRUE(mixerReady_) << SDL_GetError();
        ASSERT_NE(decoder_, nullptr) << "the recogniser's US English model is missing";
    }

    // The file decoded by the game's own sound library, at the recogniser's rate.
    static std::vector<std::int16_t> heard(const SoundEntry& e) {
        Mix_Chunk* chunk = Mix_LoadWAV((fs::path(SOUND_ASSET_DIR) / e.name).c_str());
        if (!chunk) return {};
        const auto* p = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        std::vector<std::int16_t> pcm(p, p + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return toRecogniserRate(pcm);
    }

    // The recogniser expects an utterance with a little silence around it, as a microphone
    // would give; the lines themselves start at once.
    static std::string recognise(const std::vector<std::int16_t>& pcm, const char* search = "lines") {
        ps_set_search(decoder_, search);
        std::vector<std::int16_t> padded(kRecogniserRate * 3 / 10, 0);
        padded.insert(padded.end(), pcm.begin(), pcm.end());
        padded.resize(padded.size() + kRecogniserRate * 3 / 10, 0);
        ps_start_utt(decoder_);
        ps_process_raw(decoder_, padded.data(), padded.size(), FALSE, TRUE);
        ps_end_utt(decoder_);
        const char* hyp = ps_get_hyp(decoder_, nullptr);
        return hyp ? hyp : "";
    }

    static inline bool mixerReady_ = false;
    static inline ps_decoder_t* decoder_ = nullptr;
};

constexpr std::size_t kFrame = kRecogniserRate * 30 / 1000;  // 30 ms

double levelDb(const std::vector<std::int16_t>& pcm, std::size_t at) {
    double energy = 0;
    for (std::size_t i = 0; i < kFrame; ++i) energy += double(pcm[at + i]) * pcm[at + i];
    return 10 * std::log10(energy / kFrame / (32768.0 * 32768.0) + 1e-12);
}

// How strongly a frame repeats at a speaking voice's pitch (80 to 400 Hz), 0 to 1.
double periodicity(const std::vector<std::int16_t>& pcm, std::size_t at) {
    constexpr std::size_t kShortest = kRecogniserRate / 400, kLongest = kRecogniserRate / 80;
    double best = 0;
    for (std::size_t lag = kShortest; lag <= kLongest; ++lag) {
        double cross = 0, own = 0, shifted = 0;
        for (std::size_t i = 0; i < kFrame; ++i) {
            cross += double(pcm[at + i]) * pcm[at + i + lag];
            own += double(pcm[at + i]) * pcm[at + i];
            shifted += double(pcm[at + i + lag]) * pcm[at + i + lag];
        }
        best = std::max(best, cross / std::sqrt(own * shifted + 1e-9));
    }
    return best;
}

struct Shape {
    double voicedShare = 0;   // of the 30 ms frames, those loud and periodic
    double firstSound = -1;   // seconds until the first loud frame
};

Shape shapeOf(const std::vector<std::int16_t>& pcm) {
    constexpr double kLoudDb = -40;
    Shape shape;
    std::size_t voiced = 0, frames = 0;
    for (std::size_t at = 0; at + kFrame + kRecogniserRate / 80 < pcm.size(); at += kFrame, ++frames) {
        if (levelDb(pcm, at) < kLoudDb) continue;
        if (shape.firstSound < 0) shape.firstSound = double(at) / kRecogniserRate;
        if (periodicity(pcm, at) > 0.6) ++voiced;
    }
    shape.voicedShare = frames ? double(voiced) / double(frames) : 0;
    return shape;
}

}  // namespace

TEST_F(SpokenLines, TheRecogniserHearsEachLinesOwnWords) {
    const auto lines = spokenLines();
    ASSERT_EQ(lines.size(), 18u) << "the thanks, the title and sixteen cheers";
    for (const SoundEntry* e : lines) EXPECT_EQ(recognise(heard(*e)), asHeard(e->words)) << e->name;
}

// The two lines that carry the game's words are clear enough for the recogniser's whole
// English vocabulary, with no list of answers to choose from.
TEST_F(SpokenLines, TheThanksAndTheNameAreHeardWithoutAGrammar) {
    for (const char* name : {"Thank You.mp3", "TitleVac.mp3"}) {
        const SoundEntry& e = *findSound(name);
        EXPECT_EQ(recognise(heard(e), "english"), asHeard(e.words)) << name;
    }
}

TEST_F(SpokenLines, EachIsAShortPhraseThatStartsAtOnce) {
    for (const SoundEntry* e : spokenLines()) {
        SCOPED_TRACE(e->name);
        const std::vector<std::int16_t> pcm = heard(*e);
        const double seconds = double(pcm.size()) / kRecogniserRate;
        EXPECT_GT(seconds, 0.3);
        EXPECT_LT(seconds, 2.0);
        const Shape shape = shapeOf(pcm);
        EXPECT_GT(shape.voicedShare, 0.25) << "too little voice";
        EXPECT_GE(shape.firstSound, 0) << "no loud frame at all";
        EXPECT_LT(shape.firstSound, 0.05) << "a cue must not start with a pause";
    }
}

TEST(SpokenLineTable, NamesTheCheersOnceEach) {
    std::vector<std::string> cheers;
    for (const SoundEntry* e : spokenLines()) cheers.push_back(asHeard(e->words));
    std::sort(cheers.begin(), cheers.end());
    EXPECT_EQ(std::adjacent_find(cheers.begin(), cheers.end()), cheers.end()) << "two lines say the same";
    EXPECT_EQ(asHeard(findSound("Thank You.mp3")->words), "thank you");
    EXPECT_EQ(asHeard(findSound("TitleVac.mp3")->words), "smile clinic");
}
