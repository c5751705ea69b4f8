// The chat's hot paths: a line pushed into a full log (the oldest drops, the
// tabs and the scrolled view follow), the count of a tab's lines over the
// whole log, decoding a chat line that carries an item link, and a plain
// typed line through the command parser up to its request. Each reports its
// heap calls per operation: a push should cost only the line's own texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "chat/chat.hpp"
#include "chat/chat_command.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "game/stage_build.hpp"
#include "land/loaded_map.hpp"
#include "net/chat_wire.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/socket.hpp"
#include "sample/sample_client.hpp"
#include "support/chat_messages.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_chat_log {
namespace {

using namespace vanto;

game::ChatLog full_log() {
    game::ChatLog log;
    const auto now = platform::SteadyClock::now();
    for (std::size_t i = 0; i < game::kChatLogLines; ++i)
        game::push_chat_log_line(log, "[Party] Somebody  a line of ordinary length " + std::to_string(i), 0xFF91E5CBu,
                                 i % 3 == 0 ? game::kClubChannel : game::kPartyChannel, std::string("Somebody"),
                                 std::nullopt, now);
    return log;
}

void BM_PushIntoFullLog(benchmark::State& state) {
    log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
    game::ChatLog log = full_log();
    log.window_scroll = 5;
    log.selected_tab = 2;
    const auto now = platform::SteadyClock::now();
    const std::string text = "[Party] Somebody  a line of ordinary length, pushed again";
    const std::string sender = "Somebody";
    bench::HeapCalls calls{};
    std::uint64_t pushed = 0;
    for (auto _ : state) {
        // The line's own two texts are made outside the counted scope.
        std::string t = text;
        std::optional<std::string> s = sender;
        bench::HeapCallScope scope;
        game::push_chat_log_line(log, std::move(t), 0xFF91E5CBu, game::kPartyChannel, std::move(s), std::nullopt,
                                 now);
        const auto c = scope.stop();
        calls.main_own += c.main_own;
        calls.main_driver += c.main_driver;
        calls.other_own += c.other_own;
        calls.other_driver += c.other_driver;
        ++pushed;
        if (log.window_scroll > 100) log.window_scroll = 5;
    }
    bench::report_heap_calls(state, calls, static_cast<double>(pushed), "push");
}
BENCHMARK(BM_PushIntoFullLog);

void BM_CountTabLines(benchmark::State& state) {
    game::ChatLog log = full_log();
    log.selected_tab = 4;
    for (auto _ : state) {
        benchmark::ClobberMemory();
        benchmark::DoNotOptimize(game::count_tab_lines(log));
    }
}
BENCHMARK(BM_CountTabLines);

void BM_DecodeLinkedChatLine(benchmark::State& state) {
    const test::PeerBytes m = test::chat::chat_line(3, "Somebody", "look at this <Sword>", test::chat::LinkSpec{});
    for (auto _ : state) {
        auto e = net::decode_chat_line(m, false);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_DecodeLinkedChatLine);

// A plain line on Nearby through the parser, its request sent on a local
// socket pair whose other end is emptied, the echo pushed into a full log.
void BM_RunPlainChatCommand(benchmark::State& state) {
    log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
    static const platform::Clock clock;
    net::NetSession session = net::make_session({});
    auto agent = platform::TcpSocket::pair();
    if (!agent) {
        state.SkipWithError("no socket pair");
        return;
    }
    session.agent.socket = std::move(agent->first);
    auto join = std::make_unique<net::JoinRecord>();
    join->character_id = 7;
    join->name = "Bencher";
    game::StageHooks hooks;
    hooks.load_map = [](land::MapId) { return land::fresh_loaded_map("bench"); };
    auto game = game::build_game_stage({std::filesystem::temp_directory_path(), sample::sample_data_keys(), clock},
                                       std::move(join), skin::ModelLibrary{},
                                       std::make_shared<const rules::GameLogicData>(), hooks);
    game->chat = full_log();
    std::uint8_t sink[4096];
    for (auto _ : state) {
        benchmark::DoNotOptimize(chat::run_chat_command(*game, session, nullptr, "a plain line to the people near"));
        while (agent->second.receive(sink).bytes == sizeof sink) {
        }
    }
}
BENCHMARK(BM_RunPlainChatCommand);

}  // namespace
}  // namespace vanto::bench_chat_log
