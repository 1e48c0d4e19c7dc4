#include "runner/options.hpp"

#include <functional>
#include <map>

#include "engine/core/quoted.hpp"
#include "runner/number_args.hpp"

namespace runner {
namespace {

// Empty when `text` is a good `arg` (then in `out`), else why not.
std::string readNumber(const char* text, const NumberArg& arg, double& out) {
    std::string fault = numberArgFault(text, arg);
    if (fault.empty()) out = engine::parseNumber(text).value;
    return fault;
}

struct Flag {
    int values;  // how many words follow the flag
    std::function<std::string(Options&, char**)> set;  // empty, or what is wrong
};

const std::map<std::string, Flag>& flags() {
    static const std::map<std::string, Flag> table = {
        {"--headless", {0, [](Options& o, char**) { o.headless = true; return ""; }}},
        {"--autoplay", {0, [](Options& o, char**) { o.autoplay = true; return ""; }}},
        {"--help", {0, [](Options& o, char**) { o.help = true; return ""; }}},
        {"-h", {0, [](Options& o, char**) { o.help = true; return ""; }}},
        {"--script", {1, [](Options& o, char** v) { o.script = v[0]; return ""; }}},
        {"--screenshots", {1, [](Options& o, char** v) { o.screenshots = v[0]; return ""; }}},
        {"--assets", {1, [](Options& o, char** v) { o.assets = v[0]; return ""; }}},
        {"--check-assets", {1, [](Options& o, char** v) { o.checkAssets = v[0]; return ""; }}},
        {"--record", {1, [](Options& o, char** v) { o.record = v[0]; return ""; }}},
        {"--replay", {1, [](Options& o, char** v) { o.replay = v[0]; return ""; }}},
        {"--seed", {1, [](Options& o, char** v) {
             double n = 0;
             std::string fault = readNumber(v[0], kSeedArg, n);
             o.seed = static_cast<std::uint32_t>(n);
             return fault;
         }}},
        {"--frame", {2, [](Options& o, char** v) {
             double w = 0, h = 0;
             std::string fault = readNumber(v[0], kFrameSideArg, w);
             if (fault.empty()) fault = readNumber(v[1], kFrameSideArg, h);
             o.frame = {static_cast<float>(w), static_cast<float>(h)};
             return fault;
         }}},
    };
    return table;
}

// Options that only mean something with others: a run that would quietly ignore one is
// refused instead.
struct Pairing {
    bool (*given)(const Options&);
    bool (*fits)(const Options&);
    const char* fault;
};

constexpr Pairing kPairings[] = {
    {[](const Options& o) { return !o.record.empty(); },
     [](const Options& o) { return !o.headless && !o.autoplay && o.script.empty() && o.replay.empty(); },
     "--record writes what you play in the window; headless runs and replays print their events instead"},
    {[](const Options& o) { return !o.replay.empty(); },
     [](const Options& o) { return !o.headless && o.script.empty(); },
     "--replay plays a script back in the window; headless, run it with --headless --script FILE"},
    {[](const Options& o) { return !o.screenshots.empty(); },
     [](const Options& o) { return o.script.empty() && o.replay.empty(); },
     "--screenshots goes with --autoplay (or with the window, for its demo when there is no display)"},
};

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        auto it = flags().find(argv[i]);
        if (it == flags().end()) {
            error = "unknown option " + engine::quoted(argv[i]);
            return std::nullopt;
        }
        const Flag& flag = it->second;
        if (i + flag.values >= argc) {
            error = std::string(argv[i]) + " needs " + std::to_string(flag.values) + " value(s)";
            return std::nullopt;
        }
        if (const std::string fault = flag.set(o, argv + i + 1); !fault.empty()) {
            error = std::string("bad value for ") + argv[i] + ": " + fault;
            return std::nullopt;
        }
        i += flag.values;
    }
    for (const Pairing& p : kPairings)
        if (p.given(o) && !p.fits(o)) {
            error = p.fault;
            return std::nullopt;
        }
    return o;
}

const char* usage() {
    return R"(Smile Clinic, a children's dentist game.

usage: clinic [options]
  (no options)          play in a window (mouse = finger, Escape/Backspace = back key)
  --headless            no window, no sound device; JSON events on standard output
  --script FILE         run a headless script (FILE "-" reads standard input)
  --autoplay            play every operation from the main menu, as a child would
                        (in the window in real time; with --headless as fast as it can)
  --screenshots DIR     with --autoplay: a PNG at every phase change and operation end
  --record FILE         window: write the play to FILE as a script
  --replay FILE         window: play a recorded script back
  --assets DIR          read pictures and sounds from DIR (real art)
  --check-assets DIR    list missing or unreadable assets in DIR; exit 1 if any
  --seed N              seed of the random source (default 1)
  --frame W H           device frame in pixels (default 768 1024)
  --help                this text
)";
}

}  // namespace runner
