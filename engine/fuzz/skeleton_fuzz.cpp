// Fuzzes the JSON skeleton reader, then poses every animation it read at a few times, so
// the indexes the reader hands on are checked too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_pose.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto skeleton = engine::readSkeleton(text, "fuzz.json");
    if (!skeleton) return 0;
    engine::SkeletonPose pose(*skeleton);
    for (const engine::AnimationData& a : skeleton->animations)
        for (const float t : {0.f, a.duration / 2, a.duration, a.duration + 1}) pose.apply(a, t);
    return 0;
}
