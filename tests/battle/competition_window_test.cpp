// The competition window's layout on both layouts, its button rectangles
// from the interface configuration, the touch growth of the small buttons,
// and its drawing from the built-in fallbacks: the frame, the tabs, the three
// pages' solid maps, emblem boxes and team boxes, the selected buttons, the
// reward buffs and their tooltip, the moved group control and the ranking
// buttons' images; and the notify button with its icon, blink and badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/battle_hud.hpp"
#include "battle/competition_builder.hpp"
#include "battle/competition_pages.hpp"
#include "battle/competition_window.hpp"
#include "game/game_state.hpp"
#include "ui/font.hpp"

namespace vanto::battle {
namespace {

using ui::UiRect;

TEST(CompetitionLayout, ScaleFontAndOriginOnBothLayouts) {
    struct Case {
        std::uint32_t w, h;
        bool touch;
        float scale;
        std::uint32_t font;
        float origin_x, origin_y;
    };
    const Case cases[] = {
        {1920, 1080, false, 1.6f, 10, 536, 180},
        {1920, 1080, true, 1068.0f / 450.0f, 15, 331, 6},
        {1024, 768, false, 768.0f / 620.0f, 9, 183, 105},
        {400, 700, true, 0.8f, 10, -12, 170},
        {800, 500, false, 1.0f, 9, 135, 25},
    };
    for (const Case& c : cases) {
        const CompetitionLayout l = competition_window_layout(c.w, c.h, c.touch, std::nullopt);
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.touch ? " touch" : " pointer"));
        EXPECT_NEAR(l.scale, c.scale, 1e-4f);
        EXPECT_EQ(l.font_size, c.font);
        EXPECT_EQ(l.origin_x, c.origin_x);
        EXPECT_EQ(l.origin_y, c.origin_y);
        EXPECT_EQ(l.touch, c.touch ? 1 : 0);
    }
    const CompetitionLayout big = competition_window_layout(1920, 1080, false, std::nullopt);
    EXPECT_FLOAT_EQ(big.window_rect.width, 848);
    EXPECT_FLOAT_EQ(big.window_rect.height, 720);
    EXPECT_FLOAT_EQ(big.close_rect.left, 536 + 512 * 1.6f);
    EXPECT_FLOAT_EQ(big.bottom_button_rect.top, 180 + 422 * 1.6f);
}

TEST(CompetitionLayout, SavedPositionStaysOnScreen) {
    struct Case {
        ui::UiPoint saved;
        float x, y;
    };
    // 1024 x 768: the window is 656.5 x 557.4, the free room 367.5 x 210.6.
    for (const Case& c : {Case{{5000, 5000}, 367, 210}, Case{{-40, -3}, 0, 0}, Case{{100.7f, 50.2f}, 100, 50}}) {
        const CompetitionLayout l = competition_window_layout(1024, 768, false, c.saved);
        EXPECT_EQ(l.origin_x, c.x) << c.saved.x;
        EXPECT_EQ(l.origin_y, c.y) << c.saved.y;
    }
}

TEST(CompetitionLayout, ButtonsFollowTheirControlsAndGrowOnTouch) {
    const CompetitionLayout l = competition_window_layout(1024, 768, false, std::nullopt);
    const float s = l.scale;
    ui::UiConfig config;
    // Built-in places.
    UiRect r = schoolwars_battle_button_rect(l, config);
    EXPECT_FLOAT_EQ(r.left, l.origin_x + 18 * s);
    EXPECT_FLOAT_EQ(r.top, l.origin_y + 387 * s);
    r = ctf_battle_button_n_rect(l, config, 1);
    EXPECT_FLOAT_EQ(r.left, l.origin_x + (13 + 142) * s);
    EXPECT_FLOAT_EQ(r.top, l.origin_y + (221 + 165) * s);
    r = ctf_reward_buff_item_rect(l, config, 2);
    EXPECT_FLOAT_EQ(r.left, l.origin_x + 276 * s);
    EXPECT_FLOAT_EQ(r.top, l.origin_y + 376 * s);
    EXPECT_FLOAT_EQ(ctf_page_battle_button_rect(l, config).left, l.origin_x + 414 * s);
    EXPECT_FLOAT_EQ(capture_flag_history_ranking_rect(l, config).left, l.origin_x + 494 * s);
    // A group control moves its button: its position counts, its size does not.
    ui::ControlCfg group;
    group.rect = ui::xywh(5, 226, 999, 999);
    config["COMPETITION_SCHOOLWARS_PAGE_BATTLE"] = group;
    r = schoolwars_battle_button_rect(l, config);
    EXPECT_FLOAT_EQ(r.top, l.origin_y + 397 * s);
    EXPECT_FLOAT_EQ(r.width, 94 * s);
    // A button control gives its place and size in its section.
    ui::ControlCfg button;
    button.rect = ui::xywh(100, 10, 50, 30);
    config["COMPETITION_CTF_PAGE_BATTLE_BUTTON"] = button;
    r = ctf_page_battle_button_rect(l, config);
    EXPECT_FLOAT_EQ(r.left, l.origin_x + 108 * s);
    EXPECT_FLOAT_EQ(r.top, l.origin_y + 247 * s);
    EXPECT_FLOAT_EQ(r.height, 30 * s);

    // A 16 x 16 button is hit in the 40 x 40 square around its centre; a big one is not grown.
    const UiRect grown = touch_grown(ui::xywh(100, 100, 16, 16));
    EXPECT_FLOAT_EQ(grown.left, 88);
    EXPECT_FLOAT_EQ(grown.bottom, 128);
    EXPECT_FLOAT_EQ(grown.width, 40);
    const UiRect wide = touch_grown(ui::xywh(0, 0, 94, 50));
    EXPECT_FLOAT_EQ(wide.width, 94);
    EXPECT_FLOAT_EQ(wide.height, 50);
}

// A drawing of the window with an empty configuration and no text table.
class CompetitionDrawing : public testing::Test {
protected:
    game::GameState st;
    BattleState battle;
    ui::UiConfig config;
    ui::FontCell fonts{ui::FontSystem{}};
    std::uint32_t w = 1024, h = 768;
    bool touch = false;

    ui::UiDrawList draw() {
        battle.window.open = 1;
        ui::UiDrawList list;
        draw_competition_window(st, battle, CompetitionLook{fonts, nullptr, config}, touch, w, h, list);
        return list;
    }
    CompetitionLayout layout() const { return competition_window_layout(w, h, touch, battle.window.saved_position); }
    static UiRect bounds(const ui::ImageCmd& c) {
        return ui::ltrb(c.corners[0].x, c.corners[0].y, c.corners[2].x, c.corners[2].y);
    }
    static std::vector<const ui::ImageCmd*> images(const ui::UiDrawList& list, std::uint32_t colour,
                                                   std::string_view name = "") {
        std::vector<const ui::ImageCmd*> out;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->colour == colour && i->name == name)
                out.push_back(i);
        return out;
    }
    static bool has_text(const ui::UiDrawList& list, std::string_view text) {
        return std::any_of(list.begin(), list.end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && t->text.view().ends_with(text);
        });
    }
    // A quad of the colour at the design rectangle.
    bool has_quad_at(const ui::UiDrawList& list, std::uint32_t colour, const UiRect& at) {
        for (const ui::ImageCmd* i : images(list, colour)) {
            const UiRect b = bounds(*i);
            if (std::abs(b.left - at.left) < 0.01f && std::abs(b.top - at.top) < 0.01f &&
                std::abs(b.right - at.right) < 0.01f && std::abs(b.bottom - at.bottom) < 0.01f)
                return true;
        }
        return false;
    }
};

TEST_F(CompetitionDrawing, TheWholeWindowDrawsFromTheFallbacks) {
    const CompetitionLayout l = layout();
    // Zurodiv Wars: the map is a solid quad, the match line's emblems are boxes in the school colours.
    ui::UiDrawList list = draw();
    EXPECT_TRUE(has_quad_at(list, kPageMapColour, l.design(3 + 361, 41 + 37, 145, 145)));
    for (std::uint32_t k = 0; k < 3; ++k) EXPECT_EQ(images(list, school_colours[k]).size(), 1u) << k;
    // The last winner's emblem (none: school 3) is grey.
    EXPECT_EQ(images(list, school_colours[3]).size(), 1u);
    EXPECT_TRUE(has_text(list, "Battlefield UI"));
    EXPECT_TRUE(has_text(list, "X"));
    // No reward skill in the skill table: the heading, no slot.
    EXPECT_TRUE(has_text(list, "Reward Buff"));
    for (std::uint32_t k = 0; k < 4; ++k)
        EXPECT_FALSE(has_quad_at(list, 0xB0101418, l.design(195 + 18 + 31.0f * k, 374 + 1, 25, 25))) << k;
    // The Zurodiv ranking button without an image is the themed "+".
    EXPECT_TRUE(has_text(list, "+"));

    // School Wars: its map and three emblems.
    battle.window.tab = 1;
    list = draw();
    EXPECT_TRUE(has_quad_at(list, kPageMapColour, l.design(3 + 16, 41 + 37, 145, 145)));
    EXPECT_EQ(images(list, school_colours[0]).size(), 1u);

    // Capture the Flag: a red and a blue 40 x 60 box, 132 units apart, with black borders.
    battle.window.tab = 2;
    list = draw();
    const auto red = images(list, team_colours[0]), blue = images(list, team_colours[1]);
    ASSERT_EQ(red.size(), 1u);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_NEAR(bounds(*red[0]).width, 40 * l.scale, 0.01f);
    EXPECT_NEAR(bounds(*red[0]).height, 60 * l.scale, 0.01f);
    EXPECT_NEAR(bounds(*blue[0]).left - bounds(*red[0]).left, 132 * l.scale, 0.01f);
    EXPECT_TRUE(has_quad_at(list, kPageMapColour, l.design(3 + 11, 41 + 30, 244, 145)));
    EXPECT_TRUE(has_text(list, "CaptureTheFlag"));
}

TEST_F(CompetitionDrawing, TabsCloseButtonAndTheTouchFrame) {
    const CompetitionLayout l = layout();
    // tab 5: the Capture the Flag page, no tab drawn selected.
    battle.window.tab = 5;
    ui::UiDrawList list = draw();
    EXPECT_TRUE(images(list, 0xFFE8E4DA).empty());
    EXPECT_EQ(images(list, team_colours[0]).size(), 1u);
    battle.window.tab = 1;
    list = draw();
    const auto selected = images(list, 0xFFE8E4DA);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_FLOAT_EQ(bounds(*selected[0]).left, l.tab_rects[1].left);
    // The bottom Close button always shows the selected colours.
    EXPECT_TRUE(has_quad_at(list, 0xF0463A22, l.bottom_button_rect));
    // The title's style is the tabs' on the pointer layout.
    const auto style_of = [](const ui::UiDrawList& l, std::string_view text) -> std::optional<std::size_t> {
        for (const ui::UiDrawCmd& c : l)
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text.view().ends_with(text)) return t->style;
        return std::nullopt;
    };
    ASSERT_TRUE(style_of(list, "Battlefield UI").has_value());
    EXPECT_EQ(style_of(list, "Battlefield UI"), style_of(list, "SchoolWars"));
    // Touch: a dimmed screen under the window, the close icon instead of "X",
    // and the title one point larger than the other texts.
    touch = true;
    list = draw();
    EXPECT_NE(style_of(list, "Battlefield UI"), style_of(list, "SchoolWars"));
    {
        auto held = fonts.hold();
        const std::uint32_t size = layout().font_size;
        EXPECT_EQ(style_of(list, "Battlefield UI"), ui::get_text_style(*held, "GameText", size + 1, ui::kStandardStyleWord));
    }
    EXPECT_TRUE(has_quad_at(list, 0xB0000000, ui::xywh(0, 0, 1024, 768)));
    EXPECT_EQ(images(list, 0xFFE9E4D8, "@field-actions.png").size(), 1u);
    EXPECT_FALSE(has_text(list, "X"));
    // Closed: nothing.
    battle.window.open = 0;
    ui::UiDrawList none;
    draw_competition_window(st, battle, CompetitionLook{fonts, nullptr, config}, touch, w, h, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(CompetitionDrawing, SelectedBattleButtonsByPhaseRegistrationAndChannel) {
    struct Case {
        std::uint8_t phase, registered;
        std::int32_t channel;
        bool selected;
    };
    for (const Case& c : {Case{1, 0, 0, true}, Case{2, 0, 0, false}, Case{2, 1, 0, true}, Case{3, 1, 0, false},
                          Case{0, 0, 0, false}, Case{1, 0, 1, false}})
        EXPECT_EQ(battle_button_selected(c.phase, c.channel, c.registered != 0), c.selected) << int(c.phase);
    struct TeamCase {
        std::uint8_t phase, registered;
        std::uint16_t team;
        std::int32_t channel;
        bool red, blue;
    };
    for (const TeamCase& c : {TeamCase{1, 0, kNoTeam, 0, true, true}, TeamCase{2, 0, kNoTeam, 0, false, false},
                              TeamCase{1, 1, kRedTeam, 0, true, false}, TeamCase{2, 1, kRedTeam, 0, true, false},
                              TeamCase{1, 0, kNoTeam, 2, false, false}, TeamCase{3, 1, kRedTeam, 0, false, false}}) {
        CtfState ctf;
        ctf.phase = c.phase;
        ctf.registered = c.registered;
        ctf.registered_team = c.team;
        ctf.channel = c.channel;
        EXPECT_EQ(ctf_team_button_selected(ctf, kRedTeam), c.red) << int(c.phase) << " " << c.team;
        EXPECT_EQ(ctf_team_button_selected(ctf, kBlueTeam), c.blue) << int(c.phase) << " " << c.team;
    }
}

TEST_F(CompetitionDrawing, RewardBuffsAndTheirTooltipAtAnyScale) {
    rules::SkillData heal;
    heal.id = 0x00000002;
    heal.name = "First Aid";
    heal.icon_sheet = "skills.png";
    heal.icon_col = 2;
    heal.icon_row = 1;
    st.player_state.skills.insert(heal.id, heal);
    battle.zurodiv.reward_skills = {0x99, heal.id, 0x98, 0x97};
    for (const std::uint32_t height : {768u, 1080u}) {
        h = height;
        w = height == 768 ? 1024 : 1920;
        const CompetitionLayout l = layout();
        battle.window.hovered_reward_item = 1;
        const ui::UiDrawList list = draw();
        // One slot, in place 1, with its icon cell.
        const auto icons = images(list, 0xFFFFFFFF, "skills.png");
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_NEAR(bounds(*icons[0]).left, l.design(195 + 19 + 31, 374 + 2, 23, 23).left, 0.01f);
        EXPECT_NEAR(icons[0]->uv[0].x, (35 * 2 + 0.25f) / 512, 1e-6f);
        EXPECT_NEAR(icons[0]->uv[0].y, (35 * 1 + 0.25f) / 256, 1e-6f);
        // The tooltip: 20 pixels high, 22 above the icon, whatever the scale.
        const auto tip = images(list, 0xE8101418);
        ASSERT_EQ(tip.size(), 1u);
        EXPECT_NEAR(bounds(*tip[0]).height, 20, 0.01f);
        EXPECT_NEAR(bounds(*tip[0]).top, bounds(*icons[0]).top - 22, 0.01f);
        EXPECT_TRUE(has_text(list, "First Aid"));
        EXPECT_TRUE(has_quad_at(list, 0xB0101418, l.design(195 + 18 + 31, 374 + 1, 25, 25)));
        EXPECT_FALSE(has_quad_at(list, 0xB0101418, l.design(195 + 18, 374 + 1, 25, 25)));
    }
    // A hovered slot whose skill the table lacks shows no tooltip.
    battle.window.hovered_reward_item = 0;
    EXPECT_TRUE(images(draw(), 0xE8101418).empty());
}

TEST_F(CompetitionDrawing, GroupControlMovesItsSectionAndRankingButtonsFlip) {
    battle.window.tab = 1;
    const CompetitionLayout l = layout();
    const ui::UiDrawList before = draw();
    ui::ControlCfg group;
    group.rect = ui::xywh(5, 226, 1, 1);
    config["COMPETITION_SCHOOLWARS_PAGE_BATTLE"] = group;
    const ui::UiDrawList after = draw();
    // The battle line box (design 3 + 5 + 4, 41 + 216 + 26) moves 10 units down with its button.
    EXPECT_TRUE(has_quad_at(before, 0xB0101418, l.design(12, 283, 248, 131)));
    EXPECT_TRUE(has_quad_at(after, 0xB0101418, l.design(12, 293, 248, 131)));
    EXPECT_FLOAT_EQ(schoolwars_battle_button_rect(l, config).top - l.origin_y, (41 + 226 + 130) * l.scale);

    // The ranking button shows its _FLIP image exactly while its list is open.
    ui::ControlCfg image;
    image.texture = "rank.png";
    image.rect = ui::xywh(220, 79, 16, 16);
    config["COMPETITION_SCHOOLWARS_PAGE_HISTORY_RANKING_BUTTON"] = image;
    image.texture = "rank_flip.png";
    config["COMPETITION_SCHOOLWARS_PAGE_HISTORY_RANKING_BUTTON_FLIP"] = image;
    EXPECT_EQ(images(draw(), 0xFFFFFFFF, "rank.png").size(), 1u);
    EXPECT_TRUE(images(draw(), 0xFFFFFFFF, "rank_flip.png").empty());
    battle.schoolwars.schoolwars_top_open = 1;
    EXPECT_EQ(images(draw(), 0xFFFFFFFF, "rank_flip.png").size(), 1u);
    EXPECT_TRUE(images(draw(), 0xFFFFFFFF, "rank.png").empty());
}

TEST(NotifyButton, FrameIconBlinkAndBadge) {
    BattleState battle;
    ui::UiConfig config;
    ui::FontCell fonts{ui::FontSystem{}};
    const CompetitionLook look{fonts, nullptr, config};
    const UiRect b = ui::xywh(900, 100, 40, 40);
    const auto count = [](const ui::UiDrawList& l, std::uint32_t colour) {
        return std::count_if(l.begin(), l.end(), [&](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && i->colour == colour;
        });
    };
    // No place: nothing drawn, the news kept.
    battle.flags.notify = 1;
    ui::UiDrawList list;
    EXPECT_FALSE(draw_battlefield_hud(battle, look, false, std::nullopt, list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(battle.flags.notify, 1);
    // News, blink off: gold frame, the built-in icon of 0.6 the height, the badge.
    EXPECT_TRUE(draw_battlefield_hud(battle, look, false, b, list));
    const auto* icon = [&]() -> const ui::ImageCmd* {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == "@field-actions.png") return i;
        return nullptr;
    }();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->colour, kNotifyGold);
    EXPECT_FLOAT_EQ(icon->corners[2].x - icon->corners[0].x, 24);
    EXPECT_FLOAT_EQ(icon->corners[0].x, 908);
    EXPECT_EQ(count(list, kNotifyBlinkOverlay), 0);
    EXPECT_EQ(count(list, 0xFFB23A1E), 1);
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->colour == 0xFFB23A1E) {
            EXPECT_FLOAT_EQ(i->corners[0].x, 940 - 13);
            EXPECT_FLOAT_EQ(i->corners[0].y, 100 - 7);
            EXPECT_FLOAT_EQ(i->corners[2].x - i->corners[0].x, 20);
        }
    // Blink on: the whole button flashes under the overlay.
    battle.flags.notify_blink = 1;
    list.clear();
    draw_battlefield_hud(battle, look, true, b, list);
    EXPECT_EQ(count(list, kNotifyBlinkOverlay), 1);
    // Quiet: no badge, no blink, the plain border.
    battle.flags.notify = 0;
    list.clear();
    draw_battlefield_hud(battle, look, false, b, list);
    EXPECT_EQ(count(list, kNotifyBlinkOverlay), 0);
    EXPECT_EQ(count(list, 0xFFB23A1E), 0);
    EXPECT_EQ(count(list, 0xFF5A5040), 4);  // the border's four sides
    // A button of 2 x 2 pixels or smaller gives an empty icon rectangle.
    EXPECT_FLOAT_EQ(notify_icon_rect(ui::xywh(5, 5, 2, 2)).width, 0);
    EXPECT_FLOAT_EQ(notify_icon_rect(ui::xywh(5, 5, 1, 3)).height, 0);
}

}  // namespace
}  // namespace vanto::battle
