#include "web/page_options.hpp"

#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/number_text.hpp"
#include "engine/core/quoted.hpp"

namespace web {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%2F" and "+" as a browser writes them in an address.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

using Setter = std::function<bool(PageOptions&, const std::string& value)>;

const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> table = {
        {"seed", [](PageOptions& o, const std::string& v) {
             const auto n = engine::parseNumber(v, {.min = 0, .max = UINT32_MAX, .whole = true});
             if (n) o.seed = std::uint32_t(n.value);
             return bool(n);
         }},
        {"autoplay", [](PageOptions& o, const std::string&) { return o.autoplay = true; }},
        {"headless", [](PageOptions& o, const std::string&) { return o.headless = true; }},
        {"bench", [](PageOptions& o, const std::string&) { return o.bench = true; }},
        {"script", [](PageOptions& o, const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"at", [](PageOptions& o, const std::string& v) {
             const auto n = engine::parseNumber(v, {.min = 0, .max = 24 * 3600});
             if (n) o.at = n.value;
             return bool(n);
         }},
    };
    return table;
}

}  // namespace

PageOptions parsePageOptions(std::string_view query, std::string& faults) {
    PageOptions options;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
        if (part.empty()) continue;
        const auto eq = part.find('=');
        const std::string name = decoded(part.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? "" : decoded(part.substr(eq + 1));
        const auto setter = setters().find(name);
        if (setter == setters().end())
            faults += "unknown page parameter " + engine::quoted(name) + "\n";
        else if (!setter->second(options, value))
            faults += "bad value " + engine::quoted(value) + " for page parameter " + engine::quoted(name) + "\n";
    }
    return options;
}

}  // namespace web
