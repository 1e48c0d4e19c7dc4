#include "game/app/clinic_app.hpp"

#include "engine/audio/audio_player.hpp"
#include "engine/core/design.hpp"
#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "game/app/globals.hpp"
#include "game/menus/loading_screen.hpp"

namespace {
constexpr double kFrameInterval = 1.0 / 60;
constexpr engine::Size kPortraitDesign = engine::kDesignSize;
constexpr engine::Size kLandscapeDesign{kPortraitDesign.height, kPortraitDesign.width};
constexpr float kMusicVolume = 0.3f;
}  // namespace

engine::ContextAttributes ClinicApp::contextAttributes() const {
    engine::ContextAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool ClinicApp::applicationDidFinishLaunching() {
    auto& director = engine::Director::get();
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);

    // Before a design resolution is set the visible size is the frame in pixels.
    WinSize = director.visibleSize();
    if (WinSize.width > WinSize.height) {
        director.setDesignResolution(kLandscapeDesign, engine::FitPolicy::ExactFit);
    } else if (WinSize.width < WinSize.height) {
        director.setDesignResolution(kPortraitDesign, engine::FitPolicy::ExactFit);
    }
    // A square frame keeps frame pixels as its points.

    // The music starts whatever the sound switch says; a new run always has sound on.
    auto& audio = director.audio();
    audio.playMusic("BGSound.mp3", true);
    audio.setMusicVolume(kMusicVolume);

    director.runWithScene(LoadingScreen::createScene());
    return true;
}

void ClinicApp::applicationDidEnterBackground() { engine::Director::get().stopAnimation(); }

void ClinicApp::applicationWillEnterForeground() { engine::Director::get().startAnimation(); }
