// The HUD's small boxes in one steady frame at 1024 x 768, as the in-game
// frame calls them: the quick slots' pointer input (update_quick_slots, the
// pointer resting on slot 3) and the bar's drawing (draw_quick_slot_bar),
// five slots assigned over a bag of 300 items, one out of stock; then the
// request box's input (handle_request_box_input) and drawing
// (draw_request_box) with five club requests whose texts are 200 characters
// long (three rows drawn, each message split in two lines and the second
// shortened). The anchor, in the same run, is the bare copy of the commands
// the boxes append.
// Goals: the four together under 40 µs per frame, and no heap call in a
// steady frame (the key labels are short, the counts are formatted in place,
// the message split measures the growing prefix one glyph advance at a time
// and the draw list is reused). The heap calls per frame are printed beside
// the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "game/auto_potion.hpp"
#include "game/game_state.hpp"
#include "hud/game_overlay.hpp"
#include "inven/inven.hpp"
#include "inven/quick_item.hpp"
#include "inven/request_box.hpp"
#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "settings/key_bindings.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_hud_boxes {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1024, kH = 768;
constexpr std::uint32_t kFirstItem = 0x100;
constexpr std::uint32_t kKinds = 40;

struct Clubs final : inven::ClubRequestList {
    std::vector<std::string> texts;
    std::size_t club_request_count() const override { return texts.size(); }
    inven::ClubRequestEntry club_request(std::size_t i) const override { return {12, {}, false, texts[i]}; }
    void remove_club_request(std::size_t) override {}
    void answer_club_notice(game::GameState&, net::NetSession&, std::uint8_t, std::span<const std::uint8_t, 8>,
                            bool) override {}
};

struct HudBoxes {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    inven::InventoryWindow window;
    game::Shortcuts shortcuts;
    net::NetSession session = net::make_session({});
    ui::InputGate gate;
    inven::QuickSlotPress press;
    Clubs clubs;
    hud::HudProviders providers;
    inven::RequestBox box;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    HudBoxes() {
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
        // Words of varied length up to 200 characters.
        const std::string words = "Silver Lances invite you to join their club and share the hall banner ";
        for (int i = 0; i < 5; ++i) {
            std::string t;
            while (t.size() < 200) t += words;
            t.resize(200);
            t[0] = static_cast<char>('A' + i);
            clubs.texts.push_back(t);
        }
        state->services.offer<inven::ClubRequestList>(&clubs, "bench");
        providers.waiting_requests = [this] {
            return hud::WaitingRequests{inven::count_pending_requests(*state), box.request_box_collapsed};
        };
        providers.request_cards = [this](std::uint32_t w, std::uint32_t h) {
            hud::RequestCardInputs in;
            in.extent = ui::ltrb(412, 10, 612, 60);
            const hud::WaitingRequests waiting = providers.waiting_requests();
            in.folded = waiting.folded;
            return hud::layout_request_badges(in, waiting.count, w, h);
        };
    }
    inven::RequestBoxEnv env() const { return {&gate, &providers}; }
    inven::QuickSlotFrame frame() {
        return inven::QuickSlotFrame{.session = session, .w = kW, .h = kH, .touch = false,
                                     .layout = &state->settings.hud_layout, .gate = &gate};
    }
};

// The boxes' four calls of one frame, the draw list refilled.
void boxes_frame(HudBoxes& boxes, const ui::FrameInput& slots_input, const ui::FrameInput& box_input,
                 ui::UiDrawList& list) {
    const inven::QuickSlotFrame f = boxes.frame();
    const inven::RequestBoxEnv env = boxes.env();
    list.clear();
    benchmark::DoNotOptimize(inven::update_quick_slots(*boxes.state, boxes.press, f, slots_input));
    benchmark::DoNotOptimize(
        inven::handle_request_box_input(boxes.box, *boxes.state, boxes.session, env, box_input, kW, kH));
    inven::draw_quick_slot_bar(list, *boxes.state, boxes.fonts, f);
    inven::draw_request_box(list, boxes.box, *boxes.state, boxes.fonts, env, kW, kH);
}

struct Inputs {
    ui::FrameInput slots, box;
    explicit Inputs(HudBoxes& boxes) {
        const ui::UiRect over = inven::quick_slot_rect(nullptr, kW, kH, false, 3);
        slots.cursor = {static_cast<std::int32_t>(over.left + 5), static_cast<std::int32_t>(over.top + 5)};
        slots.frame_time = 0.016f;
        const auto layout = boxes.providers.request_cards(kW, kH);
        box.cursor = {static_cast<std::int32_t>(layout->cards[1].card.left + 20),
                      static_cast<std::int32_t>(layout->cards[1].card.top + 10)};
        box.frame_time = 0.016f;
    }
};

void BM_HudBoxesFrame(benchmark::State& bs) {
    HudBoxes boxes;
    const Inputs in(boxes);
    ui::UiDrawList list;
    const auto frame = [&] {
        boxes_frame(boxes, in.slots, in.box, list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();  // styles interned, storage grown
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_HudBoxesFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyHudBoxCommands(benchmark::State& bs) {
    HudBoxes boxes;
    const Inputs in(boxes);
    ui::UiDrawList made;
    boxes_frame(boxes, in.slots, in.box, made);
    ui::UiDrawList list;
    for (auto _ : bs) {
        list = made;
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_AnchorCopyHudBoxCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_hud_boxes
