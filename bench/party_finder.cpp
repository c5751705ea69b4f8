// The party finder: filtering 4,096 listings (one party id in eight listed
// twice, an eighth without members, a quarter of another school), beside an
// anchor that does the same filter the plain way (an ordered map keyed by
// party id, then a copy into a vector sorted highest first); and one steady
// frame of the window at 1024 x 768 with a full page of eight parties (one
// selected, one asked, the pointer on a Join button), its input and drawing
// as the in-game frame calls them.
// Goals: the filter under 1 ms; input and drawing under 200 µs a frame and
// no heap call once warm. Heap calls are printed beside the time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "social/party_finder.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_party_finder {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1024, kH = 768;

std::vector<social::PartyListing> finder_bench_listings(std::size_t n) {
    std::vector<social::PartyListing> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        social::PartyListing& l = out[i];
        l.party_id = static_cast<std::uint32_t>((i * 2654435761u) % 100000u);
        if (i % 8 == 7) l.party_id = out[i - 3].party_id;
        l.leader_id = 50000 + static_cast<std::uint32_t>(i);
        l.leader_name = fmt::format("Leader number {}", i);
        l.member_count = i % 8 == 5 ? 0 : static_cast<std::uint16_t>(1 + i % 7);
        l.school = i % 4 == 3 ? 1 : 0;
        l.map_id = i % 2 ? 22 : 16;
        l.class_mask = 1u << (i % 16);
    }
    return out;
}

void BM_FilterPartyListings(benchmark::State& bs) {
    social::PartyFinderState f;
    f.listings = finder_bench_listings(4096);
    for (auto _ : bs) {
        social::filter_party_listings(f, 0);
        benchmark::DoNotOptimize(f.results.data());
    }
    bs.counters["results"] = static_cast<double>(f.results.size());
}
BENCHMARK(BM_FilterPartyListings)->Unit(benchmark::kMicrosecond);

// The anchor: the same filter through an ordered map.
void BM_FilterAnchorOrderedMap(benchmark::State& bs) {
    const std::vector<social::PartyListing> listings = finder_bench_listings(4096);
    std::vector<social::PartyListing> results;
    for (auto _ : bs) {
        std::map<std::uint32_t, const social::PartyListing*> by_id;
        for (const social::PartyListing& l : listings) by_id[l.party_id] = &l;
        results.clear();
        for (auto it = by_id.rbegin(); it != by_id.rend(); ++it)
            if (it->second->member_count != 0 && it->second->school == 0) results.push_back(*it->second);
        benchmark::DoNotOptimize(results.data());
    }
    bs.counters["results"] = static_cast<double>(results.size());
}
BENCHMARK(BM_FilterAnchorOrderedMap)->Unit(benchmark::kMicrosecond);

void BM_PartyFinderFrame(benchmark::State& bs) {
    auto state = std::make_unique<game::GameState>();
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    social::PartyFinderState f;
    f.listings = finder_bench_listings(64);
    f.open = true;
    social::filter_party_listings(f, 0);
    f.selected_slot = 2;
    f.asked_parties.push_back({f.results[1].party_id, 0.0f});
    const social::PartyFinderLayout l = social::party_finder_layout(kW, kH, false);
    const ui::UiRect join = social::finder_join_rect(l, l.slots[3]);
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(join.left + 4), static_cast<std::int32_t>(join.top + 4)};
    input.frame_time = 0.016f;
    const social::FinderOwn own{};
    const social::FinderLook look{nullptr, nullptr, &fonts};
    ui::UiDrawList list;
    const auto send = [](const net::NetMessage&) {};
    const std::function<void(const net::NetMessage&)> sink = send;
    const auto frame = [&] {
        benchmark::DoNotOptimize(social::party_finder_input(f, input, kW, kH, false, std::nullopt, own, sink).taken);
        list.clear();
        social::draw_party_finder_window(list, f, *state, look, kW, kH, false);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_PartyFinderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_party_finder
