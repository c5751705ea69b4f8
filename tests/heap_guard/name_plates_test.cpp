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
#include "support/target_panel_scene.hpp"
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
    test::TwelveIconTarget target;
    test::make_twelve_icon_target(target);
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        hud::draw_target_panel(list, fonts, target.view, target.rect, kWidth, kHeight);
    };
    const SteadyCount count = count_steady_frames(frame);
    EXPECT_EQ(steady_frame_fault(count, frame), "");
}

}  // namespace
}  // namespace vanto::heap_guard
