// Finding a skeleton's parts by name: logic, apart from the JSON reader.
#include "engine/skeleton/skeleton_data.hpp"

namespace engine {
namespace {

template <class T>
int indexOf(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int SkeletonData::findBone(std::string_view name) const { return indexOf(bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return indexOf(slots, name); }

const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
    const int i = indexOf(animations, name);
    return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

}  // namespace engine
