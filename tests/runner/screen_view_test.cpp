// What the autoplay reads off the screen. Of a node's class: the remembered answer per class
// must be the one dynamic_cast gives, the second time as the first, also where the node part
// of an object does not start it. The hint hand shown: the one a walk of the running scene
// finds last on screen, however the hands were made, moved, hidden or removed. The work
// signature: it changes with what a child sees change, and only with that.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/toolkit/generator.hpp"
#include "runner/screen_view.hpp"
#include "runner/session.hpp"

namespace {

struct Tally {
    virtual ~Tally() = default;
    int count = 7;
};
// A sprite whose node part sits after another base.
class CountingSprite : public Tally, public engine::Sprite {};

TEST(NodeAs, GivesWhatDynamicCastGivesForEveryClass) {
    std::vector<std::unique_ptr<engine::Node>> nodes;
    nodes.push_back(std::make_unique<engine::Node>());
    nodes.push_back(std::make_unique<engine::Layer>());
    nodes.push_back(std::make_unique<engine::Sprite>());
    nodes.push_back(std::make_unique<HintHand>());
    nodes.push_back(std::make_unique<CountingSprite>());
    nodes.push_back(std::make_unique<engine::Sprite>());  // a class already asked about
    for (int round = 0; round < 2; ++round)
        for (const auto& node : nodes) {
            const engine::Node& n = *node;
            SCOPED_TRACE(typeid(n).name());
            EXPECT_EQ(runner::nodeAs<engine::Sprite>(n), dynamic_cast<const engine::Sprite*>(&n));
            EXPECT_EQ(runner::nodeAs<HintHand>(n), dynamic_cast<const HintHand*>(&n));
            EXPECT_EQ(runner::nodeAs<CountingSprite>(n), dynamic_cast<const CountingSprite*>(&n));
        }
}

// The autoplay's finder by name answers only for a node a child could see.
TEST(VisibleNode, FindsOnlyWhatAChildCouldSee) {
    auto& director = engine::Director::get();
    director.reset();
    director.setFrameSize({768, 1024});
    auto owned = std::make_unique<engine::Scene>("Screen");
    engine::Scene* scene = owned.get();
    director.runWithScene(std::move(owned));
    director.tick(1.0 / 60);
    auto add = [](engine::Node* parent, const char* name, engine::Vec2 at, engine::Size size, bool shown) {
        auto node = std::make_unique<engine::Node>();
        node->setName(name);
        node->setPosition(at.x, at.y);
        node->setContentSize(size);
        node->setVisible(shown);
        return parent->addChild(std::move(node));
    };
    add(scene, "shown", {100, 100}, {50, 50}, true);
    add(scene, "hidden", {100, 100}, {50, 50}, false);
    add(scene, "offScreen", {5000, 100}, {50, 50}, true);
    add(scene, "empty", {100, 100}, {0, 0}, true);
    add(add(scene, "hiddenBox", {0, 0}, {768, 1024}, false), "inHiddenBox", {100, 100}, {50, 50}, true);
    add(add(scene, "shownBox", {0, 0}, {768, 1024}, true), "inShownBox", {100, 100}, {50, 50}, true);
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"shown", true},      {"inShownBox", true}, {"hidden", false},  {"inHiddenBox", false},
        {"offScreen", false}, {"empty", false},     {"nowhere", false},
    };
    for (const auto& c : cases) {
        const engine::Node* n = runner::visibleNode(c.name);
        EXPECT_EQ(n != nullptr, c.found) << c.name;
        if (n) {
            EXPECT_EQ(n->name(), c.name);
        }
    }
    director.reset();
}

// A bare scene of one layer in a 768 x 1024 frame, the run's pictures loaded as the game
// loads them.
class ScreenTest : public ::testing::Test {
public:  // the cases' set-ups use the helpers
    void SetUp() override {
        engine::Director::get().setFrameSize({768, 1024});
        engine::Director::get().runWithScene(engine::sceneWith<engine::Layer>("Board"));
        layer = engine::Director::get().runningScene()->children().front();
    }
    HintHand* addHand(engine::Node* parent, engine::Vec2 at, int z = GeneratorClass::kHintZ) {
        auto* hand = parent->addChild(std::make_unique<HintHand>(), z, GeneratorClass::kHintTag);
        hand->setContentSize({60, 60});
        hand->setPosition(at);
        return hand;
    }
    engine::Sprite* addSprite(const std::string& file, engine::Vec2 at) {
        auto* sprite = layer->addChild(std::make_unique<engine::Sprite>(file));
        sprite->setPosition(at);
        return sprite;
    }

    std::ostringstream out;
    runner::Session session{out};
    engine::Node* layer = nullptr;
};

// The newest hand on screen as a walk of the whole running scene finds it.
const HintHand* lastHandOnScreen() {
    const engine::Scene* scene = engine::Director::get().runningScene();
    if (!scene || engine::Director::get().isFading()) return nullptr;
    const HintHand* found = nullptr;
    runner::forEachNode(*scene, [&](const engine::Node& n) {
        auto* hand = dynamic_cast<const HintHand*>(&n);
        if (hand && runner::onScreen(hand)) found = hand;
    });
    return found;
}

TEST_F(ScreenTest, TheHandShownIsTheLastOnScreenInDrawingOrder) {
    struct Case {
        const char* what;
        std::function<const HintHand*(ScreenTest&)> setUp;  // the hand that must be found
    };
    const Case cases[] = {
        {"no hand", [](ScreenTest&) -> const HintHand* { return nullptr; }},
        {"one hand", [](ScreenTest& t) -> const HintHand* { return t.addHand(t.layer, {300, 300}); }},
        {"one hidden", [](ScreenTest& t) -> const HintHand* {
             t.addHand(t.layer, {300, 300})->setVisible(false);
             return nullptr;
         }},
        {"one off the screen", [](ScreenTest& t) -> const HintHand* {
             t.addHand(t.layer, {300, 3000});
             return nullptr;
         }},
        {"two: the later made", [](ScreenTest& t) -> const HintHand* {
             t.addHand(t.layer, {100, 100});
             return t.addHand(t.layer, {200, 200});
         }},
        {"two: the one drawn above, though made first", [](ScreenTest& t) -> const HintHand* {
             HintHand* above = t.addHand(t.layer, {100, 100}, 200);
             t.addHand(t.layer, {200, 200});
             return above;
         }},
        {"one deeper in the tree, drawn after", [](ScreenTest& t) -> const HintHand* {
             t.addHand(t.layer, {100, 100});
             auto* panel = t.layer->addChild(std::make_unique<engine::Node>(), 300);
             return t.addHand(panel, {200, 200});
         }},
        {"the newer removed", [](ScreenTest& t) -> const HintHand* {
             HintHand* kept = t.addHand(t.layer, {100, 100});
             t.addHand(t.layer, {200, 200})->removeFromParent();
             return kept;
         }},
        {"twelve, the last hidden", [](ScreenTest& t) -> const HintHand* {
             HintHand* shown = nullptr;
             for (int i = 0; i < 12; ++i) shown = t.addHand(t.layer, {50.f + 50 * i, 400});
             HintHand* last = t.addHand(t.layer, {700, 400});
             last->setVisible(false);
             return shown;
         }},
        {"a hand under a scene pushed over", [](ScreenTest& t) -> const HintHand* {
             t.addHand(t.layer, {100, 100});
             engine::Director::get().pushScene(engine::sceneWith<engine::Layer>("Cover"));
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();  // a fresh scene for each case
        EXPECT_EQ(runner::shownHint(), nullptr) << "nothing before";
        const HintHand* expected = c.setUp(*this);
        EXPECT_EQ(runner::shownHint(), expected);
        EXPECT_EQ(runner::shownHint(), lastHandOnScreen());
        session.frames(1);  // the removed hand is freed
        EXPECT_EQ(runner::shownHint(), expected);
        if (expected) {
            const_cast<HintHand*>(expected)->setVisible(false);  // within the same frame
            EXPECT_EQ(runner::shownHint(), lastHandOnScreen()) << "a change is seen at once";
            EXPECT_NE(runner::shownHint(), expected);
        }
    }
}

TEST_F(ScreenTest, TheWorkSignatureChangesWithWhatAChildSeesChange) {
    struct Case {
        const char* what;
        bool seen;
        std::function<void(ScreenTest&, engine::Sprite& work, engine::Sprite& pulsing)> change;
    };
    const Case cases[] = {
        {"another picture", true, [](ScreenTest&, engine::Sprite& s, engine::Sprite&) { s.setPicture("UI_Next.png"); }},
        {"the same picture again", false, [](ScreenTest&, engine::Sprite& s, engine::Sprite&) { s.setPicture("UI_Level.png"); }},
        {"one step of opacity", true, [](ScreenTest&, engine::Sprite& s, engine::Sprite&) { s.setOpacity(254); }},
        {"hidden", true, [](ScreenTest&, engine::Sprite& s, engine::Sprite&) { s.setVisible(false); }},
        {"a hundredth smaller", true, [](ScreenTest&, engine::Sprite& s, engine::Sprite&) { s.setScale(0.99f); }},
        {"less than half a hundredth larger", false, [](ScreenTest&, engine::Sprite& s, engine::Sprite&) { s.setScale(1.004f); }},
        {"moved and turned", false, [](ScreenTest&, engine::Sprite& s, engine::Sprite&) {
             s.setPosition({500, 600});
             s.setRotation(30);
         }},
        {"a new picture on the screen", true, [](ScreenTest& t, engine::Sprite&, engine::Sprite&) { t.addSprite("UI_Next.png", {100, 100}); }},
        {"a hand comes", false, [](ScreenTest& t, engine::Sprite&, engine::Sprite&) { t.addHand(t.layer, {100, 100}); }},
        {"what animates by itself", false, [](ScreenTest&, engine::Sprite&, engine::Sprite& p) {
             p.setOpacity(100);
             p.setPicture("UI_Next.png");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        engine::Sprite* work = addSprite("UI_Level.png", {300, 300});
        engine::Sprite* pulsing = addSprite("UI_MoreGames.png", {600, 300});
        pulsing->runAction(engine::repeatForever(
            engine::sequence(engine::scaleTo(0.2, 0.8f), engine::scaleTo(0.2, 1.0f))));
        session.frames(1);
        const std::uint64_t before = runner::workSignature();
        EXPECT_EQ(runner::workSignature(), before) << "the same frame reads the same";
        c.change(*this, *work, *pulsing);
        EXPECT_EQ(runner::workSignature() != before, c.seen);
    }
}

}  // namespace

