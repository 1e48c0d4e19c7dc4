/*
 * Holds the table of every sound the game needs and turns an entry into finished samples. The
 * table is built on first use and then shared read-only, so generator threads can render different
 * entries at once. Rendering picks speech or a recipe, treats the ends according to whether the
 * sound loops, and sets the level last. An entry's layer decides both its loudness measure and its
 * target, and the mastering step asks for them here too, so both stages aim at the same figure.
 */
#include "art/sound/sound_manifest.hpp"

#include "art/sound/levels.hpp"
#include "art/sound/speech.hpp"

#include <algorithm>
#include <array>
#include <iostream>
#include <mutex>
#include <optional>

namespace art::sound {
namespace {

// Mono at 44.1 kHz: from 80 kbit/s LAME keeps the whole band up to 19-20 kHz; 96 leaves
// room for noisy effects, the music gets a little more.
constexpr int kEffectKbps = 96;
constexpr int kMusicKbps = 112;
// Rendered this far under the ceiling: MP3's ripple lifts peaks by a few tenths of a dB.
constexpr double kRenderCeilingDb = kPeakCeilingDb - 0.6;
// Sizes kCheers and drives the loop in buildTable, whose index is also the chirp variant,
// documented as 1 to 16. Raising it needs new cheers, or the added entries would have empty words
// and go straight to the recipe.
constexpr int kVoiceCount = 16;  // "vac_snd_1.mp3" to "vac_snd_16.mp3"

// The params in the table are positional: pitch, seconds, variant. So {350, 0.45, 1} asks whoosh
// for 350 Hz, 0.45 s and the falling shape.
SoundEntry once(std::string name, Recipe r, SoundParams p, std::string what) {
    return {std::move(name), r, p, false, Layer::Effect, kEffectKbps, std::move(what)};
}

// The loop flag set here reaches the encoder as well as renderSound: it selects the borrowed
// lead-in and lead-out and the wider trim.
SoundEntry looped(std::string name, Recipe r, SoundParams p, std::string what) {
    return {std::move(name), r, p, true, Layer::Effect, kEffectKbps, std::move(what)};
}

// Non-empty words are what send renderSound to voiceOf; the recipe is kept as the fallback for
// when speech is unavailable.
SoundEntry spoken(std::string name, std::string words, Recipe sung, SoundParams p, std::string what) {
    SoundEntry e = once(std::move(name), sung, p, std::move(what));
    e.words = std::move(words);
    return e;
}

// The sixteen cheers after a step is done, one per success voice.
const std::array<std::string, kVoiceCount> kCheers{
    "Wow!",       "Super!",      "Great job!", "Well done!", "Awesome!",  "Yay!",     "Good job!", "Amazing!",
    "Fantastic!", "Way to go!", "Nice work!", "Excellent!", "Brilliant!", "Hooray!", "Perfect!",  "Wonderful!",
};

// Said by the synthesizer; where it cannot speak, sung by the cartoon voice, and said so once.
Samples voiceOf(const SoundEntry& e) {
    std::string whyNot;
    if (std::optional<Samples> said = speak(e.words, &whyNot)) return *std::move(said);
    // Static and guarded by call_once because workers render voices in parallel: the warning
    // appears once per run, with the reason from whichever line failed first.
    static std::once_flag warned;
    std::call_once(warned, [&] {
        std::cerr << "clinic_soundgen: cannot speak the voice lines (" << whyNot
                  << "): they are sung by the cartoon voice instead\n";
    });
    return e.recipe(e.params);
}

// The one place that picks a measure. renderSound and loudnessOf both go through it, so the level
// set while rendering and the level checked after encoding are comparable.
Measure measureOf(const SoundEntry& e) { return e.layer == Layer::Music ? Measure::Integrated : Measure::MaxMomentary; }

std::vector<SoundEntry> buildTable() {
    std::vector<SoundEntry> t{
        // Buttons and tools coming and going.
        once("Other button.mp3", click, {1500, 0, 0}, "bright short tick: menu, popup and scene buttons"),
        once("Tap Button.mp3", click, {700, 0, 1}, "soft woody tock: a tool, item or pin is picked up"),
        once("entry_sfx.mp3", whoosh, {350, 0.45, 0}, "rising whoosh: tools and patients slide in"),
        once("exit_sfx.mp3", whoosh, {350, 0.45, 1}, "falling whoosh: tools slide away"),
        once("ZInOut.mp3", whoosh, {300, 0.8, 2}, "long swoosh rising and settling: the title swings in"),
        once("ZoomIn2.mp3", zoom, {450, 0.4, 0}, "rising whoosh, upward bloop and a ting: a popup or bubble opens"),
        once("ZoomOut1.mp3", zoom, {450, 0.4, 1}, "falling whoosh and downward bloop: a popup closes"),
        once("ParticleSound2.mp3", sparkle, {0, 0.9, 0}, "shower of little high bells: the sparkle burst"),
        once("tapincorrect.mp3", wrong, {330, 0, 0}, "soft falling bonk-bonk: the wrong brace stick"),
        // Voices.
        spoken("TitleVac.mp3", "Smile Clinic!", hooray, {67, 0, 0}, "a friendly voice says the game's name: the title has landed"),
        once("aaah_sound.mp3", sigh, {66, 0.9, 0}, "patient's long sorry \"aaah\", falling"),
        once("when_picking_pliers.mp3", worried, {69, 0, 0}, "patient's worried \"uh-oh\""),
        spoken("Thank You.mp3", "Thank you!", thanks, {67, 0, 0}, "a friendly voice says \"thank you!\""),
        once("Becteriya_monster.mp3", giggle, {79, 0, 0}, "a germ's squeaky mischievous \"hee-hee-hee\""),
        // Operation effects.
        once("done.mp3", jingle, {72, 1.6, 0}, "bright rising fanfare with bells: an operation is done"),
        once("drop.mp3", drop, {500, 0, 0}, "water-drop bloop: something drops into place"),
        once("Cream.mp3", plop, {200, 0, 0}, "soft squelch into a round plop: filling, gum or bracket appears"),
        once("ballsound.mp3", plop, {260, 0, 1}, "springy boing: a sweet flies out of the mouth"),
        once("kill_becteriya.mp3", plop, {1400, 0, 2}, "wet pop and falling squeal: a germ is squashed"),
        once("Twizzer.mp3", tink, {3100, 0, 0}, "two light metal ticks: the tweezers close"),
        once("Join_bone_Sound.mp3", tink, {600, 0, 1}, "woody clack and two rising chimes: a piece fits"),
        once("S1spray.mp3", hiss, {4500, 1.6, 0}, "airy spray hiss fading out"),
        once("S1Watering.mp3", gurgle, {420, 2.2, 0}, "suction gurgle, bubbles and a final slurp"),
        once("S1TeethDst.mp3", grind, {240, 1.8, 0}, "buzzing dental drill whine"),
        once("S1GrnDst.mp3", grind, {1800, 0.8, 1}, "four short scrapes, one per turn of the scraper"),
        once("bacteria_detector.mp3", scanner, {880, 0, 0}, "three rising beeps and a warble: germs found"),
        once("x_ray.mp3", scanner, {220, 1.3, 1}, "soft electric hum with a rising tone and a ding"),
        // Work loops: whole periods, seamless when played with the loop flag.
        looped("S1teeth-brush.mp3", scrub, {0, 0.8, 0}, "toothbrush scrub, four strokes a loop"),
        looped("simplerubs.mp3", scrub, {0, 1.0, 1}, "slow rubbing with a faint squeak, two strokes a loop"),
        looped("S1MchnRun.mp3", whirr, {100, 1.6, 0}, "paste machine: motor hum and one crank click per handle frame"),
        looped("pliers_work.mp3", creak, {700, 1.0, 0}, "pliers rocking a tooth: four creaks a second"),
        looped("TickingClock.mp3", ticking, {2600, 6.0, 0}, "tick-tock, two a second, six seconds"),
    };
    // Counts from 1 because i is both the number in the file name and the chirp variant, while the
    // cheers are indexed from 0: i = 14 gives vac_snd_14.mp3 with "Hooray!".
    for (int i = 1; i <= kVoiceCount; ++i) {
        const std::string& cheer = kCheers[std::size_t(i - 1)];
        t.push_back(spoken("vac_snd_" + std::to_string(i) + ".mp3", cheer, chirp, {0, 0, i},
                           "a friendly voice cheers \"" + cheer + "\""));
    }
    // Starts as an ordinary loop and then has its layer and bit rate replaced. Without the layer
    // change the tune would be levelled as an effect, by its loudest moment and to the effects'
    // target. The 32 s are 16 bars of 4 beats at half a second each.
    SoundEntry music = looped("BGSound.mp3", tune, {}, 
                              "gentle 32 s tune in C: mallet melody, plucked bass, soft arpeggio and shaker");
    music.layer = Layer::Music;
    music.kbps = kMusicKbps;
    t.push_back(std::move(music));
    return t;
}

}  // namespace

// A function-local static is initialised once even when several threads arrive together. The table
// is never changed afterwards, so references and pointers to its entries stay valid until the
// program exits.
const std::vector<SoundEntry>& soundManifest() {
    static const std::vector<SoundEntry> table = buildTable();
    return table;
}

// Returns copies of the names, in table order.
std::vector<std::string> soundAssetNames() {
    std::vector<std::string> names;
    for (const SoundEntry& e : soundManifest()) names.push_back(e.name);
    return names;
}

// Exact, case-sensitive match on the whole file name, extension included; null when there is none.
// The result points into the shared table, so the caller must not delete it.
const SoundEntry* findSound(std::string_view name) {
    const auto& table = soundManifest();
    const auto it = std::find_if(table.begin(), table.end(), [&](const SoundEntry& e) { return e.name == name; });
    return it == table.end() ? nullptr : &*it;
}

// The level is set after the ends are treated, so the loudness is measured on the samples that go
// to the encoder. masterSound later trims the gain again from the decoded MP3.
Samples renderSound(const SoundEntry& entry) {
    Samples s = entry.words.empty() ? entry.recipe(entry.params) : voiceOf(entry);
    // A loop must not be faded, as the level would dip at every repeat, so only its constant
    // offset is removed. A one-shot is faded at both ends so that it does not start or stop with a
    // step.
    if (entry.loops) {
        removeDc(s);
    } else {
        fadeEnds(s, 0.002, 0.01);
    }
    bringToLoudness(s, measureOf(entry), targetLoudness(entry), kRenderCeilingDb, entry.loops);
    return s;
}

double targetLoudness(const SoundEntry& entry) {
    return entry.layer == Layer::Music ? kMusicLoudness : kEffectLoudness;
}

// Calls the overload that takes samples and a measure, so this is not recursion. Callers such as
// masterSound need not know which measure an entry uses.
double loudnessOf(const SoundEntry& entry, const Samples& s) { return loudnessOf(s, measureOf(entry)); }

}  // namespace art::sound
