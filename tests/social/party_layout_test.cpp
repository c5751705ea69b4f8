// Where the party's controls sit, the window's geometry, and what the window
// and the display draw for a party filled through the party's own calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "party_fixture.hpp"
#include "social/party_display.hpp"
#include "social/party_rects.hpp"
#include "social/party_window.hpp"

namespace vanto::social::test_party {
namespace {

TEST(PartyRects, BuiltInRectanglesByIdAndByPrefix) {
    const struct {
        std::string_view id;
        std::optional<DesignRect> want;
    } cases[] = {
        {"PARTY_INFO_SLOT3", DesignRect{9, 295, 306, 49}},
        {"PARTY_INFO_SLOT2.5", DesignRect{9, 267.5f, 306, 49}},
        {"PARTY_INFO_SLOTPARTY_INFO_SLOT1", DesignRect{9, 185, 306, 49}},
        {"PARTY_INFO_SLOT", std::nullopt},
        {"PARTY_INFO_SLOT-1", std::nullopt},
        {"PARTY_INFO_SLOT1e2", std::nullopt},
        {"PARTY_INFO_SLOT_REGION", DesignRect{0, 0, 20, 40}},
        {"PARTYDISPLAY_SLOT_MEMBER0", DesignRect{0, 0, 135, 35}},
        {"PARTYDISPLAY_SLOT_MEMBER7", DesignRect{0, 259, 135, 35}},
        {"PARTYDISPLAY_SLOT_CLASS_ARMS_W", DesignRect{0, 2, 35, 35}},
        {"PARTYDISPLAY_SLOT_SCHOOL2", DesignRect{40, 3, 18, 13}},
        {"PARTY_SLOT_CLASS_FIGHTER_M_DIE", DesignRect{25, 0, 100, 40}},
        {"PARTYDISPLAY_NUMBER_M", DesignRect{5, -3, 14, 14}},
        {"PARTY_INFO_DIE", std::nullopt},
        {"NOT_A_PARTY_ID", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(party_default_rect(c.id), c.want) << c.id;
}

TEST(PartyRects, AConfiguredRectangleWinsOnlyWithAPositiveSide) {
    ui::UiConfig config;
    config["PARTY_INFO_ITEM_STATIC"] = control("a.dds", 1, 2, 0, 0);
    config["PARTY_INFO_MONEY_STATIC"] = control("a.dds", 3, 4, 0, 9);
    config["PARTY_UNKNOWN"] = control("a.dds", 1, 1, 0, 0);
    EXPECT_EQ(party_control_rect(config, "PARTY_INFO_ITEM_STATIC"), (DesignRect{15, 55, 80, 15}));
    EXPECT_EQ(party_control_rect(config, "PARTY_INFO_MONEY_STATIC"), (DesignRect{3, 4, 0, 9}));
    EXPECT_EQ(party_control_rect(config, "PARTY_UNKNOWN"), DesignRect{});
}

TEST(PartyRects, ImagesComeFromTheConfiguredTextureWithTheCharacterSheetRenamed) {
    ui::UiConfig config;
    config["A"] = control("OUTGUI_CHAR.DDS");
    config["B"] = control("outgui_char.dds.bak");
    config["C"] = control("");
    ui::UiDrawList list;
    for (std::string_view id : {"A", "B", "C", "MISSING"}) draw_cfg_image(list, config, id, ui::xywh(1, 2, 3, 4), 0xFF00FF00u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::get<ui::ImageCmd>(list[0]).name, "outgui_character.dds");
    EXPECT_EQ(std::get<ui::ImageCmd>(list[1]).name, "outgui_char.dds.bak");
}

TEST(PartyRects, ALabelWiderThanItsRowLeavesTheValueNoWidth) {
    const ui::UiRect row = ui::xywh(10, 20, 50, 12);
    const ui::UiRect v = label_value_rect(row, 80);
    EXPECT_EQ(v.left, 90);
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.height, 12);
    EXPECT_EQ(label_value_rect(row, 20).width, 30);
}

TEST(PartyWindowGeometry, ScaleRowsAndPlaceFollowTheScreen) {
    const struct {
        bool touch;
        std::uint32_t w, h;
        float scale;
        std::uint32_t rows;
        float width, height;
    } cases[] = {
        {false, 396, 616, 1.0f, 8, 380, 600},
        {false, 1280, 720, 1.15f, 8, 437, 690},
        {false, 1920, 1080, 1.15f, 8, 437, 690},
        {true, 1600, 720, 1.8f, 4, 684, 684},
        {false, 360, 200, 0.4f, 5, 152, 174},
    };
    for (const auto& c : cases) {
        PartyState p;
        const PartyWindowFrame f = party_window_frame(p, c.touch, c.w, c.h);
        EXPECT_NEAR(f.scale, c.scale, 1e-4) << c.w << "x" << c.h;
        EXPECT_EQ(f.rows, c.rows) << c.w << "x" << c.h;
        EXPECT_NEAR(f.panel.width, c.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(f.panel.height, c.height, 0.01) << c.w << "x" << c.h;
        EXPECT_EQ(party_window_rows(f.scale, c.h), c.rows);
    }
    PartyState p;
    PartyWindowFrame f = party_window_frame(p, false, 396, 616);
    EXPECT_EQ(f.x, 8);
    EXPECT_EQ(f.y, 8);
    EXPECT_EQ(party_bottom_control_rect({}, f, "PARTY_INFO_BAN_BUTTON").top, 8 + 570);
    p.gate.drag_x = 5000;
    p.gate.drag_y = -5000;
    f = party_window_frame(p, false, 1024, 768);
    EXPECT_EQ(f.x + f.panel.width, 1024);  // flush with the right edge
    EXPECT_EQ(f.y, 0);
    p.gate.drag_y = 5000;  // a screen smaller than the window puts it at 0 whatever the offset
    f = party_window_frame(p, false, 100, 60);
    ASSERT_GT(f.panel.width, 100);
    ASSERT_GT(f.panel.height, 60);
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
}

TEST(PartyWindowGeometry, StoredScrollIsClampedWhenShownNotRewritten) {
    PartyState p;
    p.party_id = 1;
    for (std::uint32_t i = 0; i < 5; ++i) p.members.push_back(member(i + 1, "m"));
    p.first_visible = 7;
    EXPECT_EQ(party_visible_rows(p, 4), (std::pair<std::uint64_t, std::uint64_t>{1, 5}));
    EXPECT_EQ(p.first_visible, 7u);
    p.members.clear();
    EXPECT_EQ(party_visible_rows(p, 4), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

TEST(PartyWindowGeometry, TheMoneyListIsAlways56UnitsHigh) {
    ui::UiConfig config;
    config["PARTY_INFO_MONEY_COMBO_ROLLOVER"] = control("x", 65, 85, 85, 90);
    PartyWindowFrame f;
    f.scale = 1.5f;
    EXPECT_NEAR(party_combo_list_rect(config, f, true).height, 84, 1e-4);
    EXPECT_NEAR(party_combo_list_rect(config, f, true).top, 85 * 1.5f, 1e-4);
}

TEST(PartyWindowTexts, ClassNamesAndTheNoPartyText) {
    EXPECT_EQ(party_class_name(0), "FIGHTER_M");
    EXPECT_EQ(party_class_name(0x80), "ARMS_W");
    EXPECT_EQ(party_class_name(0x10000), "TESTING_W");
    EXPECT_EQ(party_class_name(0x4000), "TESTING_M");
    EXPECT_EQ(party_no_party_text(nullptr), "No party");
    EXPECT_EQ(party_window_text(nullptr, 5), "Kick");
    EXPECT_EQ(party_rule_text(nullptr, true, 9), "Even Share");
}

TEST(PartyInvite, RefusalsInTheirOrder) {
    game::GameState state;
    state.own_id = 1;
    const auto party_of = [](std::optional<std::uint32_t> id, std::uint32_t leader, std::size_t count) {
        PartyState p;
        p.party_id = id;
        p.leader_id = leader;
        for (std::uint32_t i = 0; i < count; ++i) p.members.push_back(member(i == 0 ? 1 : 100 + i, "M" + std::to_string(i)));
        return p;
    };
    const struct {
        PartyState party;
        std::uint32_t target;
        std::optional<std::string> want;
    } cases[] = {
        {party_of(7, 9, 3), 101, "M1 is already in your party"},
        {party_of(7, 9, 3), 555, "Only the party leader can invite"},
        {party_of(7, 1, 8), 555, "The party is full"},
        {party_of(7, 1, 7), 555, std::nullopt},
        {party_of(7, 9, 0), 555, std::nullopt},
        {party_of(std::nullopt, 0, 0), 555, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(check_party_invite(state, c.party, c.target), c.want);
    EXPECT_EQ(player_name_by_id(state, party_of(7, 1, 2), 4040), "A player");
}

// The member requests take their id by window position among the first
// eight members only.
TEST(PartyMemberIds, OnlyTheFirstEightPositionsNameAMember) {
    std::vector<PartyMember> nine(9);
    for (std::size_t i = 0; i < nine.size(); ++i) nine[i].character_id = 100 + static_cast<std::uint32_t>(i);
    const std::vector<PartyMember> three(nine.begin(), nine.begin() + 3);
    struct Case {
        const std::vector<PartyMember>& members;
        std::size_t position;
        std::optional<std::uint32_t> id;
    } cases[] = {
        {nine, 0, 100}, {nine, 7, 107}, {nine, 8, std::nullopt}, {nine, 9, std::nullopt},
        {three, 2, 102}, {three, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(party_member_id_at(c.members, c.position), c.id) << c.members.size() << " " << c.position;
    EXPECT_EQ(party_member_id_at({}, 0), std::nullopt);
}

}  // namespace
}  // namespace vanto::social::test_party
