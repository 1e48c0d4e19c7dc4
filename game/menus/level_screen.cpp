#include "game/menus/level_screen.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/audio/audio_player.hpp"
#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/core/random.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "game/app/globals.hpp"
#include "game/menus/loading_screen.hpp"
#include "game/platform/host.hpp"
#include "game/toolkit/generator.hpp"

using engine::Vec2;

namespace {
constexpr Vec2 kScreenCentre{384, 512};
constexpr Vec2 kCloudStart{1100, 900};  // backdrop 3 drifts across the sky
constexpr Vec2 kCloudEnd{375, 900};
constexpr double kCloudDrift = 15;
constexpr Vec2 kSunPos{645, 870};  // backdrop 4 spins
constexpr int kHomeY = 820, kMoreGamesY = 700, kButtonX = 70;
constexpr int kHomeZ = 20, kMoreGamesZ = 40;
constexpr int kTableY = 55;
constexpr int kSparkleZ = 50;
constexpr int kMainMenu = 0;  // LEVEL_NO of the main menu
constexpr double kFade = 1.0;
constexpr double kPatientSoundInterval = 10;

struct PatientRow {
    Vec2 chair;
    Vec2 bubble;
    const char* skeleton;
    const char* animation;
    Vec2 entry;
    Vec2 seat;
};
// Patient i is row i - 1; CharNo i names the pictures of this skeleton in the operations.
constexpr PatientRow kPatientRows[] = {
    {{195, 600}, {323, 830}, "girl_1", "Sit_Sad_EB", {-395, 420}, {195, 420}},
    {{490, 600}, {620, 842}, "boy_2", "Sit_Sad_EB2", {1090, 420}, {490, 420}},
    {{195, 380}, {332, 643}, "boy_1", "Sit_Sad_EB", {-395, 185}, {195, 185}},
    {{490, 380}, {625, 641}, "girl_2", "Sit_Sad_EB", {1090, 220}, {490, 220}},
};
constexpr double kEntranceStep = 0.5;  // patient i comes in after 0.5 * i s
constexpr double kEntranceWalk = 0.5;
constexpr double kBubbleBaseDelay = 2.5;
constexpr double kBubbleStep = 0.2;  // bubble i starts growing at 2.5 + 0.2 * i s
constexpr int kBubbleBreaths = 10000000;

constexpr Vec2 kTableItemPos[] = {{708, 227}, {575, 331}, {171, 268}, {405, 238}, {450, 167}};

const char* const kButtonSound = "Other button.mp3";

engine::AudioPlayer& audio() { return engine::Director::get().audio(); }

std::string indexed(const char* name, int i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

std::string numbered(const char* pattern, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

void playPatientSound() {
    audio().playEffect(engine::random().uniform(1, 2) == 1 ? "when_picking_pliers.mp3"
                                                           : "aaah_sound.mp3");
}

void press(engine::Node* button) {
    button->runAction(engine::sequence(engine::scaleTo(0.2, 0.8f), engine::scaleTo(0.2, 1.0f)));
}
}  // namespace

std::unique_ptr<engine::Scene> LevelScreen::createScene() {
    return engine::sceneWith<LevelScreen>("LevelScreen");
}

bool LevelScreen::init() {
    GetRand();
    applyTallLayout(this);
    buildRoom();
    for (int i = 1; i <= kPatients; ++i) buildPatient(i);
    buildTable();
    startEntrances();
    growBubbles();

    listenToTouches();
    schedule("replaceScreen", [this] { replaceScreen(kPatientSoundInterval); },
             kPatientSoundInterval);
    listenToKeys();
    return true;
}

void LevelScreen::GetRand() {
    for (int i = 1; i <= kPatients; ++i) {
        int r = 0;
        do {
            r = static_cast<int>(engine::random().next32() & 3) + 1;
        } while (std::find(operationOrder.begin() + 1, operationOrder.begin() + i, r) !=
                 operationOrder.begin() + i);
        operationOrder[i] = r;
    }
}

void LevelScreen::buildRoom() {
    for (int i = 1; i <= kPatients; ++i) {
        backdrops[i] = Gen.GetSprite(this, 0, numbered("LSBBG%d.png", i), kScreenCentre);
        backdrops[i]->setName(indexed("backdrops", i));
    }
    backdrops[3]->runAction(engine::repeatForever(engine::sequence(
        engine::place(kCloudStart), engine::moveTo(kCloudDrift, kCloudEnd),
        engine::place(kCloudStart))));
    backdrops[4]->setPosition(kSunPos);
    backdrops[4]->runAction(engine::repeatForever(engine::rotateBy(1, 360)));

    room = Gen.GetSprite(this, 0, "LSBG.png", kScreenCentre);
    room->setName("room");
    homeButton = Gen.GetSprite(this, 0, "UI_Home.png",
                               Vec2(kButtonX, static_cast<float>(kHomeY + BtnPosI5)), kHomeZ);
    homeButton->setName("homeButton");
    moreGamesButton = Gen.GetSprite(this, 0, "UI_MoreGames.png",
                                    Vec2(kButtonX, static_cast<float>(kMoreGamesY + BtnPosI5)),
                                    kMoreGamesZ);
    moreGamesButton->setName("moreGamesButton");
    moreGamesButton->runAction(engine::repeatForever(engine::sequence(
        engine::scaleTo(0.15, 0.4f, 1.0f), engine::scaleTo(0.15, 1.0f, 0.4f),
        engine::scaleTo(0.15, 1.0f), engine::delay(1))));
}

void LevelScreen::buildPatient(int i) {
    const PatientRow& row = kPatientRows[i - 1];
    chairs[i] = Gen.GetSprite(this, 0, "LSChair.png", row.chair);
    chairs[i]->setName(indexed("chairs", i));

    bubbles[i] = Gen.GetSprite(this, 0, numbered("LSurgP%d.png", operationOrder[i]), row.bubble);
    bubbles[i]->setName(indexed("bubbles", i));
    bubbles[i]->setTag(operationOrder[i]);
    bubbles[i]->setScale(0);  // empty box: no choice before it grows

    const std::string skeleton = row.skeleton;
    auto patient = engine::SkeletonNode::create(skeleton + ".json", skeleton + ".atlas", 1);
    patient->setName(indexed("patients", i));
    patient->setPosition(row.entry);
    patients[i] = addChild(std::move(patient));
    patients[i]->setAnimation(0, row.animation, true);
}

void LevelScreen::buildTable() {
    table = Gen.GetSprite(this, 0, "LSTable.png",
                          Vec2(kScreenCentre.x, static_cast<float>(kTableY - ToolPosI5)));
    table->setName("table");
    for (int i = 1; i <= kTableItems; ++i) {
        tableItems[i] = Gen.GetSprite(table, 0, numbered("LSTObj%d.png", i), kTableItemPos[i - 1]);
        tableItems[i]->setName(indexed("tableItems", i));
    }
}

void LevelScreen::startEntrances() {
    for (int i = 1; i <= kPatients; ++i) {
        const bool last = i == kPatients;  // the last one also groans as she comes in
        patients[i]->runAction(engine::sequence(
            engine::delay(kEntranceStep * i), engine::call([last] {
                audio().playEffect("entry_sfx.mp3");
                if (last) playPatientSound();
            }),
            engine::moveTo(kEntranceWalk, kPatientRows[i - 1].seat)));
    }
}

void LevelScreen::growBubbles() {
    for (int i = 1; i <= kPatients; ++i) {
        // The first breath grows the bubble out of nothing.
        auto breath = engine::sequence(engine::scaleTo(1, 0.8f), engine::scaleTo(1, 1.0f));
        bubbles[i]->runAction(engine::sequence(
            engine::delay(kBubbleBaseDelay + kBubbleStep * i),
            engine::call([] { audio().playEffect("ZoomIn2.mp3"); }),
            engine::repeat(std::move(breath), kBubbleBreaths)));
    }
}

void LevelScreen::replaceScreen(float) { playPatientSound(); }

bool LevelScreen::onTouchBegan(Vec2 world) {
    const Vec2 p = convertToNodeSpace(world);
    if (homeButton->boundingBox().contains(p) && homeButton->opacity() == 255) {
        audio().playEffect(kButtonSound);
        homeButton->setOpacity(254);
        press(homeButton);
        LEVEL_NO = kMainMenu;
        engine::Director::get().replaceScene(LoadingScreen::sceneFor(kMainMenu), kFade);
    } else if (moreGamesButton->boundingBox().contains(p) && homeButton->opacity() == 255) {
        audio().playEffect(kButtonSound);
        press(moreGamesButton);
        openURL(more_link);
    }
    for (int i = 1; i <= kPatients; ++i) {
        if (bubbles[i]->boundingBox().contains(p) && !selectionMade) chooseBubble(i);
    }
    return true;
}

void LevelScreen::chooseBubble(int i) {
    selectionMade = true;
    audio().playEffect(kButtonSound);
    auto sparkle = engine::ParticleSystem::create("ToolFin_5.plist");
    sparkle->setPosition(bubbles[i]->position());
    addChild(std::move(sparkle), kSparkleZ);
    audio().playEffect("ParticleSound2.mp3");
    CharNo = i;
    LEVEL_NO = operationOrder[i];
    engine::Director::get().replaceScene(LoadingScreen::createScene(), kFade);
}

void LevelScreen::onTouchMoved(Vec2) {}
void LevelScreen::onTouchEnded(Vec2) {}

void LevelScreen::onKeyReleased(engine::Key key) {
    if (key == engine::Key::Back) {
        engine::Director::get().replaceScene(LoadingScreen::sceneFor(kMainMenu), kFade);
    }
}
