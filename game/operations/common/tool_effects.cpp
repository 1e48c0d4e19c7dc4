/*
 * Moves a node in or out through one of four screen edges and sets off a sparkle with two sounds.
 * Entry and exit both get their off-screen point from edgePoint and hand the move to slide, which
 * builds the delayed, eased action with its optional sound. Entry first jumps the node to that
 * point; exit starts from where the node stands.
 */
#include "game/operations/common/tool_effects.hpp"

#include <cstdio>
#include <string>

#include "engine/audio/audio_player.hpp"
#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/checked.hpp"

using engine::Vec2;

namespace {
// Far enough past each edge to hide any tool, pushed further by the tall-layout offset
// (on the horizontal edges too).
constexpr float kNearEdge = -500;
constexpr float kFarEdge = 1700;
constexpr int kSparkleZ = 50;
constexpr int kVacSounds = 16;

void playEffectIf(bool on, const char* file) {
    if (on) engine::Director::get().audio().playEffect(file);
}

// The lambda holds the bare `sound` pointer until the delay has run out, so pass a string literal
// or other text that lives that long.
engine::ActionPtr slide(Vec2 to, float duration, float delay, bool soundFlag,
                        const char* sound) {
    return engine::sequence(
        engine::delay(delay),
        engine::spawn(engine::call([soundFlag, sound] { playEffectIf(soundFlag, sound); }),
                      engine::easeBackInOut(engine::moveTo(duration, to))));
}
}  // namespace

// Only the coordinate across the edge changes: with ToolPosI5 at 100, Left gives x = -600 and Top
// gives y = 1800.
Vec2 ToolEffects::edgePoint(int kind, Vec2 p) {
    const auto t = static_cast<float>(ToolPosI5);
    switch (kind) {
        case Left: return {kNearEdge - t, p.y};
        case Right: return {kFarEdge + t, p.y};
        case Top: return {p.x, kFarEdge + t};
        case Bottom: return {p.x, kNearEdge - t};
        default: break;
    }
    engine::log("tool effect: unknown edge kind " + std::to_string(kind) +
                ", sliding from the bottom");
    return {p.x, kNearEdge - t};
}

void ToolEffects::ToolEntryEffect(engine::Node* node, Vec2 target, int kind, float duration,
                                  float delay, bool soundFlag) const {
    if (!op::present(node)) return;
    // Comes before the action, so the node is already out of sight while the delay runs.
    node->setPosition(edgePoint(kind, target));
    node->runAction(slide(target, duration, delay, soundFlag, "entry_sfx.mp3"));
}

void ToolEffects::ToolExitEffect(engine::Node* node, int kind, float duration, float delay,
                                 bool soundFlag) const {
    if (!op::present(node)) return;
    node->runAction(slide(edgePoint(kind, node->position()), duration, delay, soundFlag,
                          "exit_sfx.mp3"));
}

void ToolEffects::ParticlePlay(Vec2 point) const {
    auto sparkle = engine::ParticleSystem::create("ToolFin_5.plist");
    sparkle->setPosition(point);
    layer_.addChild(std::move(sparkle), kSparkleZ);

    auto& audio = engine::Director::get().audio();
    audio.playEffect("ParticleSound2.mp3");
    char file[32];
    // The longest name, "vac_snd_16.mp3", needs 15 bytes with its terminator, so it fits the
    // buffer.
    std::snprintf(file, sizeof file, "vac_snd_%d.mp3", engine::random().uniform(1, kVacSounds));
    audio.playEffect(file);
}
