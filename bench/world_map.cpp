// The map view's draw lists with 500 entities on the map: the world map window
// (detailed marks, the Monsters tab with its drop grid) and the minimap widget.
// Both must build in at most 1 ms on one core. The in-run reference is the
// same count of plain sprite quads pushed straight onto a list, which shows
// what the marks and shapes cost on top of bare appending.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "alloc_count.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"
#include "worldmap/world_map.hpp"
#include "worldmap/world_map_state.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_world_map {
namespace {

using namespace vanto;

constexpr int kEntities = 500;

struct Scene {
    rules::CrowTable crows;
    rules::ItemTable items;
    std::vector<worldmap::FieldCrow> field;
    std::vector<math::Vec3> ground;
    std::vector<std::uint32_t> party;
    std::vector<worldmap::PlayerInSight> players;
    std::vector<worldmap::MapGate> gates;
    std::vector<float> rates = std::vector<float>(61, 1.0f);
    ui::UiConfig config;
    worldmap::WorldMapState state;
    worldmap::WorldMapView view;

    Scene() {
        worldmap::MinimapInfo info;
        info.texture = "mini.png";
        info.origin_x = -1000;
        info.origin_z = -1000;
        info.size_x = 2000;
        info.size_z = 2000;
        info.uv_rect = {0, 1, 0, 1, 1, 1};
        info.pixel_width = info.pixel_height = 1024;
        state.minimap = info;
        for (std::uint32_t id = 1; id <= 40; ++id) {
            rules::CrowData c;
            c.id = id;
            c.kind = id % 5 == 0 ? 1 : 2;
            c.level = static_cast<std::uint16_t>(id);
            c.name = "Crow " + std::to_string(id);
            crows.insert(id, c);
            state.checked_monsters.insert(id);
        }
        for (std::uint32_t id = 1; id <= 60; ++id) {
            rules::ItemData d;
            d.id = id;
            d.name = "Item";
            d.icon_sheet = "icons.png";
            items.insert(id, d);
            state.drop_items.push_back(id);
        }
        auto at = [](int i) { return math::Vec3{static_cast<float>((i * 137) % 1900 - 950), 0, static_cast<float>((i * 71) % 1900 - 950)}; };
        // 250 creatures (a fifth NPCs), 100 spawn points, 100 items on the ground, 40 party members, 10 gates.
        for (int i = 0; i < 250; ++i)
            field.push_back({static_cast<std::uint32_t>(1 + i % 40), static_cast<std::uint32_t>(i % 5 == 0 ? 1 : 2), false, at(i)});
        for (int i = 0; i < 100; ++i) {
            const math::Vec3 p = at(i + 300);
            state.spawn_points.push_back({static_cast<std::uint32_t>(1 + i % 40), p.x, p.y, p.z});
            ground.push_back(at(i + 600));
        }
        for (int i = 0; i < 40; ++i) {
            party.push_back(static_cast<std::uint32_t>(100 + i));
            players.push_back({static_cast<std::uint32_t>(100 + i), "Member", at(i + 900)});
        }
        for (int i = 0; i < 10; ++i) gates.push_back({"GATE_" + std::to_string(i), at(i + 950), at(i + 951), 2, data::NativeId{9}});
        // The game's configuration has an icon for every mark kind.
        for (const char* id : {"MAP_WINDOW_MONSTER_ICON_GATE", "MAP_WINDOW_MONSTER_ICON_C", "MAP_WINDOW_MONSTER_ICON_LOW",
                               "MAP_WINDOW_MONSTER_ICON_A", "LARGEMAP_MARK", "TARGET_MARK"}) {
            ui::ControlCfg c;
            c.texture = "map_icons.png";
            c.rect = ui::UiRect::from_xywh(0, 0, 12, 12);
            c.texture_rect = ui::UiRect{0, 0.25f, 0, 0.25f, 0.25f, 0.25f};
            config.emplace(id, c);
        }
        view.ui_config = &config;
        view.crows = &crows;
        view.items = &items;
        view.field_crows = field;
        view.ground_items = ground;
        view.party_ids = party;
        view.players = players;
        view.gates = gates;
        view.exp_rate_table = rates;
        view.own_level = 20;
        view.loaded_map_name = "Bench Field";
        state.selected_monster = 1;
        state.panel_tab = 1;
    }
};

template <class Fn>
void run(benchmark::State& state, Fn&& build) {
    std::size_t commands = 0;
    vanto::bench::HeapCalls calls{};
    for (auto _ : state) {
        vanto::bench::HeapCallScope scope;
        auto list = build();
        calls = scope.stop();
        commands = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["heap_calls"] = static_cast<double>(calls.own());
}

void BM_WorldMapWindow(benchmark::State& state) {
    ui::FontSystem system;
    if (!ui::set_font_style(system, 3)) {
        state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
        return;
    }
    ui::FontCell fonts(std::move(system));
    Scene s;
    s.state.open = true;
    run(state, [&] { return worldmap::draw_world_map_window(s.state, s.view, fonts, 1280, 720, {640, 360}); });
}
BENCHMARK(BM_WorldMapWindow)->Unit(benchmark::kMicrosecond);

void BM_MinimapWidget(benchmark::State& state) {
    ui::FontSystem system;
    if (!ui::set_font_style(system, 3)) {
        state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
        return;
    }
    ui::FontCell fonts(std::move(system));
    Scene s;
    s.view.frames_per_second = 60;
    s.view.round_trip_ms = 40;
    run(state, [&] { return worldmap::draw_world_map_window(s.state, s.view, fonts, 1280, 720, {640, 360}); });
}
BENCHMARK(BM_MinimapWidget)->Unit(benchmark::kMicrosecond);

// The reference: as many bare quads as the window's list holds marks.
void BM_PlainQuadsReference(benchmark::State& state) {
    run(state, [&] {
        ui::UiDrawList list;
        for (int i = 0; i < kEntities; ++i)
            ui::push_sprite_quad(list, "mini.png", ui::UiRect::from_xywh(static_cast<float>(i), 0, 8, 8),
                                 ui::UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFF);
        return list;
    });
}
BENCHMARK(BM_PlainQuadsReference)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_world_map
