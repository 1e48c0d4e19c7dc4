/*
 * Builds animated 2D skeletons in code and writes each as a JSON description, a text atlas and a
 * PNG sheet. A name selects a rig function, which adds bones, slots and keyframes as JSON and
 * queues one drawing callback per picture. writeSkeleton then gives the pictures places on the
 * page, runs the callbacks and copies the results into the sheet. Packing has to come before
 * drawing, since the atlas and the copy both use the places it sets. Attachment names tie the
 * outputs together, so a picture has the same name in the JSON skin and in the atlas.
 */
#include "art/gen/skeletons.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>

#include <nlohmann/json.hpp>

#include "art/gen/canvas.hpp"
#include "art/gen/people.hpp"
#include "art/gen/shapes.hpp"

namespace art {
namespace {

using Json = nlohmann::ordered_json;
using Draw = std::function<void(cairo_t*, double w, double h)>;

const Colour kWhite{255, 255, 255};

// One picture for the sheet. w and h are its pixel size there and also what draw receives; x and y
// stay 0 until pack sets them.
struct Region {
    std::string name;
    int w, h;
    Draw draw;
    int x = 0, y = 0;  // place in the page, top-left, y down
};

// Collects one skeleton. The JSON members go into the document as they are, while regions feeds
// the sheet and atlas. A Rig without regions means that no recipe exists, which writeSkeleton
// checks for.
struct Rig {
    Json bones = Json::array();
    Json slots = Json::array();
    Json skin = Json::object();
    Json animations = Json::object();
    std::vector<Region> regions;
    int width = 0, height = 0;

    // x and y are relative to the parent bone. The root passes a null parent, which leaves the key
    // out. Add parents before their children, as the rigs below do.
    void bone(const char* name, const char* parent, double x, double y, double length = 0, double rotation = 0) {
        Json b{{"name", name}};
        if (parent) b["parent"] = parent;
        b["x"] = x;
        b["y"] = y;
        b["rotation"] = rotation;
        b["scaleX"] = 1;
        b["scaleY"] = 1;
        b["length"] = length;
        bones.push_back(b);
    }
    // A slot with one or more attachments; the first is shown at rest.
    void slot(const char* name, const char* bone, std::vector<std::string> attachments, double x, double y, int w, int h,
              std::vector<Draw> draws, double rotation = 0) {
        // Slots are drawn in the order they are added, so later ones cover earlier ones.
        // attachments must not be empty, and draws needs an entry for each of them because the two
        // are matched by index.
        slots.push_back({{"name", name}, {"bone", bone}, {"attachment", attachments.front()}});
        // ordered_json keeps its members in a vector, so adding another skin entry while this
        // reference is in use could leave it dangling.
        Json& entry = skin[name];
        for (std::size_t i = 0; i < attachments.size(); ++i) {
            // Attachments of one slot share position and size, which lets open and shut eyes swap
            // without a jump. The size shown on screen is stored here, apart from the region's
            // pixel size.
            entry[attachments[i]] = {{"x", x}, {"y", y}, {"rotation", rotation}, {"width", w}, {"height", h}};
            regions.push_back({attachments[i], w, h, draws[i]});
        }
    }
};

Json keys(std::initializer_list<std::pair<double, double>> timeAngle) {
    Json a = Json::array();
    for (auto [t, v] : timeAngle) a.push_back({{"time", t}, {"angle", v}});
    return a;
}
Json moves(std::initializer_list<std::tuple<double, double, double>> timeXY) {
    Json a = Json::array();
    for (auto [t, x, y] : timeXY) a.push_back({{"time", t}, {"x", x}, {"y", y}});
    return a;
}
// Builds an attachment track: open at 0, shut for 0.15 s at each given time, and a closing open
// key at length. blinks({2.2}, 3, ...) gives open at 0, shut at 2.2, open at 2.35 and 3. Give
// times in rising order, more than 0.15 apart and ending before length - 0.15, so the keys stay
// sorted.
Json blinks(std::initializer_list<double> shutTimes, double length, const char* open, const char* shut) {
    Json a = Json::array();
    a.push_back({{"time", 0}, {"name", open}});
    for (double t : shutTimes) {
        a.push_back({{"time", t}, {"name", shut}});
        a.push_back({{"time", t + 0.15}, {"name", open}});
    }
    a.push_back({{"time", length}, {"name", open}});
    return a;
}

// ---- the patients ------------------------------------------------------------------

// The waiting room seats its rows 200-235 points apart in a layer squashed to 0.8, so a
// child is sized to that gap: from the hips (the skeleton's origin, on the seat) the face
// and hair span 115 to 250, so a front-row child's hair stays below the chin behind it.
constexpr double kHeadU = 56;           // head radius
constexpr double kHipWidth = 44;        // between the leg bones
constexpr double kTorsoW = 112, kTorsoH = 108;
constexpr double kShoulderX = 50, kShoulderY = 92;
constexpr double kNeckY = 104;          // head bone above the torso bone
// The head is 112 across, so the box leaves 34 on each side for hair. Drawing it 8 below centre
// leaves 37 above the head and 21 below.
constexpr int kHeadBoxW = 180, kHeadBoxH = 170;
constexpr double kHeadBoxY = 75;        // head region centre above the head bone
constexpr double kHeadDrawDrop = 8;     // head centre below its region's centre
constexpr double kEyeDrawDrop = 4;      // eye line below the eye region's centre
constexpr double kHeadCentreY = kHeadBoxY - kHeadDrawDrop;  // above the head bone
// Works out at 67 + 18.48 + 4 = 89.48. The eyes are drawn 4 below their region's centre, so they
// land 18.48 above the head's centre, a third of its radius. Change the drop here and in the eye
// callbacks together.
constexpr double kEyesY = kHeadCentreY + 0.33 * kHeadU + kEyeDrawDrop;

// Repeats the brow positions that drawEyes uses for a sad face, for the shut eyes, which do not go
// through drawEyes. The 0.557 is half of the 1.114 eye spacing and 0.17 is the eye radius, so
// alter them together or the brows jump at each blink.
void sadBrows(cairo_t* cr, double cx, double cy, double u) {
    cairo_set_line_width(cr, std::max(2.0, u * 0.05));
    setColour(cr, {60, 40, 50});
    for (int s : {-1, 1}) {
        double x = cx + s * 0.557 * u, r = 0.17 * u;
        cairo_move_to(cr, x - s * r * 0.9, cy + r * 1.55);
        cairo_line_to(cr, x + s * r * 0.9, cy + r * 1.25);
    }
    cairo_stroke(cr);
}

// Builds a seated child from a look that supplies the colours and the girl or boy variant. The
// hips are the origin; torso and legs hang from them, and head and arms from the torso, so moving
// a parent carries the rest along.
Rig patientRig(const PatientLook& l) {
    Rig rig;
    rig.width = 190;
    rig.height = 340;
    rig.bone("root", nullptr, 0, 0);
    rig.bone("hips", "root", 0, 0, 16);
    rig.bone("leg_l", "hips", -kHipWidth / 2, 4, 80);
    rig.bone("leg_r", "hips", kHipWidth / 2, 4, 80);
    rig.bone("torso", "hips", 0, 4, kNeckY, 0);
    rig.bone("arm_l", "torso", -kShoulderX, kShoulderY, 80);
    rig.bone("arm_r", "torso", kShoulderX, kShoulderY, 80);
    rig.bone("head", "torso", 0, kNeckY, 110);

    // For a girl this is the skirt colour, a darker shade of her top.
    const Colour trousers = l.girl ? darker(l.top, 0.25) : Colour{70, 90, 150};
    // Shin and shoe hanging down in front of the seat, the knee at the top.
    auto leg = [l, trousers](cairo_t* cr, double w, double h) {
        roundRectPath(cr, 5, 22, w - 10, h - 26, 14);
        fillOutlined(cr, l.girl ? l.skin : trousers, 2.5);
        if (l.girl) {  // skirt hem over the knee
            roundRectPath(cr, 1, h - 22, w - 2, 20, 8);
            fillOutlined(cr, trousers, 2.5);
        }
        roundRectPath(cr, 4, 2, w - 8, 26, 10);
        fillOutlined(cr, {250, 250, 250}, 2.5);
        roundRectPath(cr, 1, 0, w - 2, 14, 7);
        fillOutlined(cr, l.girl ? Colour{230, 80, 110} : Colour{80, 80, 90}, 2.5);
    };
    auto torso = [l](cairo_t* cr, double w, double h) {
        // The neck goes first so the collar hides its lower half: it spans y 88 to 108 of the
        // region and the top reaches 98.
        roundRectPath(cr, w / 2 - 14, h - 20, 28, 20, 6);  // neck
        fillOutlined(cr, l.skin, 2.5);
        cairo_move_to(cr, 5, 3);
        cairo_curve_to(cr, 0, h * 0.7, 15, h - 10, w / 2, h - 10);
        cairo_curve_to(cr, w - 15, h - 10, w, h * 0.7, w - 5, 3);
        cairo_close_path(cr);
        fillOutlined(cr, l.top, 3);
        drawTooth(cr, w / 2, h * 0.45, w * 0.22, w * 0.26, kWhite, true, 2);
        drawMouthLine(cr, w / 2, h * 0.44, w * 0.08, Mood::Sad, 1.5);
    };
    // Sleeve from the shoulder, the hand resting on the lap at the bottom.
    auto arm = [l](cairo_t* cr, double w, double h) {
        roundRectPath(cr, 3, 18, w - 6, h - 21, 12);
        fillOutlined(cr, l.top, 2.5);
        ellipsePath(cr, w / 2, 13, w / 2 - 2, 12);
        fillOutlined(cr, l.skin, 2.5);
    };
    auto head = [l](cairo_t* cr, double w, double h) {
        drawHead(cr, l, w / 2, h / 2 - kHeadDrawDrop, kHeadU, Mood::Sad, false, false);
    };
    auto eyesOpen = [](cairo_t* cr, double w, double h) {
        drawEyes(cr, w / 2, h / 2 - kEyeDrawDrop, 1.114 * kHeadU, 0.17 * kHeadU, Mood::Sad);
    };
    auto eyesShut = [l](cairo_t* cr, double w, double h) {
        // The lids are positioned from the head's centre, so this steps down from the eye line by
        // the same 0.33 radii that kEyesY adds.
        drawEyeLids(cr, l, w / 2, h / 2 - kEyeDrawDrop - 0.33 * kHeadU, kHeadU);
        sadBrows(cr, w / 2, h / 2 - kEyeDrawDrop, kHeadU);
    };

    // The picture is centred 40 below the knee bone and is 96 high, so it runs from 8 above the
    // joint to 88 below. The overlap hides the joint while the leg swings.
    rig.slot("leg_l", "leg_l", {"leg_l"}, 0, -40, 40, 96, {leg});
    rig.slot("leg_r", "leg_r", {"leg_r"}, 0, -40, 40, 96, {leg});
    // Spans from 2 below the torso bone to 106 above it, just past the head bone at 104, so no gap
    // opens at the neck.
    rig.slot("torso", "torso", {"torso"}, 0, kTorsoH / 2 - 2, int(kTorsoW), int(kTorsoH), {torso});
    rig.slot("arm_l", "arm_l", {"arm_l"}, 0, -38, 32, 92, {arm}, -5);
    rig.slot("arm_r", "arm_r", {"arm_r"}, 0, -38, 32, 92, {arm}, 5);
    rig.slot("head", "head", {"head"}, 0, kHeadBoxY, kHeadBoxW, kHeadBoxH, {head});
    // Eyes have a slot of their own above the head, so a blink swaps one small picture instead of
    // the whole head.
    rig.slot("eyes", "head", {"eyes_open", "eyes_shut"}, 0, kEyesY, 100, 46, {eyesOpen, eyesShut});

    // Breathing, a sad little rock, swinging legs and a blink.
    rig.animations["Sit_Sad_EB"] = {
        {"bones",
         {{"torso", {{"rotate", keys({{0, 0}, {1.5, -2}, {3, 0}})},
                     {"scale", Json::array({{{"time", 0}, {"x", 1}, {"y", 1}}, {{"time", 1.5}, {"x", 1.015}, {"y", 1.04}}, {{"time", 3}, {"x", 1}, {"y", 1}}})}}},
          {"head", {{"rotate", keys({{0, 0}, {0.75, 4}, {2.25, -4}, {3, 0}})}, {"translate", moves({{0, 0, 0}, {1.5, 0, 3}, {3, 0, 0}})}}},
          {"arm_l", {{"rotate", keys({{0, 0}, {1.5, 3}, {3, 0}})}}},
          {"arm_r", {{"rotate", keys({{0, 0}, {1.5, -3}, {3, 0}})}}},
          {"leg_l", {{"rotate", keys({{0, 0}, {1, 7}, {2, -5}, {3, 0}})}}},
          {"leg_r", {{"rotate", keys({{0, 0}, {1, -5}, {2, 7}, {3, 0}})}}}}},
        {"slots", {{"eyes", {{"attachment", blinks({2.2}, 3, "eyes_open", "eyes_shut")}}}}}};
    // A 4 s variant that rocks from the hips, which carries legs and torso along, so the legs need
    // no tracks. The head leans the other way: at 1 s the hips turn 3 and the head -5, leaving it
    // tilted by -2.
    rig.animations["Sit_Sad_EB2"] = {
        {"bones",
         {{"hips", {{"rotate", keys({{0, 0}, {1, 3}, {3, -3}, {4, 0}})}}},
          {"torso", {{"scale", Json::array({{{"time", 0}, {"x", 1}, {"y", 1}}, {{"time", 2}, {"x", 1.015}, {"y", 1.045}}, {{"time", 4}, {"x", 1}, {"y", 1}}})}}},
          {"head", {{"rotate", keys({{0, 0}, {1, -5}, {3, 5}, {4, 0}})}, {"translate", moves({{0, 0, 0}, {2, 0, 4}, {4, 0, 0}})}}},
          {"arm_l", {{"rotate", keys({{0, 0}, {2, 5}, {4, 0}})}}},
          {"arm_r", {{"rotate", keys({{0, 0}, {2, -5}, {4, 0}})}}}}},
        {"slots", {{"eyes", {{"attachment", blinks({1.2, 3.2}, 4, "eyes_open", "eyes_shut")}}}}}};
    return rig;
}

// ---- the cheerful tooth of the loading screen and the menu -----------------------------

void mascot(cairo_t* cr, double w, double h, bool eyesOpen) {
    // The 6 pixel margin on each side has to hold the outline, which shows 5 outside the path.
    drawTooth(cr, w / 2, h / 2, w - 12, h - 12, kWhite, true, 5);
    // Skipped for the menu, where the eyes are a separate slot that can blink.
    if (eyesOpen) drawEyes(cr, w / 2, h * 0.66, w * 0.3, w * 0.07, Mood::Happy);
    drawMouthLine(cr, w / 2, h * 0.5, w * 0.28, Mood::Happy, 4);
    for (int s : {-1, 1}) ellipsePath(cr, w / 2 + s * w * 0.27, h * 0.55, w * 0.06, w * 0.035), fillPlain(cr, {255, 140, 160}, 0.6);
}

void toothbrush(cairo_t* cr, double w, double h) {
    drawBar(cr, {float(w * 0.3), float(h / 2)}, {float(w - 8), float(h / 2)}, h * 0.35, {255, 140, 180});
    roundRectPath(cr, 4, h * 0.3, w * 0.32, h * 0.3, 5);
    fillOutlined(cr, {255, 140, 180}, 2.5);
    // Bristles sit 0.06 w apart and are 0.045 w wide, so the row scales with the picture and stays
    // within the head's width at both sizes used.
    for (int i = 0; i < 5; ++i) {
        roundRectPath(cr, 6 + i * w * 0.06, h * 0.55, w * 0.045, h * 0.4, 2);
        fillOutlined(cr, i % 2 ? Colour{130, 200, 255} : kWhite, 1.5);
    }
}

// Places bones in 768 x 1024 screen coordinates from a root at the corner. The shadow hangs from
// the root, not the tooth, so it stays on the ground while the tooth hops.
Rig loadingRig() {
    Rig rig;
    rig.width = 768;
    rig.height = 1024;
    rig.bone("root", nullptr, 0, 0);
    rig.bone("bg", "root", 384, 512);
    rig.bone("tooth", "root", 384, 540, 120);
    rig.bone("orbit", "root", 384, 600);
    rig.bone("dot1", "root", 324, 300);
    rig.bone("dot2", "root", 384, 300);
    rig.bone("dot3", "root", 444, 300);
    auto bg = [](cairo_t* cr, double w, double h) {
        vGradient(cr, 0, 0, w, h, {255, 225, 240}, {150, 220, 255});
        // The remainders scatter the sparkles in a fixed pattern, so repeated runs draw the same
        // picture. The region must be wider than 16 and taller than 20, or the divisor drops to 0
        // or below.
        for (int i = 0; i < 8; ++i) drawSparkle(cr, 8 + (i * 37) % int(w - 16), 10 + (i * 53) % int(h - 20), 5, 0.7);
    };
    auto shadow = [](cairo_t* cr, double w, double h) { ellipsePath(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2), fillPlain(cr, {60, 60, 120}, 0.25); };
    auto tooth = [](cairo_t* cr, double w, double h) { mascot(cr, w, h, true); };
    auto dot = [](cairo_t* cr, double w, double h) { drawStar(cr, w / 2, h / 2, w / 2 - 3, {255, 214, 70}); };
    rig.slot("bg", "bg", {"bg"}, 0, 0, 768, 1024, {bg});
    // Must follow the bg slot directly, since it edits the last region added. The skin keeps 768 x
    // 1024, so the 96 x 128 picture is enlarged 8 times both ways without distortion.
    rig.regions.back().w = 96;  // a soft gradient: a small region stretched over the screen
    rig.regions.back().h = 128;
    rig.slot("shadow", "root", {"shadow"}, 384, 410, 200, 40, {shadow});
    rig.slot("tooth", "tooth", {"tooth"}, 0, 0, 220, 250, {tooth});
    // Sits 190 to the side of the orbit bone, so turning that bone swings the brush round the
    // tooth in a circle.
    rig.slot("brush", "orbit", {"brush"}, 190, 0, 160, 50, {toothbrush}, 90);
    for (const char* d : {"dot1", "dot2", "dot3"}) rig.slot(d, d, {std::string(d)}, 0, 0, 50, 50, {dot});

    // Two hops of 0.8 s each. The tooth is squashed to 1.1 x 0.9 at 0, 0.8 and 1.6, the moments it
    // is on the ground. The orbit is keyed in quarter turns, because 0 and -360 alone would
    // describe the same pose twice and leave the direction open.
    Json bones{
        {"tooth", {{"translate", moves({{0, 0, 0}, {0.4, 0, 70}, {0.8, 0, 0}, {1.2, 0, 70}, {1.6, 0, 0}})},
                   {"scale", Json::array({{{"time", 0}, {"x", 1.1}, {"y", 0.9}}, {{"time", 0.15}, {"x", 1}, {"y", 1}},
                                          {{"time", 0.8}, {"x", 1.1}, {"y", 0.9}}, {{"time", 0.95}, {"x", 1}, {"y", 1}},
                                          {{"time", 1.6}, {"x", 1.1}, {"y", 0.9}}})}}},
        {"orbit", {{"rotate", keys({{0, 0}, {0.4, -90}, {0.8, -180}, {1.2, -270}, {1.6, -360}})}}}};
    const char* dots[3] = {"dot1", "dot2", "dot3"};
    for (int i = 0; i < 3; ++i) {
        // Staggers the dots: they peak at 0.2, 0.6 and 1.0 s and are small again 0.2 s later. The
        // turn of -72 degrees is a fifth of a circle, so a five-pointed star has the same outline
        // at the end as at the start and the loop shows no jump.
        double t0 = i * 0.4;
        bones[dots[i]] = {{"scale", Json::array({{{"time", 0}, {"x", 0.6}, {"y", 0.6}}, {{"time", t0 + 0.2}, {"x", 1.3}, {"y", 1.3}},
                                                  {{"time", t0 + 0.4}, {"x", 0.6}, {"y", 0.6}}, {{"time", 1.6}, {"x", 0.6}, {"y", 0.6}}})},
                          {"rotate", keys({{0, 0}, {1.6, -72}})}};
    }
    rig.animations["Idle"] = {{"bones", bones}};
    return rig;
}

// The menu mascot stands left of the play button; the node sits at (-150, -25).
Rig menuRig() {
    Rig rig;
    rig.width = 300;
    rig.height = 420;
    rig.bone("root", nullptr, 0, 0);
    // The body bone lies at the bottom edge of the body picture, so scaling it stretches the
    // mascot upwards from the feet.
    rig.bone("body", "root", 360, 300, 120);
    rig.bone("leg_l", "body", -45, 12, 60);
    rig.bone("leg_r", "body", 45, 12, 60);
    rig.bone("arm_l", "body", -100, 120, 80, 0);
    rig.bone("arm_r", "body", 100, 130, 80, 0);
    auto shadow = [](cairo_t* cr, double w, double h) { ellipsePath(cr, w / 2, h / 2, w / 2 - 2, h / 2 - 2), fillPlain(cr, {40, 60, 40}, 0.3); };
    auto shoe = [](cairo_t* cr, double w, double h) {
        roundRectPath(cr, 4, 2, w - 8, h - 4, h / 2 - 2);
        fillOutlined(cr, {80, 140, 235}, 3);
    };
    auto arm = [](cairo_t* cr, double w, double h) {
        // The hand is at the top of the picture, which suits the raised right arm; the left arm
        // uses the same drawing turned by 180 so that its hand hangs down.
        drawBar(cr, {float(w / 2), 16}, {float(w / 2), float(h - 16)}, w * 0.45, kWhite);
        ellipsePath(cr, w / 2, h - 16, w / 2 - 3, w / 2 - 3);
        fillOutlined(cr, kWhite, 3);
    };
    auto body = [](cairo_t* cr, double w, double h) { mascot(cr, w, h, false); };
    auto eyesOpen = [](cairo_t* cr, double w, double h) { drawEyes(cr, w / 2, h / 2, 66, 15, Mood::Happy); };
    auto eyesShut = [](cairo_t* cr, double w, double h) {
        cairo_set_line_width(cr, 5);
        setColour(cr, {60, 40, 50});
        for (int s : {-1, 1}) {
            // Keeps the two lids separate; otherwise a line would join them across the face. From
            // 3.4 to 6.0 radians the arc covers the lower part of the circle, a cheerful shut eye.
            cairo_new_sub_path(cr);
            cairo_arc(cr, w / 2 + s * 33, h / 2 + 4, 13, 3.4, 6.0);
        }
        cairo_stroke(cr);
    };
    rig.slot("shadow", "root", {"shadow"}, 360, 300, 230, 40, {shadow});
    rig.slot("leg_l", "leg_l", {"shoe_l"}, -6, -4, 70, 34, {shoe});
    rig.slot("leg_r", "leg_r", {"shoe_r"}, 6, -4, 70, 34, {shoe});
    // Added before the body so that the body covers its shoulder. The right arm and brush come
    // after it and pass in front.
    rig.slot("arm_l", "arm_l", {"arm_l"}, 0, -30, 40, 100, {arm}, 180);
    rig.slot("body", "body", {"body"}, 0, 125, 220, 250, {body});
    rig.slot("arm_r", "arm_r", {"arm_r"}, 0, 40, 40, 100, {arm});
    // Fixed to the arm bone beyond the hand, so it follows the wave without keys of its own.
    rig.slot("brush", "arm_r", {"brush"}, 0, 110, 120, 38, {toothbrush}, 80);
    // The body picture starts at the bone and is 250 high, so 165 is the 0.66 h where mascot would
    // put the eyes; the spacing of 66 likewise matches 0.3 of its 220 width.
    rig.slot("eyes", "body", {"eyes_open", "eyes_shut"}, 0, 125 + 40, 120, 60, {eyesOpen, eyesShut});
    // Two breaths and one double wave in 3.2 s, with equal first and last keys for a smooth loop.
    // The blink at 2.6 falls after the waving.
    rig.animations["Idle"] = {
        {"bones",
         {{"body", {{"scale", Json::array({{{"time", 0}, {"x", 1}, {"y", 1}}, {{"time", 0.8}, {"x", 1.02}, {"y", 1.05}},
                                           {{"time", 1.6}, {"x", 1}, {"y", 1}}, {{"time", 2.4}, {"x", 1.02}, {"y", 1.05}},
                                           {{"time", 3.2}, {"x", 1}, {"y", 1}}})},
                    {"translate", moves({{0, 0, 0}, {0.8, 0, 6}, {1.6, 0, 0}, {2.4, 0, 6}, {3.2, 0, 0}})}}},
          {"arm_r", {{"rotate", keys({{0, -20}, {0.3, -60}, {0.6, -20}, {0.9, -60}, {1.2, -20}, {1.6, -35}, {3.2, -20}})}}},
          {"arm_l", {{"rotate", keys({{0, 0}, {1.6, 8}, {3.2, 0}})}}}}},
        {"slots", {{"eyes", {{"attachment", blinks({2.6}, 3.2, "eyes_open", "eyes_shut")}}}}}};
    return rig;
}

// Matches the fixed names first, then the patients by the skeleton name in their look. An unknown
// name yields an empty Rig.
Rig rigFor(const std::string& name) {
    if (name == "loading") return loadingRig();
    if (name == "MainScrn") return menuRig();
    for (int i = 1; i <= 4; ++i)
        if (name == patientLook(i).skeleton) return patientRig(patientLook(i));
    return {};
}

// Fills the page in rows, tallest pictures first, and returns false if the last row runs off the
// bottom. On a page 200 wide, a 180 x 170 head goes at (2, 2); a torso 112 wide would need 298, so
// it starts a new row at y = 2 + 170 + 2 = 174. Only the height is tested at the end, so a region
// may be at most pageW - 4 wide.
bool pack(std::vector<Region>& regions, int pageW, int pageH) {
    // Sorting pointers leaves the regions themselves in slot order for the atlas. The stable sort
    // keeps equal heights in that order too, so the layout is repeatable.
    std::vector<Region*> order;
    for (auto& r : regions) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->h > b->h; });
    // The gap of 2 pixels keeps linear filtering from picking up colour from a neighbour.
    int x = 2, y = 2, rowH = 0;
    for (auto* r : order) {
        if (x + r->w + 2 > pageW) {
            x = 2;
            y += rowH + 2;
            rowH = 0;
        }
        r->x = x;
        r->y = y;
        x += r->w + 2;
        rowH = std::max(rowH, r->h);
    }
    return y + rowH + 2 <= pageH;
}

}  // namespace

// A name added here also needs a branch in rigFor and a manifest entry for its .png, or
// writeSkeleton refuses it.
std::vector<std::string> skeletonNames() { return {"loading", "MainScrn", "girl_1", "boy_2", "boy_1", "girl_2"}; }

// Writes the three outputs into dir, which must exist because ofstream creates no folders. A
// missing recipe or page, or a layout that does not fit, returns false before anything is written.
bool writeSkeleton(const std::string& name, const std::filesystem::path& dir) {
    Rig rig = rigFor(name);
    const AssetRecipe* page = findAsset(name + ".png");
    if (rig.regions.empty() || !page) {
        std::cerr << "clinic_artgen: no skeleton recipe for " << name << "\n";
        return false;
    }
    if (!pack(rig.regions, page->width, page->height)) {
        std::cerr << "clinic_artgen: " << name << " regions do not fit their " << page->width << "x" << page->height << " page\n";
        return false;
    }
    Canvas sheet(page->width, page->height);
    std::string atlas = name + ".png\nsize: " + std::to_string(page->width) + "," + std::to_string(page->height) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const auto& r : rig.regions) {
        // Each picture gets its own canvas, so strokes that overrun are cut at its edge and cannot
        // spill onto a neighbour in the sheet.
        Canvas part(r.w, r.h);
        r.draw(part.cr(), r.w, r.h);
        cairo_t* cr = sheet.cr();
        cairo_save(cr);
        // Region places count from the top left with y down, while the canvas is drawn y up. The
        // identity matrix returns to raw pixels, so the copy lands where the atlas says, unscaled.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, part.surface(), r.x, r.y);
        cairo_paint(cr);
        cairo_restore(cr);
        const std::string size = std::to_string(r.w) + ", " + std::to_string(r.h);
        // pack does not turn or trim pictures, so rotate is false, orig repeats size and the
        // offset is zero.
        atlas += r.name + "\n  rotate: false\n  xy: " + std::to_string(r.x) + ", " + std::to_string(r.y) + "\n  size: " + size +
                 "\n  orig: " + size + "\n  offset: 0, 0\n  index: -1\n";
    }
    Json doc{{"skeleton", {{"width", rig.width}, {"height", rig.height}}},
             {"bones", rig.bones},
             {"slots", rig.slots},
             {"skins", {{"default", rig.skin}}},
             {"animations", rig.animations}};
    // Binary mode keeps plain newlines on all platforms, so the output does not depend on where it
    // is generated.
    std::ofstream(dir / (name + ".json"), std::ios::binary) << doc.dump(1) << "\n";
    std::ofstream(dir / (name + ".atlas"), std::ios::binary) << atlas;
    return sheet.savePng(dir / (name + ".png"));
}

}  // namespace art
