// The interface-text lookup the text engine translates through.
#include "data/ui_text.hpp"

#include <gtest/gtest.h>

#include "font_fixture.hpp"

namespace vanto::data {
namespace {

TEST(UiText, ExactEntriesThenTheTrimmedCoreWithItsColon) {
    EXPECT_EQ(find_ui_translation("Level"), std::nullopt);  // English: no table
    EXPECT_FALSE(ui_text_table_present());
    const auto gen = ui_text_generation();
    test::ScopedTranslations table({{"Level", "Seviye"}, {"Level:", "Seviye!"}, {"Gold", "Altin"}});
    EXPECT_TRUE(ui_text_table_present());
    EXPECT_EQ(ui_text_generation(), gen + 1);
    struct Case {
        const char* text;
        std::optional<std::string> out;
    } cases[] = {
        {"Level", "Seviye"},
        {"Level:", "Seviye!"},                 // the exact entry first
        {"Gold:", "Altin:"},
        {"Gold :", "Altin:"},
        {"  Gold  ", "  Altin  "},
        {"Gold \xEF\xBC\x9A", "Altin:"},     // a full-width colon comes back as ":"
        {" Gold:\t", " Altin:\t"},
        {"Gold::", std::nullopt},
        {":", std::nullopt},
        {"", std::nullopt},
        {"\xE2\x81\xA3Gold", std::nullopt},
        {"Silver", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(find_ui_translation(c.text), c.out) << c.text;
}

}  // namespace
}  // namespace vanto::data
