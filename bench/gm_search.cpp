// The GM window's item search over a generated 60,000-item table: one search
// each time the query changes, for a word query ("potion"), a two-number
// query ("25 3") and a four-word query ("a b c d"); and one frame of the
// Item summon tab's drawing with 400 results and an unchanged query (only the
// rows in view make draw commands).
// Goals: a changed query answered in under 20 ms; the steady tab draws only
// its visible rows and makes no heap call. Heap calls are printed beside the time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <array>
#include <string>

#include "alloc_count.hpp"
#include "game/reply_records.hpp"
#include "gm/gm_summon.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_gm_search {
namespace {

using namespace vanto;

constexpr std::uint32_t kItems = 60000;
// The smoke run's table: a fifteenth of the rows, still more potions than the tab's 400.
constexpr std::uint32_t kSmokeItems = 4000;

gm::GmItemTable make_items() {
    static constexpr std::array<std::string_view, 8> kWords{"Red", "Blue", "Potion", "Sword", "Great", "Elixir",
                                                            "Bow", "Ring"};
    const std::uint32_t items = bench::smoke_or(kSmokeItems, kItems);
    gm::GmItemTable t;
    t.reserve(items);
    for (std::uint32_t i = 0; i < items; ++i) {
        rules::ItemData d;
        d.id = (i % 200) << 16 | (i / 200 + 1);  // main ids 0..199, sub ids 1..300
        d.name = fmt::format("{} {} {} {}", kWords[i % 8], kWords[(i / 8) % 8], kWords[(i / 64) % 8], i);
        d.max_stack = static_cast<std::uint16_t>(i % 3 == 0 ? 1 : 100);
        t.insert(d.id, d);
    }
    return t;
}

// Each iteration searches anew: the query alternates with an empty one, so
// the cache never holds it.
void run_search(benchmark::State& bs, std::string_view query) {
    const gm::GmItemTable items = make_items();
    gm::GmSummonState s;
    std::size_t found = 0;
    const auto search = [&] {
        s.fields.stored[gm::kGmSearchField] = query;
        gm::refresh_gm_search(s, items);
        found = s.results.size();
        s.fields.stored[gm::kGmSearchField].clear();
        gm::refresh_gm_search(s, items);
    };
    search();
    bench::run_counted_frames(bs, search, "search");
    bs.counters["matches"] = static_cast<double>(found);
}

void BM_GmSearchPotion(benchmark::State& bs) { run_search(bs, "potion"); }
BENCHMARK(BM_GmSearchPotion)->Unit(benchmark::kMillisecond);
void BM_GmSearchTwoNumbers(benchmark::State& bs) { run_search(bs, "25 3"); }
BENCHMARK(BM_GmSearchTwoNumbers)->Unit(benchmark::kMillisecond);
void BM_GmSearchFourWords(benchmark::State& bs) { run_search(bs, "a b c d"); }
BENCHMARK(BM_GmSearchFourWords)->Unit(benchmark::kMillisecond);

// One frame of the tab: its step with no input and its drawing, 400 rows shown.
void BM_GmItemTabFrame(benchmark::State& bs) {
    const gm::GmItemTable items = make_items();
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    gm::GmSummonState s;
    s.fields.stored[gm::kGmSearchField] = "potion";
    gm::refresh_gm_search(s, items);
    s.selected = s.results[3];
    game::GmToolState status;
    status.status_text = "The item was created.";
    status.summon_succeeded = true;
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    const ui::UiRect content = ui::ltrb(340, 176, 940, 580);
    ui::UiDrawList list;
    const auto frame = [&] {
        const gm::GmSummonInput in{input, content};
        gm::search_gm_items(s, nullptr, &items, status, in, {});
        list.clear();
        gm::draw_gm_summon_tab(list, fonts, s, &items, status, content);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
    bs.counters["shown"] = static_cast<double>(s.shown);
}
BENCHMARK(BM_GmItemTabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_gm_search
