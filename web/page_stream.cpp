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
    engine::writePageText(std::string_view(text, static_cast<std::size_t>(n)));
    return n;
}

}  // namespace web
