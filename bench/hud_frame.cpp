// The in-game frame's own costs: draining 1,000 queued game events into
// trivial handlers, and one frame's HUD geometry (menu button, a moved panel's
// placement and input, the status panel's icon rows, the key-bound input with
// the 42 default bindings). The anchors, in the same run, are the bare moves
// of the same events between two vectors and three plain copies of the frame
// input.
// Goals: no heap call of the frame's own once warm; the geometry calls
// together under 5 us; the input and draw passes under 20 us; the unfolded
// game menu's drawing under 100 us; the centre notice and an admin box of
// three lines drawn with no heap call once their lines are wrapped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <vector>

#include "alloc_count.hpp"
#include "client/stage_notices.hpp"
#include "hud/client.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panels.hpp"
#include "hud/key_input.hpp"
#include "net/session.hpp"
#include "settings/key_bindings.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_hud_frame {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr int kEvents = 1000;

struct Note {
    static constexpr net::EventScope kScope = net::EventScope::game;
    std::uint32_t n = 0;
};

struct CountingWorld final : hud::FrameWorld {
    std::uint64_t sum = 0;
    void dispatch(net::Event event) override { sum += event.get_if<Note>()->n; }
    bool map_move_pending() const override { return false; }
    void send_pending_report() override {}
    bool simple_characters() const override { return false; }
    void apply_simple_characters(bool) override {}
    void push_notice(std::string_view, bool) override {}
    void world_update(const ui::FrameInput&, std::uint32_t, std::uint32_t, bool) override {}
};

net::NetSession offline_session(const platform::Clock& clock) {
    net::SessionOptions o;
    o.offline = true;
    o.clock = &clock;
    return net::make_session(std::move(o));
}

void BM_DrainThousandEvents(benchmark::State& state) {
    platform::Clock clock;
    net::NetSession session = offline_session(clock);
    CountingWorld world;
    hud::GameFrame frame;
    std::uint8_t overlay = hud::kOverlayGame;
    ui::UiDrawList list;
    const hud::FrameContext context{.session = session, .world = world, .clock = clock, .width = kW, .height = kH,
                                    .overlay_mode = overlay};
    const ui::FrameInput input;
    const auto fill = [&] {
        for (std::uint32_t i = 0; i < kEvents; ++i) net::queue_event(session, Note{i});
    };
    // Warm: the queue and the frame's taken list reach their sizes.
    for (int i = 0; i < 2; ++i) {
        fill();
        frame.update_game_frame(context, input, list);
    }
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        frame.update_game_frame(context, input, list);
    }
    benchmark::DoNotOptimize(world.sum);
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_DrainThousandEvents)->Unit(benchmark::kMicrosecond);

// Anchor: the same events moved from one vector into another, each read once.
void BM_AnchorMoveThousandEvents(benchmark::State& state) {
    std::vector<net::Event> from, to;
    from.reserve(kEvents);
    to.reserve(kEvents);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        from.clear();
        for (std::uint32_t i = 0; i < kEvents; ++i) from.emplace_back(Note{i});
        to.clear();
        state.ResumeTiming();
        for (net::Event& e : from) {
            to.push_back(std::move(e));
            sum += to.back().get_if<Note>()->n;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_AnchorMoveThousandEvents)->Unit(benchmark::kMicrosecond);

void BM_FrameGeometry(benchmark::State& state) {
    settings::HudLayout layout;
    layout.pc_panels[hud::kTargetElement - hud::kFirstHudPanel] = {1, 0.4f, 0.3f, 1.3f};
    hud::HudProviders providers;
    providers.target_panel_rect = [] { return std::optional<ui::UiRect>(ui::UiRect::from_xywh(760, 8, 400, 60)); };
    providers.buff_icon_count = [] { return 7u; };
    hud::HudView view;
    view.saved = &layout;
    view.providers = &providers;
    view.side.minimap_present = true;
    const hud::KeyBindingList bindings = hud::make_key_binding_list(settings::key_action_names());
    ui::FrameInput input;
    input.cursor = {900, 40};
    input.left = ui::kButtonPressed;
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hud::menu_button_rect(view, kW, kH));
        benchmark::DoNotOptimize(
            hud::layout_hud_panel(layout, hud::kTargetElement, ui::UiRect::from_xywh(760, 8, 400, 60), kW, kH, true));
        benchmark::DoNotOptimize(hud::map_input_to_hud_panel(view, hud::kTargetElement, kW, kH, input));
        benchmark::DoNotOptimize(hud::layout_buff_icons(view, kW, kH));
        benchmark::DoNotOptimize(hud::apply_key_bindings(bindings, input));
    }
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_FrameGeometry)->Unit(benchmark::kMicrosecond);

// Anchor: three copies of the frame input, what the input calls return.
void BM_AnchorInputCopies(benchmark::State& state) {
    ui::FrameInput input;
    input.cursor = {900, 40};
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            ui::FrameInput copy = input;
            benchmark::DoNotOptimize(copy);
        }
    }
}
BENCHMARK(BM_AnchorInputCopies)->Unit(benchmark::kMicrosecond);

// One frame's window input pass and draw pass with every handler and row
// filled by an empty feature and nothing open (the anchor is the input copies
// above). Goals: no heap call of the frame's own, under 20 us.
void BM_InputAndDrawPass(benchmark::State& state) {
    platform::Clock clock;
    net::NetSession session = offline_session(clock);
    CountingWorld world;
    hud::GameFrame frame;
    std::uint8_t overlay = hud::kOverlayGame;
    ui::UiDrawList list;
    for (std::size_t i = 0; i < hud::kInputSlots; ++i)
        frame.set_input_handler(static_cast<hud::InputSlot>(i),
                                [](hud::FramePass&, const ui::FrameInput& in) { return in.wheel == 12345; });
    for (std::size_t i = 0; i < hud::kDrawSlots; ++i)
        frame.set_draw_row(static_cast<hud::DrawSlot>(i), [](const hud::FramePass&, ui::UiDrawList&) {});
    frame.set_key_binding([](const ui::FrameInput& in) { return in; });
    const hud::FrameContext context{.session = session, .world = world, .clock = clock, .width = kW, .height = kH,
                                    .overlay_mode = overlay};
    ui::FrameInput input;
    input.cursor = {900, 40};
    input.left = ui::kButtonPressed;
    frame.update_game_frame(context, input, list);
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) frame.update_game_frame(context, input, list);
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_InputAndDrawPass)->Unit(benchmark::kMicrosecond);

// The unfolded game menu drawn into a list kept from frame to frame, with the
// built-in fonts (the anchor is the input copies above). Goal: under 100 us.
void BM_UnfoldedMenuDraw(benchmark::State& state) {
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ui::InputGate gate;
    const hud::HudView view;
    hud::GameMenu menu;
    menu.state().open = true;
    const hud::GameMenuView v{gate, view, kW, kH};
    ui::UiDrawList list;
    menu.draw_game_menu(list, fonts, v);
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        list.clear();
        menu.draw_game_menu(list, fonts, v);
        benchmark::DoNotOptimize(list.data());
    }
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_UnfoldedMenuDraw)->Unit(benchmark::kMicrosecond);

// The centre notice and an admin box of three lines, laid out and drawn into
// a list kept from frame to frame, with the built-in fonts (the anchor is the
// input copies above). Goal: no heap call once the lines are wrapped.
void BM_NoticePanelsDraw(benchmark::State& state) {
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    const auto now = platform::SteadyClock::time_point{} + std::chrono::hours(1);
    const std::optional<game::PinnedNotice> notice = game::PinnedNotice{
        "The festival of lanterns begins at dusk in the square: every traveller is welcome there.", 0xFFFFD27Au,
        now - std::chrono::seconds(1)};
    chat::RecentLines admin;
    admin.lines = {"[Admin]Server restart at 12 o'clock, travellers of every road and every town",
                   "[Admin]Please log out before then.", "[Admin]Thank you."};
    admin.changed = now - std::chrono::seconds(1);
    client::NoticeFrame f{.fonts = fonts};
    f.width = kW;
    f.height = kH;
    f.now = now;
    client::WrappedLines center_lines, admin_lines;
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        const auto layout = client::layout_center_notice(notice, f, center_lines);
        if (layout) client::draw_fading_notice(list, *notice, *layout, f);
        client::draw_admin_message(list, admin, f, layout, admin_lines);
    };
    frame();
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(list.data());
    }
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_NoticePanelsDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_hud_frame
