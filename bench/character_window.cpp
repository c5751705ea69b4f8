// The character window's frame at 1920 x 1080: its input step and its
// drawing together, on a character of the first class wearing 19 items with
// three pending attribute points, so the stat page computes its values twice
// (without and with them). Goal: under 400 µs a frame and no heap call in a
// steady frame. The heap calls per frame are printed beside the time. The
// anchor, in the same run, copies the same number of commands from a list
// made once.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "bag_owner.hpp"
#include "stat_class.hpp"
#include "character/character_window.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

namespace {

using namespace vanto;

constexpr std::uint32_t kFirstItem = 0x200;
constexpr std::uint32_t kWorn = 19;

struct OpenWindow {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    inven::InventoryWindow bag;
    net::NetSession session;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    inven::TooltipUi tip{nullptr, nullptr, nullptr, &fonts};
    character::CharacterWindowState window;
    character::CharacterScratch scratch;

    OpenWindow() {
        auto logic = std::make_shared<rules::GameLogicData>();
        bench::make_stat_class(*logic);
        logic->constants.school_names = {"North Campus"};
        bench::make_bag_owner(*state);
        for (std::uint32_t slot = 0; slot < kWorn; ++slot) {
            rules::ItemData d;
            d.id = kFirstItem + slot;
            d.name = "Worn piece";
            d.icon_sheet = "item_icons.dds";
            d.is_equipment = 1;
            d.damage_min = 10 + slot;
            d.damage_max = 20 + slot;
            d.addons[0] = {8, 2};
            logic->items.insert(d.id, d);
            net::ItemRecord& r = state->inventory.equip_slots[slot == 11 || slot == 12 ? 19 + slot % 2 : slot];
            r.item_id = d.id;
            r.attack_grade = static_cast<std::uint8_t>(slot % 8);
        }
        state->logic = logic;
        state->stat_points = 40;
        state->own_info->name = "Bencher";
        state->services.offer<inven::InventoryWindow>(&bag, "bench");
        bag.ui.character_open = true;
        window.pending = {1, 0, 0, 2, 0, 0};
    }
};

void BM_CharacterWindowFrame(benchmark::State& bs) {
    OpenWindow w;
    ui::UiDrawList list;
    ui::FrameInput input;
    input.cursor = {1500, 600};
    input.frame_time = 0.016f;
    const character::CharacterDrawEnv env{w.fonts, w.tip};
    const auto frame = [&] {
        character::handle_character_window_input(w.bag.ui, w.window, *w.state, w.session, input, 1920, 1080, w.scratch);
        list.clear();
        character::draw_character_window(list, w.bag.ui, w.window, *w.state, env, w.scratch, 1920, 1080);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();  // styles interned, storage grown
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_CharacterWindowFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyCharacterCommands(benchmark::State& bs) {
    OpenWindow w;
    ui::UiDrawList made;
    const character::CharacterDrawEnv env{w.fonts, w.tip};
    character::draw_character_window(made, w.bag.ui, w.window, *w.state, env, w.scratch, 1920, 1080);
    ui::UiDrawList list;
    for (auto _ : bs) {
        list = made;
        benchmark::DoNotOptimize(list.data());
    }
    bs.counters["commands"] = static_cast<double>(made.size());
}
BENCHMARK(BM_AnchorCopyCharacterCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
