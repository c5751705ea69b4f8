// The codex window at 1920 x 1080: 500 codex records of five slots each over
// a bag of 300 items, the pointer on a slot (its tooltip drawn), one frame of
// input and drawing as the in-game frame calls them; beside it, the anchor:
// the same frame with the window closed (the step's own clock only).
// The slot state is asked for every slot of every visible row: the drawing
// indexes the bag by item id once a frame; the index and the list's rows keep
// their room in the owner's scratch, as the stage lends it.
// Goal: under 1 ms a frame. Heap calls are printed beside the time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "alloc_count.hpp"
#include "game/codex.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "quest/codex_input.hpp"
#include "quest/codex_window.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_codex_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kCodexBenchW = 1920, kCodexBenchH = 1080;

struct CodexBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    game::CodexFeature codex;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    net::NetSession session;
    quest::CodexWindowState w;

    CodexBench() {
        auto logic = std::make_shared<rules::GameLogicData>();
        for (std::uint32_t id = 1; id <= 400; ++id) {
            rules::ItemData d;
            d.id = id;
            d.name = fmt::format("Item {}", id);
            d.max_stack = 1;
            logic->items.insert(id, d);
        }
        for (std::uint32_t i = 0; i < 500; ++i) {
            rules::CodexRecord r;
            r.id = 1000 + i;
            r.type = i % 11;
            r.name = fmt::format("Codex entry {}", i);
            r.amount = 1 + i % 7;
            for (std::uint32_t k = 0; k < 5; ++k)
                r.requirements[k] = {1 + (i * 5 + k) % 400, static_cast<std::uint16_t>(1 + k % 2), 0};
            logic->codex.records.push_back(r);
            if (i % 3 == 0) codex.book().in_progress[r.id] = game::CodexRecord{r.id};
            if (i % 5 == 0) codex.book().completion_values[r.id] = r.type;
        }
        logic->codex_amounts = rules::codex_amounts(logic->codex);
        state->logic = logic;
        for (std::uint32_t i = 0; i < 300; ++i) {
            net::ItemRecord it = net::empty_item_record();
            it.item_id = 1 + i;
            it.count = static_cast<std::uint16_t>(1 + i % 2);
            state->inventory.bag.push_back(it);
        }
        state->services.offer<game::CodexFeature>(&codex, "codex");
        w.open = true;
    }
};

void run_codex_frames(benchmark::State& bs, bool open) {
    CodexBench b;
    b.w.open = open;
    const ui::TwoPaneLayout l = ui::compute_two_pane_layout(kCodexBenchW, kCodexBenchH, false);
    const ui::UiRect slot = quest::codex_row_rects(l, 1, 0.0f).slots[2];
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(slot.left + 4), static_cast<std::int32_t>(slot.top + 4)};
    input.frame_time = 0.016f;
    quest::CodexDrawScratch scratch;  // the window owner's, as the stage lends it
    const quest::CodexLook look{b.fonts, nullptr, nullptr, nullptr, &scratch};
    ui::UiDrawList list;
    const auto frame = [&] {
        b.w.clock += input.frame_time;
        if (b.w.open) {
            const auto view = quest::codex_view_of(*b.state);
            benchmark::DoNotOptimize(quest::handle_codex_input(b.w, *view, quest::CodexNotices{*b.state, nullptr},
                                                               b.session, input, kCodexBenchW, kCodexBenchH));
        }
        list.clear();
        quest::draw_codex_window(list, b.w, *b.state, look, kCodexBenchW, kCodexBenchH);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
    b.state->services.withdraw_owner("codex");
}

void BM_CodexWindowFrame(benchmark::State& bs) { run_codex_frames(bs, true); }
BENCHMARK(BM_CodexWindowFrame)->Unit(benchmark::kMicrosecond);

void BM_CodexWindowClosedAnchor(benchmark::State& bs) { run_codex_frames(bs, false); }
BENCHMARK(BM_CodexWindowClosedAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_codex_window
