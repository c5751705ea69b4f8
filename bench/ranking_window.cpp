// The ranking window at 1920 x 1080 on the Rich tab: fifty rows (own row,
// clubs, every class and school), the pointer on a row's class icon (its
// tooltip drawn), one frame of the ranking step (the clocks, then the input)
// and the drawing as the in-game frame calls them; beside it, the anchor:
// the same frame with the window closed (the step's clocks only).
// Goal: under 300 µs a frame and 0 heap calls per steady frame.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "alloc_count.hpp"
#include "net/session.hpp"
#include "ranking/ranking_draw.hpp"
#include "ranking/ranking_state.hpp"
#include "ranking/ranking_window.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_ranking_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kRankW = 1920, kRankH = 1080;

struct RankingBench {
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    net::NetSession session;
    ranking::RankingState s;
    ranking::RankingTexts texts = ranking::load_ranking_texts(nullptr);
    ranking::RankingIcons icons;
    std::vector<std::string> schools{"Orvane", "Velkar", "Tesmir"};

    RankingBench() {
        session.offline = true;
        ranking::toggle_ranking_window(s);
        s.outbox.clear();
        s.loading = false;
        s.has_data = true;
        s.category = ranking::kRichCategory;
        icons.classes[0] = icons.classes[1] = icons.schools[0] = true;
        auto& rich = s.categories[ranking::kRichCategory];
        for (std::uint32_t i = 0; i < 50; ++i) {
            ranking::RankingPlayer p;
            p.character_id = 1000 + i;
            p.name = p.label = fmt::format("Richest player {}", i);
            p.level = static_cast<std::uint16_t>(99 - i);
            p.class_flags = 1u << (i % 16);
            p.school = static_cast<std::uint16_t>(i % 4);
            p.online = i % 2;
            p.club_id = static_cast<std::uint16_t>(i % 3 == 0 ? 0 : 10 + i % 5);
            if (p.club_id != 0) p.club_name = p.club_label = fmt::format("Club {}", p.club_id);
            p.gold = 9876543210ull - 12345678ull * i;
            rich.emplace_back(std::move(p));
        }
    }
};

void run_ranking_frames(benchmark::State& bs, bool open) {
    RankingBench b;
    b.s.open = open;
    const ranking::RankingLayout l = ranking::ranking_window_layout(kRankW, kRankH, false);
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(l.list.left + 300 * l.scale),
                    static_cast<std::int32_t>(l.list.top + l.row_height * 1.5f)};
    input.frame_time = 0.016f;
    ranking::RankingScratch scratch;  // the feature's, kept between frames
    std::vector<ranking::RankingEntry> rows;
    const ranking::RankingLook look{b.fonts, b.texts, b.icons, nullptr, &b.schools, 1011, 12, false, kRankW, kRankH};
    ui::UiDrawList list;
    const auto frame = [&] {
        ranking::tick_ranking(b.s, input.frame_time, b.session);
        if (b.s.open)
            benchmark::DoNotOptimize(ranking::update_ranking_window(b.s, input, kRankW, kRankH, false, rows));
        list.clear();
        ranking::draw_ranking_window(list, b.s, look, scratch);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}

void BM_RankingWindowFrame(benchmark::State& bs) { run_ranking_frames(bs, true); }
BENCHMARK(BM_RankingWindowFrame)->Unit(benchmark::kMicrosecond);

void BM_RankingWindowClosedAnchor(benchmark::State& bs) { run_ranking_frames(bs, false); }
BENCHMARK(BM_RankingWindowClosedAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_ranking_window
