// Loading the quest book the way the game-stage entry does: quest.lst, 2,000
// quest files (unscrambled, decoded by their descriptor lists), the quest
// string table, and the join record's progress records. The goal is a whole
// load under 0.5 s. The anchor, in the same run, reads the same files' bytes
// from the same root without decoding them, so the figure shows what the
// decoding adds to the file reads themselves.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "data/sfile.hpp"
#include "game/quest_book.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/loopback_peer.hpp"
#include "support/scramble_helpers.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_quest_book_load {
namespace {

constexpr std::size_t kQuestFiles = 2000;

struct QuestRoot {
    vanto::test::ClientRoot root;
    vanto::data::DataKeys keys = vanto::test::with_encode_tables({vanto::data::EncodeType::Old});
    std::vector<std::vector<std::uint8_t>> progress;

    QuestRoot() {
        std::string list;
        std::string table = "<TEXT>";
        for (std::size_t i = 0; i < kQuestFiles; ++i) {
            vanto::rules::QuestDefinition d;
            d.title = "Quest title " + std::to_string(i);
            d.description = std::string(200, 'd');
            d.gift_items = {1, 2, 3};
            d.id_list = {4, 5};
            auto bytes = *vanto::rules::write_quest_file(d, i % 2 ? 17 : 1);
            vanto::test::scramble_from(bytes, vanto::data::kSerialHeaderSize, vanto::data::EncodeType::Old);
            const std::string name = fmt::format("q{:04}.qst", i);
            root.write("data/glogic/quest/" + name, bytes);
            list += fmt::format("QUEST {} {}\r\n", i + 1, name);
            if (i % 4 == 0) table += fmt::format("<SENTENSE Id=\"QN_{}\"><VALUE>Title {}</VALUE></SENTENSE>",
                                                 vanto::rules::quest_key(static_cast<std::uint32_t>(i + 1)), i);
        }
        root.write("data/glogic/quest/quest.lst", list);
        root.write("data/gui/queststrtable.xml", table + "</TEXT>");
        for (std::uint32_t q = 1; q <= 40; ++q) {
            vanto::test::LoopbackPeer::QuestRecord r;
            r.quest_id = q;
            progress.push_back(vanto::test::LoopbackPeer::quest_record(r));
        }
    }
};

const QuestRoot& quest_root() {
    static const QuestRoot r;
    return r;
}

void BM_QuestBookLoad(benchmark::State& state) {
    vanto::log::install(vanto::log::parse_filter("off", vanto::log::Level::off), vanto::log::ColourStyle::never);
    const QuestRoot& r = quest_root();
    vanto::bench::HeapCalls calls;
    for (auto _ : state) {
        vanto::bench::HeapCallScope scope;
        auto book = vanto::game::load_quest_book(r.root.path(), r.keys, r.progress, {});
        calls = scope.stop();
        if (book.definitions.loaded != kQuestFiles || !book.tracked) state.SkipWithError("quests missing");
        benchmark::DoNotOptimize(book);
    }
    vanto::bench::report_heap_calls(state, calls, static_cast<double>(kQuestFiles), "file");
}
BENCHMARK(BM_QuestBookLoad)->Unit(benchmark::kMillisecond);

// The anchor: the same files read whole, nothing decoded.
void BM_QuestFilesReadOnly(benchmark::State& state) {
    const QuestRoot& r = quest_root();
    vanto::bench::HeapCalls calls;
    for (auto _ : state) {
        vanto::bench::HeapCallScope scope;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < kQuestFiles; ++i) {
            auto file = vanto::platform::read_file(r.root.path() / "data" / "glogic" / "quest" / fmt::format("q{:04}.qst", i));
            if (file) bytes += file->size();
        }
        calls = scope.stop();
        benchmark::DoNotOptimize(bytes);
    }
    vanto::bench::report_heap_calls(state, calls, static_cast<double>(kQuestFiles), "file");
}
BENCHMARK(BM_QuestFilesReadOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanto::bench_quest_book_load
