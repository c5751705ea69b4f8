// The bag window's frame: a full bag of 50 rows (300 items) at 1920 x 1080
// with one item selected, its input pass (update_inventory_window) and its
// drawing (draw_inventory_window) together. Goal: under 200 µs a frame, and
// no heap call in a steady frame (the grid finds each cell's item through
// its cell index, the text styles are interned, the draw list and the
// tooltip's storage are reused). The heap calls per frame are printed beside
// the time. The anchor, in the same run, copies the same number of commands
// from a list made once.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "bag_owner.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_inventory_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kFirstItem = 0x100;
constexpr std::uint32_t kKinds = 40;

struct FullBag {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    inven::InventoryWindow window;
    net::NetSession session;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    inven::TooltipUi tip{nullptr, nullptr, nullptr, &fonts};

    FullBag() {
        rules::GameLogicData logic;
        for (std::uint32_t k = 0; k < kKinds; ++k) {
            rules::ItemData d;
            d.id = kFirstItem + k;
            d.name = "Item " + std::to_string(k);
            d.icon_sheet = "item_icons.dds";
            d.icon_col = static_cast<std::uint16_t>(k % 14);
            d.icon_row = static_cast<std::uint16_t>(k / 14);
            d.rank = k % 6;
            d.item_type = k % 3 == 0 ? 2 : 0;
            d.is_equipment = k % 3 == 1 ? 1 : 0;
            d.equip_kind = 5;
            d.class_mask = d.school_mask = 0xFFFFFFFFu;
            d.alignment = 2;
            d.max_stack = k % 3 == 0 ? 20 : 1;
            d.stackable = k % 3 == 0 ? 1 : 0;
            d.item_flags = 0x4;
            if (d.is_equipment) {
                // Gear the tooltip has something to say about: requirements,
                // add-ons, resistances and a description.
                d.req_level_min = 10;
                d.req_level_max = 60;
                d.addons[0] = {4, 12};
                d.addons[1] = {5, 30};
                d.resists = {3, 0, 5, 0, 2};
                d.damage_min = 10;
                d.damage_max = 16;
                d.description = "A blade for the bench.\nIt has two lines of description.";
            }
            logic.items.insert(d.id, d);
        }
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        bench::make_bag_owner(*state);
        for (std::uint16_t i = 0; i < 300; ++i) {
            net::ItemRecord r = net::empty_item_record();
            r.item_id = kFirstItem + i % kKinds;
            r.count = static_cast<std::uint16_t>(1 + i % 17);
            r.attack_grade = static_cast<std::uint8_t>(i % 4);
            r.cell_x = i % 6;
            r.cell_y = i / 6;
            state->inventory.bag.push_back(r);
        }
        state->services.offer<inven::InventoryWindow>(&window, "bench");
        state->offline = true;
        window.ui.inventory_open = true;
        window.ui.selection_kind = 0;
        window.ui.selected_x = 1;  // item 19: gear
        window.ui.selected_y = 3;
    }
};

void BM_InventoryWindowFrame(benchmark::State& bs) {
    FullBag bag;
    ui::UiDrawList list;
    ui::FrameInput input;
    input.cursor = {1700, 400};
    input.frame_time = 0.016f;
    const auto frame = [&] {
        inven::update_inventory_window(bag.window, *bag.state, bag.session, input, 1920, 1080);
        list.clear();
        inven::draw_inventory_window(bag.window, *bag.state, bag.tip, 1920, 1080, list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();  // styles interned, storage grown
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_InventoryWindowFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyInventoryCommands(benchmark::State& bs) {
    FullBag bag;
    ui::UiDrawList made;
    ui::FrameInput input;
    input.cursor = {1700, 400};
    input.frame_time = 0.016f;
    inven::update_inventory_window(bag.window, *bag.state, bag.session, input, 1920, 1080);
    inven::draw_inventory_window(bag.window, *bag.state, bag.tip, 1920, 1080, made);
    ui::UiDrawList list;
    for (auto _ : bs) {
        list = made;
        benchmark::DoNotOptimize(list.data());
    }
    bs.counters["commands"] = static_cast<double>(made.size());
}
BENCHMARK(BM_AnchorCopyInventoryCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_inventory_window
