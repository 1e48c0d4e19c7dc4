// SkeletonData: a JSON skeleton as read, before any atlas is involved: bones (parents
// first), slots in draw order, the default skin's region attachments and the animations.
// Angles stay as the file has them, degrees counter-clockwise with y up. The reader needs
// only nlohmann-json and the log, so the fuzzer builds it on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct RegionAttachment {
    std::string name;  // also the atlas region's name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int attachment = -1;  // index into `attachments` shown in the setup pose, -1 none
    std::vector<RegionAttachment> attachments;  // the default skin's, for this slot
};

// One key of a bone timeline: an angle (a) or a pair (a, b).
struct BoneKey {
    float time = 0;
    float a = 0, b = 0;
    bool stepped = false;  // hold this value until the next key
};

struct BoneTimeline {
    int bone = 0;
    std::vector<BoneKey> rotate, translate, scale;  // each sorted by time
};

struct AttachmentKey {
    float time = 0;
    int attachment = -1;  // index into the slot's attachments, -1 hides the slot
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;  // sorted by time
};

struct AnimationData {
    std::string name;
    float duration = 0;  // the last key's time
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

struct SkeletonData {
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AnimationData> animations;

    [[nodiscard]] int findBone(std::string_view name) const;
    [[nodiscard]] int findSlot(std::string_view name) const;
    [[nodiscard]] const AnimationData* findAnimation(std::string_view name) const;
};

// Nothing when the text is not a JSON object. Parts with faults (a bone without a name or
// with an unknown parent, a slot on an unknown bone, an attachment that is not a region, a
// key of the wrong type, ...) are left out or keep their defaults, and all faults are told
// in one log line naming `fileName`.
[[nodiscard]] std::optional<SkeletonData> readSkeleton(std::string_view text,
                                                       const std::string& fileName);

}  // namespace engine
