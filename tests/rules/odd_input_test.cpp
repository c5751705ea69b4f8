// Text rule files come from the client folder and may be damaged: every
// decoder must take any bytes without failing.
#include <gtest/gtest.h>

#include <string>

#include "rules/classes.hpp"
#include "rules/constants.hpp"
#include "rules/keyed_text.hpp"
#include "rules/pandora.hpp"

namespace vanto::rules::odd_input_test {
namespace {

const std::string kOddTexts[] = {
    std::string("\0\0\0", 3),
    "\"unterminated quote dwMoney 1 2 3\n",
    "wGRADE_MAX\nwUSE_GRADE_NUM\nfGRADE_RATE\nPLAYERKILL\nBOX_ITEMS\n[charclass\n=\n",
    "[charclass]\n= Name\n99999999999999999999999 = X\n+ = Y\n15 =\n",
    "BOX_ITEMS ,,,,,,\nBOX_ITEMS \"\" \"\" \"\" \"\" \"\"\nGOLD_VALUE =\n",
    std::string(4096, '{') + "\n" + std::string(4096, ','),
    "\xFF\xFE\xE9\xC3\x28 strPICKUP_ITEM \xE9.wav\r\r\r\n",
};

TEST(OddInput, DecodersTakeAnyText) {
    for (const auto& text : kOddTexts) {
        auto c = decode_game_constants(text);
        EXPECT_GE(c.grade_max, 9);
        EXPECT_LE(c.grade_max, 15);
        for (auto n : c.use_grade_num) EXPECT_GE(n, 1);
        (void)decode_tooltip_colours(c.bracketed);
        auto r = decode_class_file(text);
        if (!r.head_cps.empty()) {
            EXPECT_LE(r.head_num_select, r.head_cps.size());
        }
        (void)parse_pandora_settings(text);
        (void)keyed_texts_from_ini(data::parse_ini_text(text));
    }
    auto names = scan_class_names(kOddTexts[3]);
    EXPECT_EQ(names[15], "");
}

}  // namespace
}  // namespace vanto::rules::odd_input_test
