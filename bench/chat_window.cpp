// The chat every frame with a full log: 160 lines of 99 bytes, each with an
// item link, in the pointer window at 1920x1080 (the input step with one
// wheel notch over the list, then the drawing), in the touch panel at
// 1280x720 and closed, as the lines over the field. Each reports its heap
// calls per frame after a warm-up frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "chat/chat_layout.hpp"
#include "chat/chat_window.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "platform/log.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_chat_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;

struct Scene {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    ui::FontCell fonts{ui::FontSystem{}};
    ui::EditState edit;
    chat::ChatView view;
    ui::UiDrawList list;

    Scene() {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        const auto now = platform::SteadyClock::now();
        for (std::size_t i = 0; i < game::kChatLogLines; ++i) {
            std::string text = "[Party] Somebody  a line that reaches the longest a line may be with <Sword> ";
            while (text.size() < 99) text += static_cast<char>('a' + i % 26);
            game::push_chat_log_line(state->chat, std::move(text), 0xFF91E5CBu, game::kPartyChannel,
                                     std::string("Somebody"), net::ChatLink{"Sword", {}}, now);
        }
    }
    chat::ChatContext context() {
        return chat::ChatContext{*state, nullptr, &edit, &fonts, view, chat::ChatScreen{kW, kH, std::nullopt, nullptr}};
    }
    void frame(std::int32_t wheel) {
        chat::ChatContext c = context();
        ui::FrameInput in;
        const chat::ChatWindowLayout l = chat::chat_window_layout(*state, c.screen);
        in.cursor = {static_cast<std::int32_t>(l.message_list.left + 40),
                     static_cast<std::int32_t>(l.message_list.top + 40)};
        in.wheel = wheel;
        chat::update_chat(c, in, false);
        list.clear();
        chat::draw_chat_window(c, nullptr, false, list);
        benchmark::DoNotOptimize(list.data());
    }
};

void BM_ChatWindowFrame(benchmark::State& st) {
    Scene scene;
    scene.state->chat.open = true;
    std::int32_t wheel = ui::kWheelNotch;
    const auto frame = [&] {
        scene.frame(wheel);
        // Up and back down the log, one notch a frame.
        if (scene.state->chat.window_scroll >= 150) wheel = -ui::kWheelNotch;
        if (scene.state->chat.window_scroll == 0) wheel = ui::kWheelNotch;
    };
    frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(st, frame);
}
BENCHMARK(BM_ChatWindowFrame);

void BM_ChatTouchPanelFrame(benchmark::State& st) {
    Scene scene;
    scene.state->settings.touch_layout = true;
    scene.state->chat.open = true;
    const auto frame = [&] {
        chat::ChatContext c = scene.context();
        c.screen = chat::ChatScreen{1280, 720, std::nullopt, nullptr};
        scene.list.clear();
        chat::draw_chat_window(c, nullptr, false, scene.list);
        benchmark::DoNotOptimize(scene.list.data());
    };
    frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(st, frame);
}
BENCHMARK(BM_ChatTouchPanelFrame);

void BM_ChatOverlayFrame(benchmark::State& st) {
    Scene scene;
    const auto frame = [&] { scene.frame(0); };
    frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(st, frame);
}
BENCHMARK(BM_ChatOverlayFrame);

}  // namespace
}  // namespace vanto::bench_chat_window
