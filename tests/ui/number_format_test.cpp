// Grouped numbers: commas between groups of three, one minus sign, and the
// ends of the 64-bit range written without overflow.
#include "ui/number_format.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vanto::ui {
namespace {

TEST(NumberFormat, GroupsDigitsInThrees) {
    struct Case {
        std::int64_t value;
        const char* want;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                          Case{100000, "100,000"}, Case{-1, "-1"}, Case{-1000, "-1,000"}, Case{-999, "-999"},
                          Case{-1234, "-1,234"},
                          Case{std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
                          Case{std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(format_grouped_number(c.value), c.want) << c.value;
}

}  // namespace
}  // namespace vanto::ui
