#include "game/menus/loading_screen.hpp"

#include <array>

#include "engine/assets/scene_files.hpp"
#include "engine/core/director.hpp"
#include "engine/core/settings.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "game/app/globals.hpp"
#include "game/menus/hello_world.hpp"
#include "game/menus/level_screen.hpp"
#include "game/operations/cleaning/surgery1.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game/operations/braces/surgery4.hpp"
#include "game/platform/host.hpp"

namespace {
constexpr double kAdDelay = 3.5;
constexpr double kLeaveDelay = 5.0;
constexpr double kFade = 1.0;
constexpr double kFilesPoll = 0.25;  // while the next scene's files are still arriving

struct Route {
    int level;
    const char* scene;  // the name its scene goes by, for asking whether its files are here
    std::unique_ptr<engine::Scene> (*create)();
};

// LEVEL_NO to the scene it opens. A number without a row keeps the loading screen up; new
// operations get their row here.
constexpr std::array kRoutes{
    Route{0, "HelloWorld", &HelloWorld::createScene},
    Route{1, "Surgery1", &Surgery1::createScene},
    Route{2, "Surgery2", &Surgery2::createScene},
    Route{3, "Surgery3", &Surgery3::createScene},
    Route{4, "Surgery4", &Surgery4::createScene},
    Route{kLevelWaitingRoom, "LevelScreen", &LevelScreen::createScene},
};

const Route* routeFor(int level) {
    for (const Route& route : kRoutes) {
        if (route.level == level) return &route;
    }
    return nullptr;
}
}  // namespace

std::unique_ptr<engine::Scene> LoadingScreen::createScene() {
    return engine::sceneWith<LoadingScreen>("LoadingScreen");
}

bool LoadingScreen::init() {
    auto animation = engine::SkeletonNode::create("loading.json", "loading.atlas", 1);
    animation->setScale(1);
    animation->setPosition(0, 0);
    animation->setName("loadingAnimation");
    loadingAnimation = addChild(std::move(animation));
    loadingAnimation->setAnimation(0, "Idle", true);

    scheduleOnce("call_full_ad", [this] { call_full_ad(kAdDelay); }, kAdDelay);
    scheduleOnce("replaceScreen", [this] { replaceScreen(kLeaveDelay); }, kLeaveDelay);
    listenToTouches();

    if (LEVEL_NO == 0) {
        // Left for the host side, which shares the store; the game never reads it back.
        auto& settings = engine::Director::get().settings();
        settings.setInteger("kroShowPopupAds", 1);
        settings.flush();
    }
    return true;
}

void LoadingScreen::call_full_ad(float) {
    if (is_rect_load) {
        is_rect_load = false;
        kroShowInterstitialAds();
    }
    if (is_keyback_clicked) {
        is_keyback_clicked = false;
        kroShowInterstitialAds();
    }
}

bool LoadingScreen::opensScene(int level) { return routeFor(level) != nullptr; }

std::unique_ptr<engine::Scene> LoadingScreen::sceneFor(int level) {
    const Route* route = routeFor(level);
    return route ? route->create() : nullptr;
}

// The loading display stays up until the next scene's files have all arrived, so no scene
// is ever built with a picture missing.
void LoadingScreen::replaceScreen(float) {
    const Route* route = routeFor(LEVEL_NO);
    if (!route) return;
    if (!engine::sceneFilesHere(route->scene)) {
        scheduleOnce("replaceScreen", [this] { replaceScreen(kFilesPoll); }, kFilesPoll);
        return;
    }
    engine::Director::get().replaceScene(route->create(), kFade);
}

bool LoadingScreen::onTouchBegan(engine::Vec2) { return true; }
void LoadingScreen::onTouchMoved(engine::Vec2) {}
void LoadingScreen::onTouchEnded(engine::Vec2) {}
