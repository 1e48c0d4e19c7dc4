#include "art/gen/particles.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "art/manifest.hpp"

namespace art {
namespace {

struct Entry {
    const char* key;
    double value;
};

struct Effect {
    const char* plist;
    std::vector<Entry> numbers;
    bool additive;
};

// Rates follow from maxParticles / particleLifespan; the finite ones end by themselves.
const std::vector<Effect>& effects() {
    static const std::vector<Effect> list = {
        {"ToolFin_5.plist",  // a short burst of golden stars
         {{"maxParticles", 120}, {"duration", 0.3}, {"emitterType", 0}, {"particleLifespan", 0.9},
          {"particleLifespanVariance", 0.3}, {"angle", 90}, {"angleVariance", 180}, {"speed", 280},
          {"speedVariance", 90}, {"gravityx", 0}, {"gravityy", -260}, {"sourcePositionVariancex", 12},
          {"sourcePositionVariancey", 12}, {"startParticleSize", 44}, {"startParticleSizeVariance", 16},
          {"finishParticleSize", 10}, {"finishParticleSizeVariance", 4}, {"rotationStart", 0},
          {"rotationStartVariance", 180}, {"rotationEnd", 360}, {"rotationEndVariance", 90},
          {"startColorRed", 1}, {"startColorGreen", 0.88}, {"startColorBlue", 0.3}, {"startColorAlpha", 1},
          {"startColorVarianceRed", 0}, {"startColorVarianceGreen", 0.1}, {"startColorVarianceBlue", 0.3},
          {"startColorVarianceAlpha", 0}, {"finishColorRed", 1}, {"finishColorGreen", 1},
          {"finishColorBlue", 1}, {"finishColorAlpha", 0}},
         true},
        {"PhaseCompleteParticle.plist",  // confetti thrown up over the screen
         {{"maxParticles", 240}, {"duration", 3.0}, {"emitterType", 0}, {"particleLifespan", 3.0},
          {"particleLifespanVariance", 0.5}, {"angle", 90}, {"angleVariance", 55}, {"speed", 620},
          {"speedVariance", 160}, {"gravityx", 0}, {"gravityy", -380}, {"sourcePositionVariancex", 300},
          {"sourcePositionVariancey", 40}, {"startParticleSize", 26}, {"startParticleSizeVariance", 8},
          {"finishParticleSize", 22}, {"finishParticleSizeVariance", 6}, {"rotationStart", 0},
          {"rotationStartVariance", 180}, {"rotationEnd", 720}, {"rotationEndVariance", 360},
          {"startColorRed", 0.6}, {"startColorGreen", 0.6}, {"startColorBlue", 0.6}, {"startColorAlpha", 1},
          {"startColorVarianceRed", 0.4}, {"startColorVarianceGreen", 0.4}, {"startColorVarianceBlue", 0.4},
          {"startColorVarianceAlpha", 0}, {"finishColorRed", 0.6}, {"finishColorGreen", 0.6},
          {"finishColorBlue", 0.6}, {"finishColorAlpha", 0.8}, {"finishColorVarianceRed", 0.4},
          {"finishColorVarianceGreen", 0.4}, {"finishColorVarianceBlue", 0.4}},
         false},
        {"TethBrshPar.plist",  // foam bubbling off the brush while it scrubs
         {{"maxParticles", 40}, {"duration", -1}, {"emitterType", 0}, {"particleLifespan", 0.7},
          {"particleLifespanVariance", 0.2}, {"angle", 90}, {"angleVariance", 70}, {"speed", 70},
          {"speedVariance", 30}, {"gravityx", 0}, {"gravityy", -60}, {"sourcePositionVariancex", 30},
          {"sourcePositionVariancey", 10}, {"startParticleSize", 30}, {"startParticleSizeVariance", 12},
          {"finishParticleSize", 12}, {"finishParticleSizeVariance", 4}, {"startColorRed", 1},
          {"startColorGreen", 1}, {"startColorBlue", 1}, {"startColorAlpha", 0.95}, {"finishColorRed", 0.85},
          {"finishColorGreen", 0.95}, {"finishColorBlue", 1}, {"finishColorAlpha", 0}},
         false},
        {"S1RtnDstPar.plist",  // brown dust puffing off a rotten spot while it is ground away
         {{"maxParticles", 30}, {"duration", -1}, {"emitterType", 0}, {"particleLifespan", 0.8},
          {"particleLifespanVariance", 0.3}, {"angle", 90}, {"angleVariance", 180}, {"speed", 50},
          {"speedVariance", 25}, {"gravityx", 0}, {"gravityy", -30}, {"sourcePositionVariancex", 10},
          {"sourcePositionVariancey", 10}, {"startParticleSize", 22}, {"startParticleSizeVariance", 8},
          {"finishParticleSize", 36}, {"finishParticleSizeVariance", 8}, {"startColorRed", 0.55},
          {"startColorGreen", 0.4}, {"startColorBlue", 0.25}, {"startColorAlpha", 0.9},
          {"finishColorRed", 0.7}, {"finishColorGreen", 0.6}, {"finishColorBlue", 0.45}, {"finishColorAlpha", 0}},
         false},
    };
    return list;
}

void value(std::string& out, double v) {
    char buf[64];
    if (v == double(long(v))) {
        std::snprintf(buf, sizeof buf, "<integer>%ld</integer>", long(v));
    } else {
        std::snprintf(buf, sizeof buf, "<real>%.4g</real>", v);
    }
    out += buf;
}

}  // namespace

std::string particleList(const std::string& plistName) {
    for (const auto& e : effects()) {
        if (plistName != e.plist) continue;
        const AssetRecipe* row = findAsset(plistName);
        std::string out =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n<dict>\n";
        for (const auto& n : e.numbers) {
            out += "  <key>" + std::string(n.key) + "</key>";
            value(out, n.value);
            out += "\n";
        }
        out += std::string("  <key>blendAdditive</key>") + (e.additive ? "<true/>" : "<false/>") + "\n";
        out += "  <key>textureFileName</key><string>" + (row ? row->source : std::string()) + "</string>\n";
        out += "</dict>\n</plist>\n";
        return out;
    }
    return {};
}

bool writeParticleList(const std::string& plistName, const std::filesystem::path& dir) {
    std::string text = particleList(plistName);
    if (text.empty()) {
        std::cerr << "clinic_artgen: no particle recipe for " << plistName << "\n";
        return false;
    }
    std::ofstream out(dir / plistName, std::ios::binary);
    out << text;
    return bool(out);
}

}  // namespace art
