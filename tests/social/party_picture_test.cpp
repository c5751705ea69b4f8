// The party window and display as pictures, drawn from the sample client's
// interface configuration and texts over a party filled through the party's
// own calls, and the sample texts the window falls back from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "rules/logic.hpp"
#include "social/party.hpp"
#include "social/party_display.hpp"
#include "social/party_window.hpp"
#include "support/golden.hpp"
#include "support/language_guard.hpp"
#include "support/sample_client_root.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_picture.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"

namespace vanto::social {
namespace {

constexpr std::uint32_t kOwn = 10, kMap = 0x00010002, kElsewhere = 0x00050001;

PartyMember party_member(std::uint32_t id, std::string name, std::uint32_t map, std::uint32_t hp, std::uint32_t flags) {
    PartyMember m;
    m.character_id = id;
    m.name = std::move(name);
    m.map_id = map;
    m.hp = hp;
    m.hp_max = 100;
    m.class_flags = flags;
    m.level = 12;
    m.school = static_cast<std::uint16_t>(id % 3);
    return m;
}

struct PartyPictures : ::testing::Test {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    data::GameTextTable texts;
    ui::UiConfig config;
    PartyBook book;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    PartyPictures() {
        texts = data::load_game_text_table(root.path(), "gameintext.xml", "Common");
        config = ui::load_ui_config(root.path(), "Common", root.keys());
        state->logic = std::make_shared<const rules::GameLogicData>(root.logic());
        state->own_id = kOwn;
        state->map_id = kMap;
        state->player_state.points[0] = 80;
        state->player_state.points[1] = 100;
        state->own_actor.level = 14;
    }
    void form() {
        book.set_party(7, kOwn, PartyRules{1, 3},
                       {party_member(kOwn, "Ann", kMap, 80, 1), party_member(11, "Bo", kMap, 0, 2),
                        party_member(12, "Cy", kElsewhere, 40, 4), party_member(13, "Di", kMap, 70, 8),
                        party_member(14, "Ed", kMap, 100, 0x10000)});
    }
    PartyDrawContext context(bool touch, std::uint32_t w, std::uint32_t h) {
        return {*state, book.state(), config, fonts, &texts, touch, w, h};
    }
    void expect_picture(const ui::UiDrawList& list, const std::string& file, std::uint32_t w, std::uint32_t h) {
        const test::FolderTextures textures(root.path(), {});
        const auto picture = test::ui_picture(list, w, h, textures.source(), fonts);
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(test::check_golden(file, picture, w, h), "");
    }
};

TEST_F(PartyPictures, TheLeadersWindowWithTheItemListOpen) {
    form();
    book.state().selected = 3;
    book.state().open_drop_down = 0;
    ui::UiDrawList list;
    draw_party_window(context(false, 1024, 768), list);
    expect_picture(list, "party_window_leader_1024x768.png", 1024, 768);
}

TEST_F(PartyPictures, TheTouchWindowScrolls) {
    form();
    ui::UiDrawList list;
    draw_party_window(context(true, 1600, 720), list);
    expect_picture(list, "party_window_touch_1600x720.png", 1600, 720);
}

TEST_F(PartyPictures, TheWindowWithoutAParty) {
    ui::UiDrawList list;
    draw_party_window(context(false, 1024, 768), list);
    expect_picture(list, "party_window_no_party_1024x768.png", 1024, 768);
}

TEST_F(PartyPictures, TheDisplayWithShadedBuffsAndADeadMember) {
    form();
    const rules::SkillTable& skills = state->logic->skills;
    std::uint16_t key = 0;
    for (const rules::SkillData& skill : skills) {
        if (key >= 9) break;
        if (skill.icon_sheet.empty()) continue;
        game::ActorBuff b;
        b.skill_id = skill.id;
        b.time_full = 20;
        b.time_left = 20.0f - 2.0f * key;
        state->own_actor.buffs[key++] = b;
    }
    ui::UiDrawList list;
    const hud::HudView view{.touch_layout = false, .saved = &state->settings.hud_layout};
    draw_party_display(context(false, 1024, 768), view, false, list);
    expect_picture(list, "party_display_1024x768.png", 1024, 768);
}

TEST(PartySampleTexts, TheTurkishNoPartyTextIsNotPlainAsciiSoTheBuiltInOneShows) {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    const data::GameTextTable common = data::load_game_text_table(root.path(), "gameintext.xml", "Common");
    const test::LanguageGuard keep;
    data::set_interface_language(1);
    ASSERT_EQ(data::language_folder_code(1), std::optional<std::string_view>("tr"));
    data::GameTextTable turkish = common;
    data::load_game_text_overlay(turkish, root.path(), "gameintext.xml", "Common");
    EXPECT_EQ(party_no_party_text(&common), "Not in a party");
    EXPECT_EQ(party_no_party_text(&turkish), "No party");
    EXPECT_EQ(party_window_text(&common, 5), "Kick");
    EXPECT_EQ(party_window_text(&common, 1), "Money");
    EXPECT_EQ(party_rule_text(&common, false, 3), "Alternate");
}

}  // namespace
}  // namespace vanto::social
