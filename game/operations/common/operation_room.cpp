#include "game/operations/common/operation_room.hpp"

#include "game/app/globals.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace op {

void buildRoom(Layer* layer, OperationButtons& buttons, const ButtonsLayout& layout,
               RoomNodes& nodes) {
    nodes.background = named(Gen.GetSprite(layer, 0, "Com_BG.png", kScreenCentre), "background");
    nodes.chair = named(Gen.GetSprite(layer, 0, "Chair.png", kScreenCentre), "chair");
    buttons.build(layer, layout);
    buttons.publish(nodes.levelButton, nodes.moreGamesButton, nodes.nextButton);
}

void buildStepRoom(Layer* layer, const StepRoomParts& parts, int buttonsZ, int markersZ,
                   StepRoomNodes& nodes) {
    buildRoom(layer, parts.buttons,
              {.z = buttonsZ, .btnOffset = static_cast<float>(BtnPosI5), .morePressStopsSquash = true},
              nodes);
    parts.markers.build(layer, {.z = markersZ});
    parts.markers.publish(nodes.probe, nodes.targetZone);
    parts.patient.build(layer, CharNo, {.tearsName = "patientTears", .blinkName = "patientBlink"});
    parts.patient.publish(nodes.patient, nodes.patientTears, nodes.tearDrops,
                          nodes.patientBlink);
    parts.patient.startCrying();
    parts.patient.startBlinking();
}

}  // namespace op
