// What the autoplay reads of a node's class: the remembered answer per class must be the one
// dynamic_cast gives, the second time as the first, also where the node part of an object
// does not start it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

}  // namespace
