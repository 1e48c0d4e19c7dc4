#include "game/operations/common/probe_markers.hpp"

#include "game/app/globals.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/toolkit/generator.hpp"

namespace op {

void ProbeMarkers::build(engine::Layer* layer, const ProbeLayout& layout) {
    probe = named(Gen.GetSprite(layer, 0, "CloseNormal.png", layout.probeAt, layout.z, 0), "probe");
    probe->setScale(layout.probeScale);
    targetZone = named(Gen.GetSprite(layer, 0, "CloseNormal.png", layout.zoneAt, layout.z, 0),
                       "targetZone");
    targetZone->setScale(layout.zoneScale);
    targetZone->setVisible(false);
}

bool ProbeMarkers::meets(const engine::Node* item) const {
    return probe->boundingBox().intersects(item->boundingBox());
}

}  // namespace op
