// The club war HUD in one frame at 1024 x 768 (draw_club_war_hud): both
// timers, the certify gauge, the club war panel with its ten rows and the own
// row, and the death match panel with its ten rows and the own row, under the
// minimap block, appended to a frame list kept across frames as the draw slot
// appends it. The anchor, in the same run, is the bare copy of the commands.
// Goals: under 100 µs per frame, and no heap call beyond the list's own
// storage (its growth, and texts too long to sit in a command). The heap
// calls per frame are printed beside the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "club/war_hud.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"
#include "ui/hud_layouts.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_club_war_hud {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1024, kH = 768;
constexpr std::uint32_t kOwnChar = 77;

struct WarHud {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    club::ClubWarState war;
    data::GameTextTable texts;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ui::SidePanelLayout side;

    WarHud() {
        state->own_id = kOwnChar;
        state->own_actor.label = "Ann";
        auto logic = std::make_shared<rules::GameLogicData>();
        logic->constants.cd_certify_time = 20;
        state->logic = logic;
        texts.entries["CLUB_BATTLE_TIME"] = {"War Time"};
        texts.entries["CW_RANKING_TITLE"] = {"Club War Ranking"};
        texts.entries["CLUB_DEATHMATCH_LAND"] = {"Club Death Match"};
        war.cw_active = war.cdm_active = war.certifying = true;
        war.cw_seconds = 1234;
        war.cdm_seconds = 95;
        war.certify_seconds = 9;
        war.cw_panel_ready = war.cdm_panel_ready = war.region_death_match = true;
        const char* names[] = {"Thorns", "Ember", "Ash", "Oak", "Willow", "Birch", "Elm", "Yew", "Holly", "Rowan"};
        for (std::uint32_t i = 0; i < club::kCwRankSlots; ++i) {
            war.cw_rows[i] = club::CwRankRow{names[i], i, 100 + i, static_cast<std::uint16_t>(400 - i),
                                             static_cast<std::uint16_t>(i)};
            war.cdm_rows.push_back(club::CdmRankRow{names[i], static_cast<std::uint16_t>(i + 1),
                                                    static_cast<std::uint16_t>(300 - i), static_cast<std::uint16_t>(i)});
        }
        war.own_cw_row = club::CwRankRow{"Ann", 3, kOwnChar, 31, 5};
        war.own_cdm_row = club::CdmRankRow{"Ember", 2, 28, 1};
        side.kind = 0;
        side.panel = ui::UiRect::from_xywh(kW - 190, 10, 180, 180);
    }
    ui::UiDrawList draw() {
        return club::draw_club_war_hud(club::WarHudView{*state, war, fonts, &texts, false, 0xFF, side}, kW, kH);
    }
    // As the frame's draw slot calls it: appended to the frame's list.
    void draw_into(ui::UiDrawList& list) {
        club::draw_club_war_hud(club::WarHudView{*state, war, fonts, &texts, false, 0xFF, side}, kW, kH, list);
    }
};

void BM_ClubWarHudFrame(benchmark::State& bs) {
    WarHud hud;
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();  // the frame's list keeps its room across frames
        hud.draw_into(list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();  // styles interned
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_ClubWarHudFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyClubWarHudCommands(benchmark::State& bs) {
    WarHud hud;
    const ui::UiDrawList made = hud.draw();
    ui::UiDrawList list;
    for (auto _ : bs) {
        list = made;
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_AnchorCopyClubWarHudCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_club_war_hud
