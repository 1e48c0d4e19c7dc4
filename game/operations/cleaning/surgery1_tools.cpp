// Operation 1, phases 0 and 6 to 9: the water remover, the dust remover on six rotten
// spots, the tongue cleaner, the spray and the green dust remover on eight green spots.
#include <string>
#include <vector>

#include "engine/core/action.hpp"
#include "engine/core/random.hpp"
#include "game/operations/cleaning/surgery1.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace {
// Working tips, from the finger.

const Vec2 kSprayAt{525, 426};
// The wait of 2.5 s outlasts the cloud and the fade, which take 2 s each and start together with
// it, so the tool leaves only once both have ended.
constexpr double kSprayFrame = 0.4, kSprayCloudShown = 2, kSprayFade = 2, kSprayWait = 2.5;
constexpr int kSprayPuffs = 5;
// Where the tool sits on a spot, from the spot.
const Vec2 kOnRottenSpot{102, -136};
const Vec2 kOnGreenSpot{185, 15};
// Six frames of 0.1 s played three times take 1.8 s. That must stay within the 2 s grind, or the
// animation rather than the shrinking would set when the spot counts as cleaned.
constexpr double kGrind = 2, kGrindFrame = 0.1;
constexpr int kGrindFrames = 6, kGrindRounds = 3;
// Four turns of 0.2 s make 0.8 s, which fits into the 1 s scrape.
constexpr double kScrape = 1, kScrapeTurn = 0.2;
constexpr float kScrapeAngle = 5;
constexpr double kToSpot = 0.5, kHome = 0.5;
// A spot's opacity doubles as its state: 255 is dirty, 250 is taken by the tool. The tests compare
// for equality, so any other change to a spot's opacity would hide it from both the tools and the
// hints.
constexpr int kSpotClean = 255, kSpotTaken = 250;
constexpr int kBurstOneIn = 3;  // a spot gives the reward burst now and then
constexpr double kHintAfterTool = 1, kHintAfterTongue = 0.5;

std::vector<std::string> grindFrames() {
    std::vector<std::string> frames;
    for (int i = 1; i <= kGrindFrames; ++i)
        frames.push_back("S1DustRmvrUAni" + std::to_string(i) + ".png");
    return frames;
}
}  // namespace

// ---- phase 0: water -------------------------------------------------------------------

void Surgery1::takeWaterRemover(Vec2 p) { takeTool(kWaterRemover, p); }

// The phase is marked done at the first contact, before the suction is started. The reward and the
// next hint sit in the callback handed to suckWater.
void Surgery1::moveWaterRemover(Vec2 p) {
    op::OperationTool& remover = tool(kWaterRemover);
    remover.follow(p);
    if (!probeAt(p + op::tip::kSuctionTube, mouthZone)) return;
    phaseDone[kWater] = true;
    remover.suckWater(water, [this] {
        show_particle(mouthBack->position());
        cycle_.scheduleHint(kHintAfterTool);
    });
}

void Surgery1::returnWaterRemover() { flyToolHome(kWaterRemover); }

void Surgery1::hintWaterRemover() { moveHint(tool(kWaterRemover).home, mouthZone->position()); }

// ---- spots (phases 6 and 9) ------------------------------------------------------------

Sprite* Surgery1::firstDirtySpot(bool rotten) const {
    // Only a spot at exactly 255 counts, so a taken one is passed over even while it is still
    // visible. With none left the result is null, and the hints that ask for it then show nothing.
    if (rotten) {
        for (Sprite* spot : rottenSpots)
            if (spot->opacity() == kSpotClean) return spot;
    } else {
        for (Sprite* spot : greenSpots)
            if (spot->opacity() == kSpotClean) return spot;
    }
    return nullptr;
}

// The tool settles on the spot and works it away; every spot marked taken goes with it.
void Surgery1::cleanSpot(Tool t, std::size_t i, bool rotten) {
    Sprite* spot = rotten ? rottenSpots[i] : greenSpots[i];
    Sprite* U = tool(t).U;
    // Set while the tool works by itself; the matching cleaned method clears it again if spots
    // remain.
    phaseDone[rotten ? kRottenSpots : kGreenSpots] = true;
    // This has to come before the action runs: the mark keeps the spot from being chosen twice,
    // and the delayed call below finds its spot by it.
    spot->setOpacity(kSpotTaken);
    if (rotten) {
        // The move takes 0.5 s and the grind 2 s, so the spot is counted 2.5 s after the contact.
        // The spawn lasts as long as its longer branch, here the delay.
        U->runAction(sequence(
            moveTo(kToSpot, spot->position() + kOnRottenSpot),
            spawn(repeat(animate(grindFrames(), kGrindFrame), kGrindRounds),
                  sequence(call([this] {
                               op::playSound("S1TeethDst.mp3");
                               for (Sprite* s : rottenSpots) {
                                   // Spots from earlier rounds still carry the taken mark.
                                   // Shrinking them again changes nothing, as their scale is
                                   // already 0.
                                   if (s->opacity() != kSpotTaken) continue;
                                   s->runAction(scaleTo(kGrind, 0.0f));
                                   if (Node* dust = s->childByName("dustParticle"))
                                       dust->setVisible(true);
                               }
                           }),
                           delay(kGrind))),
            call([this] { rottenSpotCleaned(); })));
    } else {
        // The turns are relative: +5, -5, -5 and +5 degrees add up to 0, so the tool ends at the
        // angle it started from and does not drift from spot to spot.
        U->runAction(sequence(
            moveTo(kToSpot, spot->position() + kOnGreenSpot),
            spawn(sequence(rotateBy(kScrapeTurn, kScrapeAngle), rotateBy(kScrapeTurn, -kScrapeAngle),
                           rotateBy(kScrapeTurn, -kScrapeAngle), rotateBy(kScrapeTurn, kScrapeAngle)),
                  sequence(call([this] {
                               for (Sprite* s : greenSpots)
                                   if (s->opacity() == kSpotTaken) s->runAction(scaleTo(kScrape, 0.0f));
                               op::playSound("S1GrnDst.mp3");
                           }),
                           delay(kScrape))),
            call([this] { greenSpotCleaned(); })));
    }
}

// ---- phase 6: rotten spots --------------------------------------------------------------

// The dust remover is taken by its in-hand picture: between spots it stays where it cleaned.
void Surgery1::takeDustRemover(Vec2 p) {
    if (!hitsBox(tool(kDustRemover).U, p)) return;
    cycle_.takeUp(kRottenSpots);
    takeTool(kDustRemover, p);
}

// The probe goes to the working tip, not the finger, and its box is tested against each dirty spot
// in order. The first overlap wins and ends the call, so touching two spots at once cleans one of
// them and the count rises by one.
void Surgery1::moveDustRemover(Vec2 p) {
    tool(kDustRemover).follow(p);
    tipProbe->setPosition(p + op::tip::kDrill);
    for (std::size_t i = 0; i < rottenSpots.size(); ++i) {
        if (rottenSpots[i]->opacity() != kSpotClean) continue;
        if (!tipProbe->boundingBox().intersects(rottenSpots[i]->boundingBox())) continue;
        cleanSpot(kDustRemover, i, true);
        return;
    }
}

// The count runs one ahead of the spots cleaned. Starting from 1, the first five spots bring it to
// 2 to 6 and reopen the phase; the sixth brings it to 7, which is past the limit.
void Surgery1::rottenSpotCleaned() {
    itemCount += 1;
    if (engine::random().uniform(1, kBurstOneIn) == 1) show_particle(mouthBack->position());
    if (itemCount <= kRottenSpotCount) {
        // Both flags are cleared so that the same phase can be played again with the next spot.
        phaseDone[kRottenSpots] = false;
        toolInHand[kRottenSpots] = false;
        show_indication(0);
        return;
    }
    // All six: the first tool set leaves and the second comes in.
    itemCount = 1;
    op::OperationTool& remover = tool(kDustRemover);
    // Three nodes share one timetable: at 0.5 s the tool in hand is home and hides, the panel
    // picture appears and the tick comes; at 1 s the set leaves. A change to kHome moves all of
    // them together.
    remover.U->runAction(sequence(moveTo(kHome, remover.home), hide()));
    remover.P->runAction(sequence(delay(kHome), show()));
    remover.tick->runAction(sequence(delay(kHome), call([&remover] { remover.tickOff(); }),
                                     delay(kHome), call([this] { leaveFirstSet(); })));
}

void Surgery1::returnDustRemover() { flyToolHome(kDustRemover); }

// The hint starts from where the tool lies now, since between spots it is not at its home.
void Surgery1::hintDustRemover() {
    if (Sprite* spot = firstDirtySpot(true))
        moveHint(tool(kDustRemover).U->position(), spot->position());
}

// ---- phase 7: tongue ------------------------------------------------------------------

void Surgery1::takeTongueCleaner(Vec2 p) { takeTool(kTongueCleaner, p); }

void Surgery1::moveTongueCleaner(Vec2 p) {
    tool(kTongueCleaner).follow(p);
    if (probeAt(p + op::tip::kTongueCleaner, mouthBack)) {
        // While scrub returns false the dirt needs more strokes, and nothing below may run yet.
        if (!scrub(tongueDirt, "simplerubs.mp3")) return;
        op::stopAllSounds();
        phaseDone[kTongue] = true;
        // The stroke count and the sound flag are cleared here because the job ends with the tool
        // still on the tongue, without passing through the branch that stops the loop.
        strokeCount = 0;
        loopSoundOn = false;
        show_particle(mouthBack->position());
        op::OperationTool& cleaner = tool(kTongueCleaner);
        // Capturing the local reference is sound after this method returns, because it stands for
        // the tool itself and not for the local name.
        cleaner.goHomeThen([this, &cleaner] {
            cleaner.tickOff();
            cleaner.P->setVisible(true);
            cycle_.scheduleHint(kHintAfterTongue);
        });
    } else if (loopSoundOn) {
        // Off the tongue the loop falls silent; the flag keeps this from being repeated on every
        // move.
        stopLoopSound();
    }
}

void Surgery1::returnTongueCleaner() {
    // The finger may lift in the middle of a stroke, so the loop is ended before the tool flies
    // back.
    stopLoopSound();
    flyToolHome(kTongueCleaner);
}

void Surgery1::hintTongueCleaner() { moveHint(tool(kTongueCleaner).home, mouthZone->position()); }

// ---- phase 8: spray -------------------------------------------------------------------

void Surgery1::takeSpray(Vec2 p) { takeTool(kSpray, p); }

void Surgery1::moveSpray(Vec2 p) {
    op::OperationTool& spray = tool(kSpray);
    spray.follow(p);
    if (!probeAt(p + op::tip::kSpray, mouthZone)) return;
    phaseDone[kSpraying] = true;
    spray.U->runAction(sequence(
        moveTo(kToSpot, kSprayAt), call([this, &spray] {
            // The puffs run as an action of their own beside the outer sequence. Two frames of 0.4
            // s five times would be 4 s, and inside the sequence they would hold up the way home,
            // which begins after 2.5 s.
            spray.U->runAction(repeat(
                animate({"S1MthSprayU1.png", "S1MthSprayU.png"}, kSprayFrame), kSprayPuffs));
            sprayCloud->runAction(sequence(show(), delay(kSprayCloudShown), hide()));
            op::playSound("S1spray.mp3");
            mouthPart->runAction(fadeOut(kSprayFade));
        }),
        delay(kSprayWait), moveTo(kHome, spray.home), hide(), call([this, &spray] {
            // The panel picture returns only after the one in hand has hidden, so the tool is not
            // seen twice.
            spray.P->setVisible(true);
            spray.tickOff();
            show_particle(mouthBack->position());
            cycle_.scheduleHint(kHintAfterTool);
        })));
}

void Surgery1::returnSpray() { flyToolHome(kSpray); }

void Surgery1::hintSpray() { moveHint(tool(kSpray).home, mouthZone->position()); }

// ---- phase 9: green spots ---------------------------------------------------------------

// Between spots the remover stays where it cleaned; it is taken there or from the panel.
void Surgery1::takeGreenDustRemover(Vec2 p) {
    const op::OperationTool& remover = tool(kGreenDustRemover);
    if (!hitsBox(remover.U, p) && !hitsBox(remover.P, p)) return;
    cycle_.takeUp(kGreenSpots);
    takeTool(kGreenDustRemover, p);
}

// Works as for the rotten spots, with the scraper's tip: dirty spots only, and one for each call.
void Surgery1::moveGreenDustRemover(Vec2 p) {
    tool(kGreenDustRemover).follow(p);
    tipProbe->setPosition(p + op::tip::kScraper);
    for (std::size_t i = 0; i < greenSpots.size(); ++i) {
        if (greenSpots[i]->opacity() != kSpotClean) continue;
        if (!tipProbe->boundingBox().intersects(greenSpots[i]->boundingBox())) continue;
        cleanSpot(kGreenDustRemover, i, false);
        return;
    }
}

// Counts like the rotten spots: with eight of them the values 2 to 8 reopen the phase, and 9 ends
// it.
void Surgery1::greenSpotCleaned() {
    itemCount += 1;
    if (engine::random().uniform(1, kBurstOneIn) == 1) show_particle(mouthBack->position());
    if (itemCount <= kGreenSpotCount) {
        phaseDone[kGreenSpots] = false;
        toolInHand[kGreenSpots] = false;
        show_indication(0);
        return;
    }
    itemCount = 1;
    // The completion waits until the tool is home.
    tool(kGreenDustRemover).goHomeThen([this] { runCompletion(); });
}

void Surgery1::returnGreenDustRemover() { flyToolHome(kGreenDustRemover); }

void Surgery1::hintGreenDustRemover() {
    if (Sprite* spot = firstDirtySpot(false))
        moveHint(tool(kGreenDustRemover).U->position(), spot->position());
}
