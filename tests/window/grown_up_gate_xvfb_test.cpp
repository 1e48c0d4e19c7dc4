// The grown-up check of the window, on a private X display: the menu's more-games and rate
// buttons bring up the check's boxes over the paused game; only the answer's digits open the
// address (here a script standing in for the browser), and the game's clock stands still
// while the check is up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/grown_up_gate.hpp"
#include "x_session.hpp"

namespace {

using xtest::Box;

constexpr int kScreenW = 1366, kScreenH = 768;
constexpr std::uint32_t kButtonFace = 0x696663;  // SDL's message box buttons, unselected
constexpr std::uint32_t kSeed = 5;               // every check asks the same
constexpr std::size_t kOffered = 7;              // digits a box offers

// Where a menu node is in world points once the menu is up, read off a headless run.
std::pair<double, double> menuNodeAt(const std::string& path) {
    const std::string dump = xtest::output(
        {"sh", "-c", "printf 'wait 8\\ndump " + path + "\\n' | " CLINIC_BINARY " --headless --script -"}, "");
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex(R"re("world":\[([-0-9.e]+),([-0-9.e]+)\])re"))) return {-1, -1};
    return {std::stod(m[1]), std::stod(m[2])};
}

int wordValue(const std::string& word) {
    static const char* kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (int n = 0; n < 10; ++n)
        if (word == kWords[n]) return n;
    return -1;
}

class WindowGate : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x = new xtest::XSession(kScreenW, kScreenH); }
    static void TearDownTestSuite() {
        delete x;
        x = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(x->ok()) << "Xvfb and evilwm are needed (scripts/deps.sh installs them)";
        home = std::filesystem::temp_directory_path() / ("clinic_gate_" + std::to_string(::getpid()));
        std::filesystem::create_directories(home / "bin");
        // SDL hands addresses to xdg-open: this one writes them down instead of browsing.
        const auto opener = home / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << opened().string() << "'\n";
        ::chmod(opener.c_str(), 0755);
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    std::unique_ptr<xtest::Child> start() {
        const std::vector<std::string> env{"DISPLAY=" + x->display(), "SDL_AUDIODRIVER=dummy",
                                           "XDG_DATA_HOME=" + home.string(), "HOME=" + home.string(),
                                           "PATH=" + (home / "bin").string() + ":/usr/bin:/bin",
                                           "CLINIC_GATE_SEED=" + std::to_string(kSeed)};
        return std::make_unique<xtest::Child>(std::vector<std::string>{CLINIC_BINARY}, env, events().string());
    }
    std::filesystem::path events() const { return home / "events.jsonl"; }
    std::filesystem::path opened() const { return home / "opened.txt"; }
    std::vector<std::string> linesOf(const std::filesystem::path& file, const std::string& holding = "") const {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.find(holding) != std::string::npos) out.push_back(line);
        return out;
    }

    // The check's box up now: its window and title ("" when none is up). xdotool's search
    // misses SDL's box, the X server's own tree has it.
    std::pair<std::string, std::string> boxUp() const {
        const std::string tree = xtest::output({"xwininfo", "-root", "-tree"}, x->display());
        std::smatch m;
        if (!std::regex_search(tree, m, std::regex(R"re((0x[0-9a-f]+) "(For grown-ups[^"]*)")re"))) return {"", ""};
        return {std::to_string(std::stoul(m[1], nullptr, 16)), m[2]};
    }
    // The box once it comes up, and the answer read from its title.
    std::pair<std::string, int> checkBox() const {
        std::pair<std::string, std::string> up;
        xtest::eventually(3, [&] { return !(up = boxUp()).first.empty(); });
        std::smatch m;
        if (!std::regex_search(up.second, m, std::regex("What is ([a-z]+) plus ([a-z]+)\\?"))) return {up.first, -1};
        return {up.first, wordValue(m[1]) + wordValue(m[2])};
    }

    // The box's buttons left to right (the digits offered, then cancel): the runs of button face along
    // the row that holds most of it.
    std::vector<Box> buttonsOf(const std::string& box) const {
        const Box g = x->geometry(box);
        const std::vector<std::uint32_t> px = x->pixels(box);
        if (px.size() != std::size_t(g.w) * std::size_t(g.h)) return {};
        int bestRow = -1, most = 0;
        for (int y = 0; y < g.h; ++y) {
            int n = 0;
            for (int xx = 0; xx < g.w; ++xx) n += px[std::size_t(y) * g.w + xx] == kButtonFace;
            if (n > most) most = n, bestRow = y;
        }
        std::vector<Box> runs;
        for (int xx = 0; bestRow >= 0 && xx < g.w;) {
            if (px[std::size_t(bestRow) * g.w + xx] != kButtonFace) {
                ++xx;
                continue;
            }
            const int from = xx;
            while (xx < g.w && px[std::size_t(bestRow) * g.w + xx] == kButtonFace) ++xx;
            if (xx - from > 4) runs.push_back({g.x + from, g.y + bestRow, xx - from, 1});
        }
        return runs;
    }

    void click(const Box& b) const {
        x->xdotool({"mousemove", std::to_string(b.x + b.w / 2), std::to_string(b.y), "click", "1"});
    }

    static xtest::XSession* x;
    std::filesystem::path home;
};

xtest::XSession* WindowGate::x = nullptr;

// The double of a gate line's or an open-url line's "t".
double timeOf(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex(R"("t":([0-9.]+))")) ? std::stod(m[1]) : -1;
}

}  // namespace

TEST_F(WindowGate, OnlyTheAnswerOpensTheAddressAndTheGameWaitsMeanwhile) {
    const auto more = menuNodeAt("HelloWorld/moreGamesButton");
    const auto rate = menuNodeAt("HelloWorld/rateButton");
    ASSERT_GT(more.first, 0);
    auto game = start();
    const std::string window = x->findWindow("Smile Clinic", 20);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(xtest::eventually(15, [&] { return !linesOf(events(), "TitleVac.mp3").empty(); }));
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the buttons have grown in

    // What is tapped in the boxes, one box after the other.
    enum Tap { Right, Wrong, Cancel };
    struct Case {
        const char* name;
        std::vector<Tap> taps;
        bool opens;
    };
    const Case cases[] = {
        {"cancel", {Cancel}, false},
        {"a wrong first digit", {Wrong}, false},
        {"the first digit, then cancel", {Right, Cancel}, false},
        {"a wrong second digit", {Right, Wrong}, false},
        {"the answer", {Right, Right}, true},
    };
    int opens = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto [wx, wy] = i % 2 ? rate : more;
        const Box f = x->litBox(x->geometry(window));
        const std::size_t gatesBefore = linesOf(events(), R"("ev":"gate")").size();
        // Under Xvfb the first click on the window after a box now and then never reaches
        // SDL: a click that brought nothing up is made again.
        std::pair<std::string, int> up;
        for (int attempt = 0; attempt < 3 && up.first.empty(); ++attempt) {
            x->xdotool({"mousemove", std::to_string(f.x + int(wx / 768 * f.w)),
                        std::to_string(f.y + int((1 - wy / 1024) * f.h)), "click", "1"});
            up = checkBox();
        }
        auto [box, answer] = up;
        ASSERT_FALSE(box.empty()) << "no check came up; last line: " << linesOf(events()).back();
        // The window's check, played along here from the same seed: its sum, its digits.
        engine::GrownUpGate twin(kSeed);
        ASSERT_EQ(twin.answer(), answer) << boxUp().second;
        std::this_thread::sleep_for(std::chrono::seconds(1));  // the game would have moved on by now
        for (const Tap tap : c.taps) {
            ASSERT_FALSE(box.empty()) << "the check went away too soon";
            ASSERT_TRUE(xtest::eventually(5, [&] { return buttonsOf(box).size() == kOffered + 1; }))
                << buttonsOf(box).size() << " buttons";
            const std::vector<Box> buttons = buttonsOf(box);
            const std::vector<int> offered = twin.offeredDigits(kOffered);
            const int needed = std::to_string(answer)[twin.typed().size()] - '0';
            const auto at = std::find_if(offered.begin(), offered.end(),
                                         [&](int d) { return tap == Right ? d == needed : d != needed; });
            ASSERT_NE(at, offered.end());
            if (tap == Cancel) {
                click(buttons.back());
            } else {
                click(buttons[std::size_t(at - offered.begin())]);
                twin.tap(*at);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            box = boxUp().first;
        }
        EXPECT_TRUE(xtest::eventually(5, [&] { return linesOf(events(), R"("ev":"gate")").size() == gatesBefore + 1; }));
        const std::string gate = linesOf(events(), R"("ev":"gate")").back();
        const std::string asked = linesOf(events(), R"("ev":"open-url")").back();
        EXPECT_NE(gate.find(c.opens ? R"("passed":true)" : R"("passed":false)"), std::string::npos) << gate;
        EXPECT_EQ(timeOf(gate), timeOf(asked)) << "the game ran on under the check: " << asked << " then " << gate;
        opens += c.opens;
        EXPECT_TRUE(xtest::eventually(3, [&] { return int(linesOf(opened()).size()) == opens; }))
            << linesOf(opened()).size() << " addresses opened";
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitExit(10), std::optional<int>(0));
}
