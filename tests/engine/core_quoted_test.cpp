// Words from outside as messages quote them: whole when short, else cut with their length
// said, never inside a UTF-8 character.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/quoted.hpp"

namespace {

TEST(Quoted, ShortWordsWholeLongOnesCut) {
    const std::string eighty(80, 'a');
    const std::string accented = std::string(79, 'a') + "\xc3\xa9" + "tail";  // é across the cut
    const struct {
        std::string word, quoted, shortened;
    } cases[] = {
        {"", "''", ""},
        {"HelloWorld/playButton", "'HelloWorld/playButton'", "HelloWorld/playButton"},
        {eighty, "'" + eighty + "'", eighty},
        {eighty + "b", "'" + eighty + "...' (81 bytes)", eighty + "... (81 bytes)"},
        {std::string(1 << 20, 'x'), "'" + std::string(80, 'x') + "...' (1048576 bytes)",
         std::string(80, 'x') + "... (1048576 bytes)"},
        {accented, "'" + std::string(79, 'a') + "...' (85 bytes)", std::string(79, 'a') + "... (85 bytes)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::quoted(c.word), c.quoted) << c.word.substr(0, 100);
        EXPECT_EQ(engine::shortened(c.word), c.shortened) << c.word.substr(0, 100);
    }
}

}  // namespace
