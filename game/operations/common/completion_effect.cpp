/*
 * Starts the sounds, then hands a named particle burst to the caller's layer; neither function
 * waits for the effect to end or keeps a pointer to it.
 */
#include "game/operations/common/completion_effect.hpp"

#include <string>

#include "engine/core/random.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"

using namespace engine;

namespace op {

namespace {
constexpr int kCompletionZ = 50;
constexpr int kVacSounds = 16;
}  // namespace

void playCompletionEffect(Node* layer) {
    playSound("Thank You.mp3");
    playSound("done.mp3");
    auto burst = ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setPosition(kScreenCentre);
    burst->setScale(1);
    // Everything is set before addChild, because the move gives the burst away and `burst` must
    // not be used after it.
    burst->setName("completionParticle");
    layer->addChild(std::move(burst), kCompletionZ);
}

void playRewardBurst(Node* layer, Vec2 point, int z) {
    // Both ends are included, so every number from 1 to kVacSounds needs its sound file.
    const int n = engine::random().uniform(1, kVacSounds);
    playSound("vac_snd_" + std::to_string(n) + ".mp3");
    playSound("ParticleSound2.mp3");
    auto burst = ParticleSystem::create("ToolFin_5.plist");
    burst->setPosition(point);
    burst->setName("rewardParticle");
    layer->addChild(std::move(burst), z);
}

}  // namespace op
