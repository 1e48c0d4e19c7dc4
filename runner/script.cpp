#include "runner/script.hpp"

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/node.hpp"
#include "engine/core/quoted.hpp"
#include "runner/autoplay.hpp"
#include "runner/node_path.hpp"
#include "runner/number_args.hpp"
#include "runner/script_syntax.hpp"
#include "runner/session.hpp"

namespace runner {
namespace {

using Run = std::function<void(const Command&, Session&)>;

// Checked when the script was read, so it parses here.
double num(const Command& c, size_t i) { return engine::parseNumber(c.args[i]).value; }
engine::Vec2 point(const Command& c, size_t i) {
    return {static_cast<float>(num(c, i)), static_cast<float>(num(c, i + 1))};
}
long frameCount(double seconds) { return std::lround(seconds / Session::kStep); }

engine::Node& node(const Command& c, size_t i) {
    engine::Node* n = findNode(c.args[i]);
    if (!n) throw ScriptError(c.line, "no node at path " + engine::quoted(c.args[i]));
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

// What each command does; what it takes is in script_syntax.cpp.
const std::map<std::string, Run>& actions() {
    static const std::map<std::string, Run> table = {
        {"seed", [](const Command& c, Session& s) {
             if (s.launched()) throw ScriptError(c.line, "seed must come before the game starts");
             s.setSeed(static_cast<std::uint32_t>(num(c, 0)));
         }},
        {"frame", [](const Command& c, Session& s) {
             if (s.launched()) throw ScriptError(c.line, "frame must come before the game starts");
             s.setFrame({static_cast<float>(num(c, 0)), static_cast<float>(num(c, 1))});
         }},
        {"wait", [](const Command& c, Session& s) { s.wait(num(c, 0)); }},
        {"frames", [](const Command& c, Session& s) { s.frames(std::lround(num(c, 0))); }},
        {"down", [](const Command& c, Session& s) { s.down(point(c, 0)); }},
        {"move", [](const Command& c, Session& s) { s.move(point(c, 0)); }},
        {"up", [](const Command& c, Session& s) { s.up(point(c, 0)); }},
        {"tap", [](const Command& c, Session& s) {
             s.down(point(c, 0));
             s.frames(1);
             s.up(point(c, 0));
         }},
        {"drag", [](const Command& c, Session& s) {
             drag(s, point(c, 0), point(c, 2), num(c, 4));
         }},
        {"tap-node", [](const Command& c, Session& s) {
             const engine::Vec2 p = centre(c, 0);
             s.down(p);
             s.frames(1);
             s.up(p);
         }},
        {"drag-node", [](const Command& c, Session& s) {
             drag(s, centre(c, 0), centre(c, 1), num(c, 2));
         }},
        {"key", [](const Command& c, Session& s) {
             if (c.args[0] == "back") s.key(engine::Key::Back);
             else if (c.args[0] == "other") s.key(engine::Key::Other);
             else throw ScriptError(c.line, "key takes 'back' or 'other', not " + engine::quoted(c.args[0]));
         }},
        {"dump", [](const Command& c, Session& s) {
             if (c.args.empty()) s.dump();
             else if (!s.dump(c.args[0])) throw ScriptError(c.line, "no node at path " + engine::quoted(c.args[0]));
         }},
        {"screenshot", [](const Command& c, Session& s) {
             if (!s.screenshot(c.args[0])) throw ScriptError(c.line, "cannot write " + engine::quoted(c.args[0]));
         }},
        {"autoplay", [](const Command& c, Session& s) {
             const OperationResult r = Autoplay(s).playCurrent(num(c, 0));
             s.events().emit("autoplay", {{"op", r.op}, {"finished", r.finished},
                                          {"seconds", round3(r.seconds)}, {"touches", r.touches},
                                          {"budgetEnded", r.budgetEnded}});
         }},
    };
    return table;
}

}  // namespace

void runScript(const std::vector<Command>& script, Session& session) {
    for (const Command& c : script) {
        const CommandSyntax* syntax = commandSyntax(c.name);
        const auto action = actions().find(c.name);
        if (!syntax || action == actions().end())
            throw ScriptError(c.line, "unknown command " + engine::quoted(c.name));
        if (syntax->needsLaunch) session.launch();
        action->second(c, session);
    }
}

}  // namespace runner
