// Opening an NPC conversation reads its talk file on the main thread: a 1 MB
// file of 10,000 talks (layout 512, scrambled), walked and reduced to the
// menu, the greeting and the quest talks. The goal is under 5 ms. The anchor,
// in the same run, reads the same file's bytes from the same root without
// decoding them.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_count.hpp"
#include "data/fsys.hpp"
#include "platform/log.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/npc_talk_data.hpp"
#include "quest/npc_window_draw.hpp"
#include "sample/sample_npc.hpp"
#include "support/client_root.hpp"
#include "support/npc_talk_files.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_npc_talk {
namespace {

constexpr std::uint32_t kBenchTalks = 10000;

struct TalkRoot {
    vanto::test::ClientRoot root;
    std::size_t bytes = 0;

    TalkRoot() {
        vanto::sample::NpcTalkFile f = vanto::sample::sample_ardel_talk();
        auto& talks = f.pages[0].cases[0].talks;
        for (std::uint32_t i = 0; i < kBenchTalks - 7; ++i) {
            vanto::sample::NpcTalkLine t = vanto::sample::npc_talk_line(static_cast<std::uint16_t>(i % 2 ? 9 : 512), 100 + (i * 7919) % 50000,
                                         std::string(40, 't'), i % 5, i % 22);
            t.param_text = i % 3 ? std::string() : std::string("destination_file.ini");
            if (i % 4 == 0) t.condition = 16;
            talks.push_back(std::move(t));
        }
        const auto file = vanto::test::npc_talk_file(f);
        bytes = file.size();
        root.write("data/glogic/npctalk/bench.ntk", file);
    }
};

const TalkRoot& talk_root() {
    static const TalkRoot r;
    return r;
}

void BM_NpcTalkLoad(benchmark::State& state) {
    vanto::log::install(vanto::log::parse_filter("off", vanto::log::Level::off), vanto::log::ColourStyle::never);
    const TalkRoot& r = talk_root();
    vanto::bench::HeapCalls calls;
    for (auto _ : state) {
        vanto::bench::HeapCallScope scope;
        auto talk = vanto::quest::load_npc_talk(r.root.path(), vanto::test::npc_talk_keys(), "bench.ntk");
        calls = scope.stop();
        if (!talk || talk->services.empty() || talk->talk_quests.empty()) state.SkipWithError("talk file not read");
        benchmark::DoNotOptimize(talk);
    }
    state.counters["file_bytes"] = static_cast<double>(r.bytes);
    vanto::bench::report_heap_calls(state, calls, 1.0, "file");
}
BENCHMARK(BM_NpcTalkLoad)->Unit(benchmark::kMillisecond);

// The window's two pages drawn at 1024 x 768 into a list kept across frames
// (the frame clears it): the talk page with a two-paragraph greeting, six
// services over two menu pages and a status line; the travel page wide with
// three destinations on two maps and one chosen. Goal: no heap call of the
// drawing's own after the first frame beyond the list's commands.
vanto::quest::NpcServiceWindow npc_bench_window(vanto::quest::NpcWindowPage page) {
    using namespace vanto::quest;
    NpcServiceWindow w;
    w.window_open = 1;
    w.npc_bound = 1;
    w.page = page;
    w.npc_name = "Ardel";
    w.greeting = "Welcome, traveller. The roads are long and the wolves are hungry this season.\n"
                 "Ask me for a bus ride, a rest or a place to wake up again.";
    for (const char* name : {"Set respawn point", "Bus / travel", "Restore health", "Item rebuild", "Create club",
                             "Upgrade club"})
        w.services.push_back({name, std::nullopt, true, 0, 0});
    w.destinations = {{"Sample Field", "North Gate", 1, 0x00000002},
                      {"Sample Town", "Market", 2, 0x00000003},
                      {"Sample Town", "Harbour", 3, 0x00000003}};
    if (page == NpcWindowPage::TravelChosen) w.chosen_destination = 1;
    return w;
}

void BM_NpcWindowDraw(benchmark::State& state) {
    using namespace vanto;
    ui::FontSystem system;
    if (!ui::set_font_style(system, 3)) {
        state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
        return;
    }
    ui::FontCell fonts(std::move(system));
    const quest::NpcServiceWindow w =
        npc_bench_window(state.range(0) == 0 ? quest::NpcWindowPage::Talk : quest::NpcWindowPage::TravelChosen);
    const quest::NpcWindowLook look{"Respawn point updated", true};
    ui::UiDrawList list;
    quest::NpcWindowTexts kept;
    const auto frame = [&] {
        list.clear();
        quest::draw_npc_service_window(w, look, fonts, 1024, 768, list, kept);
    };
    frame();  // the first frame fills the glyph caches and the list's room
    frame();
    bench::run_draw_frames(state, list, frame);
}
BENCHMARK(BM_NpcWindowDraw)->Arg(0)->Arg(1)->ArgNames({"travel"})->Unit(benchmark::kMicrosecond);

// The anchor: the same file read whole, nothing decoded.
void BM_NpcTalkReadOnly(benchmark::State& state) {
    const TalkRoot& r = talk_root();
    vanto::bench::HeapCalls calls;
    for (auto _ : state) {
        vanto::bench::HeapCallScope scope;
        auto bytes = vanto::data::read_client_file(r.root.path(), {"data", "glogic", "npctalk", "bench.ntk"});
        calls = scope.stop();
        benchmark::DoNotOptimize(bytes);
    }
    vanto::bench::report_heap_calls(state, calls, 1.0, "file");
}
BENCHMARK(BM_NpcTalkReadOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_npc_talk
