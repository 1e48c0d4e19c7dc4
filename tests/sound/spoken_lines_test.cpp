// The spoken lines say their words: a speech recogniser (PocketSphinx, US English, on a small
// grammar of every line the game says and a few it does not) must hear each file as its own
// words, and the open model (no grammar) must understand most of them through speakers and
// rooms. Then the waveform: a line lasts as long as a short phrase, starts at once and is
// largely voice.
#include "art/sound/sound_manifest.hpp"
#include "tests/sound/hearing/hearing.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <pocketsphinx.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace art::sound;
namespace fs = std::filesystem;

namespace {

constexpr int kRecogniserRate = 16000;
using hearing::asHeard;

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
        modelReady_ = freshDecoder() != nullptr;
    }
    static void TearDownTestSuite() {
        if (mixerReady_) Mix_CloseAudio();
        SDL_Quit();
    }
    void SetUp() override {
        ASSERT_TRUE(mixerReady_) << SDL_GetError();
        ASSERT_TRUE(modelReady_) << "the recogniser's US English model is missing";
    }

    // The file decoded by the game's own sound library, at the recogniser's rate.
    static std::vector<std::int16_t> heard(const SoundEntry& e) {
        Mix_Chunk* chunk = Mix_LoadWAV((fs::path(SOUND_ASSET_DIR) / e.name).c_str());
        if (!chunk) return {};
        const auto* p = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        hearing::Samples pcm(chunk->alen / 2);
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = float(p[i]) / 32768.0f;
        Mix_FreeChunk(chunk);
        return hearing::toRecogniserRate(pcm);
    }

    // A recogniser that has heard nothing yet: what it heard before would tune its level
    // estimates, and a line's result would depend on the lines before it.
    static std::unique_ptr<ps_decoder_t, int (*)(ps_decoder_t*)> freshDecoder() {
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", SPEECH_MODEL_DIR "/en-us/en-us", "-dict",
                                       SPEECH_MODEL_DIR "/en-us/cmudict-en-us.dict", "-logfn", "/dev/null", nullptr);
        std::unique_ptr<ps_decoder_t, int (*)(ps_decoder_t*)> decoder(config ? ps_init(config) : nullptr, ps_free);
        if (config) cmd_ln_free_r(config);
        if (decoder) {
            ps_set_lm_file(decoder.get(), "english", SPEECH_MODEL_DIR "/en-us/en-us.lm.bin");
            ps_set_jsgf_string(decoder.get(), "lines", grammar().c_str());
        }
        return decoder;
    }

    // The recogniser expects an utterance with a little silence around it, as a microphone
    // would give; the lines themselves start at once.
    static std::string recognise(const std::vector<std::int16_t>& pcm, const char* search = "lines") {
        const auto decoder = freshDecoder();
        ps_decoder_t* decoder_ = decoder.get();
        if (!decoder_) return "";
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
    static inline bool modelReady_ = false;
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
    double firstSound = -1;   // seconds until the first frame that is not silence
    double firstLoud = -1;    // seconds until the first loud frame
};

Shape shapeOf(const std::vector<std::int16_t>& pcm) {
    constexpr double kLoudDb = -40, kSilenceDb = -60;
    Shape shape;
    std::size_t voiced = 0, frames = 0;
    for (std::size_t at = 0; at + kFrame + kRecogniserRate / 80 < pcm.size(); at += kFrame, ++frames) {
        const double db = levelDb(pcm, at);
        if (db >= kSilenceDb && shape.firstSound < 0) shape.firstSound = double(at) / kRecogniserRate;
        if (db < kLoudDb) continue;
        if (shape.firstLoud < 0) shape.firstLoud = double(at) / kRecogniserRate;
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

// A cue starts with its sound; a soft first sound ("th", "h", "p") may lead into the word,
// but only briefly.
TEST_F(SpokenLines, EachIsAShortPhraseThatStartsAtOnce) {
    for (const SoundEntry* e : spokenLines()) {
        SCOPED_TRACE(e->name);
        const std::vector<std::int16_t> pcm = heard(*e);
        const double seconds = double(pcm.size()) / kRecogniserRate;
        EXPECT_GT(seconds, 0.3);
        EXPECT_LT(seconds, 2.0);
        const Shape shape = shapeOf(pcm);
        EXPECT_GT(shape.voicedShare, 0.25) << "too little voice";
        EXPECT_GE(shape.firstLoud, 0) << "no loud frame at all";
        EXPECT_GE(shape.firstSound, 0);
        EXPECT_LT(shape.firstSound, 0.05) << "a cue must not start with a pause";
        EXPECT_LT(shape.firstLoud, 0.15) << "the word itself comes late";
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

// The lines as a child hears them: through a small speaker, a room, noise, a low volume, a
// phone, a tablet and a cheap resampler, the open model must still write most of them as
// their words (what clinic_hearing reports, line by line).
TEST(SpokenLinesThroughSpeakersAndRooms, MostAreUnderstoodByTheOpenModel) {
    constexpr int kAtLeast = 90;
    std::vector<std::string> faults;
    const auto lines = hearing::hearAllLines(SPEECH_MODEL_DIR, SOUND_ASSET_DIR, &faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    int heard = 0;
    std::string missed;
    for (const auto& h : lines) {
        heard += h.heardThroughVariants();
        for (std::size_t v = 0; v < h.throughVariants.size(); ++v)
            if (h.throughVariants[v] != asHeard(h.words))
                missed += "\n  " + h.name + " through " + hearing::speakerAndRoomVariants()[v].name + ": \"" +
                          h.throughVariants[v] + "\"";
    }
    EXPECT_EQ(lines.size() * hearing::speakerAndRoomVariants().size(), 126u);
    EXPECT_GE(heard, kAtLeast) << "missed:" << missed;
}

namespace {

// Level of a steady tone through a variant, in dB against the tone itself (its middle only,
// where a filter has settled).
double toneChangeDb(const hearing::Variant& v, double hz) {
    hearing::Samples tone(kSampleRate);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = float(0.3 * std::sin(kTwoPi * hz * double(i) / kSampleRate));
    const hearing::Samples out = v.apply(tone);
    const auto middleRms = [](const hearing::Samples& s, std::size_t from, std::size_t to) {
        double e = 0;
        for (std::size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
        return std::sqrt(e / double(to - from));
    };
    const std::size_t start = std::size_t(v.lead * kSampleRate), settled = kSampleRate / 4;
    return 20 * std::log10(middleRms(out, start + settled, start + tone.size() - settled) /
                           middleRms(tone, settled, tone.size() - settled));
}

const hearing::Variant& variantNamed(const std::string& name) {
    for (const auto& v : hearing::speakerAndRoomVariants())
        if (name == v.name) return v;
    ADD_FAILURE() << "no variant " << name;
    return hearing::speakerAndRoomVariants().front();
}

}  // namespace

// Each variant does to a line what its name says, so a variant that changed nothing would
// be noticed and not counted as a hearing through a speaker or room.
TEST(SpokenLinesThroughSpeakersAndRooms, EachVariantShapesTheSoundAsNamed) {
    const struct {
        const char* variant;
        double hz, leastDb, mostDb;
    } cases[] = {
        {"small speaker", 1000, -2, 2},   {"small speaker", 100, -60, -12}, {"small speaker", 12000, -60, -12},
        {"phone band", 1000, -2, 2},      {"phone band", 6000, -90, -20},   {"phone band", 120, -90, -20},
        {"tablet speaker", 3000, 3, 8},   {"tablet speaker", 120, -60, -9}, {"tablet speaker", 1000, -3, 2},
        {"quiet", 1000, -25, -23},        {"cheap resample", 800, -2, 1},   {"cheap resample", 10000, -90, -10},
        {"room reverb", 1000, -3, 3},     {"noisy room", 1000, -0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " at " + std::to_string(int(c.hz)) + " Hz");
        const double db = toneChangeDb(variantNamed(c.variant), c.hz);
        EXPECT_GE(db, c.leastDb);
        EXPECT_LE(db, c.mostDb);
    }
}

// The room rings on after the line, and the noisy room is noisy around it, 20 dB under it.
TEST(SpokenLinesThroughSpeakersAndRooms, TheRoomRingsAndTheNoiseIsHeardAroundTheLine) {
    hearing::Samples burst(kSampleRate / 2);
    for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = float(0.3 * std::sin(kTwoPi * 700 * double(i) / kSampleRate));
    const auto rmsOver = [](const hearing::Samples& s, std::size_t from, std::size_t count) {
        double e = 0;
        for (std::size_t i = from; i < from + count && i < s.size(); ++i) e += double(s[i]) * s[i];
        return std::sqrt(e / double(count));
    };
    const double lineRms = rmsOver(burst, 0, burst.size());
    const hearing::Samples rung = variantNamed("room reverb").apply(burst);
    ASSERT_GT(rung.size(), burst.size() + kSampleRate / 5);
    const double tail = 20 * std::log10(rmsOver(rung, burst.size() + kSampleRate / 20, kSampleRate / 10) / lineRms);
    EXPECT_GT(tail, -30) << "no tail after the line";
    EXPECT_LT(tail, -3) << "the tail drowns the line";

    const hearing::Samples noisy = variantNamed("noisy room").apply(burst);
    ASSERT_GT(noisy.size(), burst.size() + kSampleRate / 10);
    const double before = 20 * std::log10(rmsOver(noisy, 0, kSampleRate / 10) / lineRms);
    EXPECT_NEAR(before, -20, 1.5);
}
