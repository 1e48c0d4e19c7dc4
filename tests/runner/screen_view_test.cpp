// What the autoplay reads of a node's class: the remembered answer per class must be the one
// dynamic_cast gives, the second time as the first, also where the node part of an object
// does not start it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/toolkit/generator.hpp"
#include "runner/screen_view.hpp"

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

}  // namespace

