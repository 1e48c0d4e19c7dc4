#include "engine/particles/particle_json.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/particles/particle_keys.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;

ParticleValue valueOf(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

struct ToJson {
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(double v) const { return v; }
    Json operator()(bool v) const { return v; }
    Json operator()(const std::string& v) const { return v; }
};

}  // namespace

std::string writeParticleJson(const ParticleConfig& config) {
    Json out = Json::object();
    forEachParticleKey(config, [&](const std::string& key, const ParticleValue& value) {
        out[key] = std::visit(ToJson{}, value);
    });
    return out.dump(1) + "\n";
}

std::optional<ParticleConfig> readParticleJson(std::string_view text, const std::string& fileName) {
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) {
        logOnce("particle file " + fileName + ": not a JSON object; no particles");
        return std::nullopt;
    }
    ParticleConfig config;
    FaultList faults = particleFaults(fileName);
    for (const auto& [key, value] : doc.items()) assignParticleKey(config, key, valueOf(value), faults);
    noteLeftOutKeys(config, [&doc](const std::string& key) { return doc.contains(key); }, faults);
    faults.report("defaults kept");
    return config;
}

}  // namespace engine
