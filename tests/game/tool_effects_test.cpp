// Tool slides onto and off the panel, and the success sparkle.
#include <regex>
#include <set>

#include "engine/core/action.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/tool_effects.hpp"
#include "game_fixture.hpp"

using engine::Vec2;

namespace {

class ToolEffectsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ToolPosI5 = 120;
        auto scene = std::make_unique<engine::Scene>("Test");
        layer = scene->make<engine::Layer>();
        runScene(std::move(scene));
        effects = std::make_unique<ToolEffects>(*layer);
        tool = layer->make<engine::Sprite>("Indication.png");
    }
    [[nodiscard]] double timeOf(const std::string& file) const {
        for (const auto& event : audio.events()) {
            if (event.file == file) return event.time;
        }
        return -1;
    }
    engine::Layer* layer = nullptr;
    std::unique_ptr<ToolEffects> effects;
    engine::Sprite* tool = nullptr;
};

TEST_F(ToolEffectsTest, EdgePointsFollowTheTallOffsetOnEveryEdge) {
    const struct {
        int kind;
        int offset;
        Vec2 expected;
    } cases[] = {
        {1, 120, {-620, 200}}, {2, 120, {1820, 200}}, {3, 120, {100, 1820}}, {4, 120, {100, -620}},
        {1, 0, {-500, 200}},   {2, 0, {1700, 200}},   {3, 0, {100, 1700}},   {4, 0, {100, -500}},
    };
    for (const auto& c : cases) {
        ToolPosI5 = c.offset;
        EXPECT_EQ(ToolEffects::edgePoint(c.kind, {100, 200}), c.expected)
            << "kind " << c.kind << " offset " << c.offset;
    }
}

TEST_F(ToolEffectsTest, UnknownEdgeIsLoggedAndSlidesFromTheBottom) {
    EXPECT_EQ(ToolEffects::edgePoint(9, {100, 200}), Vec2(100, -620));
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("9"), std::string::npos);
}

TEST_F(ToolEffectsTest, EntryWaitsOffScreenSoundsAtTheStartAndLandsOnTime) {
    effects->ToolEntryEffect(tool, {300, 200}, 4, 0.8f, 0.7f, true);
    EXPECT_EQ(tool->position(), Vec2(300, -620));  // at once, before any frame
    advance(0.7 - 1.0 / 60);
    EXPECT_EQ(tool->position(), Vec2(300, -620));
    EXPECT_TRUE(soundsPlayed().empty());
    advance(1.0 / 60);
    ASSERT_EQ(soundsPlayed(), std::vector<std::string>{"entry_sfx.mp3"});
    EXPECT_NEAR(timeOf("entry_sfx.mp3"), 0.7, 1e-6);
    advance(0.8 - 1.0 / 60);
    EXPECT_NE(tool->position(), Vec2(300, 200));
    EXPECT_EQ(tool->numberOfRunningActions(), 1);
    advance(1.0 / 60);
    EXPECT_NEAR(tool->position().y, 200, 1e-3);
    EXPECT_EQ(tool->numberOfRunningActions(), 0);
    EXPECT_EQ(soundsPlayed().size(), 1u);
}

TEST_F(ToolEffectsTest, EntryLeavesTheNodesOtherActionsRunning) {
    tool->runAction(engine::rotateBy(2, 90));
    effects->ToolEntryEffect(tool, {300, 200}, 4, 0.5f, 0, false);
    advance(1.0);
    EXPECT_NEAR(tool->rotation(), 45, 1e-3);
}

TEST_F(ToolEffectsTest, OnlyTheFlaggedEffectOfAGroupSounds) {
    auto* second = layer->make<engine::Sprite>("Indication.png");
    auto* third = layer->make<engine::Sprite>("Indication.png");
    effects->ToolEntryEffect(tool, {100, 200}, 4, 0.5f, 0.2f, false);
    effects->ToolEntryEffect(second, {200, 200}, 4, 0.5f, 0.2f, false);
    effects->ToolEntryEffect(third, {300, 200}, 4, 0.5f, 0.2f, true);
    advance(1.0);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"entry_sfx.mp3"});
    effects->ToolExitEffect(tool, 4, 0.5f, 0, false);
    effects->ToolExitEffect(second, 4, 0.5f, 0, true);
    advance(1.0);
    EXPECT_EQ(timesPlayed("exit_sfx.mp3"), 1);
}

TEST_F(ToolEffectsTest, ExitAimsFromWhereTheNodeIsAtTheCall) {
    effects->ToolEntryEffect(tool, {300, 500}, 1, 1.0f, 0, false);  // sliding in from the left
    advance(0.5);
    const Vec2 atCall = tool->position();
    ASSERT_GT(atCall.x, -620);
    ASSERT_LT(atCall.x, 300);
    tool->stopAllActions();
    tool->setPosition(atCall);
    effects->ToolExitEffect(tool, 3, 0.5f, 0.3f, true);
    tool->setPosition(10, 10);  // a move during the wait changes nothing
    advance(0.3);
    EXPECT_EQ(timesPlayed("exit_sfx.mp3"), 1);
    advance(0.5);
    EXPECT_NEAR(tool->position().x, atCall.x, 1e-3);
    EXPECT_NEAR(tool->position().y, 1820, 1e-3);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->parent(), layer);
}

TEST_F(ToolEffectsTest, ExitOfANodeStillSlidingInUsesItsCurrentPoint) {
    effects->ToolEntryEffect(tool, {300, 500}, 4, 1.0f, 0, false);
    advance(0.5);
    const Vec2 atCall = tool->position();
    effects->ToolExitEffect(tool, 2, 1.0f, 2.0f, false);  // the entry finishes during the wait
    advance(3.0);
    EXPECT_NEAR(tool->position().x, 1820, 1e-3);
    EXPECT_NEAR(tool->position().y, atCall.y, 1e-3);
}

TEST_F(ToolEffectsTest, SparkleSitsAtZFiftyWithTwoSoundsEachDrawingItsOwnNumber) {
    effects->ParticlePlay({200, 300});
    effects->ParticlePlay({400, 300});
    int sparkles = 0;
    for (engine::Node* child : layer->children()) {
        if (std::string(child->typeName()) != "ParticleSystem") continue;
        ++sparkles;
        EXPECT_EQ(child->localZOrder(), 50);
    }
    EXPECT_EQ(sparkles, 2);
    const auto sounds = soundsPlayed();
    ASSERT_EQ(sounds.size(), 4u);
    const std::regex vac(R"(vac_snd_([0-9]+)\.mp3)");
    for (int i : {0, 2}) {
        EXPECT_EQ(sounds[i], "ParticleSound2.mp3");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(sounds[i + 1], match, vac)) << sounds[i + 1];
        const int n = std::stoi(match[1]);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 16);
    }
}

TEST_F(ToolEffectsTest, SparkleNumbersCoverOneToSixteen) {
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) {
        effects->ParticlePlay({0, 0});
        seen.insert(soundsPlayed().back());
        layer->removeAllChildren();
        audio.clearEvents();
    }
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_TRUE(seen.count("vac_snd_1.mp3"));
    EXPECT_TRUE(seen.count("vac_snd_16.mp3"));
}

}  // namespace
