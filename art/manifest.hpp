// Every asset the game asks for, with the recipe the generator draws it from. The table is
// data only (no drawing code), so the runner's asset check and the tests can link it alone.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "art/layout.hpp"

namespace art {

enum class AssetKind : std::uint8_t { Picture, Particle, Skeleton, Atlas, Sound };

// Which drawing routine paints a picture; the variant, points and colours of the row tune it.
enum class Look : std::uint8_t {
    None,
    // rooms and furniture
    ClinicRoom, DentistChair, Veil, MenuRoom, WaitingRoom, Sky, Town, Cloud, Sun, WaitChair,
    Table, TableItem, ThoughtBubble, BraceRoom, Panel, Board, HintStrip,
    // buttons and toolkit
    Button, Title, PopupFrame, PopupQuestion, Marker, Tick, HintHand, VideoBadge,
    // patient
    Patient, PatientTears, PatientBlink, TearDrop, XRay,
    // mouth layers and things in the mouth
    MouthBack, MouthFront, Teeth, Plaque, TongueCoat, Water, TeethFilm, Spot, Tongue,
    TongueUp, BadBreath, Fragment, Blood, Tooth, Crack, Filling, ToothChoice, Germ, Allergy,
    Candy, Hole, Dirt, Pimple, Gum, PinRow, Pin, Stick, Clock, ClockHand, Arch, Bracket,
    WishPicture,
    // tools and popups
    HoseTool, Drill, TongueCleaner, Spray, SprayCloud, Pick, Brush, Machine, MachineGlass,
    MachineHandle, Ingredient, PasteCup, Tweezers, Pliers, Jar, Swab, Placer, Filler,
    Magnifier, XRayTool, XRayFrame, Dropper, Drop, CrackCloseup, CrackPart, GermView,
    GermViewTongue, Tray, PuzzleTooth, PuzzleFill, PuzzlePiece, GelTool, PinTool, PinBox,
    BoxPin, BracesKit, Popper, Ointment, Shadow, Particle, SkeletonPage,
    // the desktop window
    AppIcon,
    // the web page: home-screen icon to the edges, splash, turn-me-upright
    FullBleedIcon, Splash, TurnUpright,
};

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct AssetRecipe {
    std::string name;
    AssetKind kind = AssetKind::Picture;
    int width = 0;   // pictures only, in points (= pixels)
    int height = 0;
    Look look = Look::None;
    int variant = 0;  // which patient, frame, design, kind... of its look
    Pt grip{};        // tools: where the finger holds it (the sprite's anchor), y up
    Pt tip{};         // tools: the working end that must reach the target, y up
    Colour main{};
    Colour accent{};
    std::string source;  // shadows: the picture they copy; particles, skeletons: their picture
    std::string shows;   // one line for people: what the picture shows
};

[[nodiscard]] const std::vector<AssetRecipe>& assetManifest();
[[nodiscard]] const AssetRecipe* findAsset(std::string_view name);

// Every name the game may load: the table above plus the sounds once their list is joined.
[[nodiscard]] std::vector<std::string> expectedAssetNames();

[[nodiscard]] std::string_view kindName(AssetKind kind);
// name, kind, width, height, description; one row per asset, header first.
void writeManifestTsv(std::ostream& out);

}  // namespace art
