// The game state that the scenes pass to each other. Process-wide, never saved: every run
// starts with sound on and patient 1.
#pragma once

#include <string>

#include "engine/core/math.hpp"

namespace engine { class Layer; }
class GeneratorClass;

extern int LEVEL_NO;            // scene the next loading screen opens: 0 menu, 1-4 operations, 20 waiting room
constexpr int kLevelWaitingRoom = 20;  // LEVEL_NO of the waiting room
extern int CharNo;              // chosen patient, 1 to 4
extern int MUSIC;               // sound switch; only 1 counts as on
extern bool iPhone5;            // tall layout switch; stays true
extern int ToolPosI5;           // tall-layout offset of tools and furniture (120)
extern int BtnPosI5;            // tall-layout offset of buttons (120)
extern bool is_rect_load;       // ask for an interstitial at the next loading screen
extern bool is_keyback_clicked; // the back key opened the popup since the last loading screen
extern std::string more_link;   // more-games address, fixed at build time
extern std::string rate_link;   // rating address, fixed at build time
extern unsigned char TEETHLOCK[15];
extern int BSTICKNO[15];
extern engine::Size WinSize;    // device frame in pixels, read at launch
extern GeneratorClass Gen;

// The tall layout every full-screen scene applies before placing anything: offsets of 120
// and a vertical layer scale of 0.8 (about the screen centre).
void applyTallLayout(engine::Layer* layer);

// Back to the initial values (tests and the headless runner start each run afresh).
void resetGlobals();
