// The manifest names every sound the scenes play, once each, and each renders to samples.
#include "art/sound/loudness.hpp"
#include "art/sound/sound_manifest.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace art::sound;

namespace {

// Every file name the scenes pass to the audio player, spelled as they spell it.
const std::vector<std::string> kPlayedByTheGame{
    "BGSound.mp3", "Becteriya_monster.mp3", "Cream.mp3", "Join_bone_Sound.mp3", "Other button.mp3",
    "ParticleSound2.mp3", "S1GrnDst.mp3", "S1MchnRun.mp3", "S1TeethDst.mp3", "S1Watering.mp3", "S1spray.mp3",
    "S1teeth-brush.mp3", "Tap Button.mp3", "Thank You.mp3", "TickingClock.mp3", "TitleVac.mp3", "Twizzer.mp3",
    "ZInOut.mp3", "ZoomIn2.mp3", "ZoomOut1.mp3", "aaah_sound.mp3", "bacteria_detector.mp3", "ballsound.mp3",
    "done.mp3", "drop.mp3", "entry_sfx.mp3", "exit_sfx.mp3", "kill_becteriya.mp3", "pliers_work.mp3",
    "simplerubs.mp3", "tapincorrect.mp3", "when_picking_pliers.mp3", "x_ray.mp3",
};

// Played with the loop flag somewhere in the game (the clock is long enough to be cut off).
const std::vector<std::string> kLooped{"BGSound.mp3", "S1MchnRun.mp3", "S1teeth-brush.mp3", "simplerubs.mp3",
                                       "pliers_work.mp3", "TickingClock.mp3"};

}  // namespace

TEST(SoundManifest, ListsEveryPlayedNameOnce) {
    std::vector<std::string> expected = kPlayedByTheGame;
    for (int i = 1; i <= 16; ++i) expected.push_back("vac_snd_" + std::to_string(i) + ".mp3");
    std::vector<std::string> names = soundAssetNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name appears twice";
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(findSound("vac_snd_17.mp3"), nullptr);
}

TEST(SoundManifest, LoopedSoundsAreMarkedAsLoops) {
    for (const std::string& name : kLooped) {
        const SoundEntry* e = findSound(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->loops) << name;
    }
}

TEST(SoundManifest, EveryEntryRendersFiniteSamplesAtItsLoudnessUnderTheCeiling) {
    for (const SoundEntry& e : soundManifest()) {
        SCOPED_TRACE(e.name);
        EXPECT_FALSE(e.description.empty());
        const Samples s = renderSound(e);
        ASSERT_GT(s.size(), frames(0.05));
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_LE(toDb(peak), kPeakCeilingDb);
        EXPECT_NEAR(loudnessOf(e, s), targetLoudness(e), 0.5);
        if (!e.loops) {
            // One-shots start and end in silence, so they never click on or off.
            EXPECT_EQ(s.front(), 0.0f);
            EXPECT_LT(std::abs(s.back()), 1e-3f);
        }
    }
}

TEST(SoundManifest, ChirpsDifferFromEachOther) {
    std::vector<Samples> chirps;
    for (int i = 1; i <= 16; ++i) chirps.push_back(renderSound(*findSound("vac_snd_" + std::to_string(i) + ".mp3")));
    for (std::size_t a = 0; a < chirps.size(); ++a)
        for (std::size_t b = a + 1; b < chirps.size(); ++b) EXPECT_NE(chirps[a], chirps[b]) << a + 1 << " and " << b + 1;
}
