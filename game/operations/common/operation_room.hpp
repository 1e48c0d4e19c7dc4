// The room every operation opens with, in drawing order: the background and the chair at
// the screen centre, then the three buttons. Operations 2 and 4 go on alike: the probe and
// the target zone, then the crying, blinking patient. The components stay the scene's; the
// scene's members of the Parts' names get the nodes.
#pragma once

#include <array>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/operation_buttons.hpp"
#include "game/operations/common/patient.hpp"
#include "game/operations/common/probe_markers.hpp"

namespace op {

struct RoomMembers {
    engine::Sprite*& background;
    engine::Sprite*& chair;
    engine::Sprite*& levelButton;
    engine::Sprite*& moreGamesButton;
    engine::Sprite*& nextButton;
};

void buildRoom(engine::Layer* layer, OperationButtons& buttons, const ButtonsLayout& layout,
               const RoomMembers& members);

// Operations 2 and 4: the members of the room, the markers and the patient.
struct StepRoomMembers {
    RoomMembers room;
    engine::Sprite*& probe;
    engine::Sprite*& targetZone;
    engine::Sprite*& patient;
    engine::Sprite*& patientTears;
    std::array<engine::Sprite*, 2>& tearDrops;
    engine::Sprite*& patientBlink;
};
struct StepRoomParts {
    OperationButtons& buttons;
    ProbeMarkers& markers;
    Patient& patient;
};
// The buttons at z `buttonsZ` (the more-games press ends its squash), the markers at
// `markersZ`; the patient starts crying and blinking at once.
void buildStepRoom(engine::Layer* layer, const StepRoomParts& parts, int buttonsZ, int markersZ,
                   const StepRoomMembers& members);

}  // namespace op
