#include "engine/particles/particle_config.hpp"

#include <cmath>
#include <functional>
#include <unordered_map>
#include <variant>

#include <pugixml.hpp>

#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"
#include "engine/skeleton/fault_list.hpp"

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

// A value element as read: a number, a flag, a text, or something else.
using Value = std::variant<std::monostate, double, bool, std::string>;

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Property lists may write a number with spaces around it or a "+" before it.
std::optional<double> plistNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const ParsedNumber v = parseNumber(text);
    if (!v) return std::nullopt;
    return v.value;
}

Value readValue(const pugi::xml_node& node) {
    const std::string_view tag = node.name();
    if (tag == "real" || tag == "integer") {
        if (auto v = plistNumber(node.child_value())) return *v;
        return std::monostate{};
    }
    if (tag == "true") return true;
    if (tag == "false") return false;
    if (tag == "string") return std::string(node.child_value());
    return std::monostate{};
}

// Beyond this a value is a broken file, and products of such values would overflow.
constexpr double kMaxMagnitude = 1e7;

// Integer keys with the values that make sense for them.
bool intInRange(const std::string& key, double v) {
    if (key == "emitterType") return v == 0 || v == 1;
    return v >= 0 && v <= kMaxParticlesLimit;  // maxParticles
}

void assign(const std::string& key, const Value& value, Target target, FaultList& faults) {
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

pugi::xml_node rootDict(const pugi::xml_document& doc) {
    if (auto dict = doc.child("plist").child("dict")) return dict;
    return doc.child("dict");
}

pugi::xml_node nextElement(pugi::xml_node n) {
    do n = n.next_sibling();
    while (n && n.type() != pugi::node_element);
    return n;
}

}  // namespace

std::optional<ParticleConfig> readParticleConfig(std::string_view text,
                                                 const std::string& fileName) {
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        logOnce("particle file " + fileName + ": not a property list (" + parsed.description() +
            " at byte " + std::to_string(parsed.offset) + "); no particles");
        return std::nullopt;
    }
    const pugi::xml_node dict = rootDict(doc);
    if (!dict) {
        logOnce("particle file " + fileName + ": no <dict> at the root; no particles");
        return std::nullopt;
    }
    ParticleConfig config;
    FaultList faults("particle file", fileName);
    const auto& table = keyTable();
    pugi::xml_node n = dict.first_child();
    if (n && n.type() != pugi::node_element) n = nextElement(n);
    for (; n; n = nextElement(n)) {
        if (std::string_view(n.name()) != "key") continue;
        const std::string key = n.child_value();
        const pugi::xml_node value = nextElement(n);
        if (!value || std::string_view(value.name()) == "key") {
            faults.add(key + " has no value");
            continue;
        }
        n = value;
        const auto entry = table.find(key);
        if (entry != table.end()) assign(key, readValue(value), entry->second(config), faults);
    }
    faults.report("defaults kept");
    return config;
}

}  // namespace engine
