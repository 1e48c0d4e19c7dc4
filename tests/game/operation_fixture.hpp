// OperationTest<Scene>: what the fixtures of the four operation scenes share. The scene runs
// alone and `s` is its layer; touches go to points of that layer; the hint hand, started
// and stopped sounds, and waiting until the scene has unlocked its input again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "game/toolkit/generator.hpp"
#include "game_fixture.hpp"

namespace gametest {

template <class Scene>
class OperationTest : public GameTest {
protected:
    // `readyLimit`: the longest a step of this scene keeps the input locked, in seconds.
    explicit OperationTest(double readyLimit) : readyLimit_(readyLimit) {}

    // Runs the scene as the first one; `s` is its layer.
    void start() {
        runScene(Scene::createScene());
        s = screen<Scene>();
        ASSERT_NE(s, nullptr);
    }

    // ---- points: the scene works in its layer's coordinates -------------------------------
    [[nodiscard]] engine::Vec2 w(engine::Vec2 layerPoint) const {
        return s->convertToWorldSpace(layerPoint);
    }
    void downAt(engine::Vec2 p) { down(w(p)); }
    void moveAt(engine::Vec2 p) { move(w(p)); }
    void upAt(engine::Vec2 p) { up(w(p)); }
    void tapAt(engine::Vec2 p) { tap(w(p)); }
    [[nodiscard]] static engine::Vec2 centre(const engine::Node* n) {
        return n->boundingBox().center();
    }
    // `moves` moves at `p`, every other one a point to the right so that each is a real move.
    void strokesAt(engine::Vec2 p, int moves) {
        for (int i = 0; i < moves; ++i) moveAt(p + engine::Vec2{static_cast<float>(i % 2), 0});
    }

    // ---- hints and sounds ------------------------------------------------------------------
    [[nodiscard]] HintHand* hint() const {
        return dynamic_cast<HintHand*>(s->childByTag(GeneratorClass::kHintTag));
    }
    [[nodiscard]] int hintCount() const {
        int n = 0;
        for (engine::Node* child : s->children()) n += child->tag() == GeneratorClass::kHintTag;
        return n;
    }
    // Every start of one effect file, in order.
    [[nodiscard]] std::vector<engine::AudioEvent> starts(const std::string& file) const {
        std::vector<engine::AudioEvent> found;
        for (const auto& e : audio.events())
            if (e.kind == engine::AudioEvent::Kind::Sound && e.file == file) found.push_back(e);
        return found;
    }
    [[nodiscard]] int stopAlls() const {
        int n = 0;
        for (const auto& e : audio.events()) n += e.kind == engine::AudioEvent::Kind::SoundStopAll;
        return n;
    }

    // ---- the popup ---------------------------------------------------------------------------
    // Opens the popup while the scene may have a tool in hand (by the back key, or by a second
    // finger on the level button; the first finger's end never reaches the covered scene),
    // then answers "no".
    enum class PopupBy { BackKey, LevelButton };
    static const char* nameOf(PopupBy by) {
        return by == PopupBy::BackKey ? "back key" : "level button";
    }
    void popupThenNo(PopupBy by) {
        const std::string scene = runningName();
        if (by == PopupBy::BackKey)
            keyBack();
        else
            tap(s->levelButton->worldBoundingBox().center());
        ASSERT_EQ(runningName(), "Ad_Popup");
        tapNode("Ad_Popup/noButton");
        ASSERT_EQ(runningName(), scene);
    }

    // Frame by frame until the scene has unlocked its input (at most `limit` seconds).
    bool waitUntilReady() { return waitUntilReady(readyLimit_); }
    bool waitUntilReady(double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && s->inputLocked; ++i) frames(1);
        return !s->inputLocked;
    }

    Scene* s = nullptr;

private:
    double readyLimit_;
};

}  // namespace gametest
