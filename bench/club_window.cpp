// The club window at 1920 x 1080 on its Members page with 200 members (every
// third online, with places), the pointer over the list and one wheel step a
// frame (down, then up): one frame of update_club_window and
// draw_club_dialogs as the in-game frame calls them; beside it, the anchor:
// the same frame with the window closed (the club's upkeep alone).
// Goals: under 1 ms a frame, and no heap call of the window's own once warm
// beyond the draw list (the list's rows are built once a frame, by the
// drawing, into storage kept across frames; the button list once, by the
// input, and drawn as it stands). Heap calls are printed beside the time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "alloc_count.hpp"
#include "club/club_draw.hpp"
#include "club/club_handler.hpp"
#include "club/club_layout.hpp"
#include "club/club_rows.hpp"
#include "club/club_window.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_club_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kClubBenchW = 1920, kClubBenchH = 1080;

struct ClubBench {
    platform::Clock clock;
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    net::NetSession session = net::make_session({});
    club::ClubState club;
    ui::EditState entry;
    std::vector<club::ClubListRow> rows;
    club::ClubButtonList buttons;  // the window owner's, as the club feature keeps it
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    ClubBench() {
        state->clock = &clock;
        club::ClubInfo& info = club.info;
        info.club_id = 5;
        info.name = "Ember";
        info.master_name = "Member000";
        info.master_id = 1000;
        for (std::uint32_t i = 0; i < 200; ++i) {
            club::insert_club_member(info, 1000 + i, fmt::format("Member{:03}", i), i % 7 == 0 ? club::kPowerExpel : 0);
            club::ClubMember& m = info.members.at(1000 + i);
            m.online = i % 3 == 0;
            m.map_id = state->map_id;
            m.position = {static_cast<float>(i * 37 % 2000), static_cast<float>(i * 53 % 1500)};
        }
        club.window_open = true;
        club.subscribed = true;
        club.page = club::ClubPage::members;
    }
};

void run_club_frames(benchmark::State& bs, bool open) {
    ClubBench b;
    b.club.window_open = open;
    const club::ClubWindowLayout l = club::club_window_layout(*b.state, b.club, kClubBenchW, kClubBenchH);
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(l.list_area.left + 40), static_cast<std::int32_t>(l.list_area.top + 40)};
    input.frame_time = 0.016f;
    ui::UiDrawList list;
    std::uint64_t n = 0;
    const auto frame = [&] {
        input.wheel = (n++ / 4) % 2 == 0 ? -ui::kWheelNotch : ui::kWheelNotch;
        club::ClubContext c{*b.state, b.club, b.session, b.entry, nullptr, club::own_character_id(*b.state)};
        const club::ClubFrame f{kClubBenchW, kClubBenchH, false, &b.fonts, &b.buttons};
        benchmark::DoNotOptimize(club::update_club_window(c, f, input));
        list.clear();
        if (club::club_surface_open(b.club))
            club::draw_club_dialogs(club::ClubDrawContext{*b.state, b.club, b.entry, nullptr, b.fonts, c.own_char_id,
                                                          kClubBenchW, kClubBenchH, &b.rows, &b.buttons},
                                    list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
    bs.counters["scroll"] = static_cast<double>(b.club.list_scroll);
}

void BM_ClubWindowMembersFrame(benchmark::State& bs) { run_club_frames(bs, true); }
BENCHMARK(BM_ClubWindowMembersFrame)->Unit(benchmark::kMicrosecond);

void BM_ClubWindowClosedAnchor(benchmark::State& bs) { run_club_frames(bs, false); }
BENCHMARK(BM_ClubWindowClosedAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_club_window
