// The shared window and HUD pieces on the sample client: its interface layouts
// and game texts as the program loads them, and one sheet of the pieces drawn
// through the interface renderer against a stored picture. Run with
// VANTO_UPDATE_GOLDENS=1 to write a new sheet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/fsys.hpp"
#include "data/game_text.hpp"
#include "data/keys.hpp"
#include "render/mtf.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_widgets.hpp"
#include "support/crypt_helpers.hpp"
#include "support/golden.hpp"
#include "support/language_guard.hpp"
#include "support/temp_dir.hpp"
#include "ui/cfg.hpp"
#include "ui/hud_pieces.hpp"
#include "ui/text_lookups.hpp"
#include "ui/text_templates.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"
#include "cfg_sheet_fixture.hpp"
#include "ui_gpu_fixture.hpp"

namespace vanto::render {
namespace window_pieces_golden_test {

namespace gpu = platform::gpu;

constexpr const char* kSheet = "ui_window_pieces.png";
constexpr std::uint32_t kWidth = 480, kHeight = 360;
constexpr int kChannelTolerance = 3;
constexpr std::size_t kMaxOffPixels = 24;

using cfg_sheet::SampleRoot;
using cfg_sheet::sample_root;

std::size_t textured_images(const ui::UiDrawList& list) {
    std::size_t n = 0;
    for (const auto& c : list)
        if (auto* i = std::get_if<ui::ImageCmd>(&c); i && !i->name.empty()) ++n;
    return n;
}

// The line box and the duel images come from the sample's own layout file,
// listed in its interface list.
TEST(WindowPiecesSample, LayoutsCarryTheLineBoxAndDuelImages) {
    SampleRoot& root = sample_root();
    ASSERT_TRUE(root.written);
    const ui::UiConfig cfg = ui::load_ui_config(root.dir.path(), "English", root.keys);
    ui::UiDrawList list;
    const ui::LineBoxContext box{cfg, list, 0xFFFFFFFFu, 1.0f};
    for (std::string_view part : ui::kLineBoxParts) draw_line_box_part(box, part, ui::UiRect::from_xywh(0, 0, 8, 8));
    EXPECT_EQ(textured_images(list), 9u);

    ui::FontCell fonts{ui::FontSystem{}};
    ui::DuelHudState duel;
    duel.image = ui::DuelImage{"CONFT_WIN", 0.0f, 3.0f};
    list.clear();
    ui::draw_duel_hud(list, duel, cfg, fonts, 800, 600);
    ASSERT_EQ(textured_images(list), 1u);
    EXPECT_EQ(std::get<ui::ImageCmd>(list[0]).colour, 0xFFFFFFFFu);
}

// The texts the windows look up, from the sample's game-text files, with the
// Turkish overlay's expiry date that has no directive.
TEST(WindowPiecesSample, GameTextsAndFallbacks) {
    SampleRoot& root = sample_root();
    ASSERT_TRUE(root.written);
    test::LanguageGuard language;
    data::set_interface_language(0);
    const data::GameTextTable in_text = data::load_game_text_table(root.dir.path(), "gameintext.xml", "Common");
    EXPECT_EQ(ui::party_renewal_text(in_text, 1, "Gold"), "Money");
    EXPECT_EQ(ui::party_renewal_text(in_text, 2, "Exp"), "Exp");
    EXPECT_EQ(ui::party_option_text(in_text, ui::kPartyItemOptionKey, 3, ui::kPartyItemOptionDefaults), "Alternate");
    EXPECT_EQ(ui::party_option_text(in_text, ui::kPartyMoneyOptionKey, 9, ui::kPartyMoneyOptionDefaults),
              "Even Share");
    EXPECT_EQ(ui::format_expire_date(in_text, 1767229199), "2026-01-01 00:59");
    ui::RichText lines;
    const ui::TooltipTextContext tooltip{
        [&](std::string_view key, std::size_t index) { return data::get_game_text(in_text, key, index); },
        0xFFE0E0E0u};
    ui::add_special_add_line(tooltip, lines, 1, 0.25f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][0].text, "Defense bonus :");
    EXPECT_EQ(lines[0][1].text, "0.25");
    const std::vector<ui::TemplateValue> players{std::int64_t{12}};
    EXPECT_EQ(ui::fill_printf_template(ui::game_text_or_default(in_text, "BATTLEFIELD_PLAYERS", 0, "%d Players"),
                                       players),
              "12 Players/School");

    data::set_interface_language(1);
    data::GameTextTable turkish = data::load_game_text_table(root.dir.path(), "gameintext.xml", "Common");
    data::load_game_text_overlay(turkish, root.dir.path(), "gameintext.xml", "Common");
    EXPECT_EQ(ui::format_expire_date(turkish, 1767229199), "26/01/01 00:59");
}

void draw_sheet(ui::UiDrawList& list, const ui::UiConfig& cfg, ui::FontCell& fonts) {
    using ui::UiRect;
    ui::push_quad_command(list, UiRect::from_xywh(0, 0, kWidth, kHeight), 0xFF283038);
    // Left column: HUD pieces.
    ui::draw_titled_panel(fonts, 10, list, UiRect::from_xywh(4, 4, 150, 36), "Battlefield");
    ui::draw_fading_banner(ui::BannerPlace{false, 40}, fonts, 160, 300, list, "War begins", 0xF0D080, 1.0f, 10);
    ui::draw_level_up_banner(list, ui::LevelUpState{true, 0.8f, 12, 5, 2}, fonts, 160, 400);
    ui::DuelHudState duel;
    duel.duel = ui::DuelState{};
    duel.duel->countdown = 2.2f;
    {
        ui::UiDrawList d;
        ui::draw_duel_hud(d, duel, cfg, fonts, 160, 1500);  // banner at y 240
        for (auto& c : d) list.push_back(std::move(c));
    }
    const ui::LineBoxContext box{cfg, list, 0xFFFFFFFFu, 1.0f};
    const UiRect body = UiRect::from_xywh(8, 284, 100, 40);
    ui::draw_line_box_part(box, "BODY", body);
    ui::draw_line_box_part(box, "TOP", UiRect::from_xywh(8, 280, 100, 4));
    ui::draw_line_box_part(box, "LEFT", UiRect::from_xywh(4, 284, 4, 40));
    ui::draw_line_box_part(box, "LEFTTOP", UiRect::from_xywh(4, 280, 4, 4));
    ui::GmFieldContext gm;
    gm.stored = {"", "", "secret"};
    ui::draw_gm_text_field(gm, list, fonts, UiRect::from_xywh(116, 300, 120, 24), 2, "Password", true);
    ui::draw_gm_text_field(gm, list, fonts, UiRect::from_xywh(116, 328, 120, 24), 1, "Qty", false);

    // Middle column: buttons.
    ui::draw_labeled_box(list, fonts, UiRect::from_xywh(164, 4, 40, 30), "10", true, false);
    ui::draw_labeled_box(list, fonts, UiRect::from_xywh(208, 4, 40, 30), "Max", true, true);
    ui::draw_slot_button(list, fonts, UiRect::from_xywh(164, 38, 84, 26), "Accept", true);
    ui::draw_accent_slot_button(list, fonts, UiRect::from_xywh(252, 38, 84, 26), "Lock offer", true, 0xFF336699u,
                                false);
    const char* states[] = {"Normal", "Hover", "Selected", "Off"};
    for (int i = 0; i < 4; ++i) {
        ui::draw_gradient_button(list, fonts, UiRect::from_xywh(164 + 64.0f * i, 68, 60, 24), states[i], 9, 0xFFD5B479u,
                                 i == 1, i == 2, i != 3);
    }
    ui::draw_workshop_heading(list, fonts, UiRect::from_xywh(164, 96, 180, 20), "MATERIALS", 9);
    ui::draw_workshop_button(list, fonts, UiRect::from_xywh(164, 118, 90, 30), "Next", 3, true);
    ui::draw_workshop_button(list, fonts, UiRect::from_xywh(258, 118, 90, 30), "Done", 7, false);
    ui::draw_workshop_button(list, fonts, UiRect::from_xywh(352, 118, 30, 30), "", 1, false);
    ui::draw_text_button_box(list, fonts, 9, UiRect::from_xywh(164, 152, 90, 24), "Track", false, true, true);
    ui::draw_text_button_box(list, fonts, 9, UiRect::from_xywh(258, 152, 90, 24), "Auto quest", true, false, true);
    std::size_t style;
    {
        auto held = fonts.hold();
        style = ui::get_text_style(*held, "GameText", 9, ui::kStandardStyleWord);
    }
    ui::draw_skill_button(list, fonts, style, UiRect::from_xywh(164, 180, 110, 22), "ASSIGN TO SLOT", true);
    ui::draw_pass_button(list, fonts, UiRect::from_xywh(164, 206, 24, 24), "\xE2\x80\xB9", false, true, false);
    ui::draw_pass_button(list, fonts, UiRect::from_xywh(192, 206, 110, 24), "View item details", true, true, true);
    ui::draw_card_frame(list, UiRect::from_xywh(422, 4, 54, 110), 0);
    ui::draw_card_frame(list, UiRect::from_xywh(422, 118, 54, 110), 3);

    // Right column: window text pieces.
    ui::draw_shop_gold_amount(list, fonts, 1.0f, style, 164, 246, false, "12,500", 0xFFE6C27Au);
    float y = 256;
    ui::draw_inspect_stat_row(list, fonts, style, 164, 300, y, "HP", "1200", 0xFFFF8A80u);
    ui::draw_inspect_stat_row(list, fonts, style, 164, 300, y, "Attack", "87", 0xFFF1F1EDu);
    ui::draw_ranking_row(list, fonts, 9, UiRect::from_xywh(310, 256, 160, 20),
                         ui::RichLine{{"1520", 0xFF98FB98u}, {" / ", 0xFFFFFFFFu}, {"37", 0xFF808080u}}, 3);
    ui::draw_card_caption(list, fonts, UiRect::from_xywh(310, 280, 160, 60),
                          "A wrapped caption of the pass card that runs over three lines and more", 9, 0xFFE9E4D8u, 5);
}

TEST(WindowPiecesSample, SheetMatchesTheStoredPng) {
    VANTO_NEED_UI_DEVICE();
    cfg_sheet::expect_sheet_matches(dev, queue, {kSheet, kWidth, kHeight, kChannelTolerance, kMaxOffPixels}, draw_sheet);
}

}  // namespace window_pieces_golden_test
}  // namespace vanto::render
