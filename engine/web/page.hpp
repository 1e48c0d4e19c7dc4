// The page's functions (engine/web/clinic_page.js) as C++ sees them.
#pragma once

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
void clinic_event_line(const char* text, int length);
void clinic_done();
// For the tests and benchmarks: each input the game was given (by its kind), and each
// frame presented with the share of the canvas it repainted (0: none).
void clinic_count_input(int kind);
void clinic_count_paint(double share);
void clinic_listen(float designWidth, float designHeight);
int clinic_fit_canvas(float designWidth, float designHeight);  // 1: a new size
}
