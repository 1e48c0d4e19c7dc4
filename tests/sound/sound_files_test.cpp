// The generated folder: every manifest sound is there as an MP3 that SDL2_mixer decodes to
// exactly the rendered samples' length, loops join without a jump, and the Info tag that
// makes this possible is intact.
#include "art/sound/loudness.hpp"
#include "art/sound/mp3_encoder.hpp"
#include "art/sound/sound_manifest.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace art::sound;
namespace fs = std::filesystem;

namespace {

constexpr int kSamplesPerFrame = 1152;  // MPEG-1 layer III

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<float> toFloat(const std::vector<std::int16_t>& pcm) {
    std::vector<float> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](std::int16_t v) { return float(v) / 32768.0f; });
    return out;
}

// Sample rate of the first frame, from its header (0 when it is no MPEG audio frame).
int headerRate(const Bytes& b) {
    if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return 0;
    static constexpr int kMpeg1[3] = {44100, 48000, 32000};
    const int version = (b[1] >> 3) & 3, freq = (b[2] >> 2) & 3;
    if (freq == 3) return 0;
    return version == 3 ? kMpeg1[freq] : version == 2 ? kMpeg1[freq] / 2 : version == 0 ? kMpeg1[freq] / 4 : 0;
}

// A layer III frame header: sync, a real bit rate and sample rate, or an ID3 tag.
bool startsLikeMp3(const Bytes& b) {
    if (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
    if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
    const int layer = (b[1] >> 1) & 3, rate = b[2] >> 4, freq = (b[2] >> 2) & 3;
    return layer == 1 && rate != 0 && rate != 15 && freq != 3;
}

// Decodes through the same library the game plays sounds with, opened at the sounds' own
// rate in mono so the samples come out unconverted.
class GeneratedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ready_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 1, 1024) == 0;
    }
    static void TearDownTestSuite() {
        if (ready_) Mix_CloseAudio();
        SDL_Quit();
    }
    void SetUp() override { ASSERT_TRUE(ready_) << SDL_GetError(); }

    static std::vector<std::int16_t> decode(const Bytes& mp3) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(mp3.data(), int(mp3.size())), 1);
        if (!chunk) return {};
        const auto* p = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        std::vector<std::int16_t> pcm(p, p + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return pcm;
    }

    static fs::path fileOf(const SoundEntry& e) { return fs::path(SOUND_ASSET_DIR) / e.name; }

    static inline bool ready_ = false;
};

}  // namespace

TEST_F(GeneratedSounds, EachIsAnMp3ThatDecodesToItsRenderedLength) {
    for (const SoundEntry& e : soundManifest()) {
        SCOPED_TRACE(e.name);
        const Bytes mp3 = readAll(fileOf(e));
        ASSERT_FALSE(mp3.empty()) << "missing or empty: " << fileOf(e);
        EXPECT_TRUE(startsLikeMp3(mp3));
        const std::vector<std::int16_t> pcm = decode(mp3);
        ASSERT_FALSE(pcm.empty()) << Mix_GetError();
        EXPECT_EQ(pcm.size(), renderSound(e).size()) << "the decoder did not trim the encoder's delay and padding";
        EXPECT_GT(samplePeakDb(toFloat(pcm)), -30.0) << "decodes to near silence";
    }
}

TEST_F(GeneratedSounds, InfoTagPromisesExactlyTheRenderedSamples) {
    for (const SoundEntry& e : soundManifest()) {
        SCOPED_TRACE(e.name);
        const std::optional<TrimInfo> info = readTrimInfo(readAll(fileOf(e)));
        ASSERT_TRUE(info.has_value()) << "no Info tag, or its checksum is wrong";
        const long promised = long(info->frames) * kSamplesPerFrame - info->delay - info->padding;
        EXPECT_EQ(promised, long(renderSound(e).size()));
    }
}

TEST_F(GeneratedSounds, LoopsJoinWithoutAJump) {
    for (const SoundEntry& e : soundManifest()) {
        if (!e.loops) continue;
        SCOPED_TRACE(e.name);
        const std::vector<std::int16_t> pcm = decode(readAll(fileOf(e)));
        ASSERT_GT(pcm.size(), 2u);
        // The step from the last sample to the first must look like any other step in the
        // sound, not like the edge of a cut.
        std::vector<int> steps;
        for (std::size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
        const int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), typical);
    }
}

TEST_F(GeneratedSounds, AreAt44kHzWithSoundAboveElevenKilohertz) {
    for (const SoundEntry& e : soundManifest()) EXPECT_EQ(headerRate(readAll(fileOf(e))), 44100) << e.name;
    // Noisy effects reach high up: a 22 kHz file has nothing above 11 kHz at all.
    for (const char* name : {"S1spray.mp3", "ParticleSound2.mp3", "S1teeth-brush.mp3"}) {
        const std::vector<float> pcm = toFloat(decode(readAll(fileOf(*findSound(name)))));
        Svf highPass(0.707);
        double high = 0, all = 0;
        for (float v : pcm) {
            const float h = highPass.step(v, 12000).high;
            high += double(h) * h, all += double(v) * v;
        }
        EXPECT_GT(10 * std::log10(high / all), -30.0) << name << ": nothing left above 12 kHz";
    }
}

TEST_F(GeneratedSounds, DecodedPeaksStayUnderTheCeiling) {
    for (const SoundEntry& e : soundManifest())
        EXPECT_LE(samplePeakDb(toFloat(decode(readAll(fileOf(e))))), kPeakCeilingDb) << e.name;
}

// Every effect measures the same loudness, as decoded by the game's own library; the music
// sits beneath them all.
TEST_F(GeneratedSounds, EffectsShareOneLoudnessWithTheMusicBeneath) {
    double quietest = 0, loudest = -100;
    for (const SoundEntry& e : soundManifest()) {
        const double lufs = loudnessOf(e, toFloat(decode(readAll(fileOf(e)))));
        EXPECT_NEAR(lufs, targetLoudness(e), 0.5) << e.name;
        if (e.layer == Layer::Music) continue;
        quietest = std::min(quietest, lufs);
        loudest = std::max(loudest, lufs);
    }
    EXPECT_LE(loudest - quietest, 1.0) << "the spread of the effects' loudness, in LU";
    EXPECT_LT(kMusicLoudness, kEffectLoudness);
}

TEST(Mp3Encoder, RejectsATagWhoseChecksumNoLongerMatches) {
    const SoundEntry& e = *findSound("drop.mp3");
    Bytes mp3 = encodeMp3(renderSound(e), e.kbps, false);
    ASSERT_TRUE(readTrimInfo(mp3).has_value());
    // The delay field sits 141 bytes after "Info" in a tag frame.
    const auto info = std::search(mp3.begin(), mp3.end(), std::begin("Info"), std::end("Info") - 1);
    ASSERT_NE(info, mp3.end());
    *(info + 141) ^= 0x10;
    EXPECT_FALSE(readTrimInfo(mp3).has_value());
}

TEST(Mp3Encoder, LoopCutsItsBorrowedLeadInAndLeadOut) {
    const SoundEntry& e = *findSound("S1teeth-brush.mp3");
    const Samples pcm = renderSound(e);
    const auto once = readTrimInfo(encodeMp3(pcm, e.kbps, false));
    const auto loop = readTrimInfo(encodeMp3(pcm, e.kbps, true));
    ASSERT_TRUE(once && loop);
    EXPECT_EQ(loop->delay, once->delay + int(kLoopContext));
    EXPECT_EQ(long(loop->frames) * kSamplesPerFrame - loop->delay - loop->padding, long(pcm.size()));
}

TEST(Mp3Encoder, GivesNothingForNoSamples) { EXPECT_TRUE(encodeMp3({}, 56, false).empty()); }
