// The product window at 1280 x 720 over 2,000 recipes and a full bag of 50
// rows: one frame of input (the pointer on a row), the tick's task timer and
// amount clamp, the layout and the drawing, as the in-game frame calls them;
// beside it, the anchor: the same frame with the window closed (the tick's
// steps only). Goal: under 1 ms a frame, no heap call of its own in a steady
// frame. Heap calls are printed beside the time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "product/product_input.hpp"
#include "product/product_state.hpp"
#include "product/product_window.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_product_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kProductBenchW = 1280, kProductBenchH = 720;

struct ProductBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    net::NetSession session;
    product::ProductWindowState w;
    product::ProductPopupCache popup;

    ProductBench() {
        auto logic = std::make_shared<rules::GameLogicData>();
        for (std::uint32_t id = 1; id <= 600; ++id) {
            rules::ItemData d;
            d.id = id;
            d.name = fmt::format("Item {}", id);
            d.max_stack = d.pile_unit = id % 3 == 0 ? 1 : 50;
            d.stackable = d.pile_unit >= 2;
            d.rank = id % 6;
            logic->items.insert(id, d);
        }
        state->logic = logic;
        state->inventory.bag_value = 46;  // 50 rows
        for (std::uint32_t i = 0; i < 300; ++i) {
            net::ItemRecord it = net::empty_item_record();
            it.item_id = 1 + i;
            it.count = static_cast<std::uint16_t>(1 + i % 40);
            it.cell_x = static_cast<std::uint16_t>(i % 6);
            it.cell_y = static_cast<std::uint16_t>(i / 6);
            state->inventory.bag.push_back(it);
        }
        state->inventory.money = 1'000'000;
        auto list = std::make_shared<product::RecipeList>();
        for (std::uint32_t i = 0; i < 2000; ++i) {
            product::ItemMixRecipe r;
            r.recipe_id = 10'000 + i;
            r.result_item = data::NativeId{1 + i % 600};
            r.result_count = static_cast<std::uint8_t>(1 + i % 5);
            r.success_rate = 30 + i % 90;
            r.cost = 100 * (i % 50);
            r.craft_time = 0.5f * static_cast<float>(1 + i % 20);
            r.category = static_cast<std::uint16_t>(i % 12);
            for (std::uint32_t k = 0; k < 1 + i % 5; ++k) r.materials[k] = {data::NativeId{1 + (i * 7 + k * 13) % 600}, static_cast<std::uint8_t>(1 + k)};
            list->push_back(r);
        }
        w.recipes = list;
        product::open_product_window(w, *state);
    }
};

void run_product_frames(benchmark::State& bs, bool open) {
    ProductBench b;
    b.w.open = open;
    const product::ProductLayout l = product::product_layout(kProductBenchW, kProductBenchH, b.w);
    const ui::UiRect row = product::recipe_row(l, 2, b.w);
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(row.left + 20), static_cast<std::int32_t>(row.top + 20)};
    input.frame_time = 0.016f;
    const product::ProductLook look{b.fonts, nullptr, nullptr, nullptr, &b.popup};
    ui::UiDrawList list;
    const auto frame = [&] {
        benchmark::DoNotOptimize(product::update_product_window(b.w, *b.state, b.session, input, kProductBenchW, kProductBenchH));
        product::tick_product_task(b.w, input.frame_time);
        product::clamp_product_amount(b.w, *b.state);
        list.clear();
        product::draw_product_window(list, kProductBenchW, kProductBenchH, *b.state, b.w, look);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}

void BM_ProductWindowFrame(benchmark::State& bs) { run_product_frames(bs, true); }
BENCHMARK(BM_ProductWindowFrame)->Unit(benchmark::kMicrosecond);

void BM_ProductWindowClosedAnchor(benchmark::State& bs) { run_product_frames(bs, false); }
BENCHMARK(BM_ProductWindowClosedAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_product_window
