// Zavidid's Box at 1280 x 720: one frame of the step and the drawing as the
// in-game frame calls them. The idle window holds ten results (a rank-2
// item blinking among them) and the whole list of 40 possible items, the
// pointer on a result cell (its tooltip drawn); the sequence is held at the
// answer + 0.6 s (beams, the opened lid, the rising item with its stars and
// label). Beside them, the anchor: the same frame with the window closed (the
// tick alone). The wrapped description and the tooltip are kept in the
// owner's scratch, as the stage lends it.
// Goal: each under 300 µs a frame, 0 heap calls in a steady frame. Heap calls
// are printed beside the time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "pandora/pandora_draw.hpp"
#include "pandora/pandora_input.hpp"
#include "pandora/pandora_layout.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_pandora_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kBoxBenchW = 1280, kBoxBenchH = 720;

struct BoxBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    net::NetSession session;
    pandora::PandoraState box;

    BoxBench() {
        auto logic = std::make_shared<rules::GameLogicData>();
        for (std::uint32_t id = 1; id <= 40; ++id) {
            rules::ItemData d;
            d.id = id;
            d.name = fmt::format("Box prize {}", id);
            d.icon_sheet = "item_icons.png";
            d.rank = id % 4;
            d.max_stack = 1;
            logic->items.insert(id, d);
            box.settings.box_items.push_back({0, -1, id, 2.5f + static_cast<float>(id % 5), 1});
        }
        state->logic = logic;
        state->inventory.money = 1234567;
        state->inventory.premium_points = 4321;
        box.settings.gold_value = 10000;
        box.settings.premium_value = 50;
        box.settings.premium_chance = 1.5f;
        for (std::int32_t slot = 0; slot < 10; ++slot)
            box.results.push_back({slot % 3 == 0 ? 0 : 1000 * slot, slot, static_cast<std::uint32_t>(1 + slot * 3), 0, 1});
        box.open = true;
        box.opened_count = 7;
    }
};

void run_box_frames(benchmark::State& bs, bool open, bool sequence) {
    BoxBench b;
    b.box.open = open;
    const pandora::PandoraLayout l = pandora::pandora_window_layout(kBoxBenchW, kBoxBenchH, false);
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    const ui::UiRect cell = l.result_cells[3];
    input.cursor = {static_cast<std::int32_t>(cell.left + 20), static_cast<std::int32_t>(cell.top + 20)};
    input.frame_time = 0.016f;
    if (sequence) {
        b.box.phase = pandora::kPhaseWon;
        b.box.won = b.box.results[4];
        b.box.reply_arrived = 1;
        b.box.reply_time = 0.7f;
        b.box.kind_at_open = pandora::kBoxRare;
    }
    pandora::PandoraDrawScratch scratch;  // the feature's, as the stage lends it
    const inven::TooltipUi tips{nullptr, nullptr, nullptr, &b.fonts};
    const pandora::PandoraLook look{b.fonts, &tips, &scratch};
    game::NoticeLists notices;
    const pandora::PandoraNotices box_notices{notices, nullptr};
    ui::UiDrawList list;
    const auto frame = [&] {
        // The sequence stays at the answer + 0.6 s: the tick would move it on.
        if (sequence) b.box.open_elapsed = b.box.reply_time + 0.6f - input.frame_time;
        const pandora::PandoraInputEnv env{b.session, box_notices, false};
        benchmark::DoNotOptimize(pandora::update_pandora_window(b.box, env, input, kBoxBenchW, kBoxBenchH,
                                                                input.frame_time));
        list.clear();
        if (b.box.open) pandora::draw_pandora_window(list, b.box, *b.state, look, kBoxBenchW, kBoxBenchH, false);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}

void BM_PandoraWindowFrame(benchmark::State& bs) { run_box_frames(bs, true, false); }
BENCHMARK(BM_PandoraWindowFrame)->Unit(benchmark::kMicrosecond);

void BM_PandoraSequenceFrame(benchmark::State& bs) { run_box_frames(bs, true, true); }
BENCHMARK(BM_PandoraSequenceFrame)->Unit(benchmark::kMicrosecond);

void BM_PandoraClosedAnchor(benchmark::State& bs) { run_box_frames(bs, false, false); }
BENCHMARK(BM_PandoraClosedAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_pandora_window
