// A word from outside (a script's argument, a command-line value, an address parameter) as a
// message shows it: cut to its first kQuotedChars characters with its whole length said, so
// one huge word cannot make a huge message. Header-only, so the fuzz builds and the page
// need nothing more.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kQuotedChars = 80;

namespace detail {
// The first kQuotedChars bytes, not cut inside a UTF-8 sequence.
inline std::string_view quotedHead(std::string_view word) {
    std::size_t cut = kQuotedChars;
    for (int back = 0; back < 3 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80; ++back) --cut;
    return word.substr(0, cut);
}
inline std::string wordLength(std::string_view word) { return " (" + std::to_string(word.size()) + " bytes)"; }
}  // namespace detail

// The word itself when short enough, else "its first characters... (N bytes)".
[[nodiscard]] inline std::string shortened(std::string_view word) {
    if (word.size() <= kQuotedChars) return std::string(word);
    return std::string(detail::quotedHead(word)) + "..." + detail::wordLength(word);
}

// In single quotes: 'word', or 'its first characters...' (N bytes).
[[nodiscard]] inline std::string quoted(std::string_view word) {
    if (word.size() <= kQuotedChars) return "'" + std::string(word) + "'";
    return "'" + std::string(detail::quotedHead(word)) + "...'" + detail::wordLength(word);
}

}  // namespace engine
