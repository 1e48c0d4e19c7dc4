#include "runner/script.hpp"

#include <cmath>
#include <functional>
#include <istream>
#include <map>
#include <sstream>

#include "engine/core/node.hpp"
#include "runner/autoplay.hpp"
#include "runner/node_path.hpp"
#include "runner/number_args.hpp"
#include "runner/session.hpp"

namespace runner {
namespace {

// Argument kinds: x coordinate, s seconds, f frame count, u seed, p frame side in pixels,
// w word (path, file, key name).
const std::map<char, NumberArg>& numberKinds() {
    static const std::map<char, NumberArg> kinds = {
        {'x', kCoordinateArg}, {'s', kSecondsArg}, {'f', kFrameCountArg},
        {'u', kSeedArg},       {'p', kFrameSideArg},
    };
    return kinds;
}

struct Spec {
    std::string args;
    bool needsLaunch = true;
    std::function<void(const Command&, Session&)> run;
};

// Checked when the script was read, so it parses here.
double num(const Command& c, size_t i) { return engine::parseNumber(c.args[i]).value; }
engine::Vec2 point(const Command& c, size_t i) {
    return {static_cast<float>(num(c, i)), static_cast<float>(num(c, i + 1))};
}
long frameCount(double seconds) { return std::lround(seconds / Session::kStep); }

engine::Node& node(const Command& c, size_t i) {
    engine::Node* n = findNode(c.args[i]);
    if (!n) throw ScriptError(c.line, "no node at path '" + c.args[i] + "'");
    return *n;
}
engine::Vec2 centre(const Command& c, size_t i) { return node(c, i).worldBoundingBox().center(); }

// down at `from`, then one move a step along the line to `to`; no up.
void drag(Session& s, engine::Vec2 from, engine::Vec2 to, double seconds) {
    s.down(from);
    const long steps = frameCount(seconds);
    for (long k = 1; k <= steps; ++k) {
        s.frames(1);
        const float f = static_cast<float>(k) / static_cast<float>(steps);
        s.move(from + (to - from) * f);
    }
}

const std::map<std::string, Spec>& commands() {
    static const std::map<std::string, Spec> table = {
        {"seed", {"u", false, [](const Command& c, Session& s) {
             if (s.launched()) throw ScriptError(c.line, "seed must come before the game starts");
             s.setSeed(static_cast<std::uint32_t>(num(c, 0)));
         }}},
        {"frame", {"pp", false, [](const Command& c, Session& s) {
             if (s.launched()) throw ScriptError(c.line, "frame must come before the game starts");
             s.setFrame({static_cast<float>(num(c, 0)), static_cast<float>(num(c, 1))});
         }}},
        {"wait", {"s", true, [](const Command& c, Session& s) { s.wait(num(c, 0)); }}},
        {"frames", {"f", true, [](const Command& c, Session& s) { s.frames(std::lround(num(c, 0))); }}},
        {"down", {"xx", true, [](const Command& c, Session& s) { s.down(point(c, 0)); }}},
        {"move", {"xx", true, [](const Command& c, Session& s) { s.move(point(c, 0)); }}},
        {"up", {"xx", true, [](const Command& c, Session& s) { s.up(point(c, 0)); }}},
        {"tap", {"xx", true, [](const Command& c, Session& s) {
             s.down(point(c, 0));
             s.frames(1);
             s.up(point(c, 0));
         }}},
        {"drag", {"xxxxs", true, [](const Command& c, Session& s) {
             drag(s, point(c, 0), point(c, 2), num(c, 4));
         }}},
        {"tap-node", {"w", true, [](const Command& c, Session& s) {
             const engine::Vec2 p = centre(c, 0);
             s.down(p);
             s.frames(1);
             s.up(p);
         }}},
        {"drag-node", {"wws", true, [](const Command& c, Session& s) {
             drag(s, centre(c, 0), centre(c, 1), num(c, 2));
         }}},
        {"key", {"w", true, [](const Command& c, Session& s) {
             if (c.args[0] == "back") s.key(engine::Key::Back);
             else if (c.args[0] == "other") s.key(engine::Key::Other);
             else throw ScriptError(c.line, "key takes 'back' or 'other', not '" + c.args[0] + "'");
         }}},
        {"dump", {"", true, [](const Command& c, Session& s) {
             if (c.args.empty()) s.dump();
             else if (!s.dump(c.args[0])) throw ScriptError(c.line, "no node at path '" + c.args[0] + "'");
         }}},
        {"screenshot", {"w", true, [](const Command& c, Session& s) {
             if (!s.screenshot(c.args[0])) throw ScriptError(c.line, "cannot write '" + c.args[0] + "'");
         }}},
        {"autoplay", {"s", true, [](const Command& c, Session& s) {
             const OperationResult r = Autoplay(s).playCurrent(num(c, 0));
             s.events().emit("autoplay", {{"op", r.op}, {"finished", r.finished},
                                          {"seconds", round3(r.seconds)}, {"touches", r.touches}});
         }}},
    };
    return table;
}

void check(const Command& c, const Spec& spec) {
    // "dump" takes an optional path; everything else a fixed list.
    const bool optionalOne = c.name == "dump";
    if (optionalOne ? c.args.size() > 1 : c.args.size() != spec.args.size())
        throw ScriptError(c.line, "'" + c.name + "' takes " +
                                      std::to_string(spec.args.size()) + " argument(s), got " +
                                      std::to_string(c.args.size()));
    for (size_t i = 0; i < spec.args.size() && i < c.args.size(); ++i) {
        const auto kind = numberKinds().find(spec.args[i]);
        if (kind == numberKinds().end()) continue;
        if (const std::string fault = numberArgFault(c.args[i], kind->second); !fault.empty())
            throw ScriptError(c.line, fault);
    }
}

}  // namespace

std::vector<Command> parseScript(std::istream& in) {
    std::vector<Command> out;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Command c;
        c.line = lineNo;
        if (!(words >> c.name)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        auto it = commands().find(c.name);
        if (it == commands().end()) throw ScriptError(lineNo, "unknown command '" + c.name + "'");
        check(c, it->second);
        out.push_back(std::move(c));
    }
    return out;
}

void runScript(const std::vector<Command>& script, Session& session) {
    for (const Command& c : script) {
        const Spec& spec = commands().at(c.name);
        if (spec.needsLaunch) session.launch();
        spec.run(c, session);
    }
}

}  // namespace runner
