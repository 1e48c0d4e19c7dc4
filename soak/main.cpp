// clinic_soak: seeded random play in every operation, each burst followed by the autoplay,
// which must finish the operation. Prints the simulated time per operation, the crashes and
// the unfinishable bursts (each with a script that replays it); exit status 1 if any.
//
//   clinic_soak [--minutes M] [--seed S] [--ops 1,2,3,4] [--out DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/number_text.hpp"
#include "soak/soak_run.hpp"

namespace {

struct Options {
    double minutes = 30;  // simulated, per operation
    std::uint32_t seed = 1;
    std::vector<int> ops{1, 2, 3, 4};
    std::string out = "soak-out";
};

// The frames a phone, a tablet or a desktop window may give: portrait, tall phone,
// landscape, wide phone, square, huge square (wider than where things wait out of sight).
constexpr engine::Size kFrames[] = {{768, 1024}, {1080, 2340}, {1024, 768},
                                    {2340, 1080}, {800, 800},  {10000, 10000}};

constexpr double kBurstMin = 3, kBurstMax = 30;  // seconds of random play
constexpr unsigned kMenuBurstOneIn = 4;           // runs that play in the menus first

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "clinic_soak: %s\nusage: clinic_soak [--minutes M] [--seed S] "
                         "[--ops 1,2,3,4] [--out DIR]\n", why);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) usage(("'" + arg + "' needs a value").c_str());
        const std::string value = argv[++i];
        if (arg == "--minutes") {
            const auto n = engine::parseNumber(value, {.min = 1e-3, .max = 1e6});
            if (!n) usage("--minutes takes a number of minutes from 0.001 to 1000000");
            o.minutes = n.value;
        } else if (arg == "--seed") {
            const auto n = engine::parseNumber(value, {.min = 0, .max = 4294967295.0, .whole = true});
            if (!n) usage("--seed takes a whole number from 0 to 4294967295");
            o.seed = static_cast<std::uint32_t>(n.value);
        } else if (arg == "--ops") {
            o.ops.clear();
            for (char c : value)
                if (c >= '1' && c <= '4') o.ops.push_back(c - '0');
                else if (c != ',') usage("--ops takes operation numbers 1 to 4, e.g. 1,3");
            if (o.ops.empty()) usage("--ops names no operation");
        } else if (arg == "--out") {
            o.out = value;
        } else {
            usage(("unknown option '" + arg + "'").c_str());
        }
    }
    return o;
}

struct Tally {
    double seconds = 0;
    int runs = 0, crashes = 0, unfinishable = 0, left = 0, notEntered = 0;
    long inputs = 0;
    [[nodiscard]] int faults() const { return crashes + unfinishable + notEntered; }
};

std::string frameText(engine::Size f) {
    return std::to_string(int(f.width)) + "x" + std::to_string(int(f.height));
}

void report(const soak::RunPlan& plan, int run, const soak::RunResult& r) {
    std::printf("op %d run %d: %s (seed %u, frame %s, %.1f s of random play in the menus, %.1f s of "
                "autoplay then %.1f s of random play, %ld inputs): %s; replay: clinic --headless "
                "--script %s\n",
                plan.op, run, soak::toString(r.outcome), plan.seed, frameText(plan.frame).c_str(),
                plan.menuBurst, plan.lead, plan.burst, r.inputs, r.state.c_str(), plan.script.c_str());
    std::fflush(stdout);
}

// Run 0 is the autoplay alone, in portrait: it must finish, and its length bounds where the
// bursts of the other runs start.
soak::RunPlan planRun(int op, int run, double length, const Options& o, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    soak::RunPlan plan;
    plan.op = op;
    plan.seed = o.seed + static_cast<std::uint32_t>(run);
    plan.playSeed = rng();
    plan.script = o.out + "/op" + std::to_string(op) + "-run" + std::to_string(run) + ".script";
    if (run == 0) {
        plan.burst = 0;
        return plan;
    }
    plan.frame = kFrames[rng() % std::size(kFrames)];
    if (rng() % kMenuBurstOneIn == 0) plan.menuBurst = kBurstMin + unit(rng) * kBurstMin;
    plan.lead = unit(rng) * length;
    plan.burst = kBurstMin + unit(rng) * (kBurstMax - kBurstMin);
    return plan;
}

void count(Tally& t, const soak::RunResult& r) {
    ++t.runs;
    // A run that ends at once would never fill the time: count at least its burst.
    t.seconds += r.seconds > 0 ? r.seconds : kBurstMin;
    t.inputs += r.inputs;
    switch (r.outcome) {
        case soak::Outcome::Finished: break;
        case soak::Outcome::Left: ++t.left; break;
        case soak::Outcome::Unfinishable: ++t.unfinishable; break;
        case soak::Outcome::NotEntered: ++t.notEntered; break;
        case soak::Outcome::Crashed: ++t.crashes; break;
    }
}

// Runs bursts in operation `op` until `minutes` of simulated play have gone by.
Tally soakOperation(int op, const Options& o) {
    Tally t;
    std::mt19937_64 rng(o.seed * 1000003ull + static_cast<unsigned>(op));
    double length = 0;
    for (int run = 0; t.seconds < o.minutes * 60; ++run) {
        const soak::RunPlan plan = planRun(op, run, length, o, rng);
        const soak::RunResult r = soak::runIsolated(plan);
        if (run == 0) length = r.seconds;
        count(t, r);
        if (r.outcome == soak::Outcome::Finished || r.outcome == soak::Outcome::Left)
            std::filesystem::remove(plan.script);
        else
            report(plan, run, r);
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    if (ec) usage(("cannot make the folder '" + o.out + "'").c_str());
    std::printf("clinic_soak: seed %u, %.1f simulated minutes per operation, replays of faults in %s\n",
                o.seed, o.minutes, o.out.c_str());
    const auto wallStart = std::chrono::steady_clock::now();
    int faults = 0;
    for (int op : o.ops) {
        const Tally t = soakOperation(op, o);
        std::printf("op %d: %.1f simulated s in %d runs (%d bursts, %ld random inputs): "
                    "%d crashes, %d unfinishable, %d not entered, %d left through the popup\n",
                    op, t.seconds, t.runs, t.runs - 1, t.inputs, t.crashes, t.unfinishable,
                    t.notEntered, t.left);
        std::fflush(stdout);
        faults += t.faults();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("clinic_soak: %s in %.1f s of wall time\n", faults ? "FAULTS" : "no faults", wall);
    return faults ? 1 : 0;
}
