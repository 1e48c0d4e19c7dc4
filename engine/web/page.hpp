// The page's functions (engine/web/clinic_page.js) as C++ sees them, and the few of the
// browser's runtime the page's program needs, so that only engine/web speaks emscripten.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

extern "C" {
int clinic_audio_open();
void clinic_audio_music(const char* path, int loop);
void clinic_audio_effect(unsigned id, const char* path, int loop, float gain, float pan);
void clinic_audio_stop(unsigned id);
void clinic_audio_stop_all();
void clinic_audio_volume(int music, float v);

int clinic_storage_get(const char* key);  // INT_MIN when absent
char* clinic_storage_keys();              // newline-separated, to be freed
int clinic_storage_set(const char* key, int value);

int clinic_open_tab(const char* url);
// The grown-up check over the game: shown (or brought up to date) and taken down. Its
// taps come back as clinic_web_gate_tap(digit) and clinic_web_gate_cancel().
void clinic_gate_show(const char* url, const char* question, const char* typed);
void clinic_gate_hide();
// Every sound held (the game paused under the check) or let go again.
void clinic_audio_hold(int held);
// A finished line waits (writePageText); the page takes them all with clinic_web_take_lines().
void clinic_lines_waiting();
void clinic_done();
// For the tests and benchmarks: each input the game was given (by its kind), and each
// frame presented with the share of the canvas it repainted (0: none).
void clinic_count_input(int kind);
void clinic_count_paint(double share);
void clinic_listen(float designWidth, float designHeight);
int clinic_fit_canvas(float designWidth, float designHeight);  // 1: a new size
}

namespace engine {

// The address's query ("?seed=3&autoplay"), empty when it has none.
[[nodiscard]] std::string pageQuery();
// Milliseconds of the page's high-resolution clock.
[[nodiscard]] double pageNowMs();
// A random 32-bit word from the browser (seeds the grown-up check's questions).
[[nodiscard]] std::uint32_t pageRandomWord();
// Calls `frame` before every repaint of the page from now on; returns at once.
void runEveryAnimationFrame(void (*frame)());
// Fits the canvas to the page for a design of `design` points; true when it took a new size
// (and lost its picture).
bool fitPageCanvas(Size design);
// True unless the page says some of the scene's files have not arrived yet.
[[nodiscard]] bool pageHasSceneFiles(const std::string& scene);

// What the page asks of the live game: a digit of the grown-up check tapped, the check
// cancelled, the settings saved as the page goes away, the frame shown drawn whole again.
struct PageCalls {
    std::function<void(int digit)> gateTap;
    std::function<void()> gateCancel;
    std::function<void()> save;
    std::function<void()> redrawWhole;
};
// Replaces the handlers (empty ones are ignored).
void answerPageCalls(PageCalls calls);

// Text for the page's event lines (console.log and <pre id="events">). It waits in the
// module until the page takes it, every finished line at once, when the module hands control
// back: one call into the page for a whole run's lines, not one a line.
void writePageText(std::string_view text);

}  // namespace engine
