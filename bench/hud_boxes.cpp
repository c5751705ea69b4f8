// The HUD's small boxes, each its own benchmark.
//
// Quick slots: the six slots' pointer input (update_quick_slots, the pointer
// resting on slot 3) and the bar's drawing (draw_quick_slot_bar) at
// 1024 x 768, five slots assigned over a bag of 300 items, one out of stock.
// Goal: a small share of the boxes' 40 µs a frame, and no heap call in a
// steady frame (the key labels are short, the counts are formatted in place
// and the draw list is reused). The heap calls per frame are printed beside
// the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "game/auto_potion.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "inven/quick_item.hpp"
#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "settings/key_bindings.hpp"
#include "ui/font.hpp"

namespace {

using namespace vanto;

constexpr std::uint32_t kFirstItem = 0x100;
constexpr std::uint32_t kKinds = 40;

struct QuickSlotBar {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    inven::InventoryWindow window;
    game::Shortcuts shortcuts;
    net::NetSession session;
    ui::InputGate gate;
    inven::QuickSlotPress press;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    QuickSlotBar() {
        rules::GameLogicData logic;
        for (std::uint32_t k = 0; k < kKinds; ++k) {
            rules::ItemData d;
            d.id = kFirstItem + k;
            d.name = "Item " + std::to_string(k);
            d.icon_sheet = "item_icons_sheet_01.dds";
            d.icon_col = static_cast<std::uint16_t>(k % 14);
            d.icon_row = static_cast<std::uint16_t>(k / 14);
            d.item_type = 2;
            logic.items.insert(d.id, d);
        }
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        state->inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
        for (std::uint16_t i = 0; i < 300; ++i) {
            net::ItemRecord r = net::empty_item_record();
            r.item_id = kFirstItem + i % (kKinds - 1);
            r.count = static_cast<std::uint16_t>(i % 17);
            r.cell_x = i % 6;
            r.cell_y = i / 6;
            state->inventory.bag.push_back(r);
        }
        for (std::size_t k = 0; k < 5; ++k) state->quick_item_slots[k] = {1, kFirstItem + static_cast<std::uint32_t>(k)};
        state->quick_item_slots[4].item_id = kFirstItem + kKinds - 1;  // none in the bag: out of stock
        state->settings.key_bindings = settings::key_action_names();
        state->services.offer<inven::InventoryWindow>(&window, "bench");
        state->services.offer<game::Shortcuts>(&shortcuts, "bench");
        state->offline = true;
    }
    inven::QuickSlotFrame frame() {
        return inven::QuickSlotFrame{.session = session, .w = 1024, .h = 768, .touch = false,
                                     .layout = &state->settings.hud_layout, .gate = &gate};
    }
};

void BM_QuickSlotBarFrame(benchmark::State& bs) {
    QuickSlotBar bar;
    ui::UiDrawList list;
    ui::FrameInput input;
    const ui::UiRect over = inven::quick_slot_rect(nullptr, 1024, 768, false, 3);
    input.cursor = {static_cast<std::int32_t>(over.left + 5), static_cast<std::int32_t>(over.top + 5)};
    input.frame_time = 0.016f;
    const auto frame = [&] {
        const inven::QuickSlotFrame f = bar.frame();
        benchmark::DoNotOptimize(inven::update_quick_slots(*bar.state, bar.press, f, input));
        list.clear();
        inven::draw_quick_slot_bar(list, *bar.state, bar.fonts, f);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();  // styles interned, storage grown
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(bs, frame);
    bs.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_QuickSlotBarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
