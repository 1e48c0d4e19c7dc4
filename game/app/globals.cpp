// The shared game state and the tall layout.
#include "game/app/globals.hpp"

#include <algorithm>

#include "engine/core/layer.hpp"
#include "game/toolkit/generator.hpp"

#ifndef CLINIC_MORE_LINK
#define CLINIC_MORE_LINK ""
#endif
#ifndef CLINIC_RATE_LINK
#define CLINIC_RATE_LINK ""
#endif

namespace {
// Every device gets the tall layout: the offsets and the squeeze of the layer.
constexpr int kTallOffset = 120;
constexpr float kTallScaleY = 0.8f;
}  // namespace

int LEVEL_NO = 0;
int CharNo = 1;
int MUSIC = 1;
bool iPhone5 = true;
int ToolPosI5 = 0;
int BtnPosI5 = 0;
bool is_rect_load = false;
bool is_keyback_clicked = false;
std::string more_link = CLINIC_MORE_LINK;
std::string rate_link = CLINIC_RATE_LINK;
unsigned char TEETHLOCK[15] = {};
int BSTICKNO[15] = {};
engine::Size WinSize{0, 0};
GeneratorClass Gen;

void applyTallLayout(engine::Layer* layer) {
    if (iPhone5) {
        ToolPosI5 = kTallOffset;
        BtnPosI5 = kTallOffset;
        layer->setScaleY(kTallScaleY);
    } else {
        ToolPosI5 = 0;
        BtnPosI5 = 0;
        layer->setScaleY(1);
    }
}

void resetGlobals() {
    LEVEL_NO = 0;
    CharNo = 1;
    MUSIC = 1;
    iPhone5 = true;
    ToolPosI5 = 0;
    BtnPosI5 = 0;
    is_rect_load = false;
    is_keyback_clicked = false;
    more_link = CLINIC_MORE_LINK;
    rate_link = CLINIC_RATE_LINK;
    std::fill(std::begin(TEETHLOCK), std::end(TEETHLOCK), 0);
    std::fill(std::begin(BSTICKNO), std::end(BSTICKNO), 0);
    WinSize = {0, 0};
}
