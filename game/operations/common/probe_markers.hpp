// The two hidden markers of operations 2 and 4. The probe rides on the working tip of the
// tool in hand (the scene moves and sizes it per tool); the target zone is a big unseen box
// on the spot a tool is brought to. A tool works where the probe's box meets an item's.
#pragma once

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

namespace op {

struct ProbeLayout {
    int z = 200;
    engine::Vec2 probeAt{511112, 384111};  // far off until a tool is taken
    engine::Vec2 zoneAt{300, 450};         // over the water, the first job
    float probeScale = 0.3f, zoneScale = 2;
};

class ProbeMarkers {
public:
    // Creates "probe" and "targetZone", both transparent; the zone is hidden as well.
    void build(engine::Layer* layer, const ProbeLayout& layout = {});
    [[nodiscard]] bool meets(const engine::Node* item) const;
    void publish(engine::Sprite*& probeMember, engine::Sprite*& zoneMember) const {
        probeMember = probe;
        zoneMember = targetZone;
    }

    engine::Sprite* probe = nullptr;
    engine::Sprite* targetZone = nullptr;
};

}  // namespace op
