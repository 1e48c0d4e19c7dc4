// Shared by the core tests: a fresh director, a table of picture sizes and a running scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/native_readers.hpp"
#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/picture.hpp"
#include "engine/core/sprite.hpp"

namespace coretest {

// Sizes stand in for image files. A name absent from this table counts as missing, which the
// placeholder test relies on.
inline std::shared_ptr<engine::SizeTableLoader> testPictures() {
    return std::make_shared<engine::SizeTableLoader>(std::unordered_map<std::string, engine::Size>{
        {"hand.png", {40, 60}},
        {"tooth.png", {100, 120}},
        {"a.png", {10, 10}},
        {"b.png", {20, 30}},
        {"c.png", {30, 50}},
        {"bg.png", {768, 1024}},
    });
}

class CoreTest : public ::testing::Test {
protected:
    // The director, picture cache and log sink are shared by the whole process, so each test
    // starts by replacing what the previous one left there.
    void SetUp() override {
        engine::Director::get().reset();
        engine::PictureCache::get().setLoader(testPictures());
        engine::installNativeReaders();
        logged.clear();
        engine::setLogSink([this](const std::string& l) { logged.push_back(l); });
    }
    // The director is reset while `logged` can still take lines. The sink goes next, because it
    // captures this fixture, which is about to be destroyed.
    void TearDown() override {
        engine::Director::get().reset();
        engine::setLogSink(nullptr);
    }
    // Runs a fresh scene named `name` and returns it.
    engine::Scene* runScene(const std::string& name = "Main") {
        auto s = std::make_unique<engine::Scene>(name);
        // The pointer is taken before the move, since `s` is empty afterwards. The director owns
        // the scene, so the result must not outlive it.
        engine::Scene* raw = s.get();
        engine::Director::get().runWithScene(std::move(s));
        return raw;
    }
    engine::Director& director() { return engine::Director::get(); }

    engine::FrameDriver run;
    std::vector<std::string> logged;
};

// Length of one frame in seconds, at sixty frames a second.
constexpr double kFrame = 1.0 / 60;

}  // namespace coretest
