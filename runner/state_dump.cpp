#include "runner/state_dump.hpp"

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/sprite.hpp"
#include "game/app/globals.hpp"

namespace runner {
namespace {

Json pair(engine::Vec2 v) { return Json::array({round3(v.x), round3(v.y)}); }
Json rect(const engine::Rect& r) {
    return Json::array({round3(r.origin.x), round3(r.origin.y), round3(r.size.width),
                        round3(r.size.height)});
}

template <class T, size_t N>
Json numbers(const T (&values)[N]) {
    Json out = Json::array();
    for (const T& v : values) out.push_back(static_cast<int>(v));
    return out;
}

}  // namespace

Json dumpNode(const engine::Node& node) {
    Json j;
    j["name"] = node.name();
    j["type"] = node.typeName();
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        j["picture"] = sprite->pictureName();
    const engine::Size size = node.contentSize();
    const engine::Vec2 anchor = node.anchorPoint();
    j["pos"] = pair(node.position());
    j["world"] = pair(node.convertToWorldSpace({anchor.x * size.width, anchor.y * size.height}));
    j["box"] = rect(node.boundingBox());
    j["wbox"] = rect(node.worldBoundingBox());
    j["anchor"] = pair(anchor);
    j["size"] = Json::array({round3(size.width), round3(size.height)});
    j["scale"] = Json::array({round3(node.scaleX()), round3(node.scaleY())});
    j["rot"] = round3(node.rotation());
    j["z"] = node.localZOrder();
    j["tag"] = node.tag();
    j["opacity"] = node.opacity();
    j["visible"] = node.isVisible();
    j["actions"] = node.numberOfRunningActions();
    Json children = Json::array();
    for (const engine::Node* child : node.children()) children.push_back(dumpNode(*child));
    j["children"] = std::move(children);
    return j;
}

Json dumpState(const AudioState& audio) {
    auto& director = engine::Director::get();
    Json j;
    Json stack = Json::array();
    for (const engine::Scene* scene : director.sceneStack()) stack.push_back(scene->name());
    j["stack"] = std::move(stack);
    j["fading"] = director.isFading();
    j["globals"] = {
        {"LEVEL_NO", LEVEL_NO},           {"CharNo", CharNo},
        {"MUSIC", MUSIC},                 {"is_rect_load", is_rect_load},
        {"is_keyback_clicked", is_keyback_clicked},
        {"TEETHLOCK", numbers(TEETHLOCK)}, {"BSTICKNO", numbers(BSTICKNO)},
        {"ToolPosI5", ToolPosI5},         {"BtnPosI5", BtnPosI5},
    };
    Json loops = Json::array();
    for (unsigned id : audio.loops) loops.push_back(id);
    j["audio"] = {{"music", audio.music},
                  {"musicVolume", round3(audio.musicVolume)},
                  {"effectsVolume", round3(audio.effectsVolume)},
                  {"loops", std::move(loops)}};
    Json settings = Json::object();
    for (const auto& [key, value] : director.settings().values()) settings[key] = value;
    j["settings"] = std::move(settings);
    return j;
}

}  // namespace runner
