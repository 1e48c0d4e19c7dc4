/*
 * Steps the director one frame at a time through scene changes and checks which scenes run, hear
 * input, get freed and are drawn. A Probe in each scene built by make counts its own frames and
 * writes input to a log that several scenes can share, so one list shows the order across them.
 * Tests keep a raw Probe pointer, hand the scene to the director, then advance the clock; the
 * pointer is good only while the scene lives.
 */
#include <filesystem>
#include <fstream>

#include "core_support.hpp"
#include "engine/assets/asset_files.hpp"
#include "engine/audio/audio_player.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/settings.hpp"

using namespace engine;
using coretest::CoreTest;
using coretest::kFrame;

namespace {

// A screen that counts its own frames and records the input it hears.
class Probe : public Layer {
public:
    // A null log means the probe records no input and still counts frames. The log is held by raw
    // pointer, so it must outlive any input the probe can hear.
    explicit Probe(std::vector<std::string>* log = nullptr, std::string tag = "") : log_(log), tag_(std::move(tag)) {}
    bool init() override {
        // The interval is one frame, so the counter goes up by one for each frame in which the
        // probe runs, and a count that stays put shows a paused scene.
        schedule("count", [this] { ++frames; }, kFrame);
        listenToTouches();
        listenToKeys();
        return true;
    }
    bool onTouchBegan(Vec2 p) override { note("began", p); return takes; }
    void onTouchMoved(Vec2 p) override { note("moved", p); }
    // The log entry comes before the hook because the hook may replace the scene that owns this
    // probe; nothing here touches a member after the hook returns.
    void onTouchEnded(Vec2 p) override { note("ended", p); if (onEnded) onEnded(); }
    void onKeyReleased(Key k) override {
        if (log_) log_->push_back(tag_ + (k == Key::Back ? ":back" : ":other"));
        if (onKey) onKey();
    }

    int frames = 0;
    bool takes = true;
    std::function<void()> onEnded, onKey;

private:
    // Keeps just the x coordinate, cut to a whole number, so tests can vary x to tell touches
    // apart: (7, 0) gives Popup:ended@7.
    void note(const char* what, Vec2 p) {
        if (log_) log_->push_back(tag_ + ":" + what + "@" + std::to_string(static_cast<int>(p.x)));
    }
    std::vector<std::string>* log_;
    std::string tag_;
};

struct Made {
    std::unique_ptr<Scene> scene;
    // Points into the scene without owning it. Moving the unique_ptr leaves the object in place,
    // so this stays good until the director frees the scene.
    Probe* probe;
};

Made make(const std::string& name, std::vector<std::string>* log = nullptr) {
    auto s = sceneWith<Probe>(name, log, name);
    auto* p = static_cast<Probe*>(s->children().at(0));
    return {std::move(s), p};
}

}  // namespace

using DirectorTest = CoreTest;

TEST_F(DirectorTest, SceneOpsNameAndStack) {
    std::vector<std::string> ops;
    director().onSceneChange = [&](SceneOp op, const std::string& name, double fade) {
        ops.push_back(std::string(toString(op)) + " " + name + " " + std::to_string(static_cast<int>(fade * 10)));
    };
    director().runWithScene(make("Loading").scene);
    director().replaceScene(make("Menu").scene, 0.5);
    run.advance(1);
    director().pushScene(make("Popup").scene);
    // A pop reports the scene that comes back to the top, here Menu, not the Popup that leaves.
    director().popScene();
    director().replaceAll(make("Loading").scene, 0.3);
    EXPECT_EQ(ops, (std::vector<std::string>{"run Loading 0", "replace Menu 5", "push Popup 0",
                                             "pop Menu 0", "replace-all Loading 3"}));
    EXPECT_STREQ(toString(SceneOp::ReplaceAll), "replace-all");
}

TEST_F(DirectorTest, ReplaceWithFadeRunsBothThenFreesTheOld) {
    auto a = make("A");
    auto b = make("B");
    Probe* pa = a.probe;
    Probe* pb = b.probe;
    bool aGone = false;
    // Dies with the scene it is a child of, so the flag tells the exact frame in which the old
    // scene is freed.
    struct Watch : Node {
        bool* gone;
        explicit Watch(bool* g) : gone(g) {}
        ~Watch() override { *gone = true; }
    };
    a.scene->addChild(std::make_unique<Watch>(&aGone));
    director().runWithScene(std::move(a.scene));
    run.frames(10);
    director().replaceScene(std::move(b.scene), 0.5);
    EXPECT_TRUE(director().isFading());
    EXPECT_EQ(director().runningScene()->name(), "B");
    EXPECT_EQ(director().sceneStack().size(), 1u);
    // At 60 frames a second the 0.5 s fade lasts 30 frames. After 29 of them the old probe has 10
    // + 29 = 39 and the new one 29; the thirtieth frees the old scene, and five more bring the new
    // one to 35.
    run.frames(29);
    EXPECT_FALSE(aGone);
    EXPECT_EQ(pa->frames, 39);
    EXPECT_EQ(pb->frames, 29);
    run.frames(1);  // the fade ends: the old scene leaves
    EXPECT_FALSE(director().isFading());
    EXPECT_TRUE(aGone);
    run.frames(5);
    EXPECT_EQ(pb->frames, 35);
}

TEST_F(DirectorTest, PauseAndResumeUnderAPushedScene) {
    auto op = make("Surgery1");
    Probe* lower = op.probe;
    auto* mover = lower->make<Node>();
    // 600 units in 10 s is one unit a frame, so the position must match the lower probe's frame
    // count: 60 + 30 = 90 through the pause, then 120. Timers and actions thus stop and resume
    // together.
    mover->runAction(moveBy(10, {600, 0}));
    director().runWithScene(std::move(op.scene));
    run.frames(60);
    auto popup = make("Popup");
    Probe* top = popup.probe;
    director().pushScene(std::move(popup.scene), 0.5);
    run.frames(30);  // the lower one runs through the push's fade...
    EXPECT_EQ(lower->frames, 90);
    EXPECT_FLOAT_EQ(mover->position().x, 90);
    EXPECT_FALSE(lower->isRunning());
    run.frames(120);  // ...then stands still
    EXPECT_EQ(lower->frames, 90);
    EXPECT_FLOAT_EQ(mover->position().x, 90);
    EXPECT_EQ(top->frames, 150);
    EXPECT_EQ(director().sceneStack().size(), 2u);
    director().popScene();  // immediate; goes on from where it stopped
    EXPECT_TRUE(lower->isRunning());
    EXPECT_EQ(director().runningScene()->name(), "Surgery1");
    run.frames(30);
    EXPECT_EQ(lower->frames, 120);
    EXPECT_FLOAT_EQ(mover->position().x, 120);
}

TEST_F(DirectorTest, PushWithoutFadeStopsTheLowerAtOnce) {
    auto a = make("A");
    Probe* pa = a.probe;
    director().runWithScene(std::move(a.scene));
    run.frames(5);
    director().pushScene(make("B").scene);
    run.frames(5);
    EXPECT_EQ(pa->frames, 5);
    director().popScene();
    run.frames(5);
    EXPECT_EQ(pa->frames, 10);
}

TEST_F(DirectorTest, InputIsBlockedDuringAFade) {
    std::vector<std::string> log;
    director().runWithScene(make("A", &log).scene);
    run.frames(1);
    director().replaceScene(make("B", &log).scene, 0.5);
    // Press and key come while the fade is on, and the release 10 frames in. They are dropped, not
    // saved up, since the log is still empty after all 30 frames.
    run.touchDown({10, 10});
    run.keyBack();
    run.frames(10);
    run.touchUp({10, 10});
    run.frames(20);  // the fade ends in this frame; nothing got through
    EXPECT_FALSE(director().isFading());
    EXPECT_TRUE(log.empty());
    run.tap({20, 0});
    run.keyBack();
    run.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B:began@20", "B:ended@20", "B:back"}));
}

TEST_F(DirectorTest, ATouchTakenBeforeAFadeHearsNothingDuringIt) {
    std::vector<std::string> log;
    director().runWithScene(make("A", &log).scene);
    run.touchDown({1, 0});
    run.frames(1);
    director().pushScene(make("B", &log).scene, 0.5);
    // A took the press, yet neither the move nor the release reaches it during the fade, and B
    // does not inherit the touch.
    run.touchMove({2, 0});
    run.touchUp({3, 0});
    run.frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"A:began@1"}));
}

TEST_F(DirectorTest, OnlyTheTopSceneHearsInput) {
    std::vector<std::string> log;
    director().runWithScene(make("Under", &log).scene);
    director().pushScene(make("Over", &log).scene);
    run.tap({5, 5});
    run.keyOther();
    run.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Over:began@5", "Over:ended@5", "Over:other"}));
}

TEST_F(DirectorTest, TouchesGoFrontMostFirstAndTheTakerKeepsThem) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    auto listen = [&](Node* n, const std::string& name, bool takes) {
        TouchListener l;
        l.began = [&log, name, takes](Vec2) { log.push_back(name + ":began"); return takes; };
        l.moved = [&log, name](Vec2) { log.push_back(name + ":moved"); };
        l.ended = [&log, name](Vec2) { log.push_back(name + ":ended"); };
        n->addTouchListener(std::move(l));
    };
    auto* back = scene->make<Node>();
    auto* front = scene->addChild(std::make_unique<Node>(), 5);
    auto* middle = scene->make<Node>();           // after `back`, same z: in front of it
    auto* behindParent = middle->addChild(std::make_unique<Node>(), -1);  // drawn before middle
    listen(back, "back", true);
    listen(front, "front", false);
    listen(middle, "middle", true);
    listen(behindParent, "behindParent", true);
    // The order tried is front (z 5), middle, behindParent, back, the reverse of drawing. Front
    // refuses, so the touch goes on to middle, which takes it; the two behind hear nothing, and
    // moved and ended go to the taker alone.
    run.touchDown({1, 1});
    run.touchMove({2, 2});
    run.touchUp({3, 3});
    run.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "middle:began", "middle:moved", "middle:ended"}));
    log.clear();
    middle->removeFromParent();  // its subtree goes too
    run.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "back:ended"}));
}

TEST_F(DirectorTest, NonSwallowingListenersShareTheTouch) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    for (const char* name : {"low", "high"}) {
        TouchListener l;
        // With swallow off, taking a touch does not stop it, so both listeners take it and both
        // get the end. The one made later is in front and hears first each time.
        l.swallow = false;
        l.began = [&log, name](Vec2) { log.push_back(std::string(name) + ":began"); return true; };
        l.ended = [&log, name](Vec2) { log.push_back(std::string(name) + ":ended"); };
        scene->make<Node>()->addTouchListener(std::move(l));
    }
    run.tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"high:began", "low:began", "high:ended", "low:ended"}));
}

TEST_F(DirectorTest, RemovingTheTakerDropsTheRestOfItsTouch) {
    std::vector<std::string> log;
    auto a = make("A", &log);
    Probe* p = a.probe;
    director().runWithScene(std::move(a.scene));
    run.touchDown({1, 0});
    run.frames(1);
    p->removeFromParent();
    run.touchMove({2, 0});
    run.touchUp({3, 0});
    run.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:began@1"}));
}

TEST_F(DirectorTest, RemovingANodeFromItsOwnTouchHandler) {
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    int ended = 0;
    TouchListener l;
    // Removing itself does not undo the answer: returning true still swallows this tap, so the
    // node behind misses it, and the removed node gets no end.
    l.began = [n](Vec2) { n->removeFromParent(); return true; };
    l.ended = [&](Vec2) { ++ended; };
    n->addTouchListener(std::move(l));
    auto* other = scene->addChild(std::make_unique<Node>(), -1);
    int otherBegan = 0;
    TouchListener o;
    o.began = [&](Vec2) { ++otherBegan; return true; };
    other->addTouchListener(std::move(o));
    run.tap({0, 0});
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(otherBegan, 0);  // the first taker swallowed it
    EXPECT_TRUE(scene->children().size() == 1);
    run.tap({0, 0});
    EXPECT_EQ(otherBegan, 1);
}

TEST_F(DirectorTest, RemovingANodeFromItsOwnKeyHandler) {
    Scene* scene = runScene();
    std::vector<std::string> heard;
    auto* a = scene->make<Node>();
    auto* b = scene->make<Node>();  // in front of a: hears first
    // Keys are not swallowed, so a hears the first press too, even though b has removed itself in
    // the middle of it. The second press reaches a alone, which gives b, a, a.
    b->addKeyListener({[&, b](Key) { heard.push_back("b"); b->removeFromParent(); }});
    a->addKeyListener({[&](Key) { heard.push_back("a"); }});
    run.keyBack();
    run.keyBack();
    run.frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a", "a"}));
    EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(DirectorTest, ChangingSceneFromHandlers) {
    std::vector<std::string> log;
    auto a = make("A", &log);
    Probe* pa = a.probe;
    director().runWithScene(std::move(a.scene));
    // The back key pushes a popup; a second key listener of A must not hear it after that.
    auto* extra = pa->make<Node>();
    // As a child of the probe this node is in front of it, so its entry comes before A:back and
    // before the push.
    extra->addKeyListener({[&](Key) { log.push_back("A-extra:key"); }});
    pa->onKey = [&] { director().pushScene(make("Popup", &log).scene); };
    run.keyBack();
    run.frames(1);
    ASSERT_EQ(director().sceneStack().size(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"A-extra:key", "A:back"}));
    log.clear();
    // The popup's yes: replace everything from inside the touch handler.
    auto* popup = static_cast<Probe*>(director().runningScene()->children().at(0));
    // The handler running here belongs to a scene that replaceAll takes off the stack. There is no
    // fade, so the next tap reaches Loading at once.
    popup->onEnded = [&] { director().replaceAll(make("Loading", &log).scene); };
    run.tap({7, 0});
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(director().runningScene()->name(), "Loading");
    run.tap({8, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"Popup:began@7", "Popup:ended@7", "Loading:began@8", "Loading:ended@8"}));
}

TEST_F(DirectorTest, ReplaceFromAnActionAndATimer) {
    auto a = make("A");
    // The first call removes the scene whose node runs this sequence. No delay separates the
    // second call from it, so the sequence must stop right there.
    a.probe->runAction(sequence(delay(0.1), call([] { Director::get().replaceScene(make("B").scene); }),
                                call([] { ADD_FAILURE() << "a removed scene's sequence went on"; })));
    director().runWithScene(std::move(a.scene));
    run.advance(0.2);
    EXPECT_EQ(director().runningScene()->name(), "B");
    auto* pb = static_cast<Probe*>(director().runningScene()->children().at(0));
    pb->scheduleOnce("go", [] { Director::get().popScene(); }, 0.1);
    run.advance(0.2);
    EXPECT_TRUE(director().sceneStack().empty());
}

TEST_F(DirectorTest, ReplaceAllLeavesOnlyTheNewScene) {
    std::vector<std::string> gone;
    struct Watch : Node {
        std::vector<std::string>* gone;
        std::string name;
        Watch(std::vector<std::string>* g, std::string n) : gone(g), name(std::move(n)) {}
        ~Watch() override { gone->push_back(name); }
    };
    auto base = make("Menu");
    base.scene->addChild(std::make_unique<Watch>(&gone, "Menu"));
    auto op = make("Surgery1");
    Probe* opProbe = op.probe;
    op.scene->addChild(std::make_unique<Watch>(&gone, "Surgery1"));
    auto popup = make("Popup");
    Probe* popProbe = popup.probe;
    popup.scene->addChild(std::make_unique<Watch>(&gone, "Popup"));
    director().runWithScene(std::move(base.scene));
    // Both pushes come before any frame and have no fade, so the Surgery1 probe is covered before
    // it can count. Popup runs 10 frames on top and 29 in the fade, 39 in all.
    director().pushScene(std::move(op.scene));
    director().pushScene(std::move(popup.scene));
    run.frames(10);
    director().replaceAll(make("Loading").scene, 0.5);
    EXPECT_EQ(director().sceneStack().size(), 1u);
    run.frames(29);
    EXPECT_TRUE(gone.empty());
    EXPECT_EQ(popProbe->frames, 39);  // the old top runs through the fade
    EXPECT_EQ(opProbe->frames, 0);    // the covered ones stay still
    run.frames(1);
    EXPECT_EQ(gone.size(), 3u);
    EXPECT_EQ(director().runningScene()->name(), "Loading");
    EXPECT_EQ(director().sceneStack().size(), 1u);
}

TEST_F(DirectorTest, RenderDrawsTheStackAndTheFade) {
    PictureCache::get().setLoader(std::make_shared<SizeTableLoader>(
        std::unordered_map<std::string, Size>{{"old.png", {10, 10}}, {"new.png", {10, 10}},
                                              {"pop.png", {10, 10}}}));
    auto withPicture = [](const std::string& name, const char* pic) {
        auto s = std::make_unique<Scene>(name);
        s->addChild(std::make_unique<Sprite>(pic))->setPosition(50, 50);
        return s;
    };
    // Turns one rendered frame into names in paint order. A quad without a picture is taken to be
    // the fade's cover and is named by its alpha, so black102 means 102 of 255.
    auto names = [&] {
        DrawList list;
        list.decodeImages = false;
        director().render(list);
        std::vector<std::string> out;
        for (auto& q : list.quads)
            out.push_back(q.picture ? q.picture->name : "black" + std::to_string(q.tint.a));
        return out;
    };
    director().runWithScene(withPicture("Old", "old.png"));
    EXPECT_EQ(names(), (std::vector<std::string>{"old.png"}));
    director().replaceScene(withPicture("New", "new.png"), 1.0);
    // The first half of a fade darkens, the second lightens, and the scene drawn changes in the
    // middle. With halves of 0.5 s, 12 frames give 0.2 / 0.5 of 255 = 102, and after 48 frames the
    // 0.2 s left give 102 again. The push below has halves of 0.25 s, so 0.1 / 0.25 gives the same
    // alpha.
    run.frames(12);  // 0.2 s: darkening, 40 %
    EXPECT_EQ(names(), (std::vector<std::string>{"old.png", "black102"}));
    run.frames(36);  // 0.8 s: lightening, 40 % left
    EXPECT_EQ(names(), (std::vector<std::string>{"new.png", "black102"}));
    run.frames(12);
    EXPECT_EQ(names(), (std::vector<std::string>{"new.png"}));
    // A push fades the same way: the scene beneath darkens, then both come out of black.
    director().pushScene(withPicture("Pop", "pop.png"), 0.5);
    run.frames(6);   // 0.1 s: darkening, 40 %
    EXPECT_EQ(names(), (std::vector<std::string>{"new.png", "black102"}));
    run.frames(18);  // 0.4 s: lightening, 40 % left
    EXPECT_EQ(names(), (std::vector<std::string>{"new.png", "pop.png", "black102"}));
    run.frames(60);
    EXPECT_EQ(names(), (std::vector<std::string>{"new.png", "pop.png"}));
}

TEST_F(DirectorTest, ClockServicesAndSizes) {
    EXPECT_EQ(director().frameSize(), (Size{768, 1024}));
    EXPECT_EQ(director().visibleSize(), (Size{768, 1024}));
    // 1.5 s at 60 frames a second is 90 frames. The two short steps below are 0.24 and 0.6 of a
    // frame, hence none and one.
    run.advance(1.5);
    EXPECT_EQ(director().frameCount(), 90u);
    EXPECT_NEAR(director().time(), 1.5, 1e-9);
    EXPECT_EQ(run.frameCount(), 90u);
    run.advance(0.004);  // rounds to no frame
    run.advance(0.01);   // rounds to one
    EXPECT_EQ(director().frameCount(), 91u);
    EXPECT_NEAR(director().animationInterval(), 1.0 / 60, 1e-12);
    director().setAnimationInterval(1.0 / 30);
    EXPECT_NEAR(director().animationInterval(), 1.0 / 30, 1e-12);
    EXPECT_TRUE(director().isAnimating());
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    director().startAnimation();
    EXPECT_TRUE(director().isAnimating());
    // Without a player the director's silent one hands out ids for files that exist.
    const std::string sounds = testing::TempDir() + "/director-sounds";
    std::filesystem::create_directories(sounds);
    for (const char* name : {"x.ogg", "y.ogg"}) std::ofstream(sounds + "/" + name) << "sound";
    setAssetDir(sounds);
    AudioPlayer& a = director().audio();
    unsigned first = a.playEffect("x.ogg");
    EXPECT_NE(first, 0u);
    EXPECT_GT(a.playEffect("y.ogg"), first);
    EXPECT_EQ(a.playEffect("absent.ogg"), 0u);
    setAssetDir("");
    director().settings().setInteger("k", 3);
    EXPECT_EQ(director().settings().values().at("k"), 3);
    MemorySettings mine;
    // The director is given the address of a local, which must live as long as the director uses
    // it. After the reset below, the director's settings hold neither k nor j.
    director().setSettings(&mine);
    director().settings().setInteger("j", 1);
    EXPECT_EQ(mine.values().size(), 1u);
    director().reset();
    EXPECT_EQ(director().frameCount(), 0u);
    EXPECT_TRUE(director().settings().values().empty());
}
