// The club's member messages from the wire to the club record. A member list
// of 1,000 members decoded through the session's registry and applied to an
// empty record (goal: under 0.3 ms); the anchor, in the same run, reads the
// same records' ids and powers into a flat array without names or a record.
// Then the steady stream of a 200-member club: member states and member
// places, decoded and applied once the members exist. A message holds at most
// 156 states, so the server sends each round's 200 in two messages of 100.
// Goal: no heap call per message, in decoding (the lists' storage is the
// session's, reused) and in applying; the two are counted apart.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "club/club_handler.hpp"
#include "club/club_state.hpp"
#include "game/game_state.hpp"
#include "net/club_wire.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/log.hpp"
#include "support/club_messages.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_club_decode {
namespace {

using namespace vanto;

constexpr std::uint32_t kClubBenchListSize = 1000;
constexpr std::uint32_t kClubBenchStreamSize = 200;

std::vector<std::string> club_bench_names(std::uint32_t n) {
    std::vector<std::string> names;
    names.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) names.push_back("Member" + std::to_string(i));
    return names;
}

test::PeerBytes club_bench_member_list(const std::vector<std::string>& names) {
    std::vector<test::club::PeerClubMember> members;
    for (std::uint32_t i = 0; i < names.size(); ++i) members.push_back({1000 + i, i % 4, names[i]});
    return test::club::member_list(members);
}

net::NetSession club_bench_session() {
    return net::make_session(net::SessionOptions{"127.0.0.1", 1, false, false, net::SessionKey{}, {}});
}

// Decodes one message through the registry and applies its club event.
bool club_bench_decode(net::NetSession& session, net::ByteView m) {
    session.events.clear();
    session.queued_game_events = 0;
    return session.decoders.decode(session, m).kind == net::DecodeOutcome::Kind::decoded;
}

void club_bench_add(vanto::bench::HeapCalls& sum, const vanto::bench::HeapCalls& more) {
    sum.main_own += more.main_own;
    sum.main_driver += more.main_driver;
    sum.other_own += more.other_own;
    sum.other_driver += more.other_driver;
}

void club_bench_apply(net::NetSession& session, game::GameState& state, club::ClubState& record) {
    for (net::Event& e : session.events)
        if (net::ClubEvent* c = e.get_if<net::ClubEvent>()) club::handle_club_battle_messages(state, record, std::move(*c));
}

void BM_ClubMemberListDecodeApply(benchmark::State& state) {
    log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
    const std::vector<std::string> names = club_bench_names(kClubBenchListSize);
    const test::PeerBytes list = club_bench_member_list(names);
    net::NetSession session = club_bench_session();
    game::GameState game;
    for (auto _ : state) {
        state.PauseTiming();
        club::ClubState record;
        state.ResumeTiming();
        if (!club_bench_decode(session, list)) state.SkipWithError("member list not decoded");
        club_bench_apply(session, game, record);
        if (record.info.members.size() != kClubBenchListSize) state.SkipWithError("members not applied");
        benchmark::DoNotOptimize(record);
        state.PauseTiming();
        record = {};  // destroyed outside the timed part
        state.ResumeTiming();
    }
    state.counters["message_bytes"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ClubMemberListDecodeApply)->Unit(benchmark::kMicrosecond);

// The anchor: the same 1,000 records' ids and powers into a flat array.
void BM_ClubMemberListFlatAnchor(benchmark::State& state) {
    const test::PeerBytes list = club_bench_member_list(club_bench_names(kClubBenchListSize));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> flat(kClubBenchListSize);
    const net::ByteView m(list);
    constexpr std::size_t record = net::club_msg::kMemberRecord;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < kClubBenchListSize; ++i) {
            const std::size_t at = net::club_msg::kListStart + i * record;
            flat[i] = {net::get_u32(m, at), net::get_u32(m, at + 4)};
        }
        benchmark::DoNotOptimize(flat.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClubMemberListFlatAnchor)->Unit(benchmark::kMicrosecond);

void BM_ClubMemberStatesAndPlaces(benchmark::State& state) {
    log::install(log::parse_filter("off", log::Level::off), log::ColourStyle::never);
    const std::vector<std::string> names = club_bench_names(kClubBenchStreamSize);
    net::NetSession session = club_bench_session();
    game::GameState game;
    club::ClubState record;
    club_bench_decode(session, club_bench_member_list(names));
    club_bench_apply(session, game, record);
    std::vector<test::PeerBytes> round;  // states then places, each in two halves
    for (std::uint32_t half = 0; half < 2; ++half) {
        std::vector<test::club::PeerMemberState> states;
        for (std::uint32_t i = half * kClubBenchStreamSize / 2; i < (half + 1) * kClubBenchStreamSize / 2; ++i)
            states.push_back({1000 + i, i % 2 == 0, i, 0x00020000});
        round.push_back(test::club::member_states(states));
    }
    for (std::uint32_t half = 0; half < 2; ++half) {
        std::vector<test::club::PeerMemberPlace> places;
        for (std::uint32_t i = half * kClubBenchStreamSize / 2; i < (half + 1) * kClubBenchStreamSize / 2; ++i)
            places.push_back({1000 + i, static_cast<float>(i), -static_cast<float>(i)});
        round.push_back(test::club::member_places(places));
    }
    for (const test::PeerBytes& m : round)
        if (m.size() > net::kMaxMessageSize) state.SkipWithError("a member update larger than a message");
    // Warm: the queue's room, the session's list buffers and the members exist.
    for (const test::PeerBytes& m : round) {
        club_bench_decode(session, m);
        club_bench_apply(session, game, record);
    }

    vanto::bench::HeapCalls decode_calls{}, apply_calls{};
    std::uint64_t messages = 0;
    for (auto _ : state) {
        for (const test::PeerBytes& m : round) {
            const vanto::bench::HeapCalls before_decode = vanto::bench::heap_calls();
            if (!club_bench_decode(session, m)) state.SkipWithError("member update not decoded");
            const vanto::bench::HeapCalls before_apply = vanto::bench::heap_calls();
            club_bench_apply(session, game, record);
            const vanto::bench::HeapCalls after = vanto::bench::heap_calls();
            club_bench_add(decode_calls, before_apply - before_decode);
            club_bench_add(apply_calls, after - before_apply);
            ++messages;
        }
    }
    if (record.info.members.at(1001).position[0] != 1.0f || record.info.members.at(1199).position[0] != 199.0f)
        state.SkipWithError("places not applied");
    vanto::bench::report_heap_calls(state, apply_calls, static_cast<double>(messages), "apply_msg");
    vanto::bench::report_heap_calls(state, decode_calls, static_cast<double>(messages), "decode_msg");
    state.SetItemsProcessed(static_cast<std::int64_t>(messages));
}
BENCHMARK(BM_ClubMemberStatesAndPlaces)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_club_decode
