// The personal store signs of a crowded market: 200 open stores in front of
// the camera at 1920 x 1080, each sign measured, placed, drawn and put in the
// hit list. Anchor, in the same run: the bare projection of as many anchors
// with three copied texts each. Goal (median): 200 signs under 1 ms.
// The store window (a full store, a 50-row bag and a pointer tooltip) and the
// store's frame step over it, 1920 x 1080. Goal (median): the two together
// under 1 ms, the step with no heap call of its own (its counter reported apart).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "commerce/private_market.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "net/session.hpp"
#include "render/camera.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_store_signs {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr int kStores = 200;

std::unique_ptr<game::GameState> market_crowd(commerce::PersonalStore& store) {
    auto s = std::make_unique<game::GameState>();
    s->own_id = 1;
    s->own_actor.label = "Ann";
    for (int i = 0; i < kStores; ++i) {
        const auto id = 100 + static_cast<std::uint32_t>(i);
        game::FieldPlayer& p = s->player_map[id];
        p.label = "Seller" + std::to_string(i);
        p.position = {static_cast<float>(i % 20) * 6.0f - 60.0f, 0.0f, static_cast<float>(i / 20) * 6.0f + 20.0f};
        commerce::SellerStore& st = store.seller_stores[id];
        st.seller = id;
        st.title = "Bazaar of seller " + std::to_string(i);
        st.open = true;
    }
    return s;
}

// The interface fonts; none (and the benchmark skipped) without the built-in ones.
std::unique_ptr<ui::FontCell> store_fonts(benchmark::State& state) {
    ui::FontSystem system;
    if (!ui::set_font_style(system, 3)) {
        state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
        return nullptr;
    }
    return std::make_unique<ui::FontCell>(std::move(system));
}

void BM_StoreSigns(benchmark::State& state) {
    const auto cell = store_fonts(state);
    if (!cell) return;
    ui::FontCell& fonts = *cell;
    commerce::PersonalStore store;
    auto s = market_crowd(store);
    commerce::fill_personal_store_texts(store, {});
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(*s), kW, kH);
        commerce::draw_personal_store_panel(*s, store, fonts, m, kW, kH, list);
    };
    frame();
    frame();
    vanto::bench::run_draw_frames(state, list, frame);
}
BENCHMARK(BM_StoreSigns)->Unit(benchmark::kMicrosecond);

void BM_AnchorProjectAndCopyTexts(benchmark::State& state) {
    commerce::PersonalStore store;
    auto s = market_crowd(store);
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(*s), kW, kH);
        for (const auto& [id, p] : s->player_map) {
            const math::Vec4 c = math::transform({p.position.x, p.position.y + 20, p.position.z, 1.0f}, m);
            list.push_back(ui::TextCmd{"Personal Store", 0, c.x / c.w, c.y / c.w, 0xFFFFFFFF});
            list.push_back(ui::TextCmd{p.label, 0, c.x / c.w + 10, c.y / c.w, 0xFFFFFFFF});
            list.push_back(ui::TextCmd{store.seller_stores[id].title, 0, c.x / c.w, c.y / c.w + 12, 0xFFFFFFFF});
        }
    };
    frame();
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(list.data());
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_AnchorProjectAndCopyTexts)->Unit(benchmark::kMicrosecond);

// The own store with 24 listings, a bag of 50 rows full of swords, the
// pointer over a listing.
std::unique_ptr<game::GameState> full_store(commerce::PersonalStore& store) {
    auto s = std::make_unique<game::GameState>();
    auto logic = std::make_shared<rules::GameLogicData>();
    rules::ItemData sword;
    sword.id = 7;
    sword.name = "Sword of the Long Market Day";
    sword.max_stack = 1;
    sword.trade_flags = 2;
    logic->items.insert(sword.id, sword);
    s->logic = logic;
    s->own_id = 1;
    s->own_actor.label = "Ann";
    s->inventory.money = 123456789;
    s->inventory.bag_value = 46;
    for (std::uint16_t y = 0; y < 50; ++y)
        for (std::uint16_t x = 0; x < 6; ++x) {
            net::ItemRecord r = net::empty_item_record();
            r.item_id = sword.id;
            r.count = 1;
            r.cell_x = x;
            r.cell_y = y;
            s->inventory.bag.push_back(r);
        }
    store.view_mode = commerce::kViewOwn;
    store.viewed_seller = 1;
    store.own_title = "Ann's Attic of Many Things";
    for (std::uint16_t i = 0; i < commerce::kMaxStoreListings; ++i) {
        commerce::StoreListing l;
        l.item = s->inventory.bag[i];
        l.item.count = static_cast<std::uint16_t>(i + 1);
        l.unit_price = 1500u * (i + 1);
        l.quantity = i + 1u;
        l.bag_cell = {static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(i / 6)};
        store.own_listings[{static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(i / 6)}] = l;
    }
    return s;
}

void BM_StoreWindowAndStep(benchmark::State& state) {
    const auto font_cell = store_fonts(state);
    if (!font_cell) return;
    ui::FontCell& fonts = *font_cell;
    commerce::PersonalStore store;
    auto s = full_store(store);
    commerce::fill_personal_store_texts(store, {});
    net::NetSession session;
    const inven::TooltipUi tips{nullptr, nullptr, nullptr, &fonts};
    const commerce::PersonalStoreLayout l = commerce::personal_store_ui_scale(kW, kH, false);
    const ui::UiRect cell = commerce::store_grid_cell(l, l.store_grid, 2, 1);
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.cursor = {static_cast<std::int32_t>(cell.left + 5), static_cast<std::int32_t>(cell.top + 5)};
    hud::FramePass pass;
    pass.width = kW;
    pass.height = kH;
    ui::UiDrawList list;
    std::uint64_t step_own = 0;  // the step's own heap calls
    commerce::KeptStoreTooltip kept;  // the window's owner keeps the pointed item's tooltip
    const auto frame = [&] {
        pass.main = in;
        const commerce::StoreInputEnv env{*s, store, session, nullptr, tips, {}};
        const vanto::bench::HeapCalls before = vanto::bench::heap_calls();
        commerce::run_personal_store_step(env, pass);
        step_own += (vanto::bench::heap_calls() - before).own();
        list.clear();
        const commerce::StoreWindowEnv w{*s, store, fonts, tips, nullptr, in.cursor, true, &kept};
        commerce::draw_personal_store_window(w, kW, kH, list);
    };
    frame();
    frame();
    step_own = 0;
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(list.data());
    state.counters["commands"] = static_cast<double>(list.size());
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
    state.counters["step_own_heap"] = static_cast<double>(step_own) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StoreWindowAndStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_store_signs
