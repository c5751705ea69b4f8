// The character window's geometry and its small rules, case by case: the
// layout variants, the slot layout, the detail panel, the badge list's pages,
// the keypad's digits and the comparison's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "character/character_window.hpp"
#include "character/equip_slots.hpp"

namespace vanto::character {
namespace {

struct LayoutCase {
    float w, h, s;
    bool wide, compact;
    float pw, x0, m, hh;
};

class CharacterLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CharacterLayoutCases, GivesTheVariantAndThePanel) {
    const LayoutCase& c = GetParam();
    const CharacterLayout L = character_layout(c.w, c.h, c.s);
    EXPECT_EQ(L.wide, c.wide);
    EXPECT_EQ(L.compact, c.compact);
    EXPECT_FLOAT_EQ(L.PW, c.pw);
    EXPECT_FLOAT_EQ(L.X0, c.x0);
    EXPECT_FLOAT_EQ(L.m, c.m);
    EXPECT_FLOAT_EQ(L.hh, c.hh);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, CharacterLayoutCases,
    ::testing::Values(LayoutCase{679, 400, 0, false, false, 663, 8, 8, 110},
                      LayoutCase{680, 400, 0, true, true, 648, 16, 6, 50},
                      // The bag beside: 560 left is wide, the panel centred in them.
                      LayoutCase{960, 800, 400, true, false, 528, 16, 16, 60},
                      LayoutCase{960, 800, 401, false, false, 543, 8, 8, 110},
                      // H - 106 = 605 is compact, 606 is not.
                      LayoutCase{1280, 711, 0, true, true, 1140, 70, 6, 50},
                      LayoutCase{1280, 712, 0, true, false, 1140, 70, 16, 60},
                      LayoutCase{1280, 720, 0, true, false, 1140, 70, 16, 60}));

TEST(CharacterLayout, HeaderButtonsAt1280x720) {
    const CharacterLayout L = character_layout(1280, 720, 0);
    const ui::UiRect close = close_button_rect(L), bag = bag_button_rect(L);
    EXPECT_EQ(std::tuple(close.left, close.top, close.width, close.height), std::tuple(1098.0f, 22.0f, 44.0f, 44.0f));
    EXPECT_EQ(std::tuple(bag.left, bag.top, bag.width, bag.height), std::tuple(1034.0f, 22.0f, 58.0f, 44.0f));
}

TEST(CharacterLayout, APanelNeverComesCloserThan8ToTheLeftEdge) {
    // 700 wide with 130 of bag: 570 left, the 538 panel centred would start at 16.
    EXPECT_FLOAT_EQ(character_layout(700, 600, 130).X0, 16.0f);
    EXPECT_FLOAT_EQ(character_layout(600, 900, 300).X0, 8.0f);
}

TEST(CharacterLayout, A300PixelSheetScrollsBy200) {
    CharacterWindowState cw;
    CharacterLayout L = character_layout(1280, 720, 0);
    L.CH = 300;
    const ScrollArea a = scroll_area(L, cw, false, L.cl + 1);
    EXPECT_EQ(a.target, kSheetScroll);
    EXPECT_FLOAT_EQ(a.maximum, 200.0f);
    // At offset 200 the preview button sits 59 pixels above the pane's bottom.
    EXPECT_FLOAT_EQ(preview_button_rect(L, sheet_rect(L, 200)).top, L.CT + 300 - 59);
    // Over the other column the attribute pane scrolls.
    EXPECT_EQ(scroll_area(L, cw, false, L.RL + 5).target, kAttributeScroll);
    EXPECT_EQ(scroll_area(L, cw, true, L.cl + 1).target, kDetailScroll);
}

TEST(CharacterLayout, TheDetailPanel) {
    const DetailLayout narrow = detail_layout(600, 700);
    EXPECT_FLOAT_EQ(narrow.PWd, 576);
    EXPECT_FLOAT_EQ(narrow.bw, 270);
    EXPECT_FLOAT_EQ(narrow.PHd, 600);
    EXPECT_FLOAT_EQ(narrow.area.height, 474);
    EXPECT_FLOAT_EQ(detail_layout(1920, 1080).PWd, 650);
    // A 600-pixel tooltip scrolls by at most 126.
    CharacterWindowState cw;
    cw.detail_tooltip_height = 600;
    EXPECT_FLOAT_EQ(scroll_area(character_layout(600, 700, 0), cw, true, 0).maximum, 126);
    EXPECT_EQ(equip_slot_label(5), "Right hand");
    EXPECT_EQ(equip_slot_label(21), "?");
}

TEST(EquipSlots, TheScaleStaysWithin085And16) {
    EXPECT_FLOAT_EQ(slot_scale(ui::ltrb(0, 0, 60, 2000)), kSlotScaleLeast);
    EXPECT_FLOAT_EQ(slot_scale(ui::ltrb(0, 0, 2000, 3000)), kSlotScaleMost);
    // The preview follows: 0.85 x 280 - 4 and 1.6 x 280 - 4.
    EXPECT_FLOAT_EQ(character_preview_rect(ui::ltrb(0, 0, 60, 2000)).height, 234.0f);
    EXPECT_FLOAT_EQ(character_preview_rect(ui::ltrb(0, 0, 2000, 3000)).height, 444.0f);
}

TEST(EquipSlots, TheSecondWeaponSetMovesTheWeaponsToTheirRow) {
    const ui::UiRect column = ui::ltrb(0, 0, 246, 470);  // scale 1
    const auto find = [](const SlotPlaces& p, std::uint64_t slot) {
        return std::ranges::find_if(p, [slot](const SlotPlace& s) { return s.slot == slot; });
    };
    const SlotPlaces one = layout_equipment_slots(column, {});
    ASSERT_EQ(one.size(), 21u);
    EXPECT_EQ(find(one, 11)->rect.width, 0.0f);
    EXPECT_EQ(find(one, 12)->rect.width, 0.0f);
    EXPECT_FLOAT_EQ(find(one, 5)->rect.top, 360.0f);  // 80 + (300 - 20)
    const SlotPlaces two = layout_equipment_slots(column, {.second_weapon_set = true});
    ASSERT_EQ(two.size(), 21u);
    for (std::uint64_t slot : {5u, 6u, 11u, 12u}) {
        EXPECT_FLOAT_EQ(find(two, slot)->rect.top, 360.0f) << slot;
        EXPECT_FLOAT_EQ(find(two, slot)->rect.width, 35.0f) << slot;
    }
    EXPECT_FLOAT_EQ(find(two, 5)->rect.left, 123.0f - 84.0f);
    EXPECT_FLOAT_EQ(find(two, 12)->rect.left, 123.0f + 36.0f);
    // Touch: 38-pixel slots set out by 1.5.
    EXPECT_FLOAT_EQ(layout_equipment_slots(column, {.touch = true}).front().rect.width, 38.0f);
    EXPECT_FLOAT_EQ(layout_equipment_slots(column, {.touch = true}).front().rect.left, std::floor(10.0f - 1.5f));
}

TEST(EquipSlots, NamesAndFallbackCells) {
    std::array<char, 64> buffer{};
    EXPECT_EQ(slot_control_id(0, buffer), "CHARACTER_WINDOW_WEAR_SLOT_HEAD");
    EXPECT_EQ(slot_control_id(19, buffer), "CHARACTER_WINDOW_WEAR_SLOT_FACE");
    EXPECT_EQ(slot_control_id(20, buffer), "CHARACTER_WINDOW_WEAR_SLOT_MISC");
    EXPECT_EQ(fallback_slot_cell(20), 11u);
    EXPECT_EQ(fallback_slot_cell(0), 22u);
    EXPECT_EQ(fallback_slot_cell(17), 19u);
}

struct DigitsCase {
    std::string_view text;
    std::uint32_t value;
};
class StagePoints : public ::testing::TestWithParam<DigitsCase> {};
TEST_P(StagePoints, ParseAsUnsigned32BitDecimals) { EXPECT_EQ(parse_stage_points(GetParam().text), GetParam().value); }
INSTANTIATE_TEST_SUITE_P(Texts, StagePoints,
                         ::testing::Values(DigitsCase{"50", 50}, DigitsCase{"+7", 7}, DigitsCase{"", 0},
                                           DigitsCase{"+", 0}, DigitsCase{"-", 0}, DigitsCase{"12a", 0},
                                           DigitsCase{"0", 0}, DigitsCase{"-3", 0}, DigitsCase{"4294967295", 4294967295u},
                                           DigitsCase{"4294967296", 0}, DigitsCase{"99999999999", 0}));

struct BadgeCase {
    std::size_t n;
    float height_left;  // H - y - 8 of the list's place
    float h;
    std::size_t per_page;
    bool pager;
};
class BadgePages : public ::testing::TestWithParam<BadgeCase> {};
TEST_P(BadgePages, FitTheRowsThatFit) {
    const BadgeCase& c = GetParam();
    // Sheet top 0: the list starts at 79.
    const BadgeListLayout b = badge_list_layout(0, 0, 400, 79 + 8 + c.height_left, c.n);
    EXPECT_FLOAT_EQ(b.h, c.h);
    EXPECT_EQ(b.per_page, c.per_page);
    EXPECT_EQ(b.pager, c.pager);
    EXPECT_FLOAT_EQ(b.w, 220);
}
INSTANTIATE_TEST_SUITE_P(Lists, BadgePages,
                         ::testing::Values(BadgeCase{7, 1000, 198, 5, true}, BadgeCase{4, 70, 70, 1, true},
                                           BadgeCase{2, 70, 70, 2, false}, BadgeCase{1, 1000, 38, 1, false},
                                           BadgeCase{4, 10, 70, 1, true}));

TEST(StatComparison, TextsAndColours) {
    EXPECT_EQ(comparison_text(0).text(), "-");
    EXPECT_EQ(comparison_text(0).colour, 0xFFF1F1EDu);
    EXPECT_EQ(comparison_text(12).text(), "▲ +12");
    EXPECT_EQ(comparison_text(12).colour, 0xFF00FF00u);
    EXPECT_EQ(comparison_text(-3).text(), "▼ -3");
    EXPECT_EQ(comparison_text(-3).colour, 0xFFFF0000u);
}

}  // namespace
}  // namespace vanto::character
