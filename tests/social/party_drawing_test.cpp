// What the party window and the party display draw for a party filled
// through the party's own calls, on the stage the program builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "party_fixture.hpp"
#include "rules/logic.hpp"
#include "social/party_display.hpp"
#include "social/party_window.hpp"

namespace vanto::social::test_party {
namespace {

const ui::ImageCmd* image(const ui::UiDrawList& list, std::string_view name) {
    for (const auto& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == name) return i;
    return nullptr;
}
std::size_t images(const ui::UiDrawList& list, std::string_view name) {
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->name == name;
    }));
}
const ui::TextCmd* text(const ui::UiDrawList& list, std::string_view t) {
    for (const auto& c : list)
        if (const auto* x = std::get_if<ui::TextCmd>(&c); x && x->text == t) return x;
    return nullptr;
}

class Drawing : public PartyStage {
protected:
    void configure() {
        for (std::string_view id :
             {"PARTY_INFO_SLOT_MASTER", "PARTY_SLOT_CLASS_FIGHTER_M", "PARTY_SLOT_CLASS_FIGHTER_M_DIE", "PARTY_INFO_SELECT",
              "BASIC_WINDOW_CLOSE", "BASIC_WINDOW_CLOSE_OVER", "PARTY_WINDOW_CHECKBOX_ON", "PARTY_WINDOW_CHECKBOX_OFF",
              "PARTYDISPLAY_SLOT_CLASS_FIGHTER_M", "PARTYDISPLAY_PROGRESSBAR_SLOT_CLASS_FIGHTER_M",
              "PARTYDISPLAY_NUMBER_M", "PARTYDISPLAY_REDLINEBOX", "PARTYDISPLAY_SLOT_SCHOOL2", "BASIC_SCROLLBAR_THUMB_UP"})
            config[std::string(id)] = control(std::string(id));
        config["PARTY_INFO_DIE"] = control("PARTY_INFO_DIE", 30, 4, 20, 20);
    }
    ui::UiDrawList window_list(bool touch = false, std::uint32_t w = kW, std::uint32_t h = kH) {
        ui::UiDrawList list;
        draw_party_window(PartyDrawContext{*st, party(), config, *fonts, &texts, touch, w, h}, list);
        return list;
    }
    ui::UiDrawList display_list(std::uint32_t w = kW, std::uint32_t h = kH) {
        ui::UiDrawList list;
        const hud::HudView view{.touch_layout = false, .saved = &st->settings.hud_layout};
        draw_party_display(PartyDrawContext{*st, party(), config, *fonts, &texts, false, w, h}, view, false, list);
        return list;
    }
};

TEST_F(Drawing, RowsShowTheLeaderDeadAwayAndSelectedMembersApart) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    configure();
    form();
    book().change_member(member(kBo, "Bo", game::test_fixture::kListedMap, 0, 100));  // dead here
    book().change_member(member(kCy, "Cy", 0x00090009, 0, 100));                      // dead elsewhere
    book().change_member(member(kEd, "Ed", game::test_fixture::kListedMap, 0, 0));    // no HP known
    party().selected = 3;
    const ui::UiDrawList list = window_list();
    ASSERT_NE(text(list, "0"), nullptr);
    EXPECT_EQ(images(list, "PARTY_INFO_SLOT_MASTER"), 1u);
    EXPECT_EQ(text(list, "Bo")->colour, 0xFFFF0000u);
    EXPECT_EQ(text(list, "Cy")->colour, 0xFFFFFFFFu);
    EXPECT_EQ(text(list, "Di")->colour, 0xFFFFD700u);
    EXPECT_EQ(text(list, "Ed")->colour, 0xFFFFFFFFu);
    EXPECT_EQ(images(list, "PARTY_SLOT_CLASS_FIGHTER_M_DIE"), 2u);  // Bo dead here, Cy away
    EXPECT_EQ(images(list, "PARTY_INFO_DIE"), 1u);
    EXPECT_EQ(images(list, "PARTY_INFO_SELECT"), 1u);
    for (std::string_view caption : {"Kick", "Delegate", "Disband party"}) EXPECT_NE(text(list, caption), nullptr) << caption;
    EXPECT_EQ(text(list, "Leave"), nullptr);
    EXPECT_EQ(images(list, "BASIC_SCROLLBAR_THUMB_UP"), 0u);  // 5 members in 8 rows
}

TEST_F(Drawing, AMemberSeesOnlyLeaveAndAnEmptyPartyShowsTheNoPartyLine) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    configure();
    form(kBo);
    ui::UiDrawList list = window_list();
    EXPECT_NE(text(list, "Leave"), nullptr);
    EXPECT_EQ(text(list, "Kick"), nullptr);
    party().preferred = {2, 3};
    book().set_party(kPartyId, kOwnId, PartyRules{1, 1}, {});
    list = window_list();
    EXPECT_NE(text(list, "No party"), nullptr);
    EXPECT_NE(text(list, "Leader"), nullptr);
    EXPECT_NE(text(list, "Even Share"), nullptr);
    EXPECT_EQ(text(list, "Leave"), nullptr);
    EXPECT_EQ(text(list, "Disband party"), nullptr);
}

TEST_F(Drawing, TheCloseButtonHoversOnItsEdgeAndTheSwitchesShowTheirFlags) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    configure();
    const PartyWindowFrame f = window();
    party().cursor = {f.x + 361 * f.scale, f.y};
    party().hide_display = true;
    const ui::UiDrawList list = window_list();
    EXPECT_EQ(images(list, "BASIC_WINDOW_CLOSE_OVER"), 1u);
    EXPECT_EQ(images(list, "BASIC_WINDOW_CLOSE"), 0u);
    EXPECT_EQ(images(list, "PARTY_WINDOW_CHECKBOX_OFF"), 1u);
    EXPECT_EQ(images(list, "PARTY_WINDOW_CHECKBOX_ON"), 1u);
}

TEST_F(Drawing, TheTouchScrollBarThumbFollowsTheFirstRow) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    configure();
    form();
    ui::UiDrawList list = window_list(true, 1600, 720);
    const PartyWindowFrame f = party_window_frame(party(), true, 1600, 720);
    const ui::ImageCmd* thumb = image(list, "BASIC_SCROLLBAR_THUMB_UP");
    ASSERT_NE(thumb, nullptr);
    EXPECT_NEAR((thumb->corners[0].y - f.y) / f.scale, 149, 1e-3);
    party().first_visible = 1;
    list = window_list(true, 1600, 720);
    EXPECT_NEAR((image(list, "BASIC_SCROLLBAR_THUMB_UP")->corners[0].y - f.y) / f.scale, 185.4, 1e-3);
}

TEST_F(Drawing, TheDisplayLeavesOutLowSlotsAndGreysMembersElsewhere) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    configure();
    form();
    book().change_member(member(kBo, "Bo", 0x00090009, 30, 100));
    PartyMember school = member(kCy, "Cy");
    school.school = 7;
    book().change_member(school);
    const hud::HudView view{.touch_layout = false, .saved = &st->settings.hud_layout};
    const PartySlots slots = party_display_slots(view, *st, party(), kW, 400);
    ASSERT_GT(slots.count, 0u);
    for (std::size_t i = 0; i < slots.count; ++i) EXPECT_LE(slots.slots[i].rect.bottom, 280);
    EXPECT_LT(slots.count, 5u);

    const ui::UiDrawList list = display_list();
    std::vector<const ui::ImageCmd*> classes;
    for (const auto& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == "PARTYDISPLAY_SLOT_CLASS_FIGHTER_M")
            classes.push_back(i);
    ASSERT_EQ(classes.size(), 5u);
    EXPECT_EQ(classes[0]->colour, 0xFFFFFFFFu);
    EXPECT_EQ(classes[1]->colour, 0xFF808080u);
    EXPECT_NE(text(list, "30/100"), nullptr);
    std::vector<float> bars;
    for (const auto& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == "PARTYDISPLAY_PROGRESSBAR_SLOT_CLASS_FIGHTER_M")
            bars.push_back(i->corners[1].x - i->corners[0].x);
    ASSERT_EQ(bars.size(), 5u);
    EXPECT_NEAR(bars[1], 118, 1e-3);  // away: a full bar whatever the record says
    EXPECT_EQ(images(list, "PARTYDISPLAY_SLOT_SCHOOL2"), 1u);
    EXPECT_EQ(images(list, "PARTYDISPLAY_NUMBER_M"), 1u);
    party().hide_buffs = true;
    EXPECT_EQ(images(display_list(), "PARTYDISPLAY_NUMBER_M"), 1u);
    party().hide_display = true;
    EXPECT_TRUE(display_list().empty());
}

TEST_F(Drawing, FourteenBuffIconsInTwoRowsShadedByElapsedTime) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    configure();
    form(kOwnId, 0);
    rules::GameLogicData logic = *st->logic;
    for (std::uint32_t i = 0; i < 20; ++i) {
        rules::SkillData skill;
        skill.id = 900 + i;
        skill.icon_sheet = "skill_icons.dds";
        logic.skills.insert(skill.id, skill);
    }
    st->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
    st->own_actor.buffs.clear();
    for (std::uint16_t i = 0; i < 20; ++i) {
        game::ActorBuff b;
        b.skill_id = 900 + i;
        b.time_full = i == 1 ? 10.0f : 0.0f;
        b.time_left = i == 1 ? 5.0f : 0.0f;
        st->own_actor.buffs[i] = b;
    }
    const ui::UiDrawList list = display_list();
    std::vector<const ui::ImageCmd*> icons;
    std::vector<const ui::ImageCmd*> shades;
    for (const auto& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c)) {
            if (i->name == "skill_icons.dds") icons.push_back(i);
            if (i->name.empty() && i->colour == 0x80000000u) shades.push_back(i);
        }
    ASSERT_EQ(icons.size(), 14u);
    const hud::HudView view{.touch_layout = false, .saved = &st->settings.hud_layout};
    const ui::UiRect slot = party_display_slots(view, *st, party(), kW, kH).slots[0].rect;
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_NEAR(icons[i]->corners[0].x - slot.left, 160 + 20 * (i % 7), 1e-3) << i;
        EXPECT_NEAR(icons[i]->corners[0].y - slot.top, 1 + 18 * (i / 7) + 1, 1e-3) << i;
    }
    ASSERT_EQ(shades.size(), 1u);  // duration 0 is never shaded; half elapsed shades the top 8 units
    EXPECT_NEAR(shades[0]->corners[2].y - shades[0]->corners[0].y, 8, 1e-3);
    EXPECT_NEAR(shades[0]->corners[0].x - slot.left, 180, 1e-3);
    // The shade starts at the icon's own top edge, not one unit above it.
    EXPECT_NEAR(shades[0]->corners[0].y, icons[1]->corners[0].y, 1e-3);
}

}  // namespace
}  // namespace vanto::social::test_party
