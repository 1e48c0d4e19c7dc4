#include <SDL.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/grown_up_gate.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/open_address.hpp"

namespace engine {
namespace {

constexpr int kCancel = -1;
constexpr const char* kGateTitle = "For grown-ups: ";  // then the question
constexpr std::array<const char*, 10> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// SDL's X11 box takes eight buttons at most: seven digits and cancel.
constexpr std::size_t kOffered = 7;
// The window tests fix the sum (and the digits offered) through this.
constexpr const char* kSeedVariable = "CLINIC_GATE_SEED";

std::uint32_t gateSeed() {
    if (const char* fixed = std::getenv(kSeedVariable)) return std::uint32_t(std::strtoul(fixed, nullptr, 10));
    return std::random_device{}();
}

// The site alone ("play.google.com"): a whole store address would make the box wider than
// the screen, with its Cancel button out of reach.
std::string siteOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    return url.substr(start, url.find('/', start) - start);
}

std::string gateMessage(const GrownUpGate& gate, const std::string& url) {
    const std::string step = gate.typed().empty()
                                 ? "Tap the first digit of the answer."
                                 : "You tapped " + gate.typed() + ". Now tap the second digit.";
    return "This leaves the game for a page of " + siteOf(url) + ".\n\n" + gate.question() + "\n" + step;
}

// One box: the digit tapped, or kCancel (the cancel button, Escape, the box closed).
// Centred on the screen, not over the game's window: X places a box over a window near the
// screen's edge partly off the screen, with its last buttons out of reach.
int askDigit(GrownUpGate& gate, const std::string& url) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const int d : gate.offeredDigits(kOffered)) buttons.push_back({0, d, kDigits[std::size_t(d)]});
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"});
    const std::string message = gateMessage(gate, url);
    const std::string title = kGateTitle + gate.question();
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 nullptr,
                                 title.c_str(),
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
    GrownUpGate gate(gateSeed());
    SDL_Window* game = SDL_GetKeyboardFocus();
    while (gate.state() == GrownUpGate::State::Asking) {
        const int digit = askDigit(gate, url);
        if (digit == kCancel)
            gate.cancel();
        else
            gate.tap(digit);
    }
    dropInputMadeMeanwhile();
    // The game's window takes the keys and the first click again (else that click only
    // gives it the focus back).
    if (game) SDL_RaiseWindow(game);
    return gate.state() == GrownUpGate::State::Passed;
}

}  // namespace engine
