// The club war HUD: the timer rows and their colours, the certify gauge,
// the two ranking panels and when each is drawn, the panels' places on both
// layouts, and the whole HUD as golden pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "club/war_hud.hpp"
#include "data/text.hpp"
#include "platform/log.hpp"
#include "game/game_state.hpp"
#include "render/mtf.hpp"
#include "rules/logic.hpp"
#include "support/draw_lists.hpp"
#include "support/golden.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"

namespace vanto::club {
namespace club_war_hud_test {

constexpr std::uint32_t kHudOwn = 77;

ui::FontSystem war_hud_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

class ClubWarHud : public ::testing::Test {
protected:
    game::GameState state;
    ClubWarState war;
    data::GameTextTable texts;
    ui::FontCell fonts{war_hud_fonts()};
    bool capturing = false;
    std::uint8_t workshop = 0xFF;

    void SetUp() override {
        state.own_id = kHudOwn;
        state.own_actor.label = "Ann";
        auto logic = std::make_shared<rules::GameLogicData>();
        logic->constants.cd_certify_time = 20;
        state.logic = logic;
    }
    ui::UiDrawList draw(std::uint32_t w = 1024, std::uint32_t h = 768) {
        return draw_club_war_hud(WarHudView{state, war, fonts, &texts, capturing, workshop, ui::SidePanelLayout{}}, w, h);
    }
    // Both contests running, the gauge at 45 % and both panels full, the own rows included.
    void full_war() {
        war.cw_active = true;
        war.cw_seconds = 1234;
        war.cdm_active = true;
        war.cdm_seconds = 95;
        war.certifying = true;
        war.certify_seconds = 9;
        war.cw_panel_ready = true;
        war.cdm_panel_ready = true;
        war.region_club_battle = true;
        war.region_death_match = true;
        const char* names[] = {"Thorns", "Ember", "Ash", "Oak", "Willow", "Birch", "Elm", "Yew", "Holly", "Rowan"};
        for (std::uint32_t i = 0; i < kCwRankSlots; ++i) {
            war.cw_rows[i] = CwRankRow{names[i], i, i == 3 ? kHudOwn : 100 + i, static_cast<std::uint16_t>(40 - 3 * i),
                                       static_cast<std::uint16_t>(i + 2)};
            war.cdm_rows.push_back(CdmRankRow{names[i], static_cast<std::uint16_t>(i + 1),
                                              static_cast<std::uint16_t>(30 - 2 * i), static_cast<std::uint16_t>(i)});
        }
        war.own_cw_row = CwRankRow{"Ann", 3, kHudOwn, 31, 5};
        war.own_cdm_row = CdmRankRow{"Ember", 2, 28, 1};
        texts.entries["CLUB_DEATHMATCH_LAND"] = {"Club Death Match"};
    }
    std::uint32_t colour_of(const ui::UiDrawList& list, std::string_view text) {
        const ui::TextCmd* t = test::find_text(list, text);
        EXPECT_NE(t, nullptr) << text;
        return t ? t->colour : 0;
    }
    std::string picture(const std::string& name, std::uint32_t w, std::uint32_t h) {
        const ui::UiDrawList list = draw(w, h);
        const test::SampleClientRoot& root = test::shared_sample_client_root();
        const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
        const auto shot = test::ui_picture(list, w, h, textures.source(), fonts);
        if (shot.empty()) return "no picture";
        return test::check_golden(name, shot, w, h);
    }
};

TEST_F(ClubWarHud, TimersShowMinutesAndSecondsInTheirColour) {
    war.cw_active = true;
    struct Case {
        float seconds;
        std::string text;
        std::uint32_t colour;
    };
    const Case cases[] = {{299.9f, "CW Time  04:59", 0xFFFF7A5Au},
                          {300.0f, "CW Time  05:00", 0xFFFFD27Au},
                          {6000.0f, "CW Time  100:00", 0xFFFFD27Au},
                          {-3.0f, "CW Time  00:00", 0xFFFF7A5Au}};
    for (const Case& c : cases) {
        war.cw_seconds = c.seconds;
        EXPECT_EQ(colour_of(draw(), c.text), c.colour) << c.seconds;
    }
    // The game text names the rows it has; the death match row falls back.
    texts.entries["CLUB_BATTLE_TIME"] = {"War Time"};
    war.cdm_active = true;
    war.cdm_seconds = 61;
    const ui::UiDrawList list = draw();
    EXPECT_TRUE(test::has_text(list, "War Time  00:00"));
    EXPECT_TRUE(test::has_text(list, "CDM Time  01:01"));
}

// The HUD asks for its texts every frame: a text the table lacks is said once,
// not sixty times a second, and its fallback is drawn every frame. A text the
// table has is drawn in place, however long.
TEST_F(ClubWarHud, AMissingTextIsSaidOnceWhileItsFallbackShowsEveryFrame) {
    full_war();
    texts.entries["CLUB_BATTLE_TIME"] = {"War Time"};  // index 1 left out, as in the sample
    texts.entries["CW_RANKING_TITLE"] = {"Club War Season Ranks"};
    log::Capture log(log::Level::warn);
    for (int frame = 0; frame < 3; ++frame) {
        const ui::UiDrawList list = draw();
        EXPECT_TRUE(test::has_text(list, "CDM Time  01:35")) << frame;
        EXPECT_TRUE(test::has_text(list, "Club War Season Ranks")) << frame;
    }
    const std::vector<std::string> lines = log.lines();
    const auto said = [&](std::string_view text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(said("[GAME TEXT ERROR] CLUB_BATTLE_TIME 1"), 1);
    EXPECT_EQ(said("[GAME TEXT ERROR] CW_RANKING_TITLE2 0"), 1);
    EXPECT_EQ(said("[GAME TEXT ERROR] CLUB_BATTLE_TIME 0"), 0);
    // The frame's list gets the same commands appended after what it holds.
    ui::UiDrawList frame_list(2);
    draw_club_war_hud(WarHudView{state, war, fonts, &texts, capturing, workshop, ui::SidePanelLayout{}}, 1024, 768,
                      frame_list);
    EXPECT_EQ(frame_list.size(), draw().size() + 2);
}

TEST_F(ClubWarHud, WhatIsDrawnFollowsTheContestsAndTheOwnCharacter) {
    EXPECT_TRUE(draw().empty()) << "neither contest runs and nothing is certified";
    full_war();
    const ui::UiDrawList all = draw();
    EXPECT_TRUE(test::has_text(all, "Certifying  45%"));
    EXPECT_TRUE(test::has_text(all, "Club War"));
    EXPECT_TRUE(test::has_text(all, "Club Death Match"));
    EXPECT_EQ(colour_of(all, "Oak"), 0xFFFFD27Au) << "the own character's row stands out";
    EXPECT_EQ(colour_of(all, "Ash"), 0xFF87CEFAu);
    // Dead: the timers and the gauge stay, no ranking panel.
    state.own_actor.dead = 1;
    const ui::UiDrawList dead = draw();
    EXPECT_TRUE(test::has_text(dead, "Certifying  45%"));
    EXPECT_TRUE(test::has_text(dead, "CW Time  20:34"));
    EXPECT_FALSE(test::has_text(dead, "Club War"));
    EXPECT_FALSE(test::has_text(dead, "Club Death Match"));
    state.own_actor.dead = 0;
    // A ready CW panel is not drawn while the war does not run; the CDM panel moves up.
    war.cw_active = false;
    const ui::UiDrawList no_war = draw();
    EXPECT_FALSE(test::has_text(no_war, "Club War"));
    EXPECT_EQ(club_war_panel_rect(state, war, 1024, 768).title.top, 279.0f);
    war.cw_active = true;
    EXPECT_EQ(club_war_panel_rect(state, war, 1024, 768).title.top, 279.0f + 18 - 1 + 192 + 6);
    // The interface capturing the input, or the workshop in modes 0, 1 and 3: nothing at all.
    capturing = true;
    EXPECT_TRUE(draw().empty());
    capturing = false;
    for (std::uint8_t mode : {0, 1, 3}) {
        workshop = mode;
        EXPECT_TRUE(draw().empty()) << int(mode);
    }
    workshop = 2;
    EXPECT_FALSE(draw().empty());
}

TEST_F(ClubWarHud, TouchPanelsFoldToTheirTitles) {
    full_war();
    state.settings.touch_layout = 1;
    const WarPanelRect cw = cw_panel_rect(state, war, 1280, 720);
    EXPECT_EQ(cw.mode, kWarPanelCollapsed);
    EXPECT_EQ(cw.title.left, 1280 - 258);
    EXPECT_EQ(cw.title.top, 230.0f);  // floor(0.32 * 720)
    EXPECT_EQ(cw.row_height, 24.0f);  // (720 - 120) / 14 is above the largest row
    const WarPanelRect cdm = club_war_panel_rect(state, war, 1280, 720);
    EXPECT_EQ(cdm.title.top, 230.0f + 30 + 6);
    const ui::UiDrawList folded = draw(1280, 720);
    EXPECT_TRUE(test::has_text(folded, "+"));
    EXPECT_FALSE(test::has_text(folded, "Kill"));
    war.panels_expanded = true;
    EXPECT_EQ(club_war_panel_rect(state, war, 1280, 720).title.top, 230.0f + 30 + 12 * cw.row_height - 1 + 6);
    const ui::UiDrawList open = draw(1280, 720);
    EXPECT_TRUE(test::has_text(open, "-"));
    EXPECT_TRUE(test::has_text(open, "Kill"));
}

TEST_F(ClubWarHud, GoldenPictures) {
    full_war();
    texts.entries["CW_RANKING_TITLE"] = {"Club War Ranking"};
    EXPECT_EQ(picture("club_war_hud_1024x768.png", 1024, 768), "");
    state.settings.touch_layout = 1;
    EXPECT_EQ(picture("club_war_hud_touch_1280x720.png", 1280, 720), "");
}

}  // namespace club_war_hud_test
}  // namespace vanto::club
