// The end-of-battle TOP ranking popup over 1,024 rows at 1920 x 1080 (pointer
// layout), as the competition window's frame step and drawing run it: the
// popup's input step on a frame with the pointer over the list and no click,
// then its drawing on the last page of the second school's tab, appended to a
// frame list kept across frames. The anchor, in the same run, is the bare
// copy of the commands. Goals: under 400 µs per frame (median, release
// build) and no heap call per steady frame beyond the list's own storage.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "battle/battle_popups.hpp"
#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_battle_popups {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr std::uint32_t kOwn = 0x00012345;

struct RankingPopup {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    net::NetSession session = net::make_session(net::SessionOptions{"127.0.0.1", 1, false, false, net::SessionKey{}, {}});
    battle::BattleState battle;
    ui::UiConfig config;
    data::GameTextTable texts;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    battle::PopupUi ui{config, texts, fonts};
    std::vector<const battle::BattleRankRow*> selection;
    ui::FrameInput input;

    RankingPopup() {
        texts.entries["COMPETITION_BUTTON"] = {"Zurodiv Wars", "School Wars", "Capture the Flag"};
        texts.entries["CTF_RESULT_BUTTON"] = {"Total", "OV", "VK", "TSM", "Close"};
        texts.entries["CTF_RESULT_TEXT"] = {"Exit in"};
        texts.entries["CTF_RESULT_TEXT_BASE"] = {"Rank", "School", "Class", "Name", "Kill", "Death",
                                                 "Heal", "Rebirth", "Point", "Damage", "Score"};
        battle.flags.top_ranking_open = 1;
        battle.flags.top_ranking_is_schoolwars = 1;
        battle.zurodiv.phase = battle::kPhaseReward;
        battle.zurodiv.time_left = 65.9f;
        std::vector<battle::BattleRankRow>& rows = battle.zurodiv.top_ranking_rows.rows;
        rows.resize(battle::kMaxBattleRankRows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            battle::BattleRankRow& r = rows[i];
            r.character_id = i == 900 ? kOwn : 0x5000 + static_cast<std::uint32_t>(i);
            const std::string name = "Fighter " + std::to_string(i + 1);
            std::copy(name.begin(), name.end(), r.name.bytes.begin());
            r.name.size = static_cast<std::uint8_t>(name.size());
            r.school = static_cast<std::uint16_t>(i % 3);
            r.class_index = static_cast<std::uint16_t>(i % 16);
            r.rank = static_cast<std::uint16_t>(i + 1);
            r.school_rank = static_cast<std::uint16_t>(i / 3 + 1);
            r.score = 100000 - static_cast<std::uint32_t>(i);
            r.damage = 900000 - static_cast<std::uint32_t>(i) * 7;
        }
        battle.window.top_ranking_tab = 2;
        battle.window.top_ranking_scroll = 1000;  // past the end: the last page
        selection.reserve(battle::kMaxBattleRankRows);
        const battle::TopRankingLayout l = battle::top_ranking_popup_layout(config, kW, kH, false);
        input.cursor = {static_cast<std::int32_t>(l.list.left + 50), static_cast<std::int32_t>(l.list.top + 100)};
    }
    battle::PopupView view() { return battle::PopupView{battle, ui, false, kW, kH, kOwn, {}, &selection}; }
    void frame(ui::UiDrawList& list) {
        const battle::PopupView v = view();
        benchmark::DoNotOptimize(battle::handle_result_popups_input(*state, battle, session, v, input));
        battle::draw_result_popups(list, v);
    }
};

void BM_TopRankingPopupFrame(benchmark::State& bs) {
    RankingPopup popup;
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();  // the frame's list keeps its room across frames
        popup.frame(list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();  // styles interned
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_TopRankingPopupFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyTopRankingCommands(benchmark::State& bs) {
    RankingPopup popup;
    ui::UiDrawList made;
    popup.frame(made);
    bench::run_copy_anchor(bs, made);
}
BENCHMARK(BM_AnchorCopyTopRankingCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_battle_popups
