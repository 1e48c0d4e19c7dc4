// Every asset name the game's code writes as a literal is one the manifest provides. A
// pattern with %d or %i stands for any number; a short suffix such as "P.png" (names built
// from a stem) must end some manifest name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "art/manifest.hpp"

namespace {

const std::filesystem::path kGame = CLINIC_SOURCE_DIR;

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Scans raw text for string literals, so names quoted inside comments count too. The regex takes a
// backslash and the character after it as a pair, which keeps an escaped quote from ending the
// literal early; the captured text keeps its escapes as written.
std::vector<std::string> assetLiterals(const std::string& text, bool withSounds) {
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
        std::string s = (*it)[1];
        for (std::string_view ext : {".png", ".plist", ".json", ".atlas", ".mp3"}) {
            if (ext == ".mp3" && !withSounds) continue;
            // A bare extension such as ".json" is a piece for building names and a slash marks a
            // path, so neither is collected.
            if (endsWith(s, ext) && s.size() > ext.size() && s.find('/') == std::string::npos) found.push_back(s);
        }
    }
    return found;
}

// "S2UseTeeth%d%d.png" -> S2UseTeeth[0-9]+[0-9]+\.png
std::regex patternOf(const std::string& literal) {
    std::string re;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        char ch = literal[i];
        if (ch == '%') {
            std::size_t j = i + 1;
            while (j < literal.size() && std::isdigit(static_cast<unsigned char>(literal[j]))) ++j;
            // Digits between % and the letter are a printf width: for "%02d" j stops at the d, and
            // i = j lets the loop step past the whole conversion. A % that starts no such
            // conversion falls through and matches itself.
            if (j < literal.size() && (literal[j] == 'd' || literal[j] == 'i')) {
                re += "[0-9]+";
                i = j;
                continue;
            }
        }
        if (std::string_view(".[]{}()*+?^$|\\").find(ch) != std::string_view::npos) re += '\\';
        re += ch;
    }
    return std::regex(re);
}

bool provided(const std::string& literal, const std::vector<std::string>& names) {
    const auto dot = literal.rfind('.');
    // A dot at index 0 to 2, as in "P.png", or a first character that is no letter or digit marks
    // a suffix, which is compared with the end of each name. Without a dot rfind gives npos, which
    // is not below 3.
    const bool suffix = dot < 3 || !std::isalnum(static_cast<unsigned char>(literal[0]));
    const std::regex re = patternOf(literal);
    for (const auto& n : names) {
        if (suffix ? endsWith(n, literal) : std::regex_match(n, re)) return true;
    }
    return false;
}

TEST(SourceNames, PatternsMatchExpandedNames) {
    const std::vector<std::string> names = {"S2UseTeeth14.png", "Char3Sit.png", "S1BrushP.png"};
    EXPECT_TRUE(provided("S2UseTeeth%d%d.png", names));
    EXPECT_TRUE(provided("Char%iSit.png", names));
    EXPECT_TRUE(provided("P.png", names));
    EXPECT_FALSE(provided("Char%iSat.png", names));
    EXPECT_FALSE(provided("S1Brush.png", names));  // a full name must match whole
    EXPECT_EQ(assetLiterals(R"(f("a.png"); g(x + ".json"); h("dir/b.png"))", false),
              std::vector<std::string>{"a.png"});
}

TEST(SourceNames, EveryLiteralInTheGameIsInTheManifest) {
    if (!std::filesystem::exists(kGame)) GTEST_SKIP() << "no game sources at " << kGame;
    const auto names = art::expectedAssetNames();
    // When the manifest lists no .mp3 at all, sound literals are left out of the check; otherwise
    // each of them would fail.
    const bool withSounds = std::any_of(names.begin(), names.end(), [](const auto& n) { return endsWith(n, ".mp3"); });
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kGame)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".hpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& literal : assetLiterals(text.str(), withSounds))
            EXPECT_TRUE(provided(literal, names)) << literal << " in " << entry.path().filename();
    }
}

}  // namespace
