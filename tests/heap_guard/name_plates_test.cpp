// The name plates of a crowded field and the target panel with a full icon
// row, drawn as the game's overlay draws them each frame: the collection into
// the set the overlay keeps, the plates into its kept memory and a frame list
// cleared each frame. Steady frames make no heap call of our own.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "heap_count.hpp"
#include "hud/game_overlay.hpp"
#include "hud/name_display.hpp"
#include "steady_frames.hpp"
#include "ui/font.hpp"

namespace vanto::heap_guard {
namespace {

constexpr std::uint32_t kWidth = 1920, kHeight = 1080;

// `n` players in rows in front of the camera, with names up to "Player999".
void fill_crowd(game::GameState& s, int n) {
    s.own_id = 1;
    s.own_actor.label = "Ann";
    for (int i = 0; i < n; ++i) {
        game::FieldPlayer& p = s.player_map[100 + static_cast<std::uint32_t>(i)];
        p.label = "Player" + std::to_string(i);
        p.position = {static_cast<float>(i % 40) * 3.0f - 60.0f, 0.0f, static_cast<float>(i / 40) * 3.0f + 10.0f};
    }
}

TEST(NamePlatesHeapGuard, CrowdsOfPlayers) {
    for (const int players : {100, 1000}) {
        ui::FontSystem fonts;
        ASSERT_TRUE(ui::set_font_style(fonts, 3)) << "built-in fonts missing: run scripts/setup.sh";
        game::GameState s;
        fill_crowd(s, players);
        game::NamePlateSet plates;
        hud::NamePlates memory;
        ui::UiDrawList list;
        const auto frame = [&] {
            list.clear();
            game::collect_name_plates(s, nullptr, kWidth, kHeight, plates);
            hud::draw_name_plates(memory, fonts, {}, plates.plates, list);
        };
        const SteadyCount count = count_steady_frames(frame, 20);
        EXPECT_GT(list.size(), std::size_t(players / 2)) << "most plates drawn";
        EXPECT_EQ(steady_frame_fault(count, frame), "") << players << " players";
    }
}

TEST(NamePlatesHeapGuard, TheTargetPanelWithTwelveIcons) {
    ui::FontSystem system;
    ASSERT_TRUE(ui::set_font_style(system, 3)) << "built-in fonts missing: run scripts/setup.sh";
    ui::FontCell fonts(std::move(system));
    const ui::UiRect r = ui::UiRect::from_xywh(730, 24, 460, 64);
    std::vector<hud::TargetIcon> icons(12);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        icons[i].status_flag = i < 6 ? 1 : 0;
        icons[i].status_kind = static_cast<std::uint32_t>(i % 8 + 1);
        icons[i].remaining = i % 3 == 0 ? std::numeric_limits<float>::infinity() : 2.0f + static_cast<float>(i);
        icons[i].fraction = 0.5f;
    }
    std::vector<hud::PlacedIcon> placed;
    std::size_t hidden = 0;
    hud::place_target_icons(r, false, false, icons, placed, hidden);
    hud::TargetPanelView view;
    view.kind = hud::kTargetMonster;
    view.level = 42;
    view.name = "Grey Wolf of the Northern Ridge";
    view.hp = 1234;
    view.hp_max = 5000;
    view.trail = 0.4f;
    view.icons = placed;
    view.hidden_icons = hidden;
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        hud::draw_target_panel(list, fonts, view, r, kWidth, kHeight);
    };
    const SteadyCount count = count_steady_frames(frame);
    EXPECT_EQ(steady_frame_fault(count, frame), "");
}

}  // namespace
}  // namespace vanto::heap_guard
