#include "web/page_stream.hpp"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "engine/web/page.hpp"

namespace web {
namespace {

// Written and not yet taken by the page (the last line may be unfinished), and whether
// the page was told that a finished line waits.
struct Waiting {
    std::string text;
    bool told = false;
};

Waiting& waiting() {
    static Waiting w;
    return w;
}

// The finished lines last handed to the page, kept until it takes the next ones.
std::string& handed() {
    static std::string text;
    return text;
}

}  // namespace

PageLines::int_type PageLines::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    xsputn(&one, 1);
    return c;
}

std::streamsize PageLines::xsputn(const char* text, std::streamsize n) {
    Waiting& w = waiting();
    const std::string_view added(text, static_cast<std::size_t>(n));
    w.text.append(added);
    if (!w.told && added.find('\n') != std::string_view::npos) {
        w.told = true;
        clinic_lines_waiting();
    }
    return n;
}

}  // namespace web

// The finished lines written since the last call, each ending in a newline; the page
// decodes them before it calls again.
extern "C" EMSCRIPTEN_KEEPALIVE const char* clinic_web_take_lines() {
    web::Waiting& w = web::waiting();
    const std::size_t end = w.text.rfind('\n') + 1;  // 0 when no line is finished
    web::handed().assign(w.text, 0, end);
    w.text.erase(0, end);
    w.told = false;
    return web::handed().c_str();
}
