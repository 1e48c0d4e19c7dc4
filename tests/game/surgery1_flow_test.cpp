// The cleaning scene's shared flow: build and names, the first hint, pick-up of the current
// tool only, the early release, the popup at any moment.
#include <functional>
#include <set>
#include <vector>

#include "surgery1_fixture.hpp"

using engine::Vec2;

namespace s1test {
namespace {

TEST_F(Surgery1Test, EveryMemberNodeCanBeFoundByItsName) {
    const char* paths[] = {
        "Surgery1/background", "Surgery1/chair", "Surgery1/levelButton",
        "Surgery1/moreGamesButton", "Surgery1/nextButton", "Surgery1/patient/tears",
        "Surgery1/patient/tearDrops[1]", "Surgery1/patient/tearDrops[2]",
        "Surgery1/patient/eyesClosed", "Surgery1/mouthBack", "Surgery1/mouthPart",
        "Surgery1/tongueDirt", "Surgery1/water", "Surgery1/teeth", "Surgery1/brushDirt",
        "Surgery1/rottenSpots[1]", "Surgery1/rottenSpots[6]/dustParticle",
        "Surgery1/greenSpots[1]", "Surgery1/greenSpots[8]", "Surgery1/mouthFront",
        "Surgery1/toolPanel", "Surgery1/waterRemoverP/waterRemoverS",
        "Surgery1/waterRemoverP/waterRemoverTick", "Surgery1/waterRemoverU",
        "Surgery1/brushU/brushFoam", "Surgery1/dustRemoverU", "Surgery1/tongueCleanerP",
        "Surgery1/sprayU/sprayCloud", "Surgery1/greenDustRemoverTick", "Surgery1/darkOverlay",
        "Surgery1/pastePopup/popupHint", "Surgery1/pastePopup/listObjects[3]",
        "Surgery1/machine/machineObjects[1]", "Surgery1/machine/machineHandle",
        "Surgery1/objectPanels[1]", "Surgery1/objectPanels[6]", "Surgery1/pasteTube",
        "Surgery1/pasteInHand", "Surgery1/mouthZone", "Surgery1/machineZone",
        "Surgery1/tipProbe"};
    for (const char* path : paths) EXPECT_NE(findNode(path), nullptr) << path;
    EXPECT_EQ(findNode("Surgery1/rottenSpots[7]"), nullptr);
    EXPECT_EQ(s->rottenSpots[0], findNode("Surgery1/rottenSpots[1]"));
}

TEST_F(Surgery1Test, TallLayoutLowersToolsAndRaisesButtons) {
    EXPECT_FLOAT_EQ(s->scaleY(), 0.8f);
    EXPECT_EQ(s->levelButton->position(), Vec2(70, 940));
    EXPECT_EQ(tool(Surgery1::kWaterRemover).home, Vec2(119, -10));
    // The tools wait 500 + 120 below their homes until the panel brings them in.
    EXPECT_EQ(tool(Surgery1::kWaterRemover).P->position(), Vec2(119, -630));
    EXPECT_EQ(tool(Surgery1::kTongueCleaner).P->position(), Vec2(154, -685));
}

TEST_F(Surgery1Test, RequiredObjectsAreThreeDifferentPanelsShownAlike) {
    for (unsigned seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
        restart();
        engine::random().seed(seed);
        runScene(Surgery1::createScene());
        s = screen<Surgery1>();
        const auto& r = s->requiredObjects;
        EXPECT_EQ(std::set<int>(r.begin(), r.end()).size(), 3u) << "seed " << seed;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_GE(r[k], 1);
            EXPECT_LE(r[k], 6);
            const std::string n = std::to_string(r[k]);
            EXPECT_EQ(s->listObjects[k]->pictureName(), "S1HintObjIn" + n + ".png");
            EXPECT_EQ(s->machineObjects[k]->pictureName(), "S1MchnInObj" + n + ".png");
        }
    }
}

TEST_F(Surgery1Test, FirstHintComesWhenTheFirstSetHasArrived) {
    advance(1.9);
    EXPECT_TRUE(s->inputLocked);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_EQ(tool(Surgery1::kBrush).P->position(), tool(Surgery1::kBrush).home);
    EXPECT_EQ(timesPlayed("entry_sfx.mp3"), 1);
    advance(0.2);
    EXPECT_FALSE(s->inputLocked);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->from, tool(Surgery1::kWaterRemover).home);
    EXPECT_EQ(hint()->to, s->mouthZone->position());
}

TEST_F(Surgery1Test, OnlyTheCurrentToolCanBeTaken) {
    // In phase 0 (first set on the panel) and phase 7 (second set).
    struct Case {
        int phase;
        std::vector<Surgery1::Tool> others;
        Surgery1::Tool current;
    };
    const Case cases[] = {
        {Surgery1::kWater, {Surgery1::kBrush, Surgery1::kDustRemover}, Surgery1::kWaterRemover},
        {Surgery1::kTongue, {Surgery1::kSpray, Surgery1::kGreenDustRemover},
         Surgery1::kTongueCleaner},
    };
    for (const Case& c : cases) {
        playUntil(c.phase);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitUntilReady());
        const engine::Rect current = tool(c.current).P->boundingBox();
        for (Surgery1::Tool other : c.others) {
            // A point of the other tool that the current one does not cover.
            const engine::Rect box = tool(other).P->boundingBox();
            Vec2 p = box.center();
            for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.8f, 0.8f}, Vec2{0.8f, 0.2f}, Vec2{0.2f, 0.8f}}) {
                p = {box.minX() + f.x * box.size.width, box.minY() + f.y * box.size.height};
                if (!current.contains(p)) break;
            }
            ASSERT_FALSE(current.contains(p)) << "tool " << other << " lies under the current one";
            downAt(p);
            upAt(p);
            frames(2);
            EXPECT_FALSE(s->inputLocked) << "phase " << c.phase << " tool " << other;
            EXPECT_TRUE(tool(other).P->isVisible());
            EXPECT_FALSE(tool(other).U->isVisible());
            EXPECT_NE(hint(), nullptr);
        }
        downAt(tool(c.current).home);
        EXPECT_TRUE(s->inputLocked);
        EXPECT_TRUE(s->toolInHand[c.phase]);
        EXPECT_EQ(hint(), nullptr);
        EXPECT_FALSE(tool(c.current).P->isVisible());
        EXPECT_TRUE(tool(c.current).U->isVisible());
        upAt(tool(c.current).home);
        advance(1);
    }
}

TEST_F(Surgery1Test, ToolLetGoEarlyFliesHomeAndTheHintReturnsAfterPointSixSeconds) {
    // Water remover (phase 0) and tongue cleaner (phase 7), let go in the air.
    for (int phase : {Surgery1::kWater, Surgery1::kTongue}) {
        playUntil(phase);
        ASSERT_TRUE(waitUntilReady());
        const op::OperationTool& t =
            tool(phase == Surgery1::kWater ? Surgery1::kWaterRemover : Surgery1::kTongueCleaner);
        const Vec2 air{700, 900};
        downAt(t.home);
        moveAt(air);
        EXPECT_EQ(t.U->position(), air);
        upAt(air);
        EXPECT_FALSE(s->phaseDone[phase]);
        // The return starts on the frame after the release and takes 0.5 s.
        advance(0.55);
        EXPECT_EQ(t.U->position(), t.home);
        EXPECT_FALSE(t.U->isVisible());
        EXPECT_TRUE(t.P->isVisible());
        EXPECT_TRUE(s->inputLocked);
        EXPECT_EQ(hint(), nullptr);
        advance(0.1);
        EXPECT_FALSE(s->inputLocked) << "phase " << phase;
        ASSERT_NE(hint(), nullptr);
        EXPECT_EQ(hint()->from, t.home);
        EXPECT_FALSE(s->toolInHand[phase]);
    }
}

TEST_F(Surgery1Test, TouchEndingWhileAToolWorksChangesNothing) {
    ASSERT_TRUE(waitUntilReady());
    takeAndBring(Surgery1::kWater);
    ASSERT_TRUE(s->phaseDone[Surgery1::kWater]);
    upAt(s->touchPoint);
    frames(2);
    // The water remover keeps sucking: it is not sent home, and no early hint comes.
    EXPECT_TRUE(tool(Surgery1::kWaterRemover).U->isVisible());
    advance(2.0);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_TRUE(s->inputLocked);
    advance(2.1);  // 0.5 s there, 2 s sucking, 0.5 s home, the hint 1 s later
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(tool(Surgery1::kWaterRemover).tick->opacity(), 255);
    EXPECT_FLOAT_EQ(s->water->scale(), 0);
    EXPECT_EQ(hintCount(), 1);
}

// What the popup must leave untouched.
struct Snapshot {
    std::vector<Vec2> positions;
    std::vector<bool> visible;
    std::vector<int> opacity;
    std::array<bool, Surgery1::kPhaseCount> done{}, inHand{};
    bool locked = false;
    int strokes = 0, items = 0, hints = 0;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& shot, std::ostream* os) {
    *os << "positions:";
    for (Vec2 p : shot.positions) *os << " (" << p.x << "," << p.y << ")";
    *os << " visible:";
    for (bool v : shot.visible) *os << v;
    *os << " opacity:";
    for (int o : shot.opacity) *os << " " << o;
    *os << " done:";
    for (bool d : shot.done) *os << d;
    *os << " inHand:";
    for (bool h : shot.inHand) *os << h;
    *os << " locked " << shot.locked << " strokes " << shot.strokes << " items " << shot.items
        << " hints " << shot.hints;
}

Snapshot snapshot(const Surgery1* s, int hints) {
    Snapshot shot;
    for (const op::OperationTool& t : s->tools) {
        for (const engine::Sprite* n : {t.P, t.U, t.tick}) {
            shot.positions.push_back(n->position());
            shot.visible.push_back(n->isVisible());
            shot.opacity.push_back(n->opacity());
        }
    }
    for (const engine::Sprite* n : s->rottenSpots) shot.opacity.push_back(n->opacity());
    shot.positions.push_back(s->pastePopup->position());
    shot.done = s->phaseDone;
    shot.inHand = s->toolInHand;
    shot.locked = s->inputLocked;
    shot.strokes = s->strokeCount;
    shot.items = s->itemCount;
    shot.hints = hints;
    return shot;
}

TEST_F(Surgery1Test, LevelButtonAndBackKeyOpenThePopupAnytimeAndNoResumes) {
    // unlockAfterNo: when the hint step should come after "no", as if no time had passed
    // under the popup; negative when it waits for the child.
    struct Moment {
        const char* name;
        std::function<void()> reach;
        double unlockAfterNo;
    };
    const Moment moments[] = {
        {"before the tools arrive", [this] { advance(0.5); }, 1.5},
        {"tool in hand", [this] {
             ASSERT_TRUE(waitUntilReady());
             downAt(tool(Surgery1::kWaterRemover).home);
             moveAt({600, 800});
         }, -1},
        {"paste popup opening", [this] {
             playUntil(Surgery1::kPasteStart);
             tapAt(tool(Surgery1::kBrush).home);
             advance(0.7);
         }, 1.8},
        {"a rotten spot being cleaned", [this] {
             playUntil(Surgery1::kRottenSpots);
             takeAndBring(Surgery1::kRottenSpots);
             advance(1);
         }, 1.5},
    };
    for (bool byKey : {false, true}) {
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(m.name) + (byKey ? ", back key" : ", level button"));
            restart();
            is_keyback_clicked = false;
            runScene(Surgery1::createScene());
            s = screen<Surgery1>();
            m.reach();
            ASSERT_FALSE(HasFatalFailure());
            clearRecords();
            if (byKey)
                keyBack();
            else
                tap(s->levelButton->worldBoundingBox().center());
            const Snapshot before = snapshot(s, hintCount());
            EXPECT_EQ(stack(), (std::vector<std::string>{"Surgery1", "Ad_Popup"}));
            EXPECT_EQ(hostCount("hideBanner"), 1);
            EXPECT_EQ(is_keyback_clicked, byKey);
            EXPECT_EQ(timesPlayed("Other button.mp3"), byKey ? 0 : 1);
            EXPECT_EQ(stopAlls(), 1);  // the level button and the back key silence the scene
            advance(3);  // the operation stands still under the popup
            EXPECT_EQ(snapshot(s, hintCount()), before);
            auto* popup = screen<engine::Layer>("Ad_Popup");
            ASSERT_NE(popup, nullptr);
            tapNode("Ad_Popup/noButton");
            EXPECT_EQ(stack(), (std::vector<std::string>{"Surgery1"}));
            EXPECT_EQ(snapshot(s, hintCount()), before);
            if (m.unlockAfterNo < 0) {
                advance(3);
                EXPECT_TRUE(s->inputLocked);
                EXPECT_EQ(snapshot(s, hintCount()), before);
                continue;
            }
            advance(m.unlockAfterNo - 0.1);
            EXPECT_TRUE(s->inputLocked);
            advance(0.2);
            EXPECT_FALSE(s->inputLocked);
            EXPECT_NE(hint(), nullptr);
        }
    }
}

// The back key silences the crank and the scrubbing as the level button does: no loop
// plays on under the popup.
TEST_F(Surgery1Test, BackKeyStopsTheLoopingWorkSound) {
    struct Case {
        int phase;
        const char* sound;
    };
    const Case cases[] = {{Surgery1::kMachine, "S1MchnRun.mp3"},
                          {Surgery1::kBrushing, "S1teeth-brush.mp3"},
                          {Surgery1::kTongue, "simplerubs.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        restart();
        runScene(Surgery1::createScene());
        s = screen<Surgery1>();
        playUntil(c.phase);
        ASSERT_FALSE(HasFatalFailure());
        if (c.phase == Surgery1::kMachine) {
            downAt(centre(s->machine));
            crank(3);
        } else {
            takeAndBring(c.phase);
            scrub(c.phase, 3, s->mouthBack);
        }
        ASSERT_FALSE(starts(c.sound).empty());
        ASSERT_TRUE(s->loopSoundOn);
        const int before = stopAlls();
        keyBack();
        EXPECT_EQ(stack(), (std::vector<std::string>{"Surgery1", "Ad_Popup"}));
        EXPECT_EQ(stopAlls(), before + 1);
    }
}

// The popup stops a work loop with every effect and the scene forgets it was sounding: the
// first stroke after "no" starts the loop again, and the crank's handle, which stands
// meanwhile, turns again with it. The tool is still in hand (its finger's end never came).
TEST_F(Surgery1Test, TheFirstStrokeAfterThePopupsNoSoundsAgain) {
    struct Case {
        int phase;
        const char* sound;
    };
    const Case cases[] = {{Surgery1::kMachine, "S1MchnRun.mp3"},
                          {Surgery1::kBrushing, "S1teeth-brush.mp3"},
                          {Surgery1::kTongue, "simplerubs.mp3"}};
    for (const Case& c : cases) {
        restart();
        runScene(Surgery1::createScene());
        s = screen<Surgery1>();
        playUntil(c.phase);
        ASSERT_FALSE(HasFatalFailure());
        const bool crank = c.phase == Surgery1::kMachine;
        const auto work = [&] {
            if (crank)
                this->crank(2);
            else
                scrub(c.phase, 2, s->mouthBack);
        };
        for (PopupBy by : {PopupBy::BackKey, PopupBy::LevelButton}) {
            SCOPED_TRACE(std::string(c.sound) + ", " + nameOf(by));
            ASSERT_TRUE(waitUntilReady());
            if (crank)
                downAt(centre(s->machine));
            else
                takeAndBring(c.phase);
            work();
            const Vec2 held = s->touchPoint;
            const std::size_t started = starts(c.sound).size();
            ASSERT_TRUE(s->loopSoundOn);
            popupThenNo(by);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_FALSE(s->loopSoundOn);
            EXPECT_TRUE(s->toolInHand[static_cast<std::size_t>(c.phase)]);
            const std::string handleAt = s->machineHandle->pictureName();
            advance(1);
            EXPECT_EQ(s->machineHandle->pictureName(), handleAt) << "the handle stands";
            downAt(held);
            work();
            EXPECT_EQ(starts(c.sound).size(), started + 1);
            EXPECT_TRUE(s->loopSoundOn);
            if (c.phase == Surgery1::kBrushing) {
                EXPECT_TRUE(s->brushFoam->isVisible());
            }
            if (crank) {
                advance(0.5);
                EXPECT_NE(s->machineHandle->pictureName(), handleAt) << "the handle turns";
            }
            upAt(s->touchPoint);
            advance(0.2);
        }
    }
}

TEST_F(Surgery1Test, OperationGoesOnAfterThePopup) {
    ASSERT_TRUE(waitUntilReady());
    downAt(tool(Surgery1::kWaterRemover).home);
    moveAt({600, 800});
    keyBack();
    tapNode("Ad_Popup/noButton");
    // The finger was lifted under the popup: the tool is still held, and the next touch's
    // end sends it home.
    EXPECT_TRUE(s->toolInHand[Surgery1::kWater]);
    EXPECT_EQ(tool(Surgery1::kWaterRemover).U->position(), Vec2(600, 800));
    downAt({700, 700});
    upAt({700, 700});
    advance(0.7);
    ASSERT_TRUE(waitUntilReady(1));
    playPhase();
    advance(0.1);
    ASSERT_TRUE(waitUntilReady());
    EXPECT_TRUE(s->phaseDone[Surgery1::kWater]);
}

TEST_F(Surgery1Test, MoreGamesOpensTheStorePageAnytime) {
    advance(0.3);
    tap(s->moreGamesButton->worldBoundingBox().center());
    EXPECT_EQ(openedUrls(), std::vector<std::string>{more_link});
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
    EXPECT_EQ(stack(), std::vector<std::string>{"Surgery1"});
}

TEST_F(Surgery1Test, PatientCriesBlinksAndSighs) {
    advance(2.05);
    EXPECT_EQ(s->tears->opacity(), 255);
    EXPECT_GT(s->tearDrops[0]->scale(), 0);
    EXPECT_TRUE(s->eyesClosed->isVisible());  // shut from 2 s to 2.5 s
    advance(0.5);
    EXPECT_FALSE(s->eyesClosed->isVisible());
    clearRecords();
    advance(40);
    std::set<std::string> voices;
    for (const std::string& f : soundsPlayed())
        if (f == "aaah_sound.mp3" || f == "when_picking_pliers.mp3") voices.insert(f);
    EXPECT_FALSE(voices.empty());
}

}  // namespace
}  // namespace s1test
