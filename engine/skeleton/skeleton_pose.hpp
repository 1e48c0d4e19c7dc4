// SkeletonPose: the bones' transforms and the slots' shown attachments of one skeleton,
// either its setup pose or the setup pose with an animation applied at some time. World
// transforms are in skeleton space (y up) in the engine's clockwise convention.
#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace engine {

class SkeletonPose {
public:
    explicit SkeletonPose(const SkeletonData& data);

    void setToSetup();
    // The setup pose changed by `animation` at `time` seconds (not wrapped here).
    void apply(const AnimationData& animation, float time);

    [[nodiscard]] const std::vector<Affine>& boneWorld() const { return world_; }
    // Per slot: index into its attachments, -1 when the slot shows nothing.
    [[nodiscard]] const std::vector<int>& slotAttachments() const { return attachments_; }

private:
    struct Local {
        float x, y, rotation, scaleX, scaleY;
    };
    void resetLocals();
    void updateWorld();

    const SkeletonData* data_;
    std::vector<Local> locals_;
    std::vector<Affine> world_;
    std::vector<int> attachments_;
};

}  // namespace engine
