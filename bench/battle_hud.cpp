// The battle HUD in one frame at 1920 x 1080: the three match panels (Capture
// the Flag with its carry bar, School Wars with its badge, the Zurodiv Wars
// tower panel), the tower gauges over a targeted tower, the capture banner and
// the panels' event banners (draw_match_panels), then the kill-streak banner
// with four active slots (draw_pk_combo_banner), appended to a frame list kept
// across frames as the draw rows append them. The anchor, in the same run, is
// the bare copy of the commands. Goals: under 100 µs per frame (median) and
// no heap call of our own in a steady frame; the heap calls per frame are
// printed beside the time.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <memory>

#include "alloc_count.hpp"
#include "battle/match_panels.hpp"
#include "battle/pk_combo.hpp"
#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "net/join_wire.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_battle_hud {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr std::uint32_t kTower = 0x901, kTowerClass = 77;

ui::ControlCfg control(std::string_view texture, float w, float h) {
    ui::ControlCfg c;
    c.texture = texture;
    c.rect = ui::UiRect::from_xywh(0, 0, w, h);
    c.texture_rect = ui::UiRect::from_xywh(0, 0, 1, 1);
    return c;
}

struct BattleHud {
    std::unique_ptr<game::GameState> game = std::make_unique<game::GameState>();
    battle::BattleState battle;
    data::GameTextTable texts;
    ui::UiConfig config;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    battle::Instant now = battle::Instant{} + std::chrono::hours(2);

    BattleHud() {
        game->own_info = std::make_unique<net::JoinRecord>();
        game->own_info->school = 1;
        auto logic = std::make_shared<rules::GameLogicData>();
        logic->constants.school_names = {"Orvane", "Velkar", "Tesmir"};
        game->logic = logic;
        texts.entries["ZURODIV_TOWER_STATUS_BATTLE"] = {"Towers contested"};
        config["PVP_CAPTURE_THE_FLAG_SCORE_FLAG_RED"] = control("flag_red.tga", 20, 20);
        config["ZURODIV_TOWER_CAPTURE_BG1"] = control("zurodiv_panel.tga", 210, 54);
        config["ZURODIV_TOWER_CAPTURE_BG2"] = control("zurodiv_panel.tga", 210, 54);
        config["AUTHENTICATOR_CTF_DISPLAY_IMAGE_OA_OVER"] = control("gauge_over.tga", 52, 52);
        for (std::string_view id : {"PK_COMBO_DOUBLE_KILL", "PK_COMBO_TRIPLE_KILL", "PK_COMBO_QUARD_KILL", "PK_COMBO_OWNAGE"})
            config[std::string(id)] = control("pk_combo.tga", 256, 64);
        auto& f = battle.flags;
        f.ctf_in_battle = f.schoolwars_in_battle = f.zurodiv_in_battle = 1;
        auto& c = battle.ctf;
        c.own_team = 0;
        c.phase = battle::kPhaseBattle;
        c.time_left = 412;
        c.score_to_win = 3;
        c.team_scores[0].score = 1;
        c.team_scores[1].score = 2;
        c.carrying_flag = 1;
        c.flag_time_left = 33.4f;
        c.flag_away = {0, 1};
        c.banner = {"Kestrel (Blue Team) took the red flag!", 0xFFFF5040u, now - std::chrono::seconds(1)};
        auto& s = battle.schoolwars;
        s.phase = battle::kPhaseBattle;
        s.time_left = 510;
        s.kills_to_win = 30;
        s.school_scores = {{{8, 0}, {6, 0}, {2, 0}}};
        s.double_points = 1;
        s.double_points_timer = 7.5f;
        s.banner = {"Orvane takes the lead!", 0xFFECB04Au, now - std::chrono::seconds(2)};
        auto& z = battle.zurodiv;
        z.phase = battle::kPhaseBattle;
        z.time_left = 250;
        z.tower_names = {"Thermal", "Facility", "Nuclear"};
        z.tower_owner = {0, 3, 2};
        z.capture_school = 0;
        z.capture_by_own_school = 1;
        z.capture_time = now - std::chrono::milliseconds(3500);
        battle::ZurodivPlayer& t = z.zurodiv_players[kTower];
        t.side = 0;
        t.extra_a = std::uint64_t{std::bit_cast<std::uint32_t>(40.0f)};
        t.extra_b = std::bit_cast<std::uint32_t>(100.0f);
        rules::CrowData crow;
        crow.type = 2;
        game->crow_table.insert(kTowerClass, crow);
        game->creature_map[kTower].class_id = kTowerClass;
        game->input.selected_target = {1, kTower, 2};
        for (std::size_t slot : {0u, 1u, 2u, 12u}) game->tick.kill_streak[slot] = {true, 3.25f};
    }
    void draw_into(ui::UiDrawList& list) {
        ui::HudInput in;
        in.buff_row = ui::UiRect::from_xywh(10, 10, 260, 30);
        const battle::PanelView v{.game = *game, .battle = battle, .fonts = fonts, .config = &config, .texts = &texts,
                                  .hud = in, .now = now, .width = kW, .height = kH};
        battle::draw_match_panels(v, list);
        battle::draw_pk_combo_banner(*game, config, kW, kH, list);
    }
    ui::UiDrawList draw() {
        ui::UiDrawList list;
        draw_into(list);
        return list;
    }
};

void BM_BattleHudFrame(benchmark::State& bs) {
    BattleHud hud;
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
BENCHMARK(BM_BattleHudFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyBattleHudCommands(benchmark::State& bs) {
    BattleHud hud;
    bench::run_copy_anchor(bs, hud.draw());
}
BENCHMARK(BM_AnchorCopyBattleHudCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_battle_hud
