// The personal store signs of a crowded market: 200 open stores in front of
// the camera at 1920 x 1080, each sign measured, placed, drawn and put in the
// hit list. Anchor, in the same run: the bare projection of as many anchors
// with three copied texts each. Goal (median): 200 signs under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "commerce/private_market.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "ui/font.hpp"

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

void BM_StoreSigns(benchmark::State& state) {
    ui::FontSystem system;
    if (!ui::set_font_style(system, 3)) {
        state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
        return;
    }
    ui::FontCell fonts(std::move(system));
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

}  // namespace
