// The room every operation opens with, in drawing order: the background and the chair at
// the screen centre, then the three buttons. Operations 2 and 4 go on alike: the probe and
// the target zone, then the crying, blinking patient. The components stay the scene's; the
// scene's node members (its RoomNodes) get the nodes.
#pragma once

#include <array>
#include <span>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/operation_buttons.hpp"
#include "game/operations/common/patient.hpp"
#include "game/operations/common/probe_markers.hpp"

namespace op {

// The nodes every operation room has; each is named after its member, arrays with 1-based
// indices ("tearDrops[1]"). buildRoom sets the first five.
struct RoomNodes {
    engine::Sprite* background = nullptr;
    engine::Sprite* chair = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* patient = nullptr;
    std::array<engine::Sprite*, 2> tearDrops{};
    engine::Sprite* mouthBack = nullptr;
    engine::Sprite* teeth = nullptr;
    engine::Sprite* mouthFront = nullptr;
    engine::Sprite* toolPanel = nullptr;
};

void buildRoom(engine::Layer* layer, OperationButtons& buttons, const ButtonsLayout& layout,
               RoomNodes& nodes);

// Operations 2 and 4 add the probe and zone markers, the patient's tears and blink, the
// water and the dimmer; buildStepRoom sets the room's, the markers' and the patient's.
struct StepRoomNodes : RoomNodes {
    engine::Sprite* probe = nullptr;
    engine::Sprite* targetZone = nullptr;
    engine::Sprite* patientTears = nullptr;
    engine::Sprite* patientBlink = nullptr;
    engine::Sprite* water = nullptr;
    engine::Sprite* dimmer = nullptr;
};
struct StepRoomParts {
    OperationButtons& buttons;
    ProbeMarkers& markers;
    Patient& patient;
};
// The buttons at z `buttonsZ` (the more-games press ends its squash), the markers at
// `markersZ`; the patient starts crying and blinking at once.
void buildStepRoom(engine::Layer* layer, const StepRoomParts& parts, int buttonsZ, int markersZ,
                   StepRoomNodes& nodes);

// Operations 2 and 4: a tool's home on the panel (before the tall layout lowers it by T) and
// the anchor of its picture in hand.
struct PanelToolRow {
    engine::Vec2 design;
    engine::Vec2 handAnchor;
};
// The panel pictures (numbered from 1 in `pictures`), parked, each with its shadow (from
// `shadows`) and its hidden tick as children; the first tool's tick sits at `firstTickAt`.
struct PanelArt {
    const char* pictures;
    const char* shadows;
    engine::Vec2 firstTickAt;
};
void buildPanelPictures(engine::Layer* layer, const PanelArt& art,
                        std::span<engine::Sprite*> panelTools,
                        std::span<engine::Sprite*> toolShadows,
                        std::span<engine::Sprite*> toolTicks);
// The pictures in hand (numbered from 1 in `pictures`), parked at z `z`, on the rows' anchors.
void buildHandPictures(engine::Layer* layer, const char* pictures,
                       std::span<const PanelToolRow> rows, std::span<engine::Sprite*> handTools,
                       int z);

}  // namespace op
