// What every operation plays when the patient is well again: the thank-you and done sounds
// and the big particle burst over the whole screen. Also the small reward burst that
// operations 1 and 3 give for each finished job.
#pragma once

#include "engine/core/node.hpp"

namespace op {

// "Thank You.mp3", "done.mp3" and "PhaseCompleteParticle.plist" at the screen centre, z 50.
void playCompletionEffect(engine::Node* layer);

// A random "vac_snd_%i.mp3" (1 to 16), "ParticleSound2.mp3" and "ToolFin_5.plist" at the
// point, added to the layer at z.
void playRewardBurst(engine::Node* layer, engine::Vec2 point, int z);

}  // namespace op
