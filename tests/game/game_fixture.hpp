// GameTest: a fixture that drives real scenes frame by frame. Each test starts afresh:
// director and globals reset, seed 1, a 768 x 1024 portrait design, real pictures from the
// generated asset folder (a table of one size when the folder has none), and recording
// audio, settings and host bridge to look at afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/native_readers.hpp"
#include "engine/assets/png_loader.hpp"
#include "engine/audio/recording_player.hpp"
#include "engine/core/director.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/picture.hpp"
#include "engine/core/random.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/application.hpp"
#include "game/app/app_entry.hpp"
#include "game/app/globals.hpp"
#include "game/platform/host.hpp"

#ifndef CLINIC_TEST_ASSETS
#define CLINIC_TEST_ASSETS ""
#endif

namespace gametest {

// Keeps every write and flush, in order.
class RecordingSettings : public engine::SettingsStore {
public:
    void setInteger(const std::string& key, int value) override {
        values_[key] = value;
        writes.emplace_back(key, value);
    }
    void flush() override { ++flushes; }
    [[nodiscard]] std::map<std::string, int> values() const override { return values_; }

    std::vector<std::pair<std::string, int>> writes;
    int flushes = 0;

private:
    std::map<std::string, int> values_;
};

// Keeps every host call: the static method's name, or "openURL" with its address.
class RecordingHost : public HostBridge {
public:
    struct Call {
        std::string method;
        std::string url;  // openURL only
    };
    void callStatic(const char* method) override { calls.push_back({method, {}}); }
    bool openURL(const std::string& url) override {
        calls.push_back({"openURL", url});
        return true;
    }
    std::vector<Call> calls;
};

class GameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr engine::Size kPortrait{768, 1024};

    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        resetGlobals();
        engine::random().seed(1);
        freshDirector(kPortrait);
        engine::Director::get().setDesignResolution(kPortrait, engine::FitPolicy::ExactFit);
        auto bridge = std::make_unique<RecordingHost>();
        host_ = bridge.get();
        setHost(std::move(bridge));
        installPictures();
    }

    void TearDown() override {
        auto& director = engine::Director::get();
        director.reset();  // the scenes go before the players they talk to
        director.onSceneChange = nullptr;
        director.setAudio(nullptr);
        director.setSettings(nullptr);
        setHost(nullptr);  // back to the desktop bridge
        host_ = nullptr;
        engine::setLogSink(nullptr);
    }

    // The whole start of the game on a device frame of `frame` pixels: the library entry,
    // then the launch handler (which runs the first loading screen).
    void launch(engine::Size frame = kPortrait) {
        freshDirector(frame);
        createApplication();
        ASSERT_NE(engine::Application::instance(), nullptr);
        ASSERT_TRUE(engine::Application::instance()->applicationDidFinishLaunching());
    }

    // ---- time and input ------------------------------------------------------------------
    // Whole frames of 1/60 s; advance(2.5) is exactly 150 frames.
    void advance(double seconds) { driver.advance(seconds); }
    void frames(int n) { driver.frames(n); }
    // Each queues the event and runs one frame, so it has been handled on return.
    void down(engine::Vec2 p) { driver.touchDown(p); frames(1); }
    void move(engine::Vec2 p) { driver.touchMove(p); frames(1); }
    void up(engine::Vec2 p) { driver.touchUp(p); frames(1); }
    void tap(engine::Vec2 p) { down(p); up(p); }
    // Down at `from`, then one move a frame along the line to `to` for `seconds`; no up.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
        down(from);
        const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
    }
    // A tap at the centre of a node's box in world coordinates.
    void tapNode(const std::string& path) {
        engine::Node* node = findNode(path);
        ASSERT_NE(node, nullptr) << path;
        tap(node->worldBoundingBox().center());
    }
    void keyBack() { driver.keyBack(); frames(1); }
    void keyOther() { driver.keyOther(); frames(1); }
    // Runs a scene as the first one, as the launch does; sceneChanges starts empty after it.
    void runScene(std::unique_ptr<engine::Scene> scene) {
        engine::Director::get().runWithScene(std::move(scene));
        sceneChanges.clear();
    }

    // ---- looking ---------------------------------------------------------------------------
    // Where a node's anchor point is on screen (the point to touch it at).
    [[nodiscard]] static engine::Vec2 worldCentre(const engine::Node* node) {
        return node->parent() ? node->parent()->convertToWorldSpace(node->position())
                              : node->position();
    }
    // "LevelScreen/bubbles[2]": a scene on the stack by class name, then member names, each
    // found anywhere below the one before. Without a scene name it looks in the running one.
    [[nodiscard]] static engine::Node* findNode(const std::string& path) {
        std::vector<std::string> parts;
        std::stringstream stream(path);
        for (std::string part; std::getline(stream, part, '/');) parts.push_back(part);
        auto& director = engine::Director::get();
        engine::Node* node = director.runningScene();
        std::size_t first = 0;
        for (engine::Scene* scene : director.sceneStack()) {
            if (!parts.empty() && scene->name() == parts[0]) {
                node = scene;
                first = 1;
            }
        }
        for (std::size_t i = first; i < parts.size() && node; ++i) {
            node = node->findByName(parts[i]);
        }
        return node;
    }
    template <class T>
    [[nodiscard]] static T* find(const std::string& path) {
        return dynamic_cast<T*>(findNode(path));
    }
    // The screen layer of the running scene (or of the named one on the stack).
    template <class L>
    [[nodiscard]] static L* screen(const std::string& sceneName = "") {
        engine::Node* scene = sceneName.empty() ? engine::Director::get().runningScene()
                                                : findNode(sceneName);
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<L*>(scene->children().front());
    }
    // Class names of the stack, bottom to top.
    [[nodiscard]] static std::vector<std::string> stack() {
        std::vector<std::string> names;
        for (engine::Scene* scene : engine::Director::get().sceneStack()) {
            names.push_back(scene->name());
        }
        return names;
    }
    [[nodiscard]] static std::string runningName() {
        engine::Scene* scene = engine::Director::get().runningScene();
        return scene ? scene->name() : "";
    }

    // Effect files started, in order (music and volumes are in audio.events()).
    [[nodiscard]] std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> files;
        for (const auto& event : audio.events()) {
            if (event.kind == engine::AudioEvent::Kind::Sound) files.push_back(event.file);
        }
        return files;
    }
    [[nodiscard]] int timesPlayed(const std::string& file) const {
        int n = 0;
        for (const auto& played : soundsPlayed()) n += played == file;
        return n;
    }
    // Host methods called, in order; an opened address shows as "openURL".
    [[nodiscard]] std::vector<std::string> hostCalls() const {
        std::vector<std::string> methods;
        for (const auto& call : host_->calls) methods.push_back(call.method);
        return methods;
    }
    [[nodiscard]] std::vector<std::string> openedUrls() const {
        std::vector<std::string> urls;
        for (const auto& call : host_->calls) {
            if (call.method == "openURL") urls.push_back(call.url);
        }
        return urls;
    }
    [[nodiscard]] int hostCount(const std::string& method) const {
        int n = 0;
        for (const auto& call : host_->calls) n += call.method == method;
        return n;
    }
    void clearRecords() {
        audio.clearEvents();
        host_->calls.clear();
        settings.writes.clear();
        settings.flushes = 0;
        sceneChanges.clear();
    }

    struct SceneChange {
        engine::SceneOp op;
        std::string scene;
        double fade;
        double time;
    };
    std::vector<SceneChange> sceneChanges;  // as asked for, in order

    engine::FrameDriver driver{engine::Director::get()};
    engine::RecordingPlayer audio;
    RecordingSettings settings;
    std::vector<std::string> logLines;
    bool realPictures = false;  // false: every picture is kFallbackPicture

    static constexpr engine::Size kFallbackPicture{100, 100};

    // Back to an empty portrait director between the cases of one test (globals are kept).
    void restart() {
        freshDirector(kPortrait);
        engine::Director::get().setDesignResolution(kPortrait, engine::FitPolicy::ExactFit);
    }

private:
    // Empty stack, clock at 0, no design resolution, our recorders attached.
    void freshDirector(engine::Size frame) {
        auto& director = engine::Director::get();
        director.reset();
        director.setFrameSize(frame);
        director.setAudio(&audio);
        director.setSettings(&settings);
        director.onSceneChange = [this](engine::SceneOp op, const std::string& name,
                                        double fade) {
            sceneChanges.push_back({op, name, fade, engine::Director::get().time()});
        };
    }

    void installPictures() {
        const std::string dir = CLINIC_TEST_ASSETS;
        engine::setAssetDir(dir);
        engine::installNativeReaders();
        namespace fs = std::filesystem;
        std::error_code error;
        realPictures = !dir.empty() && fs::exists(fs::path(dir) / "mainscreenbg.png", error);
        if (realPictures) {
            engine::installAssetPictures();
        } else {
            engine::PictureCache::get().setLoader(
                std::make_shared<engine::SizeTableLoader>(
                    std::unordered_map<std::string, engine::Size>{}, kFallbackPicture));
        }
    }

    RecordingHost* host_ = nullptr;
};

}  // namespace gametest
