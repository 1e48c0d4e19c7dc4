// The recording and silent players: the ids the game's logic depends on, the loops that
// still play, and the record the headless runner prints.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset_files.hpp"
#include "engine/audio/recording_player.hpp"
#include "engine/audio/silent_player.hpp"
#include "test_support.hpp"

using engine::AudioEvent;
using Kind = engine::AudioEvent::Kind;

namespace {

// Two sound files exist; anything else is missing.
class RecordingPlayerTest : public ::testing::Test {
protected:
    RecordingPlayerTest() {
        for (const char* name : {"Tick.mp3", "Drill.mp3"}) std::ofstream(assets.path() / name) << "x";
        engine::setAssetDir(assets.path().string());
    }
    ~RecordingPlayerTest() override { engine::setAssetDir(""); }

    platform_test::TempDir assets;
    double now = 0;
    engine::RecordingPlayer player{[this] { return now; }};
};

struct Play {
    const char* file;
    bool loop;
    unsigned id;
};

// Ids count up from 1 over every effect that starts; only a missing file gives 0, and it
// does not use up an id.
const Play kPlays[] = {
    {"Tick.mp3", false, 1}, {"Drill.mp3", true, 2}, {"Missing.mp3", false, 0},
    {"Missing.mp3", true, 0}, {"Tick.mp3", true, 3}, {"Drill.mp3", false, 4},
};

TEST_F(RecordingPlayerTest, HandsOutIdsLikeAWorkingPlayer) {
    engine::SilentPlayer silent;
    for (const Play& p : kPlays) {
        SCOPED_TRACE(p.file);
        EXPECT_EQ(player.playEffect(p.file, p.loop), p.id);
        EXPECT_EQ(silent.playEffect(p.file, p.loop), p.id);
    }
}

TEST_F(RecordingPlayerTest, MissingFileIsLoggedOnceNamingIt) {
    platform_test::LogCapture logs;
    for (int i = 0; i < 3; ++i) (void)player.playEffect("Missing.mp3");
    EXPECT_EQ(logs.count("Missing.mp3"), 1);
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST_F(RecordingPlayerTest, LoopsPlayUntilStoppedByIdOrAll) {
    const unsigned drill = player.playEffect("Drill.mp3", true);
    const unsigned once = player.playEffect("Tick.mp3", false);
    const unsigned tick = player.playEffect("Tick.mp3", true);
    (void)player.playEffect("Missing.mp3", true);  // never started, so never loops
    EXPECT_EQ(player.loopingIds(), (std::vector<unsigned>{drill, tick}));

    player.stopEffect(once);  // not a loop: the loops are untouched
    player.stopEffect(drill);
    EXPECT_EQ(player.loopingIds(), (std::vector<unsigned>{tick}));
    EXPECT_FALSE(player.isLooping(drill));
    EXPECT_TRUE(player.isLooping(tick));

    player.stopEffect(drill);  // stopping twice is harmless
    EXPECT_EQ(player.loopingIds(), (std::vector<unsigned>{tick}));

    const unsigned again = player.playEffect("Drill.mp3", true);
    EXPECT_GT(again, tick);  // a new id, never a reused one
    player.stopAllEffects();
    EXPECT_TRUE(player.loopingIds().empty());
}

TEST_F(RecordingPlayerTest, RecordsEveryCallWithItsTime) {
    std::vector<AudioEvent> heard;
    player.onEvent = [&](const AudioEvent& e) { heard.push_back(e); };

    player.playMusic("BGSound.mp3", true);
    player.setMusicVolume(0.3f);
    now = 1.5;
    const unsigned id = player.playEffect("Drill.mp3", true, 1, -0.5f, 0.8f);
    now = 2.25;
    player.stopEffect(id);
    player.setEffectsVolume(0);
    player.stopAllEffects();

    const auto& events = player.events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(heard.size(), events.size());

    EXPECT_EQ(events[0].kind, Kind::Music);
    EXPECT_EQ(events[0].file, "BGSound.mp3");
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[1].kind, Kind::Volume);
    EXPECT_EQ(events[1].channel, "music");
    EXPECT_FLOAT_EQ(events[1].value, 0.3f);

    EXPECT_EQ(events[2].kind, Kind::Sound);
    EXPECT_DOUBLE_EQ(events[2].time, 1.5);
    EXPECT_EQ(events[2].file, "Drill.mp3");
    EXPECT_TRUE(events[2].loop);
    EXPECT_EQ(events[2].id, id);
    EXPECT_FLOAT_EQ(events[2].pan, -0.5f);
    EXPECT_FLOAT_EQ(events[2].gain, 0.8f);

    EXPECT_EQ(events[3].kind, Kind::SoundStop);
    EXPECT_DOUBLE_EQ(events[3].time, 2.25);
    EXPECT_EQ(events[3].id, id);
    EXPECT_EQ(events[4].channel, "effects");
    EXPECT_FLOAT_EQ(events[4].value, 0);
    EXPECT_EQ(events[5].kind, Kind::SoundStopAll);

    EXPECT_EQ(player.musicFile(), "BGSound.mp3");
    EXPECT_TRUE(player.musicLoops());
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(player.effectsVolume(), 0);
}

TEST(AudioEventTest, NamesMatchTheHeadlessOutput) {
    const std::pair<Kind, std::string> names[] = {
        {Kind::Sound, "sound"}, {Kind::SoundStop, "sound-stop"},
        {Kind::SoundStopAll, "sound-stop-all"}, {Kind::Music, "music"},
        {Kind::Volume, "volume"}};
    for (const auto& [kind, name] : names) EXPECT_EQ(engine::toString(kind), name);
}

}  // namespace
