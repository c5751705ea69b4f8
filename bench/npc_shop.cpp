// One frame of the NPC shop window's lists and picture with 300 goods in 12
// types and a two-word search at 1920 x 1080: the layout, the type tabs, the
// visible goods, the type counts and draw_npc_shop_window. Goal: under 1 ms
// on one core. And the update step with a drag and the search on both tabs,
// alone (under 0.2 ms) and with the draw (under 1 ms). The heap calls per
// frame are printed beside the time; a steady frame makes none (the window
// keeps its tooltip, wrapped texts and lists). The anchor, in the same run,
// copies the same number of commands from a list made once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_count.hpp"
#include "commerce/npc_shop.hpp"
#include "commerce/npc_shop/npc_shop_draw.hpp"
#include "commerce/npc_shop/npc_shop_input.hpp"
#include "game/game_state.hpp"
#include "net/join_wire.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_npc_shop {
namespace {

using namespace vanto;

constexpr std::uint32_t kShopBenchFirst = 0x300;
// The update benchmarks warm up over one whole press-and-drag cycle (a press
// every 40 frames): the search's lowered item names are kept by then.
constexpr int kShopBenchWarmFrames = 41;

struct ShopBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    commerce::NpcShopState shop;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    ShopBench() {
        rules::GameLogicData logic;
        const char* words[] = {"Fire", "Sword", "Ice", "Bow", "Stone", "Shield", "Élan", "Potion"};
        for (std::uint32_t k = 0; k < 300; ++k) {
            rules::ItemData d;
            d.id = kShopBenchFirst + k;
            d.name = std::string(words[k % 8]) + " " + words[(k / 8) % 8] + " of the Bench " + std::to_string(k);
            d.icon_sheet = "item_icons.dds";
            d.rank = k % 6;
            d.buy_price = 100 + k * 37;
            logic.items.insert(d.id, d);
            commerce::ShopGoods g;
            g.item_id = d.id;
            g.price = d.buy_price;
            g.type_key = static_cast<std::uint16_t>(k % 12);
            g.currency = k % 25 == 0 ? commerce::kCurrencyContribution : commerce::kCurrencyGold;
            shop.definition.goods.push_back(g);
        }
        for (std::uint16_t t = 0; t < 12; ++t) shop.definition.type_titles[t] = "Type " + std::to_string(t);
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        state->own_info = std::make_unique<net::JoinRecord>();
        state->inventory.money = 123456;
        shop.open = true;
        shop.selected_type = -1;
        shop.search_text = "fire sword";
    }
};

void BM_NpcShopFrame(benchmark::State& bs) {
    ShopBench b;
    ui::UiDrawList list;
    std::vector<std::uint64_t> listed;  // kept between frames, as the window keeps its own
    std::size_t seen = 0;
    const auto frame = [&] {
        const commerce::NpcShopLayout l = commerce::npc_shop_window_layout(false, false, 1920, 1080);
        commerce::visible_goods(*b.state, b.shop, listed);
        seen = commerce::npc_shop_type_tab_count(b.shop) + listed.size();
        for (std::int16_t t = -1; t < 12; ++t) seen += commerce::shop_type_count(*b.state, b.shop, t);
        benchmark::DoNotOptimize(l);
        list.clear();
        commerce::draw_npc_shop_window(list, *b.state, b.shop, b.fonts, 1920, 1080);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(bs, frame);
    bs.counters["commands"] = static_cast<double>(list.size());
    bs.counters["listed"] = static_cast<double>(seen);
}
BENCHMARK(BM_NpcShopFrame)->Unit(benchmark::kMicrosecond);

// The update step with a drag over the goods, a two-word search, on the BUY
// and the SELL tab, then the update and the draw together with the detail
// panel's tooltip. Goals: the update under 0.2 ms, both under 1 ms.
void shop_update_frame(ShopBench& b, net::NetSession& session, std::uint64_t n, bool draw, ui::UiDrawList& list) {
    b.shop.sell_mode = n % 2 == 1;
    b.shop.selected_goods = 7;
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.cursor = {700, 400 - static_cast<std::int32_t>(n % 40)};
    in.left = n % 40 == 0 ? ui::kButtonPressed : ui::kButtonHeld | ui::kButtonMoved;
    in.frame_time = 1.0f / 60.0f;
    commerce::NpcShopInputEnv env{*b.state, b.shop, nullptr, session, {}};
    benchmark::DoNotOptimize(commerce::update_npc_shop(env, in, 1920, 1080));
    if (!draw) return;
    list.clear();
    commerce::draw_npc_shop_window(list, *b.state, b.shop, b.fonts, 1920, 1080);
    benchmark::DoNotOptimize(list.data());
}

void BM_NpcShopUpdate(benchmark::State& bs) {
    ShopBench b;
    net::NetSession session;
    ui::UiDrawList list;
    std::uint64_t n = 0;
    const auto frame = [&] { shop_update_frame(b, session, n++, false, list); };
    for (int i = 0; i < kShopBenchWarmFrames; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(bs, frame);
}
BENCHMARK(BM_NpcShopUpdate)->Unit(benchmark::kMicrosecond);

void BM_NpcShopUpdateAndDraw(benchmark::State& bs) {
    ShopBench b;
    net::NetSession session;
    ui::UiDrawList list;
    std::uint64_t n = 0;
    const auto frame = [&] { shop_update_frame(b, session, n++, true, list); };
    for (int i = 0; i < kShopBenchWarmFrames; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(bs, frame);
    bs.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_NpcShopUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyNpcShopCommands(benchmark::State& bs) {
    ShopBench b;
    ui::UiDrawList made;
    commerce::draw_npc_shop_window(made, *b.state, b.shop, b.fonts, 1920, 1080);
    ui::UiDrawList list;
    for (auto _ : bs) {
        list = made;
        benchmark::DoNotOptimize(list.data());
    }
    bs.counters["commands"] = static_cast<double>(made.size());
}
BENCHMARK(BM_AnchorCopyNpcShopCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_npc_shop
