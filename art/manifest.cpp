// The asset table. Sizes come from the scenes' layout: see the notes next to each group.
#include "art/manifest.hpp"

#include <algorithm>
#include <ostream>

#if defined(CLINIC_HAS_SOUND_MANIFEST)
#include "art/sound/sound_manifest.hpp"
#endif

namespace art {
namespace {

using L = Look;

// Colours every scene shares, so the set reads as one game.
constexpr Colour kNone{};
// Recipes take their main colour from these names. Where two pictures have to match, such as a
// tray tool and its hand version, both rows use the same constant, so a change of shade here keeps
// them a pair.
constexpr Colour kMint{88, 214, 190};
constexpr Colour kSky{120, 200, 255};
constexpr Colour kPink{255, 140, 180};
constexpr Colour kYellow{255, 214, 70};
constexpr Colour kOrange{255, 150, 60};
constexpr Colour kPurple{170, 110, 230};
constexpr Colour kGreen{110, 205, 90};
constexpr Colour kRed{235, 70, 70};
constexpr Colour kBlue{70, 130, 235};
constexpr Colour kSteel{190, 200, 215};
constexpr Colour kWhite{250, 250, 250};
constexpr Colour kBrown{150, 95, 55};

// The six stick kinds of the braces: red, orange, yellow, green, blue, purple.
constexpr Colour kStickColours[6] = {kRed, kOrange, kYellow, kGreen, kBlue, kPurple};

// Collects the rows in the order the add functions call it. Its helpers return references into
// rows, and the next push_back may move the whole vector, so a returned reference is good only
// until another helper is called. Finish all changes to one row before adding the next.
struct Table {
    std::vector<AssetRecipe> rows;

    // Sets what every row needs and leaves the other fields at the defaults of AssetRecipe.
    // Callers set variant, main, accent, kind or source on the returned row, often in the same
    // statement.
    AssetRecipe& pic(std::string name, int w, int h, Look look, std::string shows) {
        AssetRecipe r;
        r.name = std::move(name);
        r.width = w;
        r.height = h;
        r.look = look;
        r.shows = std::move(shows);
        // r is empty-handed after this move, so the reference handed back has to be to the stored
        // row, not to r.
        rows.push_back(std::move(r));
        return rows.back();
    }
    // A tool picture: grip and tip in its own points, y up.
    AssetRecipe& tool(std::string name, int w, int h, Look look, Pt grip, Pt tip, Colour c,
                      std::string shows) {
        // The row is made by pic() first and then completed in place; no other row is added in
        // between, so the reference stays good up to the return.
        auto& r = pic(std::move(name), w, h, look, std::move(shows));
        r.grip = grip;
        r.tip = tip;
        r.main = c;
        return r;
    }
    // A hand picture placed by its anchor (fractions of its size) with its tip at an offset.
    AssetRecipe& hand(std::string name, int w, int h, Look look, Pt anchor, Pt offset, Colour c,
                      std::string shows) {
        // Turns an anchor into points, then adds the offset to find the tip. S1BrushU.png is 260 x
        // 110 with anchor (0.8, 0.5): the grip is (208, 55), and the offset (-150, 20) puts the
        // tip at (58, 75). A change of picture size therefore moves grip and tip together, while
        // their distance stays as given.
        Pt grip{anchor.x * w, anchor.y * h};
        return tool(std::move(name), w, h, look, grip, {grip.x + offset.x, grip.y + offset.y},
                    c, std::move(shows));
    }
    // The shadow takes its size from the row named by of, so that row has to be in the table
    // already: call this after the picture, never before. The source field keeps the name of the
    // picture whose outline is wanted.
    void shadow(const std::string& name, const std::string& of) {
        const AssetRecipe* src = nullptr;
        for (const auto& r : rows)
            if (r.name == of) src = &r;
        // Width and height are read as arguments before pic() runs. That order matters, because
        // src points into rows and the push_back inside pic() may move them; src must not be used
        // below this line.
        auto& r = pic(name, src->width, src->height, L::Shadow, "soft shadow under " + of);
        r.source = of;
    }
};

// Puts n in place of the first two-character mark, %i or %d, and treats both letters alike.
// "S3CandyInMth%i.png" with 13 gives "S3CandyInMth13.png". The pattern has to hold such a mark,
// and widths such as %02d are not understood.
std::string numbered(std::string_view pattern, int n) {
    std::string s(pattern);
    auto at = s.find('%');
    // The + 2 steps over the percent sign and its letter, so the rest of the name, extension
    // included, follows the number directly.
    return s.substr(0, at) + std::to_string(n) + s.substr(at + 2);
}

// The web page's own pictures (beside the page, not in the game's packages): icons at the
// sizes home screens, the tab bar and iOS ask for, the title the splash shows before the
// game has loaded, the picture for a tablet held sideways.
void addWebPage(Table& t) {
    t.pic("WebIcon192.png", 192, 192, L::AppIcon, "home-screen icon: the smiling tooth on a mint tile");
    t.pic("WebIcon512.png", 512, 512, L::AppIcon, "large home-screen icon: the smiling tooth on a mint tile");
    // Home screens crop a maskable icon to their own shape and iOS rounds the corners itself.
    // These two therefore use the full-bleed look, with colour to the edges, where the other icons
    // bring their own tile shape.
    t.pic("WebIconMaskable512.png", 512, 512, L::FullBleedIcon, "home-screen icon cut to any shape: the tile on mint to the edges");
    t.pic("WebTouchIcon.png", 180, 180, L::FullBleedIcon, "iOS home-screen icon: the tile on mint to the edges");
    t.pic("WebFavicon.png", 48, 48, L::AppIcon, "tab icon: the smiling tooth on a mint tile");
    t.pic("WebSplash.png", 520, 260, L::Splash, "splash: the title in bubbly letters with the sparkling tooth, shown while the game loads");
    t.pic("WebUpright.png", 200, 200, L::TurnUpright, "a lying phone, an arrow, the phone upright: turn me upright");
}

void addCommon(Table& t) {
    const int H = kTallBgH;
    t.pic("Com_BG.png", kScreenW, H, L::ClinicRoom, "clinic room: mint wall, window, cabinet, tiled floor").main = kMint;
    t.pic("Chair.png", kScreenW, H, L::DentistChair, "dentist chair with head rest, lamp arm and spittoon, seen behind the patient").main = kSky;
    t.pic("DarkBg.png", kScreenW, H, L::Veil, "dark veil that dims the scene under a popup");
    // For buttons the variant picks the mark, and the numbers are shared with the menu and popup
    // buttons: 0 play, 1 sound, 2 mute, 3 star, 4 four squares, 5 house, 6 pause/list, 7 arrow, 8
    // tick, 9 cross. Only 4 occurs twice, for two sizes of the same button. A new mark needs a
    // number outside 0 to 9.
    t.pic("UI_Level.png", 110, 110, L::Button, "round orange button with a pause/list mark").variant = 6;
    t.pic("UI_MoreGames.png", 110, 110, L::Button, "round purple button with four coloured squares").variant = 4;
    // Shown at x 700: 130 wide keeps it on the 768-point screen with a little margin.
    t.pic("UI_Next.png", 130, 110, L::Button, "wide green button with a big arrow").variant = 7;
    t.pic("UI_Home.png", 110, 110, L::Button, "round blue button with a house").variant = 5;
    t.pic("PanelMain.png", kScreenW, 300, L::Panel, "wooden tool tray along the bottom of the screen").main = kBrown;
    // The size follows kMarkerSize, but the text below spells out 80 x 80, so a change of the
    // constant needs a change of the text too.
    t.pic("CloseNormal.png", kMarkerSize, kMarkerSize, L::Marker,
          "hidden hit marker and probe: 80 x 80 points, a child's fingertip with slack (never seen)");
    t.pic("LvlTick.png", 80, 80, L::Tick, "green tick in a white ring: this tool's job is done");
    // The fingertip is at (24, 135) of this 120 x 150 picture, y up, and at (55, 150), the top
    // edge, of the next one. Both rows come from pic(), so the anchor is in the description only
    // and not in grip or tip.
    t.pic("Indication.png", 120, 150, L::HintHand, "pointing hand, fingertip at its anchor (0.2, 0.9)").variant = 0;
    t.pic("IndicationA.png", 110, 150, L::HintHand, "hand pointing straight up, fingertip at its anchor (0.5, 1)").variant = 1;
    t.pic("videoadbtn.png", 80, 80, L::VideoBadge, "red video badge with a play triangle");
    t.pic("blur_bg.png", kScreenW, kScreenH, L::Veil, "dark veil under the leave-or-stay popup");
    t.pic("blur_transport.png", 620, 600, L::PopupFrame, "rounded white popup card with a mint border and a worried tooth");
    t.pic("blur_txt.png", 360, 200, L::PopupQuestion, "door with an arrow and a question mark: leave?");
    t.pic("blur_yes.png", 180, 120, L::Button, "green button with a tick").variant = 8;
    t.pic("blur_no.png", 180, 120, L::Button, "red button with a cross").variant = 9;
    t.pic("AppIcon.png", 128, 128, L::AppIcon, "window icon: the smiling tooth on a mint tile");
    // The page's pictures join the same table, so findAsset, the expected names and the TSV list
    // include them although the game itself does not pack them.
    addWebPage(t);
}

void addMenus(Table& t) {
    const int H = kTallBgH;
    t.pic("mainscreenbg.png", kScreenW, H, L::MenuRoom, "sunny clinic front with a big smiling tooth sign").main = kSky;
    t.pic("mainscreen_play.png", 220, 220, L::Button, "big green round play button").variant = 0;
    // The sound and mute buttons have one size, so one can replace the other in the same place
    // without a jump.
    t.pic("mainscreen_sound.png", 120, 120, L::Button, "round blue button with a loudspeaker").variant = 1;
    t.pic("mainscreen_mute.png", 120, 120, L::Button, "round grey button with a crossed loudspeaker").variant = 2;
    t.pic("mainscreen_Rate.png", 120, 120, L::Button, "round yellow button with a star").variant = 3;
    t.pic("mainscreen_moregames.png", 120, 120, L::Button, "round purple button with four coloured squares").variant = 4;
    t.pic("MSTitle.png", 520, 260, L::Title, "title 'Smile Clinic' in bubbly letters with a sparkling tooth");

    // Waiting room: the backdrops show through the room's window (top right).
    t.pic("LSBBG1.png", kScreenW, H, L::Sky, "blue sky gradient behind the window").main = kSky;
    t.pic("LSBBG2.png", kScreenW, H, L::Town, "green hills and little houses seen through the window").main = kGreen;
    t.pic("LSBBG3.png", 320, 150, L::Cloud, "fluffy white cloud drifting past the window");
    t.pic("LSBBG4.png", 200, 200, L::Sun, "smiling sun with rays (it turns)");
    t.pic("LSBG.png", kScreenW, H, L::WaitingRoom, "waiting room: peach wall, window cut out at top right, wooden floor").main = kOrange;
    // The picture's centre is 200 points up, so a patient sitting 160 to 195 below it meets the
    // seat between 40 and 5 points from the bottom edge. Changing the height moves the seat away
    // from the patient unless the scene changes as well.
    t.pic("LSChair.png", 220, 400, L::WaitChair, "waiting-room chair, seat near its bottom (the patient sits 160-195 below its centre), back rest behind the body").main = kBlue;
    const char* ops[4] = {"toothbrush and sparkles: cleaning", "pliers pulling a tooth: extraction",
                          "germ under a magnifier: germs and fillings", "tooth with braces: gums and braces"};
    // The number in the file name, the variant and the patient's operation all count from 1, while
    // ops counts from 0, hence i - 1. Variant 0 of the same look is the speech bubble in
    // addBraces.
    for (int i = 1; i <= 4; ++i)
        t.pic(numbered("LSurgP%d.png", i), 210, 180, L::ThoughtBubble, std::string("thought bubble: ") + ops[i - 1]).variant = i;
    t.pic("LSTable.png", kScreenW, 360, L::Table, "low wooden table across the front of the room").main = kBrown;
    const char* items[5] = {"potted plant", "desk lamp", "stack of picture books", "teddy bear", "toy tooth"};
    for (int i = 1; i <= 5; ++i)
        t.pic(numbered("LSTObj%d.png", i), 130, 130, L::TableItem, items[i - 1]).variant = i;
}

void addPatients(Table& t) {
    // The order is the patient number and has to agree with addSkeletons, where girl_1, boy_2,
    // boy_1 and girl_2 stand for patients 1 to 4. The digits in those skeleton names are not
    // patient numbers.
    const char* who[4] = {"girl with brown pigtails, pink top", "boy with black curls, blue top",
                          "boy with ginger spikes and freckles, green top", "girl with a blond ponytail, purple top"};
    struct Pose { const char* pattern; Look look; const char* what; };
    const Pose poses[] = {
        {"Char%iSit.png", L::Patient, "sad, wide-open mouth (mouth layers go on top)"},
        {"Char%iNormal.png", L::Patient, "happy, closed smiling mouth"},
        {"Char%iTear.png", L::PatientTears, "tear streams under the eyes (overlay)"},
        {"Char%iSitEB.png", L::PatientBlink, "closed eyelids (overlay for blinking)"},
        {"Char%iXRay1.png", L::XRay, "x-ray of the head with one cracked tooth"},
        {"Char%iXRay2.png", L::XRay, "x-ray of the head, all teeth healthy"},
    };
    // Four patients in six poses give 24 rows. All six poses share one frame size, overlays
    // included, so tears and eyelids fit over the sitting picture when placed at the same point.
    for (int i = 1; i <= 4; ++i)
        for (const auto& p : poses) {
            auto& r = t.pic(numbered(p.pattern, i), kPatientW, kPatientH, p.look,
                            std::string("patient ") + std::to_string(i) + " (" + who[i - 1] + "): " + p.what);
            r.variant = i;
            // variant already holds the patient, so the second choice within a look travels in
            // accent.r as a flag, not as a colour: 1 for the happy face and the healthy x-ray, 0
            // for the rest. The string_view makes the comparison look at the text; two plain char
            // pointers would be compared by address. Renaming either pattern in poses means
            // renaming it here too.
            r.accent.r = (p.pattern == std::string_view("Char%iNormal.png") ||
                          p.pattern == std::string_view("Char%iXRay2.png")) ? 1 : 0;
        }
    t.pic("CharTearDrop.png", 44, 60, L::TearDrop, "light-blue tear drop");
}

void addMouth(Table& t) {
    // Every full-mouth layer, here and in the four operations, uses this one size. That lets the
    // scene stack back, tongue, teeth, dirt and lips at a single centre with no offset per layer.
    const int W = kMouthW, H = kMouthH;
    t.pic("MouthBck.png", W, H, L::MouthBack, "inside of the open mouth: dark red with a pink tongue");
    t.pic("MouthFrnt1.png", W, H, L::MouthFront, "lips ring around the opening, transparent inside");
    // The variant is the state of the rows of teeth: 0 whole, 1 with gaps, 2 crooked, 3 straight.
    // Operations 1 and 3 both use 0, so their teeth share one recipe under two names.
    t.pic("S1Teeth.png", W, H, L::Teeth, "two rows of teeth with gums").variant = 0;
    t.pic("S2Teeth.png", W, H, L::Teeth, "teeth with four gaps where the bad teeth sit").variant = 1;
    t.pic("S3Teeth.png", W, H, L::Teeth, "two rows of teeth with gums").variant = 0;
    t.pic("S4Teeth1.png", W, H, L::Teeth, "crooked teeth").variant = 2;
    t.pic("S4Teeth2.png", W, H, L::Teeth, "straight shiny teeth").variant = 3;
}

void addOperation1(Table& t) {
    const int W = kMouthW, H = kMouthH;
    t.pic("S1Mouth_part.png", W, H, L::Plaque, "yellow-green haze and crumbs at the back of the mouth");
    t.pic("S1dung_dust.png", W, H, L::TongueCoat, "brown coating on the tongue");
    // The anchor (0.3, 0.3) is the point (90, 48) of this picture, left of and below its middle,
    // so the pool lies mostly to the right of and above the point where it is placed.
    t.pic("S1Water.png", 300, 160, L::Water, "pool of water in the lower mouth (anchor 0.3, 0.3)");
    t.pic("S1Brush_dust.png", W, H, L::TeethFilm, "yellow film over both rows of teeth");
    t.pic("S1rotten_dust.png", 52, 52, L::Spot, "black-brown rotten spot").main = {70, 45, 30};
    t.pic("S1Green_dust.png", 46, 46, L::Spot, "green plaque spot").main = {120, 190, 60};

    // Tools: the hand pictures hang from the finger by their anchor with the tip at the
    // offset the scene uses, so a long hose or cable runs off the screen below the hand.
    t.tool("S1WtrRmvrP.png", 240, 560, L::HoseTool, {120, 430}, {172, 540}, kSky,
           "suction tube standing up from the tray (anchor 0.6, 0.8; tick at 180, 470)");
    // Each shadow row comes after its picture, since shadow() looks the picture up among the rows
    // added so far.
    t.shadow("S1WtrRmvrS.png", "S1WtrRmvrP.png");
    // The grip works out at (120, 1113.6) and the nozzle at (175, 1278.6), just under the top edge
    // of the picture. About 1114 points of hose hang below the finger, more than the 1024-point
    // height of the design, so its lower end stays out of view wherever the finger is.
    t.hand("S1WtrRmvrU.png", 240, 1280, L::HoseTool, {0.5f, 0.87f}, {55, 165}, kSky,
           "suction tube in the hand, nozzle 55 right and 165 above the finger");
    t.tool("S1BrushP.png", 260, 110, L::Brush, {208, 50}, {58, 70}, kPink, "pink toothbrush");
    t.tool("S1BrushP1.png", 260, 110, L::Brush, {208, 50}, {58, 70}, kPink, "pink toothbrush with paste").variant = 1;
    t.shadow("S1BrushS.png", "S1BrushP.png");
    t.hand("S1BrushU.png", 260, 110, L::Brush, {0.8f, 0.5f}, {-150, 20}, kPink,
           "toothbrush in the hand, pasted head 150 left of the finger").variant = 1;
    t.tool("S1DustRmvrP.png", 200, 700, L::Drill, {130, 560}, {52, 688}, kOrange,
           "dental drill standing on its cable (anchor 0.5, 0.8; tick at 60, 615)");
    t.shadow("S1DustRmvrS.png", "S1DustRmvrP.png");
    // The six frames differ only in variant. Size, anchor and offset are the same for all, so the
    // burr stays at one point while the frames change.
    for (int i = 1; i <= 6; ++i)
        t.hand(numbered("S1DustRmvrUAni%i.png", i), 320, 1560, L::Drill, {0.34f, 0.91f}, {-95, 135}, kOrange,
               "drill in the hand, burr 95 left and 135 above the finger, frame " + std::to_string(i) + " of its spin").variant = i;
    // hand() only does the anchor arithmetic, so a picture that also has a shadow can use it: the
    // grip here is (40, 44) and the loop is at (100, 154).
    t.hand("S1TngClnrP.png", 200, 220, L::TongueCleaner, {0.2f, 0.2f}, {60, 110}, kGreen,
           "tongue scraper, loop 60 right and 110 above the grip (anchor 0.2, 0.2)");
    t.shadow("S1TngClnrS.png", "S1TngClnrP.png");
    t.tool("S1MthSprayP.png", 140, 260, L::Spray, {70, 130}, {6, 205}, kMint, "mouth spray bottle, nozzle to the left");
    t.shadow("S1MthSprayS.png", "S1MthSprayP.png");
    // Both spray states in the hand, and the bottle on the tray, keep the same grip and nozzle.
    // Swapping to the pressed picture therefore does not shift the point the cloud comes from.
    t.tool("S1MthSprayU.png", 140, 260, L::Spray, {70, 130}, {6, 205}, kMint, "mouth spray in the hand");
    t.tool("S1MthSprayU1.png", 140, 260, L::Spray, {70, 130}, {6, 205}, kMint, "mouth spray, button pressed").variant = 1;
    t.pic("S1MthSprayAn1.png", 200, 140, L::SprayCloud, "mint spray cloud, frame 1").variant = 1;
    t.pic("S1MthSprayAn2.png", 200, 140, L::SprayCloud, "mint spray cloud, frame 2").variant = 2;
    t.hand("S1GrnDustRmvrP.png", 280, 80, L::Pick, {0.8f, 0.5f}, {-150, 0}, kPurple, "dental scraper with a hooked tip at the left");
    t.shadow("S1GrnDustRmvrS.png", "S1GrnDustRmvrP.png");
    t.hand("S1GrnDustRmvrU.png", 280, 80, L::Pick, {0.8f, 0.5f}, {-150, 0}, kPurple, "scraper in the hand, hook 150 left of the finger");

    // Toothpaste popup and machine (popup at (384, 460); list objects at its children points).
    t.pic("S1MainPopup.png", 682, 880, L::Board, "big rounded popup board for the toothpaste machine").main = kSky;
    t.pic("S1MainPopupHint.png", 520, 130, L::HintStrip, "shopping-list strip with three empty slots");
    const char* things[6] = {"strawberry", "mint leaves", "orange slice", "banana", "milk bottle", "honey jar"};
    for (int i = 1; i <= 6; ++i) {
        // Ingredient i appears in three sizes: on the shopping list, in the glass and as a tile to
        // drag. The shared variant keeps the three pictures showing the same thing, so things must
        // stay in step with what each variant draws.
        t.pic(numbered("S1HintObjIn%i.png", i), 100, 100, L::Ingredient, std::string("list icon: ") + things[i - 1]).variant = i;
        t.pic(numbered("S1MchnInObj%i.png", i), 90, 90, L::Ingredient, std::string("in the machine glass: ") + things[i - 1]).variant = i;
        // p is taken from the last pic() call of the round and is not used once the next round
        // adds rows. Its accent.r is a flag, as it is for the patients.
        auto& p = t.pic(numbered("S1PopupPanel%i.png", i), 140, 130, L::Ingredient, std::string("tile to drag: ") + things[i - 1]);
        p.variant = i;
        p.accent.r = 1;  // drawn on a tile
    }
    // The machine, both glass layers and the crank frames are all 300 x 330, so they can be laid
    // over each other at one point. Splitting the glass into back and front leaves room for the
    // ingredients between the two.
    t.pic("S1Mchn.png", 300, 330, L::Machine, "toothpaste machine: funnel on top, spout at left, crank at right").main = kPink;
    t.pic("S1MchnGlsS.png", 300, 330, L::MachineGlass, "back of the machine's glass jar").variant = 0;
    t.pic("S1MchnGlsF.png", 300, 330, L::MachineGlass, "shine on the front of the machine's glass jar").variant = 1;
    // Eight steps of 45 degrees run from 0 in frame 1 to 315 in frame 8. One more step would be
    // 360, the same as frame 1, so the frames can repeat without a jump.
    for (int i = 1; i <= 8; ++i)
        t.pic(numbered("S1MchnInHndlAn%i.png", i), 300, 330, L::MachineHandle,
              "machine crank turned " + std::to_string((i - 1) * 45) + " degrees").variant = i;
    t.pic("S1PastePanel.png", 150, 120, L::PasteCup, "empty toothpaste cup on a tile").variant = 0;
    for (int i = 1; i <= 3; ++i)
        t.pic(numbered("S1PasteAni%i.png", i), 150, 120, L::PasteCup, "toothpaste cup, fill " + std::to_string(i) + " of 3").variant = i;
}

void addOperation2(Table& t) {
    const int W = kMouthW, H = kMouthH;
    t.pic("S2BadBreath.png", 300, 220, L::BadBreath, "green cloud of bad breath with stink curls");
    t.pic("S2Tounge.png", W, H, L::Tongue, "pink tongue");
    t.pic("S2TeethCut.png", 40, 36, L::Fragment, "broken tooth fragment");
    t.pic("S2Water.png", 300, 160, L::Water, "pool of water in the lower mouth (anchor 0.3, 0.3)");
    t.pic("S2TBlood.png", 50, 50, L::Blood, "small blood spot in a gap");
    // Bad teeth 1 and 2 get variant 0, 3 and 4 get 100. The new teeth below use the same split and
    // add the design number.
    for (int i = 1; i <= 4; ++i)
        t.pic(numbered("S2BadTeeth%d.png", i), 46, 66, L::Tooth, "brown decayed tooth " + std::to_string(i)).variant = i > 2 ? 100 : 0;
    t.pic("S2TeethCrack.png", 44, 56, L::Crack, "dark zigzag crack on a tooth");
    t.pic("S2UseTool61.png", 40, 40, L::Filling, "white filling blob");
    t.pic("S2TeethPop.png", 690, 820, L::Board, "popup board holding eight tooth designs").main = kPurple;
    for (int j = 1; j <= 8; ++j)
        t.pic(numbered("S2PanTeeth%d.png", j), 160, 170, L::ToothChoice, "tooth design " + std::to_string(j) + " on a round tile").variant = j;
    for (int g = 1; g <= 4; ++g)
        for (int j = 1; j <= 8; ++j) {
            // The gap comes first and the design second, each a single digit: gap 3 with design 5
            // is S2UseTeeth35.png, variant 105. Gaps 1 and 2 share variants 1 to 8, gaps 3 and 4
            // share 101 to 108, so two gaps of a pair get equal pictures under different names.
            // With ten or more designs the two digits would no longer be clear.
            auto name = "S2UseTeeth" + std::to_string(g) + std::to_string(j) + ".png";
            t.pic(name, 46, 66, L::Tooth, "new tooth of design " + std::to_string(j) + " for gap " + std::to_string(g))
                .variant = (g > 2 ? 100 : 0) + j;
        }
    t.pic("S2HPlate.png", 300, 120, L::Tray, "steel kidney dish for the fragments");

    // Panel pictures and hand pictures of the seven tools.
    t.tool("S2PanToolB1.png", 260, 620, L::HoseTool, {130, 480}, {192, 600}, kSky, "suction tube standing on the tray (tick at 225, 550)");
    t.tool("S2PanToolB2.png", 200, 240, L::Tweezers, {160, 192}, {35, 42}, kSteel, "tweezers");
    t.tool("S2PanToolB3.png", 220, 300, L::Pliers, {60, 40}, {154, 270}, kSteel, "dental pliers");
    // A jar has no working tip, so grip and tip are both its centre. The swab and the lid below
    // have the jar's size, and variants 1 and 2, so the three parts line up when stacked.
    t.tool("S2PanToolB4.png", 160, 200, L::Jar, {80, 100}, {80, 100}, kSky, "glass swab jar").variant = 0;
    t.tool("S2PanToolB5.png", 120, 300, L::Placer, {60, 60}, {60, 270}, kMint, "tooth placer");
    t.tool("S2PanToolB6.png", 180, 210, L::Filler, {36, 42}, {146, 177}, kYellow, "filling gun");
    t.tool("S2PanToolB7.png", 140, 280, L::Spray, {70, 140}, {10, 255}, kGreen, "fresh-breath spray");
    // One loop can add all seven shadows because every S2PanToolB picture is already in the table
    // at this point.
    for (int i = 1; i <= 7; ++i) t.shadow(numbered("S2PanToolS%d.png", i), numbered("S2PanToolB%d.png", i));
    t.pic("S2PanToolI4.png", 160, 200, L::Jar, "cotton swab standing in the jar").variant = 1;
    t.pic("S2PanToolC4.png", 160, 200, L::Jar, "the jar's blue lid").variant = 2;
    t.hand("S2UseTool1.png", 240, 1280, L::HoseTool, {0.5f, 0.87f}, {55, 165}, kSky, "suction tube in the hand");
    // The anchor gives a grip of (160, 192) and the offset a tip of (35, 42), the very points of
    // the tray picture S2PanToolB2. The filling gun agrees with its tray picture in the same way.
    // When one of a pair changes, the other has to follow.
    t.hand("S2UseTool2.png", 200, 240, L::Tweezers, {0.8f, 0.8f}, {-125, -150}, kSteel, "tweezers, tips 125 left and 150 below the finger");
    t.hand("S2UseTool21.png", 200, 240, L::Tweezers, {0.8f, 0.8f}, {-125, -150}, kSteel, "tweezers holding a fragment").variant = 1;
    // Round 0 makes the empty pliers, whose name has no extra digit; rounds 1 to 3 append the
    // tooth number, as in S2UseTool32.png.
    for (int i = 0; i <= 3; ++i) {
        std::string name = i == 0 ? "S2UseTool3.png" : "S2UseTool3" + std::to_string(i) + ".png";
        // The anchor (0.7, 0.9) is (154, 270), which is the tip here and not the grip. That is why
        // tool() is called with explicit points: hand() would take the anchor as the grip.
        auto& r = t.tool(name, 220, 300, L::Pliers, {60, 40}, {154, 270}, kSteel,
                         i == 0 ? "pliers, jaws at the anchor (0.7, 0.9)" : "pliers gripping bad tooth " + std::to_string(i));
        r.variant = i;
    }
    t.hand("S2UseTool4.png", 210, 120, L::Swab, {0.15f, 0.15f}, {135, 50}, kWhite, "clean cotton swab, head 135 right and 50 above the finger");
    t.hand("S2UseTool41.png", 210, 120, L::Swab, {0.15f, 0.15f}, {135, 50}, kWhite, "used cotton swab with a red head").variant = 1;
    t.hand("S2UseTool5.png", 120, 300, L::Placer, {0.5f, 0.2f}, {0, 210}, kMint, "tooth placer, cup 210 above the finger");
    t.hand("S2UseTool51.png", 120, 300, L::Placer, {0.5f, 0.2f}, {0, 210}, kMint, "tooth placer holding a new tooth").variant = 1;
    t.hand("S2UseTool6.png", 180, 210, L::Filler, {0.2f, 0.2f}, {110, 135}, kYellow, "filling gun, nozzle 110 right and 135 above the finger");
    t.tool("S2UseTool7.png", 140, 280, L::Spray, {70, 140}, {10, 255}, kGreen, "fresh-breath spray, nozzle at (10, 255)");
}

void addOperation3(Table& t) {
    const int W = kMouthW, H = kMouthH;
    // The filling handpiece shares the drill's look. Variant 10 keeps it apart from frames 1 to 6
    // of the spinning drill.
    t.tool("S3FillMchnP.png", 180, 200, L::Drill, {120, 60}, {30, 170}, kYellow, "filling handpiece lying on the tray").variant = 10;
    t.shadow("S3FillMchnS.png", "S3FillMchnP.png");
    t.hand("S3FillMchnU.png", 320, 1560, L::Drill, {0.3f, 0.95f}, {-80, 75}, kYellow,
           "filling handpiece in the hand, head 80 left and 75 above the finger").variant = 10;
    t.tool("S3MagniGls.png", 200, 260, L::Magnifier, {40, 52}, {130, 180}, kOrange, "magnifying glass");
    t.shadow("S3MagniGlsS.png", "S3MagniGls.png");
    t.hand("S3MagniGlsU.png", 160, 340, L::Magnifier, {0.5f, 0.2f}, {0, 200}, kOrange, "magnifier in the hand, lens 200 above the finger");
    t.tool("S3XRayP.png", 180, 200, L::XRayTool, {90, 60}, {90, 120}, kSteel, "small x-ray camera on the tray").variant = 1;
    t.shadow("S3XRayS.png", "S3XRayP.png");
    // The arm comes from above, so the grip sits low, at (120, 165), with 935 points of picture
    // over the finger. The window spans heights 150 down to 25. The frame picture after this has
    // the same size, grip and tip, so it can be laid over the arm or replace it without moving the
    // window.
    t.hand("S3XRayU1.png", 240, 1100, L::XRayTool, {0.5f, 0.15f}, {0, -70}, kSteel,
           "x-ray head on a long arm from above; its window is 70 below the finger");
    t.hand("S3XRayU2.png", 240, 1100, L::XRayFrame, {0.5f, 0.15f}, {0, -70}, kSteel,
           "frame around the 180 x 125 x-ray window, 15 to 140 below the finger");
    t.tool("S3SprayP.png", 140, 260, L::Spray, {70, 130}, {6, 205}, kPurple, "soothing spray bottle");
    t.shadow("S3SprayS.png", "S3SprayP.png");
    t.tool("S3SprayU.png", 140, 260, L::Spray, {70, 130}, {6, 205}, kPurple, "soothing spray in the hand");

    // Germ i has one colour in all three of its pictures, so a child can recognise the same germ
    // in the mouth, in the magnified view and knocked out.
    const Colour germs[4] = {kGreen, kPurple, kOrange, kBlue};
    for (int i = 1; i <= 4; ++i) {
        t.pic(numbered("S3GermInMth%i.png", i), 56, 56, L::Germ, "little germ with eyes in the mouth").main = germs[i - 1];
        // a is finished before the next pic() call makes d. Setting a field of a after that call
        // could write to memory the vector has already left.
        auto& a = t.pic(numbered("S3BectGerm1_%i.png", i), 110, 110, L::Germ, "big grinning germ in the magnified view");
        a.main = germs[i - 1];
        a.variant = 1;
        auto& d = t.pic(numbered("S3BectGerm2_%i.png", i), 110, 110, L::Germ, "germ knocked out, crossed eyes");
        d.main = germs[i - 1];
        d.variant = 2;
    }
    t.pic("S3MthTngUp.png", W, H, L::TongueUp, "tongue raised, germs peek from under it");
    t.pic("S3MthElergy.png", 70, 60, L::Allergy, "red blotchy allergy spot");
    for (int i = 1; i <= 4; ++i)
        t.pic(numbered("S3TeethDrt%i.png", i), 80, 60, L::Dirt, "yellow-brown dirt on two teeth").variant = i;
    // Thirteen pictures show seven kinds of sweet, so kinds repeat: 1 and 13 are both lollipops.
    // The variant is the picture's number and not the kind, so this list has to match what each
    // variant draws.
    const char* sweets[13] = {"lollipop", "wrapped sweet", "gummy bear", "chocolate square", "jelly bean",
                              "candy cane", "gum ball", "wrapped sweet", "gummy bear", "jelly bean",
                              "gum ball", "chocolate square", "lollipop"};
    for (int i = 1; i <= 13; ++i)
        t.pic(numbered("S3CandyInMth%i.png", i), 52, 52, L::Candy, std::string("sweet stuck in the teeth: ") + sweets[i - 1]).variant = i;
    t.pic("S3TeethHoll.png", 40, 40, L::Hole, "dark cavity in a tooth");
    t.pic("S3TeethCrck.png", 50, 64, L::Crack, "cracked tooth, grey crack").variant = 1;

    // Crack close-up popup at (384, 460): the drop lands on the crack at (436, 507).
    t.pic("S3TeethPopM.png", 600, 640, L::Board, "round close-up popup").main = kMint;
    // Tooth, crack parts and popup share one 600 x 640 frame, so a part fits its place in the
    // crack when it is put where the popup is. With the popup centred at (384, 460), the crack at
    // (436, 507) is 52 right and 47 above the middle, which is (352, 367) of the picture.
    t.pic("S3TeethPopCrk.png", 600, 640, L::CrackCloseup, "big tooth with a deep crack");
    for (int i = 1; i <= 4; ++i)
        t.pic(numbered("S3TethPopPrt%i.png", i), 600, 640, L::CrackPart, "filling for part " + std::to_string(i) + " of the crack").variant = i;
    t.tool("S3TethPopTool.png", 120, 200, L::Dropper, {70, 150}, {41, 20}, kPink, "glue dropper, tip at bottom left");
    t.pic("S3TethPopDrp.png", 30, 40, L::Drop, "drop of tooth glue").main = kSky;

    // Magnified germ view at (384, 460): the germs stand on the tongue that hides their start.
    t.pic("S3BectPopM.png", 640, 640, L::GermView, "round magnified view of the mouth");
    t.pic("S3BectPopTng.png", 640, 640, L::GermViewTongue, "magnified tongue surface at the bottom of the view");

    // Tooth puzzle board at (384, 460), its picture at (345.5, 650) of the board, so the
    // picture's centre is at (384, 641) of the layer, among the six piece targets.
    t.pic("S3TethPzlM.png", 691, 938, L::Board, "tall puzzle board").main = kYellow;
    t.pic("S3TethPzlFullS.png", 300, 340, L::PuzzleTooth, "outline of the tooth to rebuild");
    for (int i = 1; i <= 6; ++i) {
        // A placed piece is drawn in the full frame of the outline, so all six go to the same
        // point and need no positions of their own. The loose piece is a separate smaller picture
        // with the same number.
        t.pic(numbered("S3TethPzlUse%i.png", i), 300, 340, L::PuzzleFill, "piece " + std::to_string(i) + " in place").variant = i;
        t.pic(numbered("S3TethPzlPnl%i.png", i), 160, 160, L::PuzzlePiece, "loose piece " + std::to_string(i)).variant = i;
    }
}

void addOperation4(Table& t) {
    const int W = kMouthW, H = kMouthH;
    t.tool("S4PanToolB1.png", 260, 620, L::HoseTool, {130, 480}, {192, 600}, kSky, "suction tube standing on the tray (tick at 225, 550)");
    t.tool("S4PanToolB2.png", 100, 260, L::GelTool, {50, 78}, {50, 248}, kPink, "gum gel syringe");
    // The wire rows are carried by their middle, so grip and tip are one point; the braces kit is
    // handled the same way.
    t.tool("S4PanToolB3.png", 200, 140, L::PinTool, {100, 70}, {100, 70}, kSteel, "two wire rows for the pins");
    t.tool("S4PanToolB4.png", 160, 160, L::BracesKit, {80, 80}, {80, 80}, kBlue, "braces kit box");
    t.tool("S4PanToolB5.png", 180, 210, L::Popper, {144, 168}, {29, 38}, kGreen, "pimple popper");
    // The tip is the same in the tray and hand pictures, but the grip is higher in the hand, 135
    // instead of 80. The nozzle is therefore 110 points above the finger rather than 165.
    t.tool("S4PanToolB6.png", 130, 270, L::Ointment, {65, 80}, {60, 245}, kOrange, "ointment bottle");
    for (int i = 1; i <= 6; ++i) t.shadow(numbered("S4PanToolS%d.png", i), numbered("S4PanToolB%d.png", i));
    t.hand("S4UseTool1.png", 240, 1280, L::HoseTool, {0.5f, 0.87f}, {55, 165}, kSky, "suction tube in the hand");
    t.hand("S4UseTool2.png", 100, 260, L::GelTool, {0.5f, 0.3f}, {0, 170}, kPink, "gum gel syringe, tip 170 above the finger");
    t.tool("S4UseTool3.png", 200, 140, L::PinTool, {100, 70}, {100, 70}, kSteel, "wire rows in the hand");
    t.tool("S4UseTool4.png", 160, 160, L::BracesKit, {80, 80}, {80, 80}, kBlue, "braces kit in the hand");
    t.hand("S4UseTool5.png", 180, 210, L::Popper, {0.8f, 0.8f}, {-115, -130}, kGreen, "pimple popper, tip 115 left and 130 below the finger");
    t.tool("S4UseTool6.png", 130, 270, L::Ointment, {65, 135}, {60, 245}, kOrange, "ointment bottle, nozzle at (60, 245)");
    t.pic("S4UseTool61.png", 24, 34, L::Drop, "drop of ointment").main = kOrange;
    t.pic("S4UseTool31.png", 540, 260, L::PinBox, "box with two rows of pin holders");
    t.pic("S4UseTool32.png", 40, 50, L::BoxPin, "one brace pin to carry");
    t.pic("S4Gum.png", 34, 34, L::Gum, "dab of pink gum gel");
    t.pic("S4Pin1.png", 280, 44, L::PinRow, "upper wire row").variant = 0;
    t.pic("S4Pin2.png", 280, 44, L::PinRow, "lower wire row").variant = 1;
    t.pic("S4Pin.png", 34, 34, L::Pin, "steel brace bracket");
    // k is the kind of stick and also the variant, and the colour comes from entry k - 1.
    // addBraces uses the same k and colours, so a wish, the stick on the belt and the bracket that
    // holds it always match.
    for (int k = 1; k <= 6; ++k) {
        auto& s = t.pic(numbered("S4Stick%d.png", k), 30, 30, L::Stick, "elastic on a bracket, kind " + std::to_string(k));
        s.main = kStickColours[k - 1];
        s.variant = k;
    }
    for (int i = 1; i <= 3; ++i)
        t.pic(numbered("S4Pimp%d.png", i), 44, 44, L::Pimple, i == 1 ? "red pimple" : i == 2 ? "pimple popping" : "popped pimple").variant = i;
    t.pic("S4Clk1.png", 300, 300, L::Clock, "round alarm clock face");
    // The pivot is at (15, 22.5) of this 30 x 150 picture, which leaves 127.5 points to the far
    // end. Turning about the middle of the 300-point face, the hand stays within its radius of
    // 150.
    t.pic("S4Clk2.png", 30, 150, L::ClockHand, "clock hand, pivot at (0.5, 0.15)");
    (void)W;
    (void)H;
}

void addBraces(Table& t) {
    t.pic("S4BGBG.png", kScreenW, kTallBgH, L::BraceRoom, "braces workshop: two conveyor belts at heights 645 and 400").main = kMint;
    t.pic("S4BGPop.png", 320, 230, L::ThoughtBubble, "speech bubble for the wish").variant = 0;
    t.pic("S4BGHP_0.png", 170, 130, L::WishPicture, "thinking question mark").variant = 0;
    for (int k = 1; k <= 6; ++k) {
        auto c = kStickColours[k - 1];
        // Captures c and k by reference, which is fine as it is used only within this round of the
        // loop. Each call gets the row straight from pic() and finishes it before the next row is
        // added.
        auto kind = [&](AssetRecipe& r) {
            r.main = c;
            r.variant = k;
        };
        kind(t.pic(numbered("S4BGHP_%d.png", k), 170, 130, L::WishPicture, "wished stick, kind " + std::to_string(k)));
        kind(t.pic(numbered("S4BGStick%d.png", k), 110, 110, L::Stick, "big stick on the belt, kind " + std::to_string(k)));
        kind(t.pic(numbered("S4BGPinOnB%d.png", k), 40, 40, L::Bracket, "bracket with a stick, kind " + std::to_string(k)));
    }
    t.pic("S4BGPin1.png", 352, 76, L::Arch, "upper brace arch with six brackets").variant = 0;
    t.pic("S4BGPin2.png", 352, 76, L::Arch, "lower brace arch with six brackets").variant = 1;
}

void addParticles(Table& t) {
    struct P { const char* plist; const char* picture; int size; const char* what; };
    const P ps[] = {
        {"ToolFin_5.plist", "ParticleStar.png", 64, "sparkle burst of golden stars"},
        {"PhaseCompleteParticle.plist", "ParticleConfetti.png", 32, "confetti falling over the screen"},
        {"TethBrshPar.plist", "ParticleFoam.png", 48, "white toothpaste foam bubbles"},
        {"S1RtnDstPar.plist", "ParticleDust.png", 40, "brown dust puff"},
    };
    // Each effect gives two rows: the picture, and the plist that names it in source. The plist is
    // no picture, so its size is 0 x 0, its look is None and its kind is set by hand. The index i
    // is the particle's variant, so reordering ps changes which drawing each picture gets.
    for (int i = 0; i < 4; ++i) {
        t.pic(ps[i].picture, ps[i].size, ps[i].size, L::Particle, std::string("particle of: ") + ps[i].what).variant = i;
        auto& r = t.pic(ps[i].plist, 0, 0, L::None, ps[i].what);
        r.kind = AssetKind::Particle;
        r.source = ps[i].picture;
    }
}

void addSkeletons(Table& t) {
    struct S { const char* name; int w, h; const char* what; };
    const S ss[] = {
        {"loading", 1024, 512, "loading screen: bouncing tooth, turning brush, pulsing dots (Idle)"},
        {"MainScrn", 1024, 512, "menu mascot: tooth waving and breathing (Idle)"},
        {"girl_1", 512, 512, "patient 1 sitting sad, breathing, blinking (Sit_Sad_EB, Sit_Sad_EB2)"},
        {"boy_2", 512, 512, "patient 2 sitting sad, breathing, blinking (Sit_Sad_EB, Sit_Sad_EB2)"},
        {"boy_1", 512, 512, "patient 3 sitting sad, breathing, blinking (Sit_Sad_EB, Sit_Sad_EB2)"},
        {"girl_2", 512, 512, "patient 4 sitting sad, breathing, blinking (Sit_Sad_EB, Sit_Sad_EB2)"},
    };
    // Each skeleton gives three rows with one base name: the page picture, the JSON and the atlas,
    // the last two pointing to the page through source. The page's variant is the index in ss, so
    // patients 1 to 4 have variants 2 to 5. The loop's 6 must grow with the list.
    for (int i = 0; i < 6; ++i) {
        std::string base = ss[i].name;
        t.pic(base + ".png", ss[i].w, ss[i].h, L::SkeletonPage, std::string("atlas page of ") + ss[i].what).variant = i;
        auto& j = t.pic(base + ".json", 0, 0, L::None, ss[i].what);
        j.kind = AssetKind::Skeleton;
        j.source = base + ".png";
        auto& a = t.pic(base + ".atlas", 0, 0, L::None, std::string("atlas of ") + ss[i].what);
        a.kind = AssetKind::Atlas;
        a.source = base + ".png";
    }
}

// The order of the calls is the order of the rows in every list made from the table. Each shadow
// is added in the same function as its picture, so no group depends on another having run.
std::vector<AssetRecipe> buildManifest() {
    Table t;
    addCommon(t);
    addMenus(t);
    addPatients(t);
    addMouth(t);
    addOperation1(t);
    addOperation2(t);
    addOperation3(t);
    addOperation4(t);
    addBraces(t);
    addParticles(t);
    addSkeletons(t);
    // A member of a local is not moved by a plain return, so without std::move the whole vector
    // would be copied.
    return std::move(t.rows);
}

}  // namespace

const std::vector<AssetRecipe>& assetManifest() {
    // Built on the first call and constant from then on, so references and pointers to its rows
    // stay valid while the program runs. The language makes this first build happen once even when
    // several threads call at the same time.
    static const std::vector<AssetRecipe> table = buildManifest();
    return table;
}

// Searches row by row for the exact file name, extension and letter case included, and gives the
// first match. Callers have to be ready for null when the name is not in the table. The cost grows
// with the table, so keep the pointer rather than asking again in a tight loop.
const AssetRecipe* findAsset(std::string_view name) {
    for (const auto& r : assetManifest())
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<std::string> expectedAssetNames() {
    std::vector<std::string> names;
    for (const auto& r : assetManifest()) names.push_back(r.name);
#if defined(CLINIC_HAS_SOUND_MANIFEST)
    // Sound names are added to this list only, after the table's rows. findAsset and the TSV read
    // the table alone and do not see them.
    for (auto& s : sound::soundAssetNames()) names.push_back(std::string(s));
#endif
    return names;
}

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a kind is added. The question mark is left for a value that is none of the named kinds.
std::string_view kindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture: return "picture";
        case AssetKind::Particle: return "particle";
        case AssetKind::Skeleton: return "skeleton";
        case AssetKind::Atlas: return "atlas";
        case AssetKind::Sound: return "sound";
    }
    return "?";
}

// Fields are written as they are, with no quoting, so a name or description must not hold a tab or
// a line break, or the columns shift. Plists, skeletons and atlases show up with width and height
// 0.
void writeManifestTsv(std::ostream& out) {
    out << "name\tkind\twidth\theight\tdescription\n";
    for (const auto& r : assetManifest())
        out << r.name << '\t' << kindName(r.kind) << '\t' << r.width << '\t' << r.height << '\t'
            << r.shows << '\n';
}

}  // namespace art
