#include "web/page_stream.hpp"

#include <string_view>

#include "engine/web/page.hpp"

namespace web {

PageLines::int_type PageLines::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    xsputn(&one, 1);
    return c;
}

std::streamsize PageLines::xsputn(const char* text, std::streamsize n) {
    const std::string_view rest(text, static_cast<std::size_t>(n));
    for (std::size_t from = 0; from < rest.size();) {
        const std::size_t end = rest.find('\n', from);
        line_.append(rest.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos) break;
        endLine();
        from = end + 1;
    }
    return n;
}

void PageLines::endLine() {
    clinic_event_line(line_.data(), int(line_.size()));
    line_.clear();
}

}  // namespace web
