// The trade window in a steady frame: both offers full (twelve 1 x 1 items
// each, counts and enhancement levels shown), 48 items in the bag, gold on
// both sides, the pointer resting over the bag grid; one frame is the
// window's input and its drawing, as the frame calls them, at 1024 x 768
// pointer and at 700 x 1200 touch. The duel modal is measured with its range
// list open. Goals: trade window under 150 us per frame with no heap call in
// a steady frame; the duel modal under 50 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "social/duel_modal.hpp"
#include "social/trade_window.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_social_windows {
namespace {

using namespace vanto;

struct Scene {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    net::NetSession session = net::make_session({});
    social::SocialState social;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    explicit Scene(bool touch) {
        rules::GameLogicData logic;
        for (std::uint32_t i = 0; i < 60; ++i) {
            rules::ItemData d;
            d.id = 0x100 + i;
            d.name = "Polished item " + std::to_string(i);
            d.icon_sheet = "item_icons_01.dds";
            d.trade_flags = i % 7 == 3 ? 0 : 2;
            logic.items.insert(d.id, d);
        }
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        state->settings.touch_layout = touch;
        state->inventory.money = 123'456'789;
        for (std::uint16_t i = 0; i < 48; ++i) {
            net::ItemRecord r;
            r.item_id = 0x100 + i;
            r.count = static_cast<std::uint16_t>(1 + i % 4);
            r.serial = 5000 + i;
            r.cell_x = i % 6;
            r.cell_y = i / 6;
            state->inventory.bag.push_back(r);
        }
        game::TradeState& t = state->tick.trade;
        t.active = 1;
        t.session.partner_id = 77;
        for (std::size_t side = 0; side < 2; ++side) {
            for (std::uint16_t i = 0; i < 12; ++i) {
                net::ItemRecord r;
                r.item_id = 0x100 + i + 12 * static_cast<std::uint32_t>(side);
                r.count = static_cast<std::uint16_t>(2 + i);
                r.attack_grade = static_cast<std::uint8_t>(i % 3);
                t.session.items[side].push_back(game::OfferEntry{r, static_cast<std::uint16_t>(i % 6),
                                                                 static_cast<std::uint16_t>(i / 6)});
                if (side == 0) t.session.own_item_extra.push_back(game::OfferExtra{static_cast<std::uint32_t>(i)});
            }
        }
        t.session.gold = {2'500, 1'000'000};
        t.session.own_gold_text = "2500";
        t.session.locked = {1, 0};
    }
};

void trade_frame(benchmark::State& state, bool touch, std::uint32_t w, std::uint32_t h) {
    Scene scene(touch);
    const social::TradeLayout l = social::trade_window_layout(touch, w, h);
    ui::FrameInput input;
    input.cursor = {static_cast<std::int32_t>(l.bag_grid.left + 30), static_cast<std::int32_t>(l.bag_grid.top + 10)};
    social::SocialContext c{*scene.state, scene.session, scene.social, nullptr};
    const social::SocialLook look{nullptr, nullptr, &scene.fonts};
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        benchmark::DoNotOptimize(social::update_trade_window(c, input, w, h));
        social::draw_social_windows(list, *scene.state, scene.social, look, w, h);
    };
    frame();
    frame();
    vanto::bench::trace_one_frame_on_request(frame);
    vanto::bench::run_counted_frames(state, [&] {
        frame();
        benchmark::DoNotOptimize(list.data());
    });
    state.counters["commands"] = static_cast<double>(list.size());
}

void BM_TradeWindowPointer(benchmark::State& state) { trade_frame(state, false, 1024, 768); }
BENCHMARK(BM_TradeWindowPointer)->Unit(benchmark::kMicrosecond);

void BM_TradeWindowTouch(benchmark::State& state) { trade_frame(state, true, 700, 1200); }
BENCHMARK(BM_TradeWindowTouch)->Unit(benchmark::kMicrosecond);

void BM_DuelModalRangeListOpen(benchmark::State& state) {
    Scene scene(false);
    scene.state->tick.trade.active = 0;
    social::SocialContext c{*scene.state, scene.session, scene.social, nullptr};
    social::open_duel_challenge(c, 77, "Opponent");
    scene.social.duel.open_list = social::kDuelRangeList;
    ui::UiConfig config;
    const social::SocialLook look{&config, nullptr, &scene.fonts};
    const social::DuelModalPlace p = social::duel_modal_place(scene.social, false, 1024, 768);
    const ui::UiRect list_rect = social::duel_list_rect(p, social::kDuelRangeList);
    ui::FrameInput input;
    input.cursor = {static_cast<std::int32_t>(list_rect.left + 10), static_cast<std::int32_t>(list_rect.top + 20)};
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        benchmark::DoNotOptimize(social::update_trade_window(c, input, 1024, 768));
        social::draw_social_windows(list, *scene.state, scene.social, look, 1024, 768);
    };
    frame();
    vanto::bench::run_counted_frames(state, [&] {
        frame();
        benchmark::DoNotOptimize(list.data());
    });
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_DuelModalRangeListOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_social_windows
