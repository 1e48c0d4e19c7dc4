/*
 * Builds the parts that operation scenes have in common: the room with its buttons, the markers
 * and the patient, and the pictures of the tools on the panel and in hand. The step room is the
 * plain room with more added to it. Results go into structures and spans supplied by the caller,
 * whose lengths decide how many tools are made. Tool pictures are created at a parking position,
 * and placing them is left to the scene.
 */
#include "game/operations/common/operation_room.hpp"

#include <cassert>
#include <string>

#include "game/app/globals.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace op {

namespace {
constexpr int kShadowZ = -1, kTickZ = 5;  // behind and above the panel picture

// Turns a 0-based index into the 1-based picture number: i = 0 gives picture 1.
std::string picture(const char* pattern, std::size_t i) {
    return numbered(pattern, static_cast<int>(i) + 1);
}
}  // namespace

void buildRoom(Layer* layer, OperationButtons& buttons, const ButtonsLayout& layout,
               RoomNodes& nodes) {
    nodes.background = named(Gen.GetSprite(layer, 0, "Com_BG.png", kScreenCentre), "background");
    nodes.chair = named(Gen.GetSprite(layer, 0, "Chair.png", kScreenCentre), "chair");
    buttons.build(layer, layout);
    // Publishing must follow build, as it copies the pointers that build fills in; without a next
    // button that one is null.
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
    // Crying and blinking start last, once the patient's nodes exist.
    parts.patient.startCrying();
    parts.patient.startBlinking();
}

void buildPanelPictures(Layer* layer, const PanelArt& art, std::span<Sprite*> panelTools,
                        std::span<Sprite*> toolShadows, std::span<Sprite*> toolTicks) {
    // The panel span sets the count, so the shadow and tick spans must be at least as long;
    // nothing here checks it.
    for (std::size_t i = 0; i < panelTools.size(); ++i) {
        Sprite* panel = named(Gen.GetSprite(layer, 0, picture(art.pictures, i), kParked),
                              indexed("panelTools", i));
        const Vec2 centre = Gen.GetCenter(panel);
        // Shadow and tick are children of the panel picture, so they move with it.
        toolShadows[i] = named(
            Gen.GetSprite(panel, 0, picture(art.shadows, i), centre, kShadowZ),
            indexed("toolShadows", i));
        toolTicks[i] = named(Gen.GetSprite(panel, 0, "LvlTick.png", centre, kTickZ),
                             indexed("toolTicks", i));
        toolTicks[i]->setVisible(false);
        panelTools[i] = panel;
    }
    // The first tick alone leaves the centre of its picture. This line needs at least one tool.
    toolTicks[0]->setPosition(art.firstTickAt);
}

void buildHandPictures(Layer* layer, const char* pictures, std::span<const PanelToolRow> rows,
                       std::span<Sprite*> handTools, int z) {
    // Each row gives the anchor of the tool at the same index, so a shorter table would be read
    // past its end.
    assert(rows.size() == handTools.size() && "one row per tool in hand");
    for (std::size_t i = 0; i < handTools.size(); ++i) {
        handTools[i] = named(Gen.GetSprite(layer, 0, picture(pictures, i), kParked, z),
                             indexed("handTools", i));
        handTools[i]->setAnchorPoint(rows[i].handAnchor);
    }
}

}  // namespace op
