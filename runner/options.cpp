#include "runner/options.hpp"

#include <charconv>
#include <functional>
#include <map>

namespace runner {
namespace {

bool toNumber(const char* text, long& out) {
    const std::string s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

struct Flag {
    int values;  // how many words follow the flag
    std::function<bool(Options&, char**)> set;
};

const std::map<std::string, Flag>& flags() {
    static const std::map<std::string, Flag> table = {
        {"--headless", {0, [](Options& o, char**) { return o.headless = true; }}},
        {"--autoplay", {0, [](Options& o, char**) { return o.autoplay = true; }}},
        {"--help", {0, [](Options& o, char**) { return o.help = true; }}},
        {"-h", {0, [](Options& o, char**) { return o.help = true; }}},
        {"--script", {1, [](Options& o, char** v) { o.script = v[0]; return true; }}},
        {"--screenshots", {1, [](Options& o, char** v) { o.screenshots = v[0]; return true; }}},
        {"--assets", {1, [](Options& o, char** v) { o.assets = v[0]; return true; }}},
        {"--check-assets", {1, [](Options& o, char** v) { o.checkAssets = v[0]; return true; }}},
        {"--record", {1, [](Options& o, char** v) { o.record = v[0]; return true; }}},
        {"--replay", {1, [](Options& o, char** v) { o.replay = v[0]; return true; }}},
        {"--seed", {1, [](Options& o, char** v) {
             long n = 0;
             if (!toNumber(v[0], n) || n < 0 || n > 0xffffffffL) return false;
             o.seed = static_cast<std::uint32_t>(n);
             return true;
         }}},
        {"--frame", {2, [](Options& o, char** v) {
             long w = 0, h = 0;
             if (!toNumber(v[0], w) || !toNumber(v[1], h) || w <= 0 || h <= 0) return false;
             o.frame = {static_cast<float>(w), static_cast<float>(h)};
             return true;
         }}},
    };
    return table;
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        auto it = flags().find(argv[i]);
        if (it == flags().end()) {
            error = std::string("unknown option '") + argv[i] + "'";
            return std::nullopt;
        }
        const Flag& flag = it->second;
        if (i + flag.values >= argc) {
            error = std::string(argv[i]) + " needs " + std::to_string(flag.values) + " value(s)";
            return std::nullopt;
        }
        if (!flag.set(o, argv + i + 1)) {
            error = std::string("bad value for ") + argv[i];
            return std::nullopt;
        }
        i += flag.values;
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
