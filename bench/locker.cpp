// One frame of the locker window: its update step (update_locker) and its
// picture (draw_locker_window) with five full tabs of 24 items, a 50-row bag
// and the pointer over a locker item, so the hover tooltip shows, at
// 1920 x 1080 in the pointer layout; and at 1280 x 720 in the touch layout
// with a selected item in the side panel. Goal: both steps together under
// 1 ms on one core, and no heap call of their own beyond the returned list
// (the kept tooltip is composed once, not every frame). The heap calls per
// frame are printed beside the time. The anchor, in the same run, copies the
// same number of commands from a list made once, so its heap calls are the
// list's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "alloc_count.hpp"
#include "bag_owner.hpp"
#include "commerce/locker.hpp"
#include "commerce/locker/view/locker_input.hpp"
#include "commerce/locker/view/locker_window.hpp"
#include "game/game_state.hpp"
#include "game/reply_records.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_locker {
namespace {

using namespace vanto;

constexpr std::uint32_t kLockerBenchFirst = 0x500;
constexpr std::uint32_t kLockerBenchKinds = 40;

struct LockerBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    commerce::LockerState s;
    game::LockerMove hold;
    net::NetSession session;
    platform::Clock clock;  // held: the spinners and the status line stand still
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    inven::TooltipUi tips{nullptr, nullptr, nullptr, &fonts};
    commerce::LockerTooltipCache tip_cache;

    LockerBench() {
        rules::GameLogicData logic;
        for (std::uint32_t k = 0; k < kLockerBenchKinds; ++k) {
            rules::ItemData d;
            d.id = kLockerBenchFirst + k;
            d.name = "Locker bench item " + std::to_string(k);
            d.icon_sheet = "item_icons.dds";
            d.icon_col = static_cast<std::uint16_t>(k % 14);
            d.rank = k % 6;
            d.storage_flags = 2;
            d.max_stack = k % 2 == 0 ? 20 : 1;
            d.is_equipment = k % 2 == 1 ? 1 : 0;
            d.equip_kind = 5;
            d.class_mask = d.school_mask = 0xFFFFFFFFu;
            d.req_level_min = 10;
            d.damage_min = 10;
            d.damage_max = 16;
            d.description = "Kept in the locker for the bench.\nIt has two lines of description.";
            logic.items.insert(d.id, d);
        }
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        bench::make_bag_owner(*state);
        state->offline = true;
        clock.set(net::SteadyClock::time_point(std::chrono::hours(1)));
        state->clock = &clock;
        for (std::uint16_t i = 0; i < 300; ++i)
            state->inventory.bag.push_back(item(i, static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(i / 6)));
        s.opener = commerce::kLockerOpen;
        s.gold = 987654321;
        s.premium = {1, 1741943100};
        for (auto& rent : s.tab_rental) rent = {1, 1741943100};
        for (std::uint32_t tab = 0; tab < commerce::kLockerTabs; ++tab) {
            s.tab_headers[tab] = {1, 0};
            for (std::uint16_t c = 0; c < 24; ++c)
                s.tabs[tab].push_back(item(static_cast<std::uint16_t>(tab * 24 + c), c % 6, c / 6));
        }
    }
    static net::ItemRecord item(std::uint16_t i, std::uint16_t x, std::uint16_t y) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = kLockerBenchFirst + i % kLockerBenchKinds;
        r.count = static_cast<std::uint16_t>(1 + i % 17);
        r.cell_x = x;
        r.cell_y = y;
        return r;
    }
};

// The update and the draw of one frame; the pointer rests on locker cell
// (3, 2) of the pointer layout, the touch layout has a selected item.
struct LockerFrame {
    LockerBench& b;
    bool touch;
    std::uint32_t w, h;
    ui::FrameInput in;
    ui::UiDrawList list;

    LockerFrame(LockerBench& bench, bool touch_layout, std::uint32_t width, std::uint32_t height)
        : b(bench), touch(touch_layout), w(width), h(height) {
        in.keys.fill(ui::kKeyUp);
        in.frame_time = 1.0f / 60.0f;
        const commerce::LockerLayout L = commerce::layout_locker_window(b.s, touch, w, h);
        in.cursor = {static_cast<std::int32_t>(L.locker_origin.x + 3.5f * L.cell),
                     static_cast<std::int32_t>(L.locker_origin.y + 2.5f * L.cell)};
        if (touch) b.s.selection = commerce::LockerSlotRef::locker(0, 3, 2);
    }
    void operator()() {
        commerce::Locker l{*b.state, b.s, b.hold};
        commerce::LockerInputEnv env{l, b.session, nullptr, touch};
        benchmark::DoNotOptimize(commerce::update_locker(env, in, w, h));
        list = commerce::draw_locker_window(
            commerce::LockerDrawEnv{*b.state, b.s, b.hold, b.fonts, nullptr, 0.25f, touch, w, h, &b.tips, &b.tip_cache});
        benchmark::DoNotOptimize(list.data());
    }
};

void run_locker_frames(benchmark::State& bs, bool touch, std::uint32_t w, std::uint32_t h) {
    LockerBench b;
    LockerFrame frame(b, touch, w, h);
    for (int i = 0; i < 3; ++i) frame();  // styles interned, the tooltip composed
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, frame.list, frame);
}

void BM_LockerFramePointer1920(benchmark::State& bs) { run_locker_frames(bs, false, 1920, 1080); }
BENCHMARK(BM_LockerFramePointer1920)->Unit(benchmark::kMicrosecond);

void BM_LockerFrameTouch1280(benchmark::State& bs) { run_locker_frames(bs, true, 1280, 720); }
BENCHMARK(BM_LockerFrameTouch1280)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once (the heap calls of
// a list of that size).
void BM_AnchorCopyLockerCommands(benchmark::State& bs) {
    LockerBench b;
    LockerFrame frame(b, false, 1920, 1080);
    frame();
    bench::run_copy_anchor(bs, frame.list);
}
BENCHMARK(BM_AnchorCopyLockerCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_locker
