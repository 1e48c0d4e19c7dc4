#include "web/page_stream.hpp"

#include "engine/web/page.hpp"

namespace web {

PageLines::int_type PageLines::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (c == '\n') {
        clinic_event_line(line_.data(), int(line_.size()));
        line_.clear();
    } else {
        line_ += traits_type::to_char_type(c);
    }
    return c;
}

}  // namespace web
