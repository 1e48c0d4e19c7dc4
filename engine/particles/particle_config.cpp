#include "engine/particles/particle_config.hpp"

#include <cmath>
#include <unordered_set>

#include <pugixml.hpp>

#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"
#include "engine/particles/particle_keys.hpp"

namespace engine {
namespace {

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

ParticleValue readValue(const pugi::xml_node& node) {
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
    FaultList faults = particleFaults(fileName);
    std::unordered_set<std::string> given;
    pugi::xml_node n = dict.first_child();
    if (n && n.type() != pugi::node_element) n = nextElement(n);
    for (; n; n = nextElement(n)) {
        if (std::string_view(n.name()) != "key") continue;
        const std::string key = n.child_value();
        given.insert(key);
        const pugi::xml_node value = nextElement(n);
        if (!value || std::string_view(value.name()) == "key") {
            faults.add(key + " has no value");
            continue;
        }
        n = value;
        assignParticleKey(config, key, readValue(value), faults);
    }
    noteLeftOutKeys(config, [&given](const std::string& key) { return given.count(key) > 0; }, faults);
    faults.report("defaults kept");
    return config;
}

}  // namespace engine
