#include <SDL.h>

#include <array>
#include <random>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/grown_up_gate.hpp"
#include "engine/platform/open_address.hpp"

namespace engine {
namespace {

constexpr int kCancel = -1;
constexpr const char* kGateTitle = "For grown-ups";
constexpr std::array<const char*, 10> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

std::string gateMessage(const GrownUpGate& gate, const std::string& url) {
    const std::string step = gate.typed().empty()
                                 ? "Tap the first digit of the answer."
                                 : "You tapped " + gate.typed() + ". Now tap the second digit.";
    return "This leaves the game for " + url + "\n\n" + gate.question() + "\n" + step;
}

// One box: the digit tapped, or kCancel (the cancel button, Escape, the box closed).
int askDigit(const GrownUpGate& gate, const std::string& url) {
    std::array<SDL_MessageBoxButtonData, kDigits.size() + 1> buttons{};
    for (std::size_t d = 0; d < kDigits.size(); ++d) buttons[d] = {0, int(d), kDigits[d]};
    buttons.back() = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"};
    const std::string message = gateMessage(gate, url);
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 SDL_GetKeyboardFocus(),
                                 kGateTitle,
                                 message.c_str(),
                                 int(buttons.size()),
                                 buttons.data(),
                                 nullptr};
    int pressed = kCancel;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        log(std::string("grown-up check: no message box (") + SDL_GetError() + "): the address stays closed");
        return kCancel;
    }
    return pressed;
}

// Taps and moves in the game's window while the boxes were up were not meant for the game.
void dropInputMadeMeanwhile() {
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
    SDL_FlushEvent(SDL_MOUSEBUTTONDOWN);
    SDL_FlushEvent(SDL_MOUSEWHEEL);
    SDL_FlushEvent(SDL_FINGERDOWN);
    SDL_FlushEvent(SDL_FINGERMOTION);
    SDL_FlushEvent(SDL_KEYDOWN);
    SDL_FlushEvent(SDL_KEYUP);
}

}  // namespace

bool openInSystemBrowser(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

bool passGrownUpGate(const std::string& url) {
    GrownUpGate gate(std::random_device{}());
    while (gate.state() == GrownUpGate::State::Asking) {
        const int digit = askDigit(gate, url);
        if (digit == kCancel)
            gate.cancel();
        else
            gate.tap(digit);
    }
    dropInputMadeMeanwhile();
    return gate.state() == GrownUpGate::State::Passed;
}

}  // namespace engine
