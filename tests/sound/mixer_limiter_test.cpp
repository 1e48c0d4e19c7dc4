// The limiter on the mixer's output: offline on buffers made here, then end to end through
// SDL's disk audio driver with the generated sounds piled up on top of the music.
#include "engine/assets/asset_files.hpp"
#include "engine/audio/soft_limiter.hpp"
#include "engine/sdl/sdl_mixer_player.hpp"
#include "art/sound/loudness.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using engine::SoftLimiter;

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Stereo frames: three loud chords on top of each other for the first half, then a quiet tone.
std::vector<float> pileUpThenQuiet(double seconds) {
    const std::size_t frames = std::size_t(seconds * kRate);
    std::vector<float> s(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = double(f) / kRate;
        const double loud = 0.9 * (std::sin(kTwoPi * 220 * t) + std::sin(kTwoPi * 330 * t) + std::sin(kTwoPi * 441 * t));
        const double v = f < frames / 2 ? loud : 0.3 * std::sin(kTwoPi * 500 * t);
        s[2 * f] = float(v);
        s[2 * f + 1] = float(0.5 * v);  // the same sound, panned left
    }
    return s;
}

// What the limiter should give for input it leaves alone: the same frames, `frames` later.
std::vector<float> delayed(const std::vector<float>& s, std::size_t frames) {
    std::vector<float> out(s.size(), 0.0f);
    std::copy(s.begin(), s.end() - long(2 * frames), out.begin() + long(2 * frames));
    return out;
}

float peakOf(const std::vector<float>& s, std::size_t from = 0) {
    float top = 0;
    for (std::size_t i = from; i < s.size(); ++i) top = std::max(top, std::abs(s[i]));
    return top;
}

}  // namespace

TEST(SoftLimiter, PassesWhatIsUnderTheKneeUntouched) {
    std::vector<float> s = pileUpThenQuiet(1.0);
    s.erase(s.begin(), s.begin() + long(s.size() / 2));  // the quiet half alone
    const std::vector<float> before = s;
    SoftLimiter limiter;
    limiter.process(s.data(), s.size() / 2);
    EXPECT_GT(limiter.latency(), 0u) << "the gain must be able to come down before a peak";
    EXPECT_EQ(s, delayed(before, limiter.latency()));
}

TEST(SoftLimiter, APileUpStaysUnderTheCeilingWithoutFlatTops) {
    std::vector<float> s = pileUpThenQuiet(1.0);
    SoftLimiter limiter;
    limiter.process(s.data(), s.size() / 2);
    const SoftLimiter::Settings settings;
    EXPECT_LE(peakOf(s), settings.ceiling);
    EXPECT_GT(peakOf(s), settings.knee) << "limited, not silenced";
    // Hard clipping leaves runs of equal samples at the top; a gain limiter keeps the waves.
    int longestRun = 0, run = 0;
    for (std::size_t i = 2; i < s.size(); i += 2) {
        run = (s[i] == s[i - 2] && std::abs(s[i]) > settings.knee) ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_LT(longestRun, 2);
}

TEST(SoftLimiter, SharesOneGainAcrossChannelsAndRecoversAfterThePileUp) {
    const std::vector<float> before = pileUpThenQuiet(3.0);
    std::vector<float> s = before;
    SoftLimiter limiter;
    limiter.process(s.data(), s.size() / 2);
    for (std::size_t f = 0; f < s.size() / 2; f += 97) ASSERT_FLOAT_EQ(s[2 * f + 1], 0.5f * s[2 * f]) << "frame " << f;
    // Well after the release time the quiet tone comes through as it went in.
    const std::size_t settled = s.size() / 2 + std::size_t(1.2 * kRate) * 2;
    const std::vector<float> asItWent = delayed(before, limiter.latency());
    EXPECT_TRUE(std::equal(s.begin() + long(settled), s.end(), asItWent.begin() + long(settled)));
}

TEST(SoftLimiter, GivesTheSameOutputWhateverTheBufferSize) {
    std::vector<float> whole = pileUpThenQuiet(1.0), pieces = whole;
    SoftLimiter a, b;
    a.process(whole.data(), whole.size() / 2);
    std::size_t at = 0;
    for (std::size_t n : {1u, 7u, 256u, 1024u, 333u})
        for (; at + n <= pieces.size() / 2 && at < pieces.size() / 4; at += n) b.process(pieces.data() + 2 * at, n);
    b.process(pieces.data() + 2 * at, pieces.size() / 2 - at);
    EXPECT_EQ(whole, pieces);
}

// What SDL's disk audio driver receives while `play` runs and `seconds` more pass, as floats.
// The frame the player sees is `*frame`, which `play` may step.
std::vector<float> recordDevice(const std::function<void(engine::AudioPlayer&, std::uint64_t& frame)>& play,
                                double seconds) {
    const fs::path out = fs::temp_directory_path() / ("clinic_disk_audio_" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    engine::setAssetDir(SOUND_ASSET_DIR);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    std::uint64_t frame = 1;
    {
        std::unique_ptr<engine::AudioPlayer> audio = engine::openSdlAudio([&frame] { return frame; });
        EXPECT_NE(audio, nullptr) << "the disk audio driver should always open";
        if (!audio) return {};
        Mix_QuerySpec(&rate, &format, &channels);
        play(*audio, frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(long(seconds * 1000)));
    }  // closing the device finishes the file
    engine::setAssetDir("");
    std::ifstream in(out, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(out);
    EXPECT_GT(bytes.size(), std::size_t(rate) / 4) << "the disk driver wrote almost nothing";
    std::vector<float> heard;
    if (format == AUDIO_F32SYS) {
        heard.resize(bytes.size() / sizeof(float));
        std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
    } else {
        EXPECT_EQ(format, AUDIO_S16SYS) << "unexpected device format";
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t v;
            std::memcpy(&v, &bytes[i], 2);
            heard.push_back(std::max(-1.0f, float(v) / 32767.0f));
        }
    }
    return heard;
}

// The loudest 400 ms of interleaved stereo output, in dB of mean square (both channels).
double loudest400msDb(const std::vector<float>& s) {
    const std::size_t span = std::size_t(0.4 * kRate) * 2;
    if (s.size() < span) return -200;
    double sum = 0, most = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= span) sum -= double(s[i - span]) * s[i - span];
        if (i + 1 >= span) most = std::max(most, sum);
    }
    return 10 * std::log10(most / double(span) + 1e-20);
}

// What the device receives when the paste machine, the music at full volume and a handful of
// effects all play at once.
TEST(MixerOutput, SoundsPiledUpOnTheMusicNeverClipOnTheDevice) {
    const std::vector<float> heard = recordDevice(
        [](engine::AudioPlayer& audio, std::uint64_t&) {
            audio.playMusic("BGSound.mp3", true);
            audio.setMusicVolume(1);
            audio.playEffect("S1MchnRun.mp3", true);
            for (const char* name : {"done.mp3", "Thank You.mp3", "drop.mp3", "Cream.mp3", "ZoomIn2.mp3", "Tap Button.mp3"})
                audio.playEffect(name);
        },
        0.9);
    const long atFullScale = std::count_if(heard.begin(), heard.end(), [](float v) { return std::abs(v) >= 0.999f; });
    EXPECT_EQ(atFullScale, 0) << "samples clipped at full scale";
    EXPECT_LE(peakOf(heard), SoftLimiter::Settings{}.ceiling);
    EXPECT_GT(peakOf(heard), 0.5f) << "the pile-up should have reached the limiter";
}

// The germs giggle together: four copies started in one frame must sound like one, while
// copies a frame apart are each heard (so the test would notice if nothing were heard twice;
// the leveler lets the pair through up to 1.5 dB over one).
TEST(MixerOutput, CopiesStartedInOneFrameAreNoLouderThanOne) {
    const auto giggles = [](int copies, int framesApart) {
        return loudest400msDb(recordDevice(
            [=](engine::AudioPlayer& audio, std::uint64_t& frame) {
                for (int i = 0; i < copies; ++i, frame += std::uint64_t(framesApart)) audio.playEffect("Becteriya_monster.mp3");
            },
            1.2));
    };
    const double one = giggles(1, 0), fourTogether = giggles(4, 0), twoApart = giggles(2, 1);
    EXPECT_GT(one, -40) << "the giggle should be heard";
    EXPECT_NEAR(fourTogether, one, 0.5);
    EXPECT_GT(twoApart, one + 1) << "plays in different frames are each heard";
}

// The loudest moment of the tour, played live: four germs tapped away 8 frames apart, each
// with its pop and the tool's tap, while three germs giggle in one frame. The device hears
// no more than 3 dB over one effect, and one effect alone as it is in its file.
TEST(MixerOutput, APileUpOfEffectsStaysNearOneEffectsLoudness) {
    const auto loudestLufs = [](const std::vector<float>& stereo) {
        art::sound::Samples mono(stereo.size() / 2);
        for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        return art::sound::maxMomentaryLufs(mono);
    };
    const double alone = loudestLufs(recordDevice(
        [](engine::AudioPlayer& audio, std::uint64_t&) { audio.playEffect("kill_becteriya.mp3"); }, 1.0));
    const double pileUp = loudestLufs(recordDevice(
        [](engine::AudioPlayer& audio, std::uint64_t& frame) {
            for (int germ = 0; germ < 4; ++germ, frame += 8) {
                audio.playEffect("kill_becteriya.mp3");
                audio.playEffect("Tap Button.mp3");
                if (germ == 1)
                    for (int i = 0; i < 3; ++i) audio.playEffect("Becteriya_monster.mp3");
                std::this_thread::sleep_for(std::chrono::milliseconds(133));
            }
        },
        1.0));
    EXPECT_NEAR(alone, -18, 0.5) << "one effect passes as it was mastered";
    EXPECT_LE(pileUp, alone + 3);
    EXPECT_GT(pileUp, alone) << "lowered, not silenced";
}
