// The clinic program as outside checks call it: exit codes and where messages go.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// status stays -1 when the pipe cannot be opened or the shell did not exit normally, so it never
// equals a code the tests expect. out holds standard output and standard error mixed, as the
// command joins them.
struct Result {
    int status = -1;
    std::string out;
};

// Runs clinic (or `program`) with `args`, standard input read from `input`, after `env`
// ("NAME=value").
Result run(const std::string& args, const std::string& input = "", const std::string& env = "",
           const std::string& program = CLINIC_BINARY) {
    // Tests run in parallel processes: one input file each.
    static int calls = 0;
    const std::string inputFile = testing::TempDir() + "/clinic-cli-input-" +
                                  std::to_string(getpid()) + "-" + std::to_string(++calls);
    std::ofstream(inputFile) << input;
    const std::string command =
        env + " " + program + " " + args + " < " + inputFile + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(Cli, ExitCodes) {
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"--help", 0, "--check-assets"},
        {"--bogus", 2, "unknown option"},
        {"--seed", 2, "needs"},
        {"--frame 10 x", 2, "bad value"},
        {"--frame 0 1024", 2, "out of range"},
        {"--seed 4294967296", 2, "out of range"},
        {"--headless", 2, "--script"},
        {"--headless --script /nonexistent/file", 2, "cannot read"},
        // an endless line is refused at its bound, not read into memory until it runs out
        {"--headless --script /dev/zero", 2, "/dev/zero: line 1: longer than 65536 bytes"},
        // options a run would otherwise ignore without a word
        {"--headless --autoplay --record /tmp/never.script", 2, "--record writes what you play in the window"},
        {"--headless --script - --record /tmp/never.script", 2, "--record writes"},
        {"--headless --replay /tmp/never.script", 2, "--headless --script FILE"},
        {"--headless --script - --screenshots /tmp", 2, "--screenshots goes with --autoplay"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

// Paths that cannot be used as asked stop the program before anything runs, with one line
// naming the path and what is wrong with it.
TEST(Cli, UnusablePathsAreRefusedUpFront) {
    // The temporary folder surely exists, so it serves as the path that is a folder where a file
    // is wanted.
    const std::string dir = testing::TempDir();
    const struct {
        std::string args, says;
    } cases[] = {
        {"--headless --script " + dir, "cannot read script '" + dir + "': it is a folder"},
        {"--replay " + dir, "cannot read replay '" + dir + "': it is a folder"},
        {"--headless --autoplay --assets /etc/passwd", "bad asset folder '/etc/passwd': not a folder"},
        {"--headless --autoplay --assets /nonexistent/art", "bad asset folder '/nonexistent/art': no such folder"},
        {"--check-assets /etc/passwd", "bad asset folder to check '/etc/passwd': not a folder"},
        {"--record " + dir, "cannot write the recording to '" + dir + "': it is a folder"},
        {"--record /nonexistent/x.script", "cannot write the recording to '/nonexistent/x.script'"},
        {"--record /proc/x.script", "cannot write the recording to '/proc/x.script'"},
        {"--headless --autoplay --screenshots /etc/passwd", "cannot make the screenshot folder '/etc/passwd': not a folder"},
        {"--headless --autoplay --screenshots /proc/shots", "cannot make the screenshot folder '/proc/shots'"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        // The output is cut to 400 characters because a path wrongly accepted would let a whole
        // autoplay print its events here.
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out.substr(0, 400);
        // rfind with start 0 can match only at the very beginning, so nothing may be printed
        // before the refusal. Rows that end at the path leave the reason after it unchecked.
        EXPECT_EQ(r.out.rfind("clinic: " + c.says, 0), 0u) << c.args << "\n" << r.out;
        // The first newline must also be the last character. Empty output would pass here, as both
        // sides wrap to npos, but the check above already fails on it.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    }
    // The same bad folder given through the environment must be blamed on the variable, as no
    // option on the command line names it.
    const Result fromEnvironment = run("--headless --autoplay", "", "CLINIC_ASSETS=/nonexistent/art");
    EXPECT_EQ(fromEnvironment.status, 2);
    EXPECT_NE(fromEnvironment.out.find("CLINIC_ASSETS"), std::string::npos) << fromEnvironment.out;
}

TEST(Cli, ScriptFromStandardInputAndBadLine) {
    Result ok = run("--headless --script -", "wait 0.5\ndump\n");
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("\"ev\":\"dump\""), std::string::npos);

    Result bad = run("--headless --script -", "wait 0.5\n\nfly away\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("line 3"), std::string::npos) << bad.out;

    // A fault met while running: the lines written before it come before its message (the
    // lines leave in blocks, but the message flushes them first).
    Result late = run("--headless --script -", "wait 0.5\ndump\nscreenshot /nonexistent/x.png\n");
    EXPECT_EQ(late.status, 2);
    const auto dump = late.out.find("\"ev\":\"dump\""), fault = late.out.find("line 3: cannot write");
    ASSERT_NE(dump, std::string::npos) << late.out.substr(0, 400);
    ASSERT_NE(fault, std::string::npos) << late.out.substr(0, 400);
    EXPECT_LT(dump, fault) << late.out.substr(0, 400);
}

// Numbers and bytes from outside end as a result or as one refusal naming the line, never
// in an abort.
TEST(Cli, ScriptsWithOddNumbersAndBytes) {
    // An empty says is found at position 0 of any output, so the accepted rows check the exit code
    // alone.
    const struct {
        const char* script;
        int status;
        const char* says;
    } cases[] = {
        {"wait 1e-310\n", 0, ""},
        {"drag 1 1 2 2 4.9e-324\n", 0, ""},
        {"wait 1\nwait 1e400\n", 2, "line 2: '1e400' is out of range"},
        {"frames 1e3\n", 2, "line 1: '1e3' is not a whole number"},
        {"screenshot /nonexistent/\xff.png\n", 2, "line 1: cannot write"},
    };
    for (const auto& c : cases) {
        const Result r = run("--headless --script -", c.script);
        EXPECT_EQ(r.status, c.status) << c.script << r.out.substr(0, 400);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.script << r.out.substr(0, 400);
    }
}

// The libraries the dynamic loader brought in, as LD_DEBUG=files tells them.
bool loaded(const Result& r, const std::string& library) {
    return r.out.find("file=" + library) != std::string::npos;
}

// SDL and what it brings are the window's alone: a headless run never loads them, the window
// loads them with its module, and a program without its module says which file is missing.
TEST(Cli, WindowLibrariesLoadOnlyWithTheWindow) {
    const Result headless = run("--headless --script -", "wait 0.5\n", "LD_DEBUG=files");
    EXPECT_EQ(headless.status, 0) << headless.out.substr(0, 400);
    EXPECT_TRUE(loaded(headless, "libpng")) << headless.out.substr(0, 400);
    EXPECT_FALSE(loaded(headless, "libSDL2")) << headless.out;
#ifdef CLINIC_WINDOW_MODULE
    const std::string empty = testing::TempDir() + "/clinic-cli-empty.script";
    std::ofstream{empty};
    const Result window = run("--replay " + empty, "",
                              "LD_DEBUG=files SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(window.status, 0) << window.out.substr(0, 4000);
    EXPECT_TRUE(loaded(window, "libSDL2")) << window.out.substr(0, 400);
    EXPECT_TRUE(loaded(window, CLINIC_WINDOW_MODULE)) << window.out.substr(0, 400);

    // The same program alone in a folder of its own.
    namespace fs = std::filesystem;
    const fs::path alone = fs::path(testing::TempDir()) / ("clinic-alone-" + std::to_string(getpid()));
    fs::create_directories(alone);
    std::error_code linkFailed;
    fs::create_hard_link(CLINIC_BINARY, alone / "clinic", linkFailed);
    if (linkFailed) fs::copy_file(CLINIC_BINARY, alone / "clinic", fs::copy_options::overwrite_existing);
    const std::string missing = (alone / fs::path(CLINIC_WINDOW_MODULE).filename()).string();
    for (const char* args : {"", "--autoplay"}) {
        const Result r = run(args, "", "", (alone / "clinic").string());
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_EQ(r.out.rfind("clinic: the window cannot start: " + missing + ": ", 0), 0u) << r.out;
    }
    fs::remove_all(alone);
#endif
}

TEST(Cli, CheckAssetsListsWhatIsMissing) {
    const std::string empty = testing::TempDir() + "/no-assets";
    // With -p, mkdir also succeeds when an earlier run left the folder behind.
    std::system(("mkdir -p " + empty).c_str());
    const Result r = run("--check-assets " + empty);
    // A folder that can be read but lacks files ends with 1, apart from the 2 for a path that
    // cannot be used.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("missing: Com_BG.png"), std::string::npos) << r.out.substr(0, 400);
}

}  // namespace
