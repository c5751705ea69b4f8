#include "rules/pandora.hpp"

#include <gtest/gtest.h>

namespace vanto::rules::pandora_test {
namespace {

TEST(PandoraSettings, BoxItemLine) {
    auto s = parse_pandora_settings("BOX_ITEMS 100, 3, 2.5f, 0, 1\nBOX_ITEMS 7, 8, 1.0, 5\n");
    ASSERT_EQ(s.box_items.size(), 1u);  // the four-value line is ignored
    const auto& item = s.box_items[0];
    EXPECT_EQ(item.item_id & 0xFFFF, 100u);
    EXPECT_EQ(item.item_id >> 16, 3u);
    EXPECT_FLOAT_EQ(item.chance, 2.5f);
    EXPECT_EQ(item.price, 0);
    EXPECT_EQ(item.aux, 1);
    EXPECT_EQ(item.slot, -1);
}

TEST(PandoraSettings, SortedBySignedItemIdStable) {
    auto s = parse_pandora_settings(
        "BOX_ITEMS 5 0 1 10 0\n"
        "BOX_ITEMS 1 32768 1 20 0\n"  // sub id >= 0x8000: a negative id, first
        "BOX_ITEMS 5 0 1 30 0\n"
        "BOX_ITEMS 2 0 1 40 0\n");
    ASSERT_EQ(s.box_items.size(), 4u);
    EXPECT_EQ(s.box_items[0].price, 20);
    EXPECT_EQ(s.box_items[1].price, 40);
    EXPECT_EQ(s.box_items[2].price, 10);
    EXPECT_EQ(s.box_items[3].price, 30);
}

TEST(PandoraSettings, SingleValues) {
    auto s = parse_pandora_settings(
        "; Zavidid's Box\r\n"
        "[BOX]\r\n"
        "GOLD_VALUE = 150000 // gold\r\n"
        "EP_VALUE \"25\"\r\n"
        "PREM_CHANCE 1.25F\r\n"
        "REQ_DELAY 0.2f\r\n"
        "GOLD_VALUE 7\r\n");
    EXPECT_EQ(s.gold_value, 150000);  // the first line with a key counts
    EXPECT_EQ(s.premium_value, 25);
    EXPECT_FLOAT_EQ(s.premium_chance, 1.25f);
    EXPECT_FLOAT_EQ(s.request_delay, 0.2f);
    EXPECT_TRUE(s.box_items.empty());
}

struct ValueCase {
    const char* text;
    std::int64_t gold;
    std::uint16_t ep;
    float delay;
};

TEST(PandoraSettings, BadValuesReadZero) {
    const ValueCase cases[] = {
        {"GOLD_VALUE 99999999999999999999", 0, 0, 0.0f},
        {"GOLD_VALUE -5", -5, 0, 0.0f},
        {"GOLD_VALUE 12abc", 0, 0, 0.0f},
        {"EP_VALUE 65536", 0, 0, 0.0f},
        {"EP_VALUE -1", 0, 0, 0.0f},
        {"EP_VALUE +65535", 0, 65535, 0.0f},
        {"REQ_DELAY nan", 0, 0, 0.0f},
        {"REQ_DELAY", 0, 0, 0.0f},
        {"GOLD_VALUE\nGOLD_VALUE 9", 0, 0, 0.0f},  // the first line has no value: 0
        {"gold_value 9", 0, 0, 0.0f},              // keys are case-sensitive
        {"GOLD_VALUE 3 ; 4", 3, 0, 0.0f},
    };
    for (const auto& c : cases) {
        auto s = parse_pandora_settings(c.text);
        EXPECT_EQ(s.gold_value, c.gold) << c.text;
        EXPECT_EQ(s.premium_value, c.ep) << c.text;
        EXPECT_FLOAT_EQ(s.request_delay, c.delay) << c.text;
    }
}

TEST(PandoraSettings, EmptyTextIsAllZero) { EXPECT_EQ(parse_pandora_settings(""), PandoraSettings{}); }

}  // namespace
}  // namespace vanto::rules::pandora_test
