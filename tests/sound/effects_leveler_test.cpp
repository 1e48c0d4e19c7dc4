// The effects leveler on the game's own effects, mixed here: one effect passes untouched, a
// pile-up is held near one effect's loudness, and the effects come back once it is over.
// The player applies the gain one device buffer late, and so does this mix.
#include "engine/audio/effects_leveler.hpp"

#include "art/sound/loudness.hpp"
#include "art/sound/mp3_encoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using art::sound::Samples;
constexpr int kRate = 44100;
constexpr std::size_t kBuffer = 1024;

Samples effect(const char* name) {
    std::ifstream in(std::filesystem::path(SOUND_ASSET_DIR) / name, std::ios::binary);
    const art::sound::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    const auto decoded = art::sound::decodeMp3(bytes);
    EXPECT_TRUE(decoded) << name;
    return decoded ? decoded->samples : Samples{};
}

struct Start {
    const char* file;
    double at;  // seconds
};

Samples mixOf(const std::vector<Start>& starts, double seconds) {
    Samples mix(std::size_t(seconds * kRate), 0.0f);
    for (const Start& s : starts) {
        const Samples e = effect(s.file);
        const auto from = std::size_t(s.at * kRate);
        for (std::size_t i = 0; i < e.size() && from + i < mix.size(); ++i) mix[from + i] += e[i];
    }
    return mix;
}

// The mono mix as stereo through the leveler, buffer by buffer, as the player does: each
// buffer leveled with the glide the leveler gives, then measured; back to mono.
Samples levelled(const Samples& mono) {
    engine::EffectsLeveler leveler;
    Samples out(mono.size());
    std::vector<float> stereo(2 * kBuffer);
    for (std::size_t at = 0; at < mono.size(); at += kBuffer) {
        const std::size_t n = std::min(kBuffer, mono.size() - at);
        const float from = leveler.gainFrom(), to = leveler.gainTo();
        for (std::size_t i = 0; i < n; ++i) {
            stereo[2 * i] = stereo[2 * i + 1] = mono[at + i];
            out[at + i] = mono[at + i] * (from + (to - from) * float(i) / float(n));
        }
        leveler.measure(stereo.data(), n);
    }
    return out;
}

TEST(EffectsLeveler, OneEffectPassesUntouched) {
    for (const char* name : {"drop.mp3", "Becteriya_monster.mp3", "done.mp3", "Tap Button.mp3"}) {
        SCOPED_TRACE(name);
        const Samples mix = mixOf({{name, 0.1}}, 3);
        EXPECT_EQ(levelled(mix), mix);
    }
}

// The germ moment of the tour: four germs tapped away 8 frames apart, each with its pop and
// the tool's tap, while a giggle starts: nine effects inside half a second.
TEST(EffectsLeveler, APileUpStaysNearOneEffectsLoudness) {
    std::vector<Start> starts{{"Becteriya_monster.mp3", 0.2}};
    for (int k = 0; k < 4; ++k) {
        starts.push_back({"kill_becteriya.mp3", 0.1 + 0.133 * k});
        starts.push_back({"Tap Button.mp3", 0.1 + 0.133 * k});
    }
    const Samples mix = mixOf(starts, 4);
    const double single = art::sound::maxMomentaryLufs(effect("kill_becteriya.mp3"));
    ASSERT_GT(art::sound::maxMomentaryLufs(mix), single + 5) << "the pile-up should be loud without the leveler";
    const Samples out = levelled(mix);
    EXPECT_LE(art::sound::maxMomentaryLufs(out), single + 3);
    EXPECT_GT(art::sound::maxMomentaryLufs(out), single) << "lowered, not silenced";
}

TEST(EffectsLeveler, EffectsComeBackAfterAPileUp) {
    std::vector<Start> starts;
    for (int k = 0; k < 6; ++k) starts.push_back({"drop.mp3", 0.05 * k});
    starts.push_back({"drop.mp3", 3.0});
    const Samples mix = mixOf(starts, 4);
    const Samples out = levelled(mix);
    ASSERT_LT(art::sound::maxMomentaryLufs(out), art::sound::maxMomentaryLufs(mix) - 3) << "the six drops are lowered";
    const auto from = std::size_t(3.0 * kRate);
    const Samples later(mix.begin() + long(from), mix.end()), laterOut(out.begin() + long(from), out.end());
    EXPECT_NEAR(art::sound::maxMomentaryLufs(laterOut), art::sound::maxMomentaryLufs(later), 0.1);
}

}  // namespace
