/*
 * Assembles the opening scene from parts that the scene owns, and writes the finished nodes back
 * through references to the scene's own members. The step room first builds the plain room, then
 * adds the markers and the patient on the same layer. Each part is built before it is published,
 * since publishing copies the pointers held at that moment.
 */
#include "game/operations/common/operation_room.hpp"

#include "game/app/globals.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace op {

void buildRoom(Layer* layer, OperationButtons& buttons, const ButtonsLayout& layout,
               const RoomMembers& members) {
    members.background = named(Gen.GetSprite(layer, 0, "Com_BG.png", kScreenCentre), "background");
    members.chair = named(Gen.GetSprite(layer, 0, "Chair.png", kScreenCentre), "chair");
    buttons.build(layer, layout);
    buttons.publish(members.levelButton, members.moreGamesButton, members.nextButton);
}

void buildStepRoom(Layer* layer, const StepRoomParts& parts, int buttonsZ, int markersZ,
                   const StepRoomMembers& members) {
    // withNext is left at its default of true, so this room also gets the hidden next button.
    buildRoom(layer, parts.buttons,
              {.z = buttonsZ, .btnOffset = static_cast<float>(BtnPosI5), .morePressStopsSquash = true},
              members.room);
    parts.markers.build(layer, {.z = markersZ});
    parts.markers.publish(members.probe, members.targetZone);
    parts.patient.build(layer, CharNo, {.tearsName = "patientTears", .blinkName = "patientBlink"});
    parts.patient.publish(members.patient, members.patientTears, members.tearDrops,
                          members.patientBlink);
    parts.patient.startCrying();
    parts.patient.startBlinking();
}

}  // namespace op
