// Numbers written as text: script lines, command lines, asset files. The whole text must be
// one plain decimal number (no sign "+", no spaces, no hex, no inf or nan) inside the range
// the caller gives; anything else is refused with the reason, never thrown. Header-only, so
// the fuzz builds of the readers need nothing more.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

struct NumberRange {
    double min = -std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::max();
    bool whole = false;
};

enum class NumberFault { None, NotANumber, OutOfRange };

struct ParsedNumber {
    double value = 0;
    NumberFault fault = NumberFault::None;
    explicit operator bool() const { return fault == NumberFault::None; }
};

namespace detail {
#ifdef CLINIC_NO_FLOAT_FROM_CHARS
// For a C++ library without std::from_chars for doubles (emscripten's): strtod on a copy,
// refusing first what from_chars refuses and strtod would take (spaces, "+", hex).
inline ParsedNumber readDouble(std::string_view text) {
    const bool plain = !text.empty() && text.find_first_of(" \t\n\r\f\v+xX") == std::string_view::npos;
    if (!plain) return {0, NumberFault::NotANumber};
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return {0, NumberFault::NotANumber};
    if (errno == ERANGE) return {0, NumberFault::OutOfRange};
    return {v, NumberFault::None};
}
#endif

template <class T>
ParsedNumber readAs(std::string_view text) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || end != text.data() + text.size()) return {0, NumberFault::NotANumber};
    if (ec == std::errc::result_out_of_range) return {0, NumberFault::OutOfRange};
    if (ec != std::errc()) return {0, NumberFault::NotANumber};
    return {static_cast<double>(v), NumberFault::None};
}

#ifdef CLINIC_NO_FLOAT_FROM_CHARS
template <>
inline ParsedNumber readAs<double>(std::string_view text) { return readDouble(text); }
#endif
}  // namespace detail

[[nodiscard]] inline ParsedNumber parseNumber(std::string_view text, NumberRange range = {}) {
    ParsedNumber n = range.whole ? detail::readAs<long long>(text) : detail::readAs<double>(text);
    if (n && !std::isfinite(n.value)) return {0, NumberFault::NotANumber};
    if (n && (n.value < range.min || n.value > range.max)) return {n.value, NumberFault::OutOfRange};
    return n;
}

}  // namespace engine
