#include "engine/skeleton/skeleton_pose.hpp"

#include <algorithm>

namespace engine {
namespace {

// A key counts from the frame that reaches its time, float rounding notwithstanding.
constexpr float kKeySlack = 1e-5f;

// The key in force at `time`: the last one at or before it (the first before any).
template <class Key>
std::size_t keyAt(const std::vector<Key>& keys, float time) {
    const auto after = std::upper_bound(keys.begin(), keys.end(), time + kKeySlack,
                                        [](float t, const Key& k) { return t < k.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin() - 1);
}

// Interpolated (a, b) of a bone timeline; keys must not be empty.
std::pair<float, float> sample(const std::vector<BoneKey>& keys, float time) {
    const std::size_t i = keyAt(keys, time);
    const BoneKey& k = keys[i];
    if (i + 1 >= keys.size() || k.stepped || time <= k.time) return {k.a, k.b};
    const BoneKey& next = keys[i + 1];
    const float span = next.time - k.time;
    const float f = span > 0 ? (time - k.time) / span : 1.f;
    return {k.a + (next.a - k.a) * f, k.b + (next.b - k.b) * f};
}

}  // namespace

SkeletonPose::SkeletonPose(const SkeletonData& data)
    : data_(&data), world_(data.bones.size()), attachments_(data.slots.size(), -1) {
    setToSetup();
}

void SkeletonPose::resetLocals() {
    locals_.clear();
    for (const BoneData& b : data_->bones)
        locals_.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    for (std::size_t i = 0; i < data_->slots.size(); ++i)
        attachments_[i] = data_->slots[i].attachment;
}

void SkeletonPose::setToSetup() {
    resetLocals();
    updateWorld();
}

void SkeletonPose::apply(const AnimationData& animation, float time) {
    resetLocals();
    for (const BoneTimeline& t : animation.bones) {
        Local& l = locals_[static_cast<std::size_t>(t.bone)];
        // Keys are relative to the setup pose: angles and moves add, scales multiply.
        if (!t.rotate.empty()) l.rotation += sample(t.rotate, time).first;
        if (!t.translate.empty()) {
            const auto [x, y] = sample(t.translate, time);
            l.x += x;
            l.y += y;
        }
        if (!t.scale.empty()) {
            const auto [x, y] = sample(t.scale, time);
            l.scaleX *= x;
            l.scaleY *= y;
        }
    }
    for (const SlotTimeline& t : animation.slots) {
        if (t.keys.empty() || time + kKeySlack < t.keys.front().time) continue;  // setup until the first key
        attachments_[static_cast<std::size_t>(t.slot)] = t.keys[keyAt(t.keys, time)].attachment;
    }
    updateWorld();
}

void SkeletonPose::updateWorld() {
    for (std::size_t i = 0; i < locals_.size(); ++i) {
        const Local& l = locals_[i];
        // The file turns counter-clockwise; engine transforms turn clockwise.
        const Affine local = Affine::translation({l.x, l.y}) * Affine::rotation(-l.rotation) *
                             Affine::scaling(l.scaleX, l.scaleY);
        const int parent = data_->bones[i].parent;
        world_[i] = parent < 0 ? local : world_[static_cast<std::size_t>(parent)] * local;
    }
}

}  // namespace engine
