/*
 * Runs tables of inputs and expected results through beginsWith and capitalize. The prefix cases
 * go through both ways of passing a text that may be absent, an optional and a pointer, which must
 * agree.
 */
#include "core/StringUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using Core::StringUtils;

TEST(StringUtils, BeginsWith) {
    struct Case {
        std::optional<std::string> text;
        std::string prefix;
        bool expected;
    };
    const Case cases[] = {
        {std::nullopt, "", false},  // no text: false even for the empty prefix
        {std::nullopt, "instance", false},
        {"", "", true},
        {"instance12", "", true},
        {"instance12", "instance", true},
        {"instance12", "instance12", true},
        {"instance", "instance12", false},
        {"Instance12", "instance", false},
        {"_doorOpen", "_", true},
        {" _doorOpen", "_", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::beginsWith(c.text, c.prefix), c.expected)
            << (c.text ? "\"" + *c.text + "\"" : std::string("none")) << " / \"" << c.prefix << "\"";
        // Points into the optional held by the case, which outlives the call; null stands for no
        // text.
        const std::string* ptr = c.text ? &*c.text : nullptr;
        EXPECT_EQ(StringUtils::beginsWith(ptr, c.prefix), c.expected);
    }
    EXPECT_FALSE(StringUtils::beginsWith(nullptr, ""));
    EXPECT_TRUE(StringUtils::beginsWith("sunDial", "sun"));
}

TEST(StringUtils, Capitalize) {
    // Input, then result. Leading blanks go first and only then is the first character raised, so
    // "   moon" gives "Moon"; the other letters keep their case, as "zEBRA" to "ZEBRA" shows.
    const std::pair<std::string, std::string> cases[] = {
        {"sun", "Sun"},
        {"Sun", "Sun"},
        {"   moon", "Moon"},
        {"\t\n star dust ", "Star dust "},  // trailing blanks and inner text kept
        {"_hidden", "_hidden"},
        {"  _hidden", "_hidden"},
        {"7seas", "7seas"},
        {" 7seas", "7seas"},
        {"-dash", "-dash"},
        {"", ""},
        {"    ", ""},
        {"a", "A"},
        {"zEBRA", "ZEBRA"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StringUtils::capitalize(in), out) << "\"" << in << "\"";
}
