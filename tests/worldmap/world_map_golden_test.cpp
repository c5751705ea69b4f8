// The map windows drawn over the sample client's field map and compared with
// stored pictures: the world map window on its two tabs (the second with a
// selected monster and its drop popup), a portrait window, the minimap widget
// expanded and collapsed, and the wear preview. Run with
// VANTO_UPDATE_GOLDENS=1 to write new pictures.
#include <gtest/gtest.h>

#include <memory>

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "land/level.hpp"
#include "land/maps_list.hpp"
#include "platform/gpu.hpp"
#include "render/readback.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"
#include "sample/sample_client.hpp"
#include "settings/options_file.hpp"
#include "support/crypt_helpers.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/temp_dir.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/wear_preview.hpp"
#include "worldmap/world_map.hpp"
#include "worldmap/world_map_lists.hpp"
#include "worldmap_fixture.hpp"

namespace vanto::worldmap {
namespace {

namespace gpu = platform::gpu;

constexpr int kChannelTolerance = 3;
constexpr std::size_t kMaxOffPixels = 64;

// The sample client written once per process, with its tables and the field map's data.
struct SampleWorld {
    test::TempDir dir;
    bool written = sample::write_sample_client(dir.path()).has_value();
    data::DataKeys keys = written ? data::load_data_keys(dir.path()).value_or(data::DataKeys{}) : data::DataKeys{};
    std::shared_ptr<const data::TextureIndex> textures =
        std::make_shared<const data::TextureIndex>(data::index_texture_folder(dir.path()));
    land::MapList maps;
    rules::CrowTable crows;
    rules::ItemTable items;
    std::vector<land::SpawnPoint> spawns;
    ui::UiConfig config;

    SampleWorld() {
        if (!written) return;
        maps = land::load_maps_list(dir.path(), keys);
        crows = rules::load_crow_table(dir.path(), keys);
        items = rules::load_item_table(dir.path(), keys);
        if (auto level = land::load_level_file(dir.path(), "sample_field.lev", keys)) spawns = level->spawn_points;
        config = ui::load_ui_config(dir.path(), "English", keys);
    }
};

SampleWorld& sample_world() {
    static SampleWorld world;
    return world;
}

// A fixture view of the sample field: the character by the wolves, a party
// member in sight, two gates and a few items on the ground.
struct FieldView {
    SampleWorld& s = sample_world();
    WorldMapState state;
    WorldMapView view;
    settings::HudSettings hud;
    std::vector<MapGate> gates{{"GATE_1", {90, 0, -5}, {100, 10, 5}, 2, data::NativeId{3}},
                               {"", {-100, 0, -5}, {-90, 10, 5}, 1, data::NativeId{2}}};
    std::vector<math::Vec3> ground{{40, 0, 30}, {-60, 0, 80}};
    std::vector<std::uint32_t> party{1, 2};
    std::vector<PlayerInSight> players{{2, "Mira", {-40, 0, 60}}};

    explicit FieldView(ui::FontCell& fonts) {
        reset_minimap_view(state, {s.dir.path(), s.textures.get(), &s.keys}, "sample_field.lev", s.spawns);
        view.client_root = s.dir.path();
        view.data_keys = &s.keys;
        view.maps = &s.maps;
        view.map_id = data::NativeId{2};
        view.crows = &s.crows;
        view.items = &s.items;
        view.ui_config = &s.config;
        view.position = {15, 0, 20};
        view.own_id = 1;
        view.own_level = 4;
        view.gates = gates;
        view.ground_items = ground;
        view.party_ids = party;
        view.players = players;
        view.hud_settings = &hud;
        view.frames_per_second = 60;
        view.round_trip_ms = 42;
        view.handoffs.item_tooltip = [this, &fonts](std::uint32_t id) -> std::optional<ItemTooltip> {
            const rules::ItemData* item = rules::find_item_data(s.items, id);
            if (!item) return std::nullopt;
            ItemTooltip t;
            t.measure = [](float k) { return ui::UiPoint{220 * k, 64 * k}; };
            t.draw = [&fonts, name = item->name, desc = item->description](ui::UiDrawList& list, float x, float y, float) {
                ui::push_text_at(list, fonts, 12, x + 10, y + 10, 0xFFFFFFFF, name);
                ui::push_text_at(list, fonts, 9, x + 10, y + 34, 0xFFA8ACAC, desc);
            };
            return t;
        };
    }
};

std::vector<std::uint8_t> render(gpu::Device& dev, gpu::Queue& queue, ui::FontCell& fonts, const ui::UiDrawList& list,
                                 std::uint32_t w, std::uint32_t h) {
    SampleWorld& s = sample_world();
    render::IndexedTextureFiles files(s.textures);
    const render::UiTextureSource source{&files, render::mtf_keys_from(s.keys)};
    render::UiRenderer r = render::create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = dev.create_texture({"map golden", {w, h, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                      gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src |
                                          gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding});
    {
        auto held = fonts.hold();
        render::build_ui_text_geometry(r, dev, queue, target.create_view(), w, h, list, source, *held);
    }
    auto picture = render::read_back_texture(dev, queue, target, w, h, target.format());
    EXPECT_TRUE(picture.has_value()) << (picture ? "" : picture.error().full());
    return picture ? *picture : std::vector<std::uint8_t>{};
}

// Under the picture, a dark floor so transparent parts compare as they look.
ui::UiDrawList on_floor(std::uint32_t w, std::uint32_t h, ui::UiDrawList list) {
    ui::UiDrawList out;
    ui::push_quad_command(out, ui::UiRect::from_xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), 0xFF1E2A22);
    for (auto& c : list) out.push_back(std::move(c));
    return out;
}

class MapGoldens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sample_world().written) GTEST_SKIP() << "the sample client could not be written";
    }
};

TEST_F(MapGoldens, SampleFieldHasItsMinimapAndDrops) {
    SampleWorld& s = sample_world();
    ui::FontCell fonts{test::builtin_font_system()};
    FieldView f(fonts);
    ASSERT_TRUE(f.state.minimap);
    EXPECT_EQ(f.state.minimap->texture, "sample_field_map.tga");
    // The wolf's drops: the pelt (single item), the cap (quoted file) and the sword (spec 12).
    const std::uint32_t wolf = data::NativeId::from_parts(1, 0).value;
    EXPECT_EQ(world_map_monster_ids(f.state, f.view), (std::vector<std::uint32_t>{wolf}));
    EXPECT_EQ(load_monster_drop_items(f.view, wolf),
              (std::vector<std::uint32_t>{data::NativeId::from_parts(1, 0).value, data::NativeId::from_parts(3, 0).value,
                                          data::NativeId::from_parts(1, 1).value}));
    EXPECT_EQ(rules::find_crow_data(s.crows, wolf)->genitem_files.size(), 2u);
}

TEST_F(MapGoldens, WorldMapWindowDisplayTab) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    ui::FontCell fonts{test::builtin_font_system()};
    FieldView f(fonts);
    open_world_map(f.state, f.view, 1280, 720);
    f.state.checked_monsters = {data::NativeId::from_parts(1, 0).value};
    const auto list = draw_world_map_window(f.state, f.view, fonts, 1280, 720, {-1, -1});
    const auto picture = render(dev, queue, fonts, list, 1280, 720);
    EXPECT_EQ(test::check_golden("world_map_display.png", picture, 1280, 720, {kChannelTolerance, kMaxOffPixels}), "");
}

TEST_F(MapGoldens, WorldMapWindowMonstersTabWithDropPopup) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    ui::FontCell fonts{test::builtin_font_system()};
    FieldView f(fonts);
    open_world_map(f.state, f.view, 1280, 720);
    f.state.panel_tab = 1;
    prepare_world_map_for_preview(f.state, f.view);
    ASSERT_TRUE(f.state.drop_popup_open);
    const auto list = draw_world_map_window(f.state, f.view, fonts, 1280, 720, {-1, -1});
    const auto picture = render(dev, queue, fonts, list, 1280, 720);
    EXPECT_EQ(test::check_golden("world_map_monsters.png", picture, 1280, 720, {kChannelTolerance, kMaxOffPixels}), "");
}

TEST_F(MapGoldens, PortraitWindow) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    ui::FontCell fonts{test::builtin_font_system()};
    FieldView f(fonts);
    open_world_map(f.state, f.view, 600, 1000);
    f.state.panel_tab = 1;
    prepare_world_map(f.state, f.view, true);
    const auto list = draw_world_map_window(f.state, f.view, fonts, 600, 1000, {-1, -1});
    const auto picture = render(dev, queue, fonts, list, 600, 1000);
    EXPECT_EQ(test::check_golden("world_map_portrait.png", picture, 600, 1000, {kChannelTolerance, kMaxOffPixels}), "");
}

TEST_F(MapGoldens, MinimapWidgetExpandedAndCollapsed) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    ui::FontCell fonts{test::builtin_font_system()};
    FieldView f(fonts);
    constexpr std::uint32_t W = 320, H = 240;
    for (bool collapsed : {false, true}) {
        f.hud.options.mini_map_small = collapsed;
        const auto list = on_floor(W, H, draw_world_map_window(f.state, f.view, fonts, W, H, {-1, -1}));
        const auto picture = render(dev, queue, fonts, list, W, H);
        const char* file = collapsed ? "minimap_collapsed.png" : "minimap_expanded.png";
        EXPECT_EQ(test::check_golden(file, picture, W, H, {kChannelTolerance, kMaxOffPixels}), "") << file;
    }
}

TEST_F(MapGoldens, WearPreview) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    ui::FontCell fonts{test::builtin_font_system()};
    SampleWorld& s = sample_world();
    WearPreviewState state;
    state.open = true;
    state.item_id = data::NativeId::from_parts(1, 0).value;  // the sample sword
    state.look = PreviewLook{std::vector<std::uint32_t>(21, kEmptySlotItem)};
    state.look->equipment[0] = data::NativeId::from_parts(1, 1).value;  // the cap is worn
    // Every class may wear the sample pieces here.
    rules::ItemTable items = s.items;
    for (std::uint32_t id : items.ids()) const_cast<rules::ItemData*>(items.find(id))->class_mask = 0xFFFFFFFF;
    WearPreviewView view;
    view.items = &items;
    view.own_class_bit = 0xFFFFFFFF;
    const auto list = on_floor(1280, 720, draw_wear_preview(state, view, fonts, 1280, 720));
    const auto picture = render(dev, queue, fonts, list, 1280, 720);
    EXPECT_EQ(test::check_golden("wear_preview.png", picture, 1280, 720, {kChannelTolerance, kMaxOffPixels}), "");
}

}  // namespace
}  // namespace vanto::worldmap
