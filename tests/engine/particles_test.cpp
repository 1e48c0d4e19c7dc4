// Particle files and the systems they run: what the reader makes of keys, types and broken
// files, and how a system emits, moves, fades and finishes frame by frame.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core_support.hpp"
#include "engine/assets/asset_files.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/random.hpp"
#include "engine/particles/particle_config.hpp"
#include "engine/particles/particle_emitter.hpp"
#include "engine/particles/particle_system.hpp"
#include "render_support.hpp"

using namespace engine;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;  // key, value element

std::string plist(const Keys& keys) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [k, v] : keys) xml += "  <key>" + k + "</key>" + v + "\n";
    return xml + "</dict></plist>\n";
}

std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }

// Every key whose absence changes what a file shows, as a designer's file writes them.
const Keys kEveryShownKey = {
    {"maxParticles", real(50)},      {"duration", real(-1)},          {"particleLifespan", real(1)},
    {"angle", real(90)},             {"speed", real(100)},            {"startParticleSize", real(32)},
    {"startColorRed", real(1)},      {"startColorGreen", real(1)},    {"startColorBlue", real(1)},
    {"startColorAlpha", real(1)},    {"finishColorRed", real(1)},     {"finishColorGreen", real(1)},
    {"finishColorBlue", real(1)},    {"finishColorAlpha", real(0)},   {"textureFileName", "<string>star.png</string>"},
};

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Emits one still particle every half second, each living one second.
const Keys kSlowStill = {{"maxParticles", real(2)}, {"particleLifespan", real(1)},
                         {"speed", real(0)}, {"startParticleSize", real(10)}};

class ParticleTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        PictureCache::get().setLoader(std::make_shared<SizeTableLoader>(
            std::unordered_map<std::string, Size>{{"star.png", {16, 8}}}));
        setAssetDir(dir.path().string());
        scene = runScene();
    }
    void TearDown() override {
        setAssetDir("");
        CoreTest::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    // A system from `keys`, placed at `at` in the running scene.
    ParticleSystem* place(const Keys& keys, Vec2 at = {100, 100}) {
        write("fx.plist", plist(keys));
        ParticleSystem* p = scene->addChild(ParticleSystem::create("fx.plist"));
        p->setPosition(at);
        return p;
    }
    std::vector<DrawQuad> drawn() {
        DrawList list;
        director().render(list);
        return list.quads;
    }
    static Vec2 centre(const DrawQuad& q) {
        return q.transform.apply(Vec2{q.size.width / 2, q.size.height / 2});
    }

    render_test::TempDir dir;
    Scene* scene = nullptr;
};

TEST_F(ParticleTest, MissingKeysTakeTheirDefaults) {
    const auto c = readParticleConfig(plist({{"maxParticles", real(7)}}), "few.plist");
    ASSERT_TRUE(c);
    const ParticleConfig d;
    EXPECT_EQ(c->maxParticles, 7);
    EXPECT_EQ(c->duration, -1);
    EXPECT_EQ(c->emitterType, 0);
    EXPECT_EQ(c->particleLifespan, 1);
    EXPECT_EQ(c->angle, 90);
    EXPECT_EQ(c->speed, 100);
    EXPECT_EQ(c->startParticleSize, 32);
    EXPECT_EQ(c->finishParticleSize, -1);
    EXPECT_EQ(c->gravityy, 0);
    EXPECT_FALSE(c->blendAdditive);
    EXPECT_EQ(c->textureFileName, "");
    EXPECT_EQ(c->startColor.a, d.startColor.a);
    // The defaults are kept, and the keys left out whose defaults change the picture named.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "particle file few.plist: leaves out duration, particleLifespan, angle, speed, startParticleSize, "
              "startColorRed, startColorGreen, startColorBlue, startColorAlpha, finishColorRed, finishColorGreen, "
              "finishColorBlue, finishColorAlpha, textureFileName (defaults kept)");
}

// A file left without a key whose default changes what it shows is named once, with that
// key; keys with a neutral default (variances, gravity, radius mode's keys in gravity mode)
// may be left out in silence.
TEST_F(ParticleTest, EachShownKeyLeftOutIsNamed) {
    for (std::size_t i = 0; i < kEveryShownKey.size(); ++i) {
        Keys keys = kEveryShownKey;
        const std::string key = keys[i].first;
        keys.erase(keys.begin() + long(i));
        logged.clear();
        ASSERT_TRUE(readParticleConfig(plist(keys), "gap.plist"));
        ASSERT_EQ(logged.size(), 1u) << key;
        EXPECT_EQ(logged[0], "particle file gap.plist: leaves out " + key + " (defaults kept)");
    }
    const struct {
        const char* what;
        Keys keys;
        const char* leftOut;  // "": nothing told
    } cases[] = {
        {"every shown key", kEveryShownKey, ""},
        {"radius mode", kEveryShownKey + Keys{{"emitterType", "<integer>1</integer>"}}, "maxRadius"},
        {"radius mode with its radius",
         kEveryShownKey + Keys{{"emitterType", "<integer>1</integer>"}, {"maxRadius", real(40)}}, ""},
        {"a bad value and a gap", Keys(kEveryShownKey.begin() + 1, kEveryShownKey.end()) +
                                      Keys{{"speed", "<string>fast</string>"}},
         "maxParticles"},
    };
    for (const auto& c : cases) {
        logged.clear();
        ASSERT_TRUE(readParticleConfig(plist(c.keys), "case.plist")) << c.what;
        if (!*c.leftOut) {
            EXPECT_TRUE(logged.empty()) << c.what << ": " << logged.front();
            continue;
        }
        ASSERT_EQ(logged.size(), 1u) << c.what;
        EXPECT_NE(logged[0].find(std::string("leaves out ") + c.leftOut + " "), std::string::npos) << logged[0];
    }
    // The game tells it once, however often the file is shown.
    logged.clear();
    write("shown.plist", plist(Keys(kEveryShownKey.begin(), kEveryShownKey.end() - 1)));
    for (int shown = 0; shown < 3; ++shown) scene->addChild(ParticleSystem::create("shown.plist"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "particle file shown.plist: leaves out textureFileName (defaults kept)");
}

TEST_F(ParticleTest, KnownKeysAreReadAndUnknownOnesIgnored) {
    struct Case {
        std::string key, element;
        std::function<double(const ParticleConfig&)> field;
        double want;
    };
    const std::vector<Case> cases = {
        {"maxParticles", "<integer>250</integer>", [](auto& c) { return c.maxParticles; }, 250},
        {"maxParticles", "<real>40.0</real>", [](auto& c) { return c.maxParticles; }, 40},
        {"duration", "<real>0.25</real>", [](auto& c) { return c.duration; }, 0.25},
        {"emitterType", "<integer>1</integer>", [](auto& c) { return c.emitterType; }, 1},
        {"angleVariance", "<real> 12.5 </real>", [](auto& c) { return c.angleVariance; }, 12.5},
        {"gravityy", "<real>-300</real>", [](auto& c) { return c.gravityy; }, -300},
        {"sourcePositionVariancex", "<real>8</real>", [](auto& c) { return c.sourcePositionVariancex; }, 8},
        {"finishParticleSize", "<real>4</real>", [](auto& c) { return c.finishParticleSize; }, 4},
        {"rotationEndVariance", "<real>30</real>", [](auto& c) { return c.rotationEndVariance; }, 30},
        {"startColorGreen", "<real>0.5</real>", [](auto& c) { return c.startColor.g; }, 0.5},
        {"finishColorVarianceAlpha", "<real>0.2</real>", [](auto& c) { return c.finishColorVariance.a; }, 0.2},
        {"blendAdditive", "<true/>", [](auto& c) { return c.blendAdditive; }, 1},
        {"blendAdditive", "<integer>1</integer>", [](auto& c) { return c.blendAdditive; }, 1},
        {"tangentialAccelVariance", "<real>3</real>", [](auto& c) { return c.tangentialAccelVariance; }, 3},
    };
    for (const Case& k : cases) {
        const auto c = readParticleConfig(
            plist(kEveryShownKey + Keys{{"maxRadius", real(10)},
                                        {"someDesignerKey", "<dict><key>a</key><real>1</real></dict>"},
                                        {k.key, k.element}}),
            "one.plist");
        ASSERT_TRUE(c) << k.key;
        EXPECT_FLOAT_EQ(static_cast<float>(k.field(*c)), static_cast<float>(k.want)) << k.key;
    }
    const auto named =
        readParticleConfig(plist(kEveryShownKey + Keys{{"textureFileName", "<string>fx/star.png</string>"}}), "t.plist");
    EXPECT_EQ(named->textureFileName, "fx/star.png");
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(ParticleTest, BadValuesKeepDefaultsWithOneLineNamingFileAndKeys) {
    const auto c = readParticleConfig(plist({{"speed", "<string>fast</string>"},
                                             {"angle", "<real>north</real>"},
                                             {"maxParticles", "<integer>99999999</integer>"},
                                             {"emitterType", "<integer>7</integer>"},
                                             {"blendAdditive", "<string>yes</string>"},
                                             {"textureFileName", "<real>3</real>"},
                                             {"gravityx", "<real>1e999</real>"},
                                             {"duration", real(2)}}),
                                      "bad.plist");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->speed, 100);
    EXPECT_EQ(c->angle, 90);
    EXPECT_EQ(c->maxParticles, 100);
    EXPECT_EQ(c->emitterType, 0);
    EXPECT_FALSE(c->blendAdditive);
    EXPECT_EQ(c->textureFileName, "");
    EXPECT_EQ(c->gravityx, 0);
    EXPECT_EQ(c->duration, 2);  // the good key next to the bad ones still counts
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("bad.plist"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("speed"), std::string::npos) << logged[0];
}

TEST_F(ParticleTest, CorruptFilesGiveNothingAndOneLine) {
    const std::vector<std::string> texts = {
        "",
        "not xml at all",
        "<plist><dict><key>maxParticles</key><real>5",  // truncated
        "<plist><array><real>1</real></array></plist>",   // no dictionary
        "\x89PNG\r\n\x1a\n",
    };
    for (const std::string& text : texts) {
        logged.clear();
        EXPECT_FALSE(readParticleConfig(text, "broken.plist")) << text;
        ASSERT_EQ(logged.size(), 1u) << text;
        EXPECT_NE(logged[0].find("broken.plist"), std::string::npos) << logged[0];
    }
}

TEST_F(ParticleTest, MissingOrCorruptFileGivesAnEmptySystem) {
    write("corrupt.plist", "<plist><dict><key>speed");
    for (const char* name : {"absent.plist", "corrupt.plist"}) {
        logged.clear();
        ParticleSystem* p = scene->addChild(ParticleSystem::create(name));
        run.advance(1);
        EXPECT_EQ(p->config(), nullptr) << name;
        EXPECT_FALSE(p->isActive()) << name;
        EXPECT_TRUE(p->isFinished()) << name;
        EXPECT_EQ(p->particleCount(), 0u) << name;
        EXPECT_TRUE(drawn().empty()) << name;
        ASSERT_EQ(logged.size(), 1u) << name;
        EXPECT_NE(logged[0].find(name), std::string::npos) << logged[0];
        p->removeFromParent();
    }
}

TEST_F(ParticleTest, BurstEmitsAtItsRateForItsDurationThenFinishes) {
    // 10 per second (10 particles / 1 s life) for half a second: five particles.
    Keys keys = kSlowStill;
    keys[0] = {"maxParticles", real(10)};
    keys.push_back({"duration", real(0.5)});
    ParticleSystem* p = place(keys);
    const struct {
        double at;
        std::size_t count;
        bool active;
    } timeline[] = {
        {0.05, 0, true}, {0.15, 1, true}, {0.35, 3, true}, {0.55, 5, false},
        {1.05, 5, false}, {1.15, 4, false}, {1.45, 1, false}, {1.55, 0, false},
    };
    double now = 0;
    for (const auto& step : timeline) {
        run.advance(step.at - now);
        now = step.at;
        EXPECT_EQ(p->particleCount(), step.count) << "at " << now;
        EXPECT_EQ(p->isActive(), step.active) << "at " << now;
        EXPECT_EQ(drawn().size(), step.count) << "at " << now;
    }
    EXPECT_TRUE(p->isFinished());
    run.advance(2);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(ParticleTest, ForeverSystemNeverExceedsItsMaximum) {
    // Lives of up to 1.9 s at 5 per second would make more than 5 without the cap.
    ParticleSystem* p = place({{"maxParticles", real(5)}, {"particleLifespan", real(1)},
                               {"particleLifespanVariance", real(0.9)}});
    std::size_t most = 0;
    for (int i = 0; i < 600; ++i) {
        run.frames(1);
        ASSERT_LE(p->particleCount(), 5u) << "frame " << i;
        most = std::max(most, p->particleCount());
    }
    EXPECT_EQ(most, 5u);
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticleTest, ParticlesMoveByAngleSpeedAndGravity) {
    // Emitted at 0.5 s, then moved for 15 frames; gravity integrates per frame.
    const struct {
        double angle, speed, gx, gy;
        Vec2 moved;
    } cases[] = {
        {0, 100, 0, 0, {25, 0}},
        {90, 100, 0, 0, {0, 25}},
        {180, 60, 0, 0, {-15, 0}},
        {0, 0, 0, -600, {0, -600.f / 3600 * 15 * 16 / 2}},
        {0, 0, 360, 0, {360.f / 3600 * 15 * 16 / 2, 0}},
    };
    for (const auto& c : cases) {
        Keys keys = kSlowStill;
        keys[2] = {"speed", real(c.speed)};
        keys.insert(keys.end(), {{"angle", real(c.angle)}, {"gravityx", real(c.gx)}, {"gravityy", real(c.gy)}});
        ParticleSystem* p = place(keys, {200, 300});
        run.advance(0.75);
        const auto quads = drawn();
        ASSERT_EQ(quads.size(), 1u) << c.angle;
        const Vec2 at = centre(quads[0]);
        EXPECT_NEAR(at.x, 200 + c.moved.x, 1e-2) << "angle " << c.angle << " gravity " << c.gy;
        EXPECT_NEAR(at.y, 300 + c.moved.y, 1e-2) << "angle " << c.angle << " gravity " << c.gy;
        p->removeFromParent();
    }
}

TEST_F(ParticleTest, SizeColourAndRotationGoFromStartToFinishOverALife) {
    Keys keys = kSlowStill;
    keys.insert(keys.end(), {{"finishParticleSize", real(30)},
                             {"startColorRed", real(1)}, {"startColorGreen", real(0)},
                             {"startColorBlue", real(0)}, {"startColorAlpha", real(1)},
                             {"finishColorRed", real(0)}, {"finishColorGreen", real(0)},
                             {"finishColorBlue", real(1)}, {"finishColorAlpha", real(0)},
                             {"rotationStart", real(0)}, {"rotationEnd", real(90)},
                             {"textureFileName", "<string>star.png</string>"},
                             {"blendAdditive", "<true/>"}});
    place(keys);
    run.advance(1.0);  // the first particle is half way through its life, the next one new
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 2u);
    const DrawQuad& q = quads[0];
    EXPECT_NEAR(q.size.width, 20, 1e-3);
    EXPECT_NEAR(q.size.height, 20, 1e-3);
    EXPECT_NEAR(q.tint.r, 128, 1);
    EXPECT_EQ(q.tint.g, 0);
    EXPECT_NEAR(q.tint.b, 128, 1);
    EXPECT_NEAR(q.tint.a, 128, 1);
    // 45 degrees clockwise: the quad's x axis points right and down.
    EXPECT_NEAR(q.transform.a, 0.7071, 1e-3);
    EXPECT_NEAR(q.transform.b, -0.7071, 1e-3);
    EXPECT_TRUE(q.additive);
    const Picture* star = PictureCache::get().picture("star.png");
    EXPECT_EQ(q.image, &star->image());
    EXPECT_EQ(q.source, Rect(0, 0, 16, 8));
}

TEST_F(ParticleTest, FinishSizeMinusOneKeepsTheStartSizeAndOpacityScalesAlpha) {
    ParticleSystem* p = place(kSlowStill);
    p->setOpacity(51);
    run.advance(0.75);
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].size.width, 10);
    EXPECT_EQ(quads[0].tint.a, 51);
    EXPECT_EQ(quads[0].image, nullptr);  // no texture named: a plain square
}

TEST_F(ParticleTest, RadiusModeCirclesInFromMaxToMinRadius) {
    place({{"emitterType", "<integer>1</integer>"}, {"maxParticles", real(2)},
           {"particleLifespan", real(1)}, {"angle", real(0)}, {"maxRadius", real(50)},
           {"minRadius", real(0)}, {"rotatePerSecond", real(180)}},
          {0, 0});
    run.advance(1.0);  // half a life: radius 25, turned 90 degrees counter-clockwise
    const auto quads = drawn();
    ASSERT_EQ(quads.size(), 2u);  // the oldest first
    const Vec2 at = centre(quads[0]);
    EXPECT_NEAR(at.x, 0, 1e-2);
    EXPECT_NEAR(at.y, 25, 1e-2);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndResetStartsAgain) {
    ParticleSystem* p = place(kSlowStill);
    run.advance(1.25);
    ASSERT_EQ(p->particleCount(), 2u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    run.advance(0.5);
    EXPECT_EQ(p->particleCount(), 1u);
    run.advance(0.5);
    EXPECT_TRUE(p->isFinished());
    run.advance(1);
    EXPECT_EQ(p->particleCount(), 0u);

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    run.advance(0.55);
    EXPECT_EQ(p->particleCount(), 1u);
}

TEST_F(ParticleTest, HiddenSystemStandsStill) {
    ParticleSystem* p = place(kSlowStill);
    run.advance(0.75);
    ASSERT_EQ(p->particleCount(), 1u);
    scene->setVisible(false);  // hidden through its parent
    run.advance(5);
    EXPECT_EQ(p->particleCount(), 1u);
    scene->setVisible(true);
    run.advance(0.5);  // the clock picks up where it stopped: a second one, none dead
    EXPECT_EQ(p->particleCount(), 2u);
}

TEST_F(ParticleTest, ParticlesBornDeadNeitherShowNorStallTheFrame) {
    // A life this short makes an emission rate beyond any counting.
    ParticleSystem* p = place({{"maxParticles", real(5000)}, {"particleLifespan", "<real>1e-20</real>"}});
    run.advance(0.5);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    const Keys keys = {{"maxParticles", real(20)}, {"particleLifespan", real(1)},
                       {"angleVariance", real(180)}, {"speedVariance", real(50)},
                       {"sourcePositionVariancex", real(30)}};
    auto positions = [&] {
        engine::random().seed(7);
        ParticleSystem* p = place(keys);
        run.advance(0.5);
        std::vector<Vec2> out;
        for (const DrawQuad& q : drawn()) out.push_back(centre(q));
        p->removeFromParent();
        run.frames(1);
        return out;
    };
    const auto first = positions();
    ASSERT_EQ(first.size(), 10u);
    EXPECT_NE(first[0], first[1]);  // the variances do spread them
    EXPECT_EQ(positions(), first);
}

// The living keep their order whoever dies: the oldest, the youngest, some in between, all;
// and over many lives, when the stretch of the living goes back to the arrays' start.
TEST(ParticleLanes, TheDeadLeaveAndTheRestKeepTheirOrder) {
    const auto ids = [](const ParticleLanes& lanes) {
        std::vector<int> out;
        for (std::size_t i = 0; i < lanes.count(); ++i) out.push_back(int(lanes[i].rotation));
        return out;
    };
    const auto born = [](int id, float life) {
        Particle p;
        p.life = life;
        p.rotation = float(id);
        p.pos = {float(id), -float(id)};
        p.color = {0.1f * id, 0.2f, 0.3f, 0.4f};
        return p;
    };
    const struct {
        std::vector<float> lives;  // of particles 0, 1, 2, ... in birth order
        std::vector<int> left;
    } cases[] = {
        {{1, 1, 1, 1}, {0, 1, 2, 3}},
        {{0, 0, 1, 1, 1}, {2, 3, 4}},
        {{1, 1, 1, 0}, {0, 1, 2}},
        {{1, 0, 1, 0, 1, 1, 1, 1, 1}, {0, 2, 4, 5, 6, 7, 8}},  // near the oldest
        {{1, 1, 1, 1, 1, 1, 0, 1, 0, 1}, {0, 1, 2, 3, 4, 5, 7, 9}},  // near the youngest
        {{0, 1, 0, 1, 0}, {1, 3}},
        {{0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        for (const bool radiusMode : {false, true}) {
            ParticleLanes lanes;
            lanes.setCapacity(c.lives.size(), radiusMode);
            for (std::size_t i = 0; i < c.lives.size(); ++i) lanes.push(born(int(i), c.lives[i]));
            lanes.removeDead(0.5f);
            EXPECT_EQ(ids(lanes), c.left) << "case with " << c.lives.size() << " particles";
            for (std::size_t i = 0; i < lanes.count(); ++i) {
                const Particle p = lanes[i];
                EXPECT_EQ(p.pos, Vec2(p.rotation, -p.rotation));
                EXPECT_FLOAT_EQ(p.color.r, 0.1f * p.rotation);
            }
        }
    }

    // Six alive at a time for a hundred lives: one dies and one is born each round.
    ParticleLanes lanes;
    lanes.setCapacity(6, false);
    std::vector<int> expected;
    for (int id = 0; id < 100; ++id) {
        if (lanes.count() == 6) {
            lanes.life[lanes.first()] = 0;  // the oldest dies
            lanes.removeDead(0.5f);
            expected.erase(expected.begin());
        }
        lanes.push(born(id, 1));
        expected.push_back(id);
        ASSERT_EQ(ids(lanes), expected) << "after particle " << id;
        ASSERT_LE(lanes.first() + lanes.wholeBlocks(), lanes.length());
    }
}

TEST(ParticleLanes, TheDistanceIsTheLibrarysToTheBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
    const float sides[] = {0.f, -0.f, 1.f, -3.f, 4.f, 0.1f, 1e-20f, 1e20f, 123.456f, -987.25f,
                           big, -big, tiny, 1e-40f, inf, -inf, nan};
    for (const float x : sides)
        for (const float y : sides) {
            const float mine = hypotenuse(x, y), library = std::hypot(x, y);
            if (std::isnan(library)) EXPECT_TRUE(std::isnan(mine)) << x << ", " << y;
            else EXPECT_EQ(std::bit_cast<std::uint32_t>(mine), std::bit_cast<std::uint32_t>(library)) << x << ", " << y;
        }
}

}  // namespace
