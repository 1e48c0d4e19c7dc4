#include "engine/particles/particle_keys.hpp"

#include <cmath>
#include <type_traits>
#include <unordered_map>


namespace engine {
namespace {

using Target = std::variant<float*, int*, bool*, std::string*>;
using KeyTable = std::unordered_map<std::string, std::function<Target(ParticleConfig&)>>;

template <class T>
void addKey(KeyTable& table, const char* key, T ParticleConfig::*member) {
    table.emplace(key, [member](ParticleConfig& c) -> Target { return &(c.*member); });
}

void addColor(KeyTable& table, const std::string& prefix, ParticleColor ParticleConfig::*member) {
    static const std::pair<const char*, float ParticleColor::*> channels[] = {
        {"Red", &ParticleColor::r}, {"Green", &ParticleColor::g},
        {"Blue", &ParticleColor::b}, {"Alpha", &ParticleColor::a}};
    for (const auto& entry : channels) {
        const auto channel = entry.second;
        table.emplace(prefix + entry.first, [member, channel](ParticleConfig& c) -> Target {
            return &((c.*member).*channel);
        });
    }
}

const KeyTable& keyTable() {
    static const KeyTable table = [] {
        KeyTable t;
        using C = ParticleConfig;
        addKey(t, "maxParticles", &C::maxParticles);
        addKey(t, "duration", &C::duration);
        addKey(t, "emitterType", &C::emitterType);
        addKey(t, "particleLifespan", &C::particleLifespan);
        addKey(t, "particleLifespanVariance", &C::particleLifespanVariance);
        addKey(t, "angle", &C::angle);
        addKey(t, "angleVariance", &C::angleVariance);
        addKey(t, "speed", &C::speed);
        addKey(t, "speedVariance", &C::speedVariance);
        addKey(t, "gravityx", &C::gravityx);
        addKey(t, "gravityy", &C::gravityy);
        addKey(t, "radialAcceleration", &C::radialAcceleration);
        addKey(t, "radialAccelVariance", &C::radialAccelVariance);
        addKey(t, "tangentialAcceleration", &C::tangentialAcceleration);
        addKey(t, "tangentialAccelVariance", &C::tangentialAccelVariance);
        addKey(t, "sourcePositionVariancex", &C::sourcePositionVariancex);
        addKey(t, "sourcePositionVariancey", &C::sourcePositionVariancey);
        addKey(t, "startParticleSize", &C::startParticleSize);
        addKey(t, "startParticleSizeVariance", &C::startParticleSizeVariance);
        addKey(t, "finishParticleSize", &C::finishParticleSize);
        addKey(t, "finishParticleSizeVariance", &C::finishParticleSizeVariance);
        addKey(t, "rotationStart", &C::rotationStart);
        addKey(t, "rotationStartVariance", &C::rotationStartVariance);
        addKey(t, "rotationEnd", &C::rotationEnd);
        addKey(t, "rotationEndVariance", &C::rotationEndVariance);
        addKey(t, "maxRadius", &C::maxRadius);
        addKey(t, "maxRadiusVariance", &C::maxRadiusVariance);
        addKey(t, "minRadius", &C::minRadius);
        addKey(t, "minRadiusVariance", &C::minRadiusVariance);
        addKey(t, "rotatePerSecond", &C::rotatePerSecond);
        addKey(t, "rotatePerSecondVariance", &C::rotatePerSecondVariance);
        addKey(t, "blendAdditive", &C::blendAdditive);
        addKey(t, "textureFileName", &C::textureFileName);
        addColor(t, "startColor", &C::startColor);
        addColor(t, "startColorVariance", &C::startColorVariance);
        addColor(t, "finishColor", &C::finishColor);
        addColor(t, "finishColorVariance", &C::finishColorVariance);
        return t;
    }();
    return table;
}

// Beyond this a value is a broken file, and products of such values would overflow.
constexpr double kMaxMagnitude = 1e7;

// Integer keys with the values that make sense for them.
bool intInRange(const std::string& key, double v) {
    if (key == "emitterType") return v == 0 || v == 1;
    return v >= 0 && v <= kMaxParticlesLimit;  // maxParticles
}

void assign(const std::string& key, const ParticleValue& value, Target target, FaultList& faults) {
    const double* number = std::get_if<double>(&value);
    const bool* flag = std::get_if<bool>(&value);
    const std::string* text = std::get_if<std::string>(&value);
    if (auto* f = std::get_if<float*>(&target)) {
        if (number && std::fabs(*number) <= kMaxMagnitude)
            **f = static_cast<float>(*number);
        else
            faults.add(key + (number ? " is out of range" : " is not a number"));
    } else if (auto* i = std::get_if<int*>(&target)) {
        if (number && intInRange(key, std::round(*number)))
            **i = static_cast<int>(std::lround(*number));
        else
            faults.add(key + (number ? " is out of range" : " is not a number"));
    } else if (auto* b = std::get_if<bool*>(&target)) {
        // Designer tools write flags as <true/>/<false/> or as integers.
        if (flag) **b = *flag;
        else if (number) **b = *number != 0;
        else faults.add(key + " is not a flag");
    } else if (auto* s = std::get_if<std::string*>(&target)) {
        if (text) **s = *text;
        else faults.add(key + " is not a string");
    }
}

ParticleValue valueOf(const Target& target) {
    return std::visit([](auto* member) -> ParticleValue {
        using T = std::remove_pointer_t<decltype(member)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) return *member;
        else return static_cast<double>(*member);
    }, target);
}

}  // namespace

void assignParticleKey(ParticleConfig& config, const std::string& key, const ParticleValue& value,
                       FaultList& faults) {
    const auto& table = keyTable();
    const auto entry = table.find(key);
    if (entry != table.end()) assign(key, value, entry->second(config), faults);
}

void noteLeftOutKeys(const ParticleConfig& config, const std::function<bool(const std::string& key)>& given,
                     FaultList& faults) {
    static const char* const kShownKeys[] = {
        "maxParticles",     "duration",         "particleLifespan", "angle",
        "speed",            "startParticleSize", "startColorRed",    "startColorGreen",
        "startColorBlue",   "startColorAlpha",  "finishColorRed",   "finishColorGreen",
        "finishColorBlue",  "finishColorAlpha", "textureFileName",
    };
    constexpr int kRadiusMode = 1;
    std::string leftOut;
    const auto check = [&](const char* key) {
        if (!given(key)) leftOut += (leftOut.empty() ? "" : ", ") + std::string(key);
    };
    for (const char* key : kShownKeys) check(key);
    if (config.emitterType == kRadiusMode) check("maxRadius");  // else they all start at the centre
    if (!leftOut.empty()) faults.add("leaves out " + leftOut);
}

void forEachParticleKey(const ParticleConfig& config,
                        const std::function<void(const std::string& key, const ParticleValue& value)>& visit) {
    auto& readable = const_cast<ParticleConfig&>(config);  // the targets are only read
    for (const auto& [key, target] : keyTable()) visit(key, valueOf(target(readable)));
}

}  // namespace engine
