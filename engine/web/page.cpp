#include "engine/web/page.hpp"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

namespace engine {
namespace {

PageCalls& calls() {
    static PageCalls handlers;
    return handlers;
}

template <typename Handler, typename... Args>
void answer(const Handler& handler, Args... args) {
    if (handler) handler(args...);
}

// Written and not yet taken by the page (the last line may be unfinished), and whether
// the page was told that a finished line waits.
struct WaitingText {
    std::string text;
    bool told = false;
};

WaitingText& waitingText() {
    static WaitingText w;
    return w;
}

// The finished lines last handed to the page, kept until it takes the next ones.
std::string& handedText() {
    static std::string text;
    return text;
}

}  // namespace

void writePageText(std::string_view text) {
    WaitingText& w = waitingText();
    w.text.append(text);
    if (!w.told && text.find('\n') != std::string_view::npos) {
        w.told = true;
        clinic_lines_waiting();
    }
}

std::string pageQuery() { return emscripten_run_script_string("location.search"); }

double pageNowMs() { return emscripten_get_now(); }

std::uint32_t pageRandomWord() { return static_cast<std::uint32_t>(emscripten_random() * 4294967295.0); }

void runEveryAnimationFrame(void (*frame)()) { emscripten_set_main_loop(frame, 0, 0); }

bool fitPageCanvas(Size design) { return clinic_fit_canvas(design.width, design.height) != 0; }

void answerPageCalls(PageCalls handlers) { calls() = std::move(handlers); }

}  // namespace engine

EM_JS(int, clinic_scene_files_here, (const char* scene), {
    return !window.clinicSceneFilesHere || window.clinicSceneFilesHere(UTF8ToString(scene)) ? 1 : 0;
});

namespace engine {
bool pageHasSceneFiles(const std::string& scene) { return clinic_scene_files_here(scene.c_str()) != 0; }
}  // namespace engine

extern "C" {
EMSCRIPTEN_KEEPALIVE void clinic_web_gate_tap(int digit) { engine::answer(engine::calls().gateTap, digit); }
EMSCRIPTEN_KEEPALIVE void clinic_web_gate_cancel() { engine::answer(engine::calls().gateCancel); }
EMSCRIPTEN_KEEPALIVE void clinic_web_save() { engine::answer(engine::calls().save); }
EMSCRIPTEN_KEEPALIVE void clinic_web_redraw_whole() { engine::answer(engine::calls().redrawWhole); }

// The finished lines written since the last call, each ending in a newline; the page
// decodes them before it calls again.
EMSCRIPTEN_KEEPALIVE const char* clinic_web_take_lines() {
    engine::WaitingText& w = engine::waitingText();
    const std::size_t end = w.text.rfind('\n') + 1;  // 0 when no line is finished
    engine::handedText().assign(w.text, 0, end);
    w.text.erase(0, end);
    w.told = false;
    return engine::handedText().c_str();
}
}
