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
#include "quest/npc_talk_data.hpp"
#include "sample/sample_npc.hpp"
#include "support/client_root.hpp"
#include "support/npc_talk_files.hpp"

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
