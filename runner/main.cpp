// clinic: the Smile Clinic program. In a window by default; headless for scripts, the
// autoplay and asset checks.
#include <fstream>
#include <iostream>

#include "art/asset_check.hpp"
#include "engine/assets/asset_files.hpp"
#include "engine/core/quoted.hpp"
#include "runner/autoplay.hpp"
#include "runner/option_paths.hpp"
#include "runner/options.hpp"
#include "runner/script.hpp"
#include "runner/session.hpp"
#include "runner/window_loader.hpp"

namespace {

int checkAssets(const std::string& dir) {
    const auto report = art::checkAssets(dir);
    for (const auto& name : report.missing) std::cout << "missing: " << name << '\n';
    for (const auto& name : report.unreadable) std::cout << "unreadable: " << name << '\n';
    const bool ok = report.missing.empty() && report.unreadable.empty();
    std::cout << (ok ? "all assets present in " : "assets incomplete in ") << dir << '\n';
    return ok ? 0 : 1;
}

int runScriptFile(const runner::Options& o) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (o.script != "-") {
        file.open(o.script);
        if (!file) {
            std::cerr << "clinic: cannot read script " << engine::quoted(o.script) << '\n';
            return 2;
        }
        in = &file;
    }
    try {
        const auto commands = runner::parseScript(*in);
        runner::Session session(std::cout);
        session.events().flushEachLine = false;
        session.setSeed(o.seed);
        session.setFrame(o.frame);
        runner::runScript(commands, session);
    } catch (const runner::ScriptError& e) {
        std::cerr << "clinic: " << (o.script == "-" ? "<stdin>" : o.script) << ": " << e.what() << '\n';
        return 2;
    }
    return 0;
}

int runAutoplay(const runner::Options& o) {
    runner::Session session(std::cout);
    session.events().flushEachLine = false;
    session.setSeed(o.seed);
    session.setFrame(o.frame);
    runner::Autoplay player(session);
    if (!o.screenshots.empty()) player.setScreenshotDir(o.screenshots);
    return player.tour() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = runner::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "clinic: " << error << "\n\n" << runner::usage();
        return 2;
    }
    const runner::Options& o = *options;
    if (o.help) {
        std::cout << runner::usage();
        return 0;
    }
    if (const std::string fault = runner::pathFault(o); !fault.empty()) {
        std::cerr << "clinic: " << fault << '\n';
        return 2;
    }
    if (!o.assets.empty()) engine::setAssetDir(o.assets);
    if (!o.checkAssets.empty()) return checkAssets(o.checkAssets);
    if (!o.script.empty()) return runScriptFile(o);
    if (o.headless) {
        if (o.autoplay) return runAutoplay(o);
        std::cerr << "clinic: --headless needs --script FILE or --autoplay\n";
        return 2;
    }
    return runner::playInWindow(o);
}
