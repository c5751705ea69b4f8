// Full Unicode case mapping of UTF-8 text.
#include <gtest/gtest.h>

#include "data/text_case.hpp"

namespace vanto::data {
namespace text_case_test {

TEST(TextCase, FullMappings) {
    struct Case {
        const char* text;
        const char* lower;
        const char* upper;
    } cases[] = {{"", "", ""},
                 {"Fire Sword", "fire sword", "FIRE SWORD"},
                 {"ÉPÉE longue", "épée longue", "ÉPÉE LONGUE"},
                 {"Straße", "straße", "STRASSE"},  // a full mapping grows the text
                 {"ΣΟΦΟΣ", "σοφος", "ΣΟΦΟΣ"},
                 {"a\xFF" "b", "a\xEF\xBF\xBD" "b", "A\xEF\xBF\xBD" "B"}};
    for (const Case& c : cases) {
        EXPECT_EQ(to_lower_full(c.text), c.lower) << c.text;
        EXPECT_EQ(to_upper_full(c.text), c.upper) << c.text;
    }
}

}  // namespace text_case_test
}  // namespace vanto::data
