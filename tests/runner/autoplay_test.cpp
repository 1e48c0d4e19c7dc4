// The autoplay where no hint shows the way: each case plays an operation up to a moment,
// does what a child might do there (crank a little and let go, press the back key), and the
// autoplay must still finish the operation from the screen alone. Also what it reports, how
// it reaches an operation, and the fade it sees when operation 4 opens the braces game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

#include "engine/core/director.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/layer.hpp"
#include "engine/render/software_renderer.hpp"
#include "game/toolkit/generator.hpp"
#include "runner/autoplay.hpp"
#include "runner/screen_view.hpp"
#include "runner/session.hpp"

namespace {

using engine::Vec2;

engine::Director& director() { return engine::Director::get(); }
double now() { return director().time(); }
std::string running() { return director().runningScene() ? director().runningScene()->name() : ""; }

// One operation entered from launch, played by the autoplay up to a chosen moment.
struct Visit {
    explicit Visit(int op) : op(op) { opened = player.open(op); }

    [[nodiscard]] bool operationOnStack() const { return runner::onStack(runner::operationScene(op)); }

    // The autoplay plays until `ready` holds; false when the operation ended first.
    bool playUntil(const std::function<bool()>& ready, double limit = 600) {
        const double end = now() + limit;
        while (now() < end && operationOnStack() && !ready()) player.act();
        return operationOnStack() && ready();
    }

    int op;
    std::ostringstream out;
    runner::Session session{out};
    runner::Autoplay player{session};
    bool opened = false;
};

Vec2 hintFrom(const HintHand& h) { return runner::hintPointInWorld(h, h.from); }
Vec2 hintTo(const HintHand& h) { return runner::hintPointInWorld(h, h.to); }

// A hint (of the given kind) whose hand starts on the named node of the running scene.
std::function<bool()> hintStartsOn(std::string name, HintKind kind = HintKind::Move) {
    return [name, kind] {
        const HintHand* hint = runner::shownHint();
        const engine::Node* node = director().runningScene()->findByName(name);
        return hint && hint->kind == kind && node &&
               node->worldBoundingBox().contains(hintFrom(*hint));
    };
}

// Down where the hint starts, `moves` moves to and fro along its path, then let go.
void workPartlyAndLetGo(Visit& v, int moves) {
    const HintHand& hint = *runner::shownHint();
    const Vec2 from = hintFrom(hint), to = hintTo(hint);
    v.session.down(from);
    for (int k = 1; k <= moves; ++k) {
        v.session.frames(1);
        v.session.move(k % 2 ? to : from);
    }
    v.session.frames(1);
    v.session.up(from);
    v.session.wait(2);
}

struct HintlessCase {
    const char* name;
    int op;
    std::function<bool()> moment;          // when the child acts
    std::function<void(Visit&)> childDoes;
    std::function<bool()> left;            // what the child left: no hint, and why
};

// The operation's machine turned a little and let go: its objects have begun to shrink and
// the game shows no hint until the paste is made.
HintlessCase crankLetGo(const char* name, int op, const char* machine) {
    return {name, op, hintStartsOn(machine), [](Visit& v) { workPartlyAndLetGo(v, 30); },
            [] { return runner::shownHint() == nullptr; }};
}

// The "leave?" popup opened with the back key once the operation is under way.
HintlessCase backKeyPopup(const char* name, int op, std::function<bool()> moment) {
    return {name, op, std::move(moment),
            [](Visit& v) {
                v.session.key(engine::Key::Back);
                v.session.wait(1);
            },
            [] { return running() == "Ad_Popup"; }};
}

// A tool taken and carried part of the way when the back key opens the popup: the finger is
// lifted under the popup, so the operation never hears it, and after no the tool waits in
// the air for the next touch.
HintlessCase heldThroughPopup(const char* name, int op) {
    return {name, op, [] { return runner::shownHint() != nullptr; },
            [](Visit& v) {
                const HintHand& hint = *runner::shownHint();
                const Vec2 from = hintFrom(hint), to = hintTo(hint);
                v.session.down(from);
                for (int k = 1; k <= 10; ++k) {
                    v.session.frames(1);
                    v.session.move(from + (to - from) * (k / 30.f));
                }
                v.session.key(engine::Key::Back);
                v.session.frames(2);
                v.session.up(to);
                v.session.wait(1);
            },
            [] { return running() == "Ad_Popup"; }};
}

// A long job (brushing, wiping) worked a little and let go: the tool goes home with the work
// kept, and the game shows its hint again (the survey's counterpart: no hint is lost here).
HintlessCase letGoHalfWay(const char* name, int op, const char* tool) {
    return {name, op, hintStartsOn(tool), [](Visit& v) { workPartlyAndLetGo(v, 60); },
            [] { return runner::shownHint() != nullptr; }};
}

std::function<bool()> after(double seconds) {
    auto end = std::make_shared<double>(-1);
    return [end, seconds] {
        if (*end < 0) *end = now() + seconds;
        return now() >= *end;
    };
}

TEST(AutoplayWithoutHint, CarriesOnFromWhatTheScreenShows) {
    const HintlessCase cases[] = {
        crankLetGo("cleaning machine cranked and let go", 1, "machine"),
        crankLetGo("germs machine cranked and let go", 3, "pasteMachine"),
        backKeyPopup("popup over cleaning", 1, after(30)),
        backKeyPopup("popup over extraction", 2, after(30)),
        backKeyPopup("popup over germs", 3, after(30)),
        backKeyPopup("popup over gums", 4, after(30)),
        backKeyPopup("popup over the braces game", 4, [] { return running() == "BraceGame" && !director().isFading(); }),
        heldThroughPopup("cleaning tool held when the popup came", 1),
        heldThroughPopup("extraction tool held when the popup came", 2),
        heldThroughPopup("germs tool held when the popup came", 3),
        heldThroughPopup("gums tool held when the popup came", 4),
        letGoHalfWay("cleaning brush let go half-way", 1, "brushP"),
        letGoHalfWay("extraction swab let go half-way", 2, "panelTools[4]"),
        letGoHalfWay("germs brush let go half-way", 3, "brushTray"),
    };
    for (const HintlessCase& c : cases) {
        SCOPED_TRACE(c.name);
        Visit v(c.op);
        ASSERT_TRUE(v.opened);
        ASSERT_TRUE(v.playUntil(c.moment));
        c.childDoes(v);
        ASSERT_TRUE(c.left());
        const runner::OperationResult r = v.player.playCurrent(900);
        EXPECT_TRUE(r.finished) << "after " << r.seconds << " s in " << running();
    }
}

}  // namespace

namespace {

// Each operation the tour reports finished thanked the child first ("Thank You.mp3" is the
// game's own end of an operation), and each it reports unfinished did not: in a huge square
// frame the next button waits in sight before the end, and tapping it finishes nothing.
TEST(AutoplayReport, FinishedOnlyWhenTheOperationCompleted) {
    for (engine::Size frame : {engine::Size{768, 1024}, engine::Size{1024, 768},
                               engine::Size{800, 800}, engine::Size{10000, 10000},
                               engine::Size{5000, 5000}}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + " x " + std::to_string(int(frame.height)));
        std::ostringstream out;
        {
            runner::Session session(out);
            session.setFrame(frame);
            runner::Autoplay(session).tour();
        }
        std::istringstream lines(out.str());
        bool thanked = false;
        int reports = 0;
        for (std::string line; std::getline(lines, line);) {
            const runner::Json e = runner::Json::parse(line);
            if (e["ev"] == "scene" && e["scene"].get<std::string>().rfind("Surgery", 0) == 0)
                thanked = false;
            if (e["ev"] == "sound" && e["file"] == "Thank You.mp3") thanked = true;
            if (e["ev"] != "autoplay") continue;
            ++reports;
            EXPECT_EQ(e["finished"].get<bool>(), thanked) << line;
        }
        EXPECT_EQ(reports, 4);
    }
}

}  // namespace

namespace {

// From inside another operation (the popup over it, too) the autoplay goes back through the
// back key and the popup's yes, then into the operation asked for.
TEST(AutoplayOpen, LeavesAnotherOperationForTheOneAskedFor) {
    for (bool popupOpen : {false, true}) {
        SCOPED_TRACE(popupOpen ? "from the popup" : "from the operation");
        Visit v(1);
        ASSERT_TRUE(v.opened);
        v.session.wait(5);
        if (popupOpen) {
            v.session.key(engine::Key::Back);
            v.session.wait(1);
            ASSERT_EQ(running(), "Ad_Popup");
        }
        ASSERT_TRUE(v.player.open(3));
        EXPECT_EQ(running(), "Surgery3");
        EXPECT_EQ(director().sceneStack().size(), 1u);
    }
}

}  // namespace

namespace {

// The mean brightness of the frame the software renderer draws now, 0 to 255.
double brightness() {
    const engine::Size size = director().visibleSize();
    engine::SoftwareRenderer renderer(192, 256, size);
    engine::DrawList list;
    director().render(list);
    renderer.render(list);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < 256; y += 8)
        for (int x = 0; x < 192; x += 8, ++n) {
            const engine::Color c = renderer.pixel(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / n;
}

// Operation 4 hands over to the braces game through a fade that is drawn, frame by frame:
// the operation darkens to black by the middle, then the braces game comes out of it.
TEST(BracesPush, FadesThroughBlack) {
    Visit v(4);
    ASSERT_TRUE(v.opened);
    std::vector<double> light;
    v.session.onFrame = [&] {
        if (running() == "BraceGame" && director().isFading()) light.push_back(brightness());
        return true;
    };
    ASSERT_TRUE(v.playUntil([] { return running() == "BraceGame" && !director().isFading(); }));
    v.session.onFrame = nullptr;
    ASSERT_GE(light.size(), 20u);  // 0.5 s of frames
    const auto darkest = std::min_element(light.begin(), light.end());
    const auto middle = static_cast<std::ptrdiff_t>(light.size() / 2);
    EXPECT_LE(std::abs(std::distance(light.begin(), darkest) - middle), 2);
    EXPECT_LT(*darkest, light.front() * 0.1);
    EXPECT_LT(*darkest, light.back() * 0.1);
    EXPECT_GT(light.front(), 40.0);
    EXPECT_GT(light.back(), 40.0);
}

}  // namespace
