// The real SDL2_mixer path on the dummy audio driver (no sound card needed): MP3s play, ids
// follow their own play only, and bad files give 0.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <thread>

#include "engine/assets/asset_files.hpp"
#include "engine/sdl/sdl_mixer_player.hpp"
#include "test_support.hpp"

namespace {

constexpr int kRate = 44100;

// A mono sine tone as MP3 bytes.
std::vector<unsigned char> encodeTone(double seconds) {
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, kRate);
    lame_set_brate(lame, 64);
    lame_init_params(lame);
    std::vector<short> pcm(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(8000 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                               mp3.data(), static_cast<int>(mp3.size()));
    n += lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    lame_close(lame);
    mp3.resize(static_cast<size_t>(n));
    return mp3;
}

void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

class SdlMixerPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(assets.path() / "Long.mp3", encodeTone(1.0));
        writeFile(assets.path() / "Short.mp3", encodeTone(0.05));
        std::ofstream(assets.path() / "Broken.mp3") << "this is no sound at all";
        engine::setAssetDir(assets.path().string());
        audio = engine::openSdlAudio([this] { return frame; });
        ASSERT_NE(audio, nullptr) << "the dummy audio driver should always open";
        mixer = dynamic_cast<engine::SdlMixerPlayer*>(audio.get());
        ASSERT_NE(mixer, nullptr);
    }
    void TearDown() override {
        audio.reset();
        engine::setAssetDir("");
    }

    // Waits (on the mixer's own thread) for an effect to end; generous, never asserted on.
    bool waitUntilEnded(unsigned id) const {
        for (int i = 0; i < 500 && mixer->isPlaying(id); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !mixer->isPlaying(id);
    }

    platform_test::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    platform_test::TempDir assets;
    std::uint64_t frame = 1;  // the frame the player sees; tests step it
    std::unique_ptr<engine::AudioPlayer> audio;
    engine::SdlMixerPlayer* mixer = nullptr;
};

TEST_F(SdlMixerPlayerTest, PlaysMp3MusicAndEffects) {
    audio->playMusic("Long.mp3", true);
    audio->setMusicVolume(0.3f);
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.3f);

    const unsigned id = audio->playEffect("Long.mp3", true, 1, 0.5f, 0.7f);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(mixer->isPlaying(id));
    audio->stopEffect(id);
    EXPECT_FALSE(mixer->isPlaying(id));
}

TEST_F(SdlMixerPlayerTest, StoppingAReusedChannelsOldIdStopsNothingElse) {
    const unsigned first = audio->playEffect("Long.mp3", true);
    audio->stopEffect(first);
    const unsigned second = audio->playEffect("Long.mp3", true);  // takes the freed channel
    EXPECT_NE(second, first);
    audio->stopEffect(first);
    EXPECT_TRUE(mixer->isPlaying(second));
}

TEST_F(SdlMixerPlayerTest, StoppingAnEndedIdStopsNothingElse) {
    const unsigned keep = audio->playEffect("Long.mp3", true);
    const unsigned shortOne = audio->playEffect("Short.mp3");
    ASSERT_TRUE(waitUntilEnded(shortOne));
    const unsigned next = audio->playEffect("Long.mp3", true);
    audio->stopEffect(shortOne);
    EXPECT_TRUE(mixer->isPlaying(keep));
    EXPECT_TRUE(mixer->isPlaying(next));
}

TEST_F(SdlMixerPlayerTest, MoreEffectsThanChannelsAllPlay) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i, ++frame) ids.push_back(audio->playEffect("Long.mp3", true));
    EXPECT_EQ(Mix_Playing(-1), 40);
    for (unsigned id : ids) EXPECT_TRUE(mixer->isPlaying(id)) << id;
    audio->stopAllEffects();
    for (unsigned id : ids) EXPECT_FALSE(mixer->isPlaying(id)) << id;
}

struct Start {
    const char* file;
    bool loop;
    int framesLater;  // after the start before it
};

// Copies of one file started in one frame would add up sample for sample: one is heard.
TEST_F(SdlMixerPlayerTest, CopiesStartedInOneFrameAreHeardAsOne) {
    const struct {
        const char* what;
        std::vector<Start> starts;
        int heard;  // channels playing
    } cases[] = {
        {"four copies in one frame", {{"Long.mp3", true, 0}, {"Long.mp3", true, 0}, {"Long.mp3", true, 0}, {"Long.mp3", true, 0}}, 1},
        {"one-shots in one frame", {{"Long.mp3", false, 0}, {"Long.mp3", false, 0}}, 1},
        {"a frame apart", {{"Long.mp3", true, 0}, {"Long.mp3", true, 1}, {"Long.mp3", true, 1}}, 3},
        {"two files", {{"Long.mp3", true, 0}, {"Short.mp3", true, 0}, {"Long.mp3", true, 0}}, 2},
        {"looping and once", {{"Long.mp3", true, 0}, {"Long.mp3", false, 0}}, 2},
        {"pairs in two frames", {{"Long.mp3", true, 0}, {"Long.mp3", true, 0}, {"Long.mp3", true, 1}, {"Long.mp3", true, 0}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned> ids;
        for (const Start& s : c.starts) {
            frame += std::uint64_t(s.framesLater);
            ids.push_back(audio->playEffect(s.file, s.loop));
        }
        EXPECT_EQ(Mix_Playing(-1), c.heard);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_NE(ids[i], 0u);
            EXPECT_TRUE(mixer->isPlaying(ids[i])) << i;
            for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]) << "each copy keeps its own id";
        }
        audio->stopAllEffects();
        EXPECT_EQ(Mix_Playing(-1), 0);
        ++frame;
    }
}

// The heard copy plays on while any id that joined it is left: stopping one loop of three
// started together must not silence the other two.
TEST_F(SdlMixerPlayerTest, ACopyHeardForOthersStopsWithTheLastOfThem) {
    const unsigned first = audio->playEffect("Long.mp3", true);
    const unsigned second = audio->playEffect("Long.mp3", true);
    const unsigned third = audio->playEffect("Long.mp3", true);
    for (const unsigned stopped : {first, third}) {
        audio->stopEffect(stopped);
        EXPECT_FALSE(mixer->isPlaying(stopped));
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    audio->stopEffect(first);  // again: nothing more
    EXPECT_TRUE(mixer->isPlaying(second));
    audio->stopEffect(second);
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Once stopped, a copy in the same frame is heard on its own again.
    const unsigned again = audio->playEffect("Long.mp3", true);
    EXPECT_TRUE(mixer->isPlaying(again));
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlMixerPlayerTest, EachFileIsDecodedOnce) {
    EXPECT_NE(audio->playEffect("Long.mp3"), 0u);
    std::filesystem::remove(assets.path() / "Long.mp3");
    const unsigned again = audio->playEffect("Long.mp3", true);  // from the cache
    EXPECT_NE(again, 0u);
    EXPECT_TRUE(mixer->isPlaying(again));
}

TEST_F(SdlMixerPlayerTest, MissingOrUnreadableFileGivesZeroAndOneLogLine) {
    platform_test::LogCapture logs;
    for (const char* file : {"Missing.mp3", "Broken.mp3"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(audio->playEffect(file), 0u);
        EXPECT_EQ(audio->playEffect(file, true), 0u);
        EXPECT_EQ(logs.count(file), 1);
    }
    audio->playMusic("Broken.mp3", true);
    EXPECT_FALSE(mixer->isMusicPlaying());
    EXPECT_EQ(logs.count("Broken.mp3"), 2);  // once as an effect, once as music
}

TEST_F(SdlMixerPlayerTest, OnlyOneDeviceAtATime) {
    platform_test::LogCapture logs;
    EXPECT_EQ(engine::openSdlAudio(), nullptr);
    EXPECT_EQ(logs.count("sound device"), 1);
}

}  // namespace

namespace {

TEST(SdlAudioOpenTest, DeviceThatCannotOpenGivesNullAndALogLine) {
    platform_test::ScopedEnv driver{"SDL_AUDIODRIVER", "no-such-driver"};
    platform_test::LogCapture logs;
    EXPECT_EQ(engine::openSdlAudio(), nullptr);
    EXPECT_EQ(logs.count("sound device"), 1);
}

}  // namespace
