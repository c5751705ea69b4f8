// The item mall once its catalog has arrived: the shop page with 10,000
// listings (the twelve category counts, the page, a selection the character
// can try on, so PREVIEW shares the buy row) drawn and its
// input run each frame at 1920 x 1080 with the pointer and at 1280 x 720 in
// the touch layout; and the handling of 300 bank records and a 100-record
// catalog in one frame.
// Goal: a shop frame under 1 ms once the catalog is in (the shown listings of
// each category are kept until the catalog changes, so the menu's counts do
// not sort the catalog every frame). Heap calls per frame are printed beside
// the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "commerce/item_mall.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "rules/logic.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_item_mall {
namespace {

using namespace vanto;

struct MallScene {
    platform::Clock clock;
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    net::NetSession session = net::make_session({});
    commerce::ItemMallState mall;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    MallScene() {
        state->clock = &clock;
        state->offline = true;
        rules::GameLogicData logic;
        for (std::uint32_t id = 1; id <= 64; ++id) {
            rules::ItemData d;
            d.id = id;
            d.name = "Mall goods " + std::to_string(id);
            // Headgear any class wears: the selection offers PREVIEW.
            d.is_equipment = 1;
            d.equip_kind = 0;
            d.class_mask = 0xFFFFFFFFu;
            logic.items.insert(id, d);
        }
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        state->own_info = std::make_unique<net::JoinRecord>();
        state->own_info->class_bits = 1;
    }
    void catalog(std::uint32_t count) {
        mall.awaiting_catalog = true;
        commerce::handle_item_mall_catalog(*state, mall, net::MallCatalogRecord{.kind = 3});
        for (std::uint32_t i = 0; i < count; ++i)
            commerce::handle_item_mall_catalog(
                *state, mall,
                net::MallCatalogRecord{.kind = 1, .slot = i, .sold_count = (i * 7919u) % 1000u, .product_number = i,
                                       .price = 100 + i % 50, .stock = 1 + i % 9, .currency = i % 2,
                                       .category = 1 + i % 12, .item_id = 1 + i % 64});
        commerce::handle_item_mall_catalog(*state, mall, net::MallCatalogRecord{.kind = 0});
    }
};

void shop_frame(benchmark::State& bs, std::uint32_t w, std::uint32_t h, bool touch) {
    MallScene scene;
    scene.catalog(10000);
    scene.mall.selected_listing = scene.mall.listings[42];
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(w / 2), static_cast<std::int32_t>(h / 2)};
    input.frame_time = 0.016f;
    ui::UiDrawList list;
    const auto frame = [&] {
        commerce::MallContext c{*scene.state, scene.mall, nullptr, {}};
        benchmark::DoNotOptimize(commerce::update_item_mall(c, scene.session, input, w, h, touch));
        list.clear();  // the frame's list keeps its room, as the game frame's does
        commerce::draw_item_bank_window(*scene.state, scene.mall, nullptr, scene.fonts, w, h, touch, list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(bs, frame);
    bs.counters["commands"] = static_cast<double>(list.size());
}

void BM_ItemMallShopPointer(benchmark::State& bs) { shop_frame(bs, 1920, 1080, false); }
BENCHMARK(BM_ItemMallShopPointer)->Unit(benchmark::kMicrosecond);

void BM_ItemMallShopTouch(benchmark::State& bs) { shop_frame(bs, 1280, 720, true); }
BENCHMARK(BM_ItemMallShopTouch)->Unit(benchmark::kMicrosecond);

// 300 bank records and a 100-record catalog handled in one frame.
void BM_ItemMallRecords(benchmark::State& bs) {
    MallScene scene;
    const auto frame = [&] {
        scene.mall.bank_entries.clear();
        for (std::uint32_t i = 0; i < 300; ++i)
            commerce::handle_item_mall_catalog(*scene.state, scene.mall,
                                               net::MallBankRecord{1, "CODE-" + std::to_string(i), 1 + i % 64});
        scene.catalog(100);
        benchmark::DoNotOptimize(scene.mall.bank_entries.data());
    };
    frame();
    bench::run_counted_frames(bs, frame);
}
BENCHMARK(BM_ItemMallRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_item_mall
