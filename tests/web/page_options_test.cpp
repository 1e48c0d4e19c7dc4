// The page's address parameters, read as the runner's options are.
#include <gtest/gtest.h>

#include "web/page_options.hpp"

namespace {

TEST(PageOptions, ParametersAsTheAddressWritesThem) {
    struct Case {
        const char* query;
        std::uint32_t seed;
        bool autoplay, headless;
        const char* script;
        double at;  // -1: none
        const char* faults;
    };
    const Case cases[] = {
        {"", 1, false, false, "", -1, ""},
        {"?seed=7", 7, false, false, "", -1, ""},
        {"?autoplay&headless&seed=1", 1, true, true, "", -1, ""},
        {"?script=my%20taps.txt", 1, false, false, "my taps.txt", -1, ""},
        {"?at=8", 1, false, false, "", 8, ""},
        {"?at=0.5&seed=4294967295", 4294967295u, false, false, "", 0.5, ""},
        {"?seed=-1&at=soon", 1, false, false, "", -1,
         "bad value '-1' for page parameter 'seed'\nbad value 'soon' for page parameter 'at'\n"},
        {"?seed=1.5&&fast", 1, false, false, "", -1,
         "bad value '1.5' for page parameter 'seed'\nunknown page parameter 'fast'\n"},
        {"?script=", 1, false, false, "", -1, "bad value '' for page parameter 'script'\n"},
    };
    for (const Case& c : cases) {
        std::string faults;
        const web::PageOptions o = web::parsePageOptions(c.query, faults);
        EXPECT_EQ(o.seed, c.seed) << c.query;
        EXPECT_EQ(o.autoplay, c.autoplay) << c.query;
        EXPECT_EQ(o.headless, c.headless) << c.query;
        EXPECT_EQ(o.script, c.script) << c.query;
        EXPECT_EQ(o.at.value_or(-1), c.at) << c.query;
        EXPECT_EQ(faults, c.faults) << c.query;
    }
}

// Escapes as browsers write them, in capital or small hex; what is no escape stays as it is.
TEST(PageOptions, EscapesDecodeInEitherCase) {
    const struct {
        const char* query;
        const char* script;
    } cases[] = {
        {"?script=a%2Fb.txt", "a/b.txt"},
        {"?script=a%2fb.txt", "a/b.txt"},
        {"?script=%41%42%43", "ABC"},
        {"?script=%4a%4A%4b", "JJK"},
        {"?script=%C3%A9t%C3%A9.txt", "\xc3\xa9t\xc3\xa9.txt"},
        {"?script=my+taps.txt", "my taps.txt"},
        {"?script=100%25", "100%"},
        {"?script=%zz%2", "%zz%2"},
        {"?script=a%G0", "a%G0"},
        {"?script=end%", "end%"},
        {"?%73cript=x", "x"},  // the name is decoded too
    };
    for (const auto& c : cases) {
        std::string faults;
        EXPECT_EQ(web::parsePageOptions(c.query, faults).script, c.script) << c.query;
        EXPECT_EQ(faults, "") << c.query;
    }
}

// A huge parameter is told by its start and its length, not copied whole to the console.
TEST(PageOptions, FaultsQuoteAShortPartOfALongWord) {
    const std::string word(1 << 20, 'z');
    for (const std::string& query : {"?" + word, "?seed=" + word, "?" + word + "=1&at=" + word}) {
        std::string faults;
        (void)web::parsePageOptions(query, faults);
        EXPECT_FALSE(faults.empty());
        EXPECT_LT(faults.size(), 400u) << faults.substr(0, 500);
        EXPECT_NE(faults.find("...' (1048576 bytes)"), std::string::npos) << faults.substr(0, 500);
    }
}

}  // namespace
