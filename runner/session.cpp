#include "runner/session.hpp"

#include <cmath>
#include <optional>

#include "engine/audio/mirror_player.hpp"
#include "engine/audio/recording_player.hpp"
#include "engine/core/application.hpp"
#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/recording_settings.hpp"
#include "game/app/app_entry.hpp"
#include "game/app/globals.hpp"
#include "game/platform/desktop_host.hpp"
#include "runner/node_path.hpp"
#include "runner/platform_services.hpp"

namespace runner {

// The recording services, each printing what it is asked to do, and the sound device
// hearing the same calls when a window run has one.
struct Session::Services {
    engine::RecordingPlayer audio;
    engine::RecordingSettings settings;
    std::optional<engine::MirrorPlayer> heard;
};

namespace {

Json audioFields(const engine::AudioEvent& e) {
    using Kind = engine::AudioEvent::Kind;
    switch (e.kind) {
        case Kind::Sound: return {{"file", e.file}, {"loop", e.loop}, {"id", e.id}};
        case Kind::SoundStop: return {{"id", e.id}};
        case Kind::SoundStopAll: return Json::object();
        case Kind::Music: return {{"file", e.file}, {"loop", e.loop}};
        case Kind::Volume: return {{e.channel, round3(e.value)}};
    }
    return Json::object();
}

}  // namespace

Session::Session(std::ostream& out, LiveServices live)
    : events_(out), services_(std::make_unique<Services>()) {
    auto& director = engine::Director::get();
    director.reset();
    resetGlobals();
    events_.clock = [] { return engine::Director::get().time(); };
    engine::setLogSink([this](const std::string& line) { events_.emit("log", {{"text", line}}); });
    installAssetReaders();

    services_->audio.onEvent = [this](const engine::AudioEvent& e) {
        events_.emit(engine::toString(e.kind), audioFields(e));
    };
    services_->settings.onSet = [this](const std::string& key, int value) {
        events_.emit("settings", {{"key", key}, {"value", value}});
    };
    services_->settings.onFlush = [this] { events_.emit("settings", {{"flush", true}}); };
    if (live.speaker) services_->heard.emplace(services_->audio, *live.speaker);
    director.setAudio(services_->heard ? static_cast<engine::AudioPlayer*>(&*services_->heard)
                                        : &services_->audio);
    director.setSettings(live.settings ? live.settings : &services_->settings);
    director.onSceneChange = [this](engine::SceneOp op, const std::string& scene, double fade) {
        if (op != engine::SceneOp::Pop) shown_.insert(scene);
        events_.emit("scene", {{"op", engine::toString(op)}, {"scene", scene}, {"fade", round3(fade)}});
    };

    auto host = std::make_unique<DesktopHostBridge>();
    host->onCall = [this](const std::string& method) { events_.emit("host", {{"call", method}}); };
    host->onOpenURL = [this](const std::string& url) { events_.emit("open-url", {{"url", url}}); };
    host->openInBrowser = live.openInBrowser;
    if (live.exitEndsRun) host->onExit = [this] { stop(); };
    setHost(std::move(host));
}

Session::~Session() {
    auto& director = engine::Director::get();
    director.onSceneChange = nullptr;
    director.reset();
    director.setAudio(nullptr);
    director.setSettings(nullptr);
    engine::setLogSink(nullptr);
    setHost(nullptr);
}

void Session::setSeed(std::uint32_t seed) { seed_ = seed; }
void Session::setFrame(engine::Size pixels) { frame_ = pixels; }

void Session::launch() {
    if (launched_) return;
    launched_ = true;
    auto& director = engine::Director::get();
    engine::random().seed(seed_);
    director.setFrameSize(frame_);
    createApplication();
    engine::Application::instance()->applicationDidFinishLaunching();
}

void Session::frames(long n) {
    if (stopped_) throw Stopped{};
    for (long i = 0; i < n && !stopped_; ++i) {
        if (beforeFrame) beforeFrame();
        engine::Director::get().tick(kStep);
        if (onFrame && !onFrame()) stopped_ = true;
    }
}

void Session::wait(double seconds) { frames(std::lround(seconds / kStep)); }

void Session::down(engine::Vec2 p) {
    ++touches_;
    engine::Director::get().queueTouchBegan(p);
}
void Session::move(engine::Vec2 p) { engine::Director::get().queueTouchMoved(p); }
void Session::up(engine::Vec2 p) { engine::Director::get().queueTouchEnded(p); }
void Session::key(engine::Key k) { engine::Director::get().queueKey(k); }

void Session::input(const engine::InputEvent& e) {
    using Kind = engine::InputEvent::Kind;
    switch (e.kind) {
        case Kind::TouchBegan: down(e.point); break;
        case Kind::TouchMoved: move(e.point); break;
        case Kind::TouchEnded: up(e.point); break;
        case Kind::Key: key(e.key); break;
    }
}

AudioState Session::audioState() const {
    const auto& a = services_->audio;
    return {a.musicFile(), a.musicVolume(), a.effectsVolume(), a.loopingIds()};
}

void Session::dump() {
    Json fields = dumpState(audioState());
    Json scenes = Json::array();
    for (const engine::Scene* scene : engine::Director::get().sceneStack())
        scenes.push_back(dumpNode(*scene));
    fields["scenes"] = std::move(scenes);
    events_.emit("dump", fields);
}

bool Session::dump(const std::string& path) {
    const engine::Node* node = findNode(path);
    if (!node) return false;
    Json fields = dumpState(audioState());
    fields["node"] = dumpNode(*node);
    events_.emit("dump", fields);
    return true;
}

bool Session::screenshot(const std::string& file) {
    engine::DrawList list;
    engine::Director::get().render(list);
    return writeScreenshot(list, engine::Director::get().visibleSize(), file);
}

}  // namespace runner
