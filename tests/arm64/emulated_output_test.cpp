// The program built for 64-bit ARM, run through the emulator, against this build's: the
// autoplay tour prints the same JSON lines (its speed aside) and every screenshot has the
// same pixels, at the autoplay's moments and at fixed moments in frames of other shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/png_loader.hpp"

namespace {

namespace fs = std::filesystem;

// The leading space lets this be appended straight to a command. Both builds get the same folder,
// so a difference can't come from different assets.
const std::string kAssets = std::string(" --assets ") + CLINIC_ARM64_ASSETS;

// Command prefixes for the shell; each test appends its own arguments, which must start with a
// space. The emulator comes first and takes the ARM binary as its argument.
struct Runs {
    std::string native = CLINIC_NATIVE_COMMAND + kAssets;
    std::string arm64 = std::string(CLINIC_ARM64_EMULATOR) + " " + CLINIC_ARM64_BINARY + kAssets;
};

bool haveArm64Build() { return fs::exists(CLINIC_ARM64_BINARY); }

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would go on.
#define SKIP_WITHOUT_ARM64_BUILD()                                                          \
    if (!haveArm64Build())                                                                  \
    GTEST_SKIP() << "no arm64 build at " << CLINIC_ARM64_BINARY << " (make arm64 builds it)"

// Standard output of a command that must succeed.
std::string output(const std::string& command) {
    std::string out;
    // The command goes through the shell, so callers may add redirections; only standard output is
    // captured here.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start: " << command;
        return out;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose waits for the command and gives its wait status, so a non-zero exit and a death by
    // signal both fail. The text read so far is still returned for comparison.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return out;
}

// Each line as JSON without the measured speed, which is the one thing allowed to differ.
std::vector<std::string> eventsWithoutSpeed(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a bad line gives a discarded value. It is kept under a prefix, so
        // it is still compared and the line numbers stay aligned.
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) {
            lines.push_back("not JSON: " + line);
            continue;
        }
        // dump writes keys in sorted order, so key order is not compared: {"b":1,"speed":2,"a":3}
        // becomes {"a":3,"b":1}.
        event.erase("speed");
        lines.push_back(event.dump());
    }
    return lines;
}

void expectSameLines(const std::vector<std::string>& native, const std::vector<std::string>& arm64) {
    // Two runs that printed nothing would otherwise count as equal.
    ASSERT_FALSE(native.empty());
    // The shared lines go first, so the first real difference is shown before a mere count: with
    // 10 native lines and 8 from ARM, 8 are compared and then the sizes fail.
    for (std::size_t i = 0; i < std::min(native.size(), arm64.size()); ++i)
        ASSERT_EQ(arm64[i], native[i]) << "line " << i + 1 << " differs";
    EXPECT_EQ(arm64.size(), native.size()) << "a different number of lines";
}

std::vector<std::string> pngNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorted lists can be compared between folders.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<engine::Image> readPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::decodePng(bytes, file.string());
}

// Every picture in both folders, pixel for pixel; a difference names its first pixel.
void expectSamePictures(const fs::path& native, const fs::path& arm64) {
    const auto names = pngNames(native);
    ASSERT_FALSE(names.empty()) << "no screenshots in " << native;
    // A picture missing on either side fails here, before any file is read.
    ASSERT_EQ(pngNames(arm64), names);
    for (const auto& name : names) {
        const auto a = readPng(native / name), b = readPng(arm64 / name);
        ASSERT_TRUE(a && b) << name << " unreadable";
        // The sizes must agree before the pixel loop, which indexes both pictures by the native
        // one's length.
        ASSERT_EQ(b->width, a->width) << name;
        ASSERT_EQ(b->height, a->height) << name;
        std::size_t differing = 0, first = 0;
        // The counter is touched only where pixels differ, so first keeps the earliest index. At
        // width 768, index 1540 is reported as (4, 2).
        for (std::size_t i = 0; i < a->argb.size(); ++i)
            if (a->argb[i] != b->argb[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << name << ": pixels differ, the first at (" << first % a->width << ", "
                                 << first / a->width << "): " << std::hex << a->argb[first] << " natively, "
                                 << b->argb[first] << " on arm64";
    }
}

// Empties the folder first, since pngNames takes whatever lies there and old screenshots would be
// compared too. Tests need distinct names or they would wipe each other's output.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(CLINIC_ARM64_OUT) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class Arm64Tour : public testing::TestWithParam<int> {};

TEST_P(Arm64Tour, PrintsTheNativeLinesLineForLine) {
    SKIP_WITHOUT_ARM64_BUILD();
    const std::string args = " --headless --autoplay --seed " + std::to_string(GetParam());
    const Runs runs;
    expectSameLines(eventsWithoutSpeed(output(runs.native + args)), eventsWithoutSpeed(output(runs.arm64 + args)));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Arm64Tour, testing::Values(1, 2, 3));

TEST(Arm64Screens, AutoplayShotsHaveTheNativePixels) {
    SKIP_WITHOUT_ARM64_BUILD();
    const fs::path dir = freshDir("autoplay");
    const Runs runs;
    const std::string args = " --headless --autoplay --seed 1 --screenshots ";
    // Only the pictures matter here, so the event lines are dropped; output still checks the exit
    // status.
    output(runs.native + args + (dir / "native").string() + " >/dev/null");
    output(runs.arm64 + args + (dir / "arm64").string() + " >/dev/null");
    expectSamePictures(dir / "native", dir / "arm64");
}

// Fixed moments of a visit in device frames of other shapes, so the pictures are stretched
// and squashed by other factors than the autoplay's.
struct Frame {
    const char* name;
    int width, height;
};
// Width over height is 0.75, 0.6 and about 1.33. The names also go into folder and test names.
constexpr Frame kFrames[] = {{"portrait", 768, 1024}, {"narrow", 600, 1000}, {"landscape", 1024, 768}};

class Arm64Frames : public testing::TestWithParam<int> {};

TEST_P(Arm64Frames, FixedMomentsHaveTheNativePixels) {
    SKIP_WITHOUT_ARM64_BUILD();
    const Frame f = kFrames[GetParam()];
    const fs::path dir = freshDir(std::string("frame-") + f.name);
    // Writes one build's script and returns the arguments that run it. The two scripts differ only
    // in their screenshot paths; the folder's last part names the file, as in native.script.
    const auto script = [&](const fs::path& out) {
        std::ostringstream s;
        s << "seed 2\nframe " << f.width << ' ' << f.height << "\n"
          << "wait 3\nscreenshot " << (out / "1-loading.png").string() << "\n"
          << "wait 4.5\nscreenshot " << (out / "2-menu.png").string() << "\n"
          << "tap-node HelloWorld/playButton\nwait 4.5\nscreenshot " << (out / "3-room.png").string() << "\n"
          << "tap-node LevelScreen/bubbles[1]\nwait 8\nscreenshot " << (out / "4-operation.png").string() << "\n"
          << "autoplay 20\nscreenshot " << (out / "5-later.png").string() << "\n";
        const fs::path file = dir / (out.filename().string() + ".script");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(file) << s.str();
        fs::create_directories(out);
        return " --headless --script " + file.string();
    };
    const Runs runs;
    const auto native = output(runs.native + script(dir / "native")), arm64 = output(runs.arm64 + script(dir / "arm64"));
    // A failed assertion in here returns only from the helper, so the event lines are compared as
    // well.
    expectSamePictures(dir / "native", dir / "arm64");
    expectSameLines(eventsWithoutSpeed(native), eventsWithoutSpeed(arm64));
}

// The parameter is an index into kFrames, and Range leaves out its end: 0, 1 and 2 for three
// frames. A frame added to the table is picked up by itself, but its name must be unique and fit a
// gtest name.
INSTANTIATE_TEST_SUITE_P(Shapes, Arm64Frames, testing::Range(0, int(std::size(kFrames))),
                         [](const auto& info) { return std::string(kFrames[info.param].name); });

}  // namespace
