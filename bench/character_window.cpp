// The character window's frame at 1920 x 1080: its input step and its
// drawing together, on a character of the first class wearing 19 items with
// three pending attribute points, so the stat page computes its values twice
// (without and with them). Goal: under 400 µs a frame and no heap call in a
// steady frame. The heap calls per frame are printed beside the time. The
// anchor, in the same run, copies the same number of commands from a list
// made once.
//
// The inspect window's frame at 1920 x 1080 (its input step and its drawing)
// on a profile of 19 worn items with the tooltip of one open and the figure's
// box empty. Goal: no heap call in a steady frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_count.hpp"
#include "bag_owner.hpp"
#include "stat_class.hpp"
#include "character/character_window.hpp"
#include "character/inspect.hpp"
#include "character/inspect_window.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_character_window {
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

void BM_InspectWindowFrame(benchmark::State& bs) {
    OpenWindow w;
    game::InspectPreview& in = w.state->status.inspect;
    auto profile = std::make_unique<net::CharacterInfoRecord>();
    profile->id = 503;
    profile->name = "Mira";
    profile->club_name = "Wayfarers";
    profile->class_bits = 1;
    profile->level = 24;
    profile->equipment = w.state->inventory.equip_slots;
    profile->resistances = {3, -5, 0, 0, 1};
    in.record = std::move(profile);
    in.name = "Mira";
    in.id = 503;
    in.mode = 1;
    in.open = 1;
    character::InspectView view;
    character::InspectScratch scratch;
    const character::InspectDrawEnv env{w.fonts, w.tip};
    ui::UiDrawList list;
    ui::FrameInput input;
    input.cursor = {1500, 900};
    input.frame_time = 0.016f;
    const auto frame = [&] {
        character::handle_inspect_window_input(*w.state, view, input, 1920, 1080, scratch.slots);
        list.clear();
        character::draw_inspect_window(list, *w.state, view, env, scratch, 1920, 1080);
        benchmark::DoNotOptimize(list.data());
    };
    frame();
    view.selected_slot = 5;  // the tooltip of the sixth worn piece
    for (int i = 0; i < 3; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_InspectWindowFrame)->Unit(benchmark::kMicrosecond);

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
}  // namespace vanto::bench_character_window
