// The bubbles over the speakers' heads: 100 bubbles among 500 players in the
// field, all on a 1920x1080 screen, drawn every frame; the speakers are found
// through the frame's name index, not a search of the player map per bubble.
// Reports the heap calls per frame after a warm-up frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "chat/chat.hpp"
#include "chat/head_chat.hpp"
#include "game/game_state.hpp"
#include "platform/log.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_head_chat {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;

struct Crowd {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    ui::FontCell fonts{ui::FontSystem{}};
    std::vector<chat::HeadChatBubble> bubbles;
    chat::HeadChatScratch scratch;
    ui::UiDrawList list;
    chat::Time now = chat::Time{} + std::chrono::seconds(100);

    Crowd() {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        state->own_actor.label = "Self";
        // A ring in front of the camera, close enough to stay on screen.
        for (std::uint32_t i = 0; i < 500; ++i) {
            game::FieldPlayer& p = state->player_map[1000 + i];
            p.label = "Walker" + std::to_string(i);
            p.position = {static_cast<float>(static_cast<int>(i % 25) * 3 - 36), 0,
                          static_cast<float>(static_cast<int>(i / 25) * 2 - 20)};
        }
        for (std::uint32_t i = 0; i < 100; ++i)
            chat::set_head_chat(bubbles, "Walker" + std::to_string(i * 5),
                                "a line long enough to wrap over two or three rows of the bubble", now);
    }
    void frame() {
        list.clear();
        chat::draw_head_chat(*state, bubbles, fonts, kW, kH, now, scratch, list);
        benchmark::DoNotOptimize(list.data());
    }
};

void BM_HeadChatFrame(benchmark::State& st) {
    Crowd crowd;
    const auto frame = [&] { crowd.frame(); };
    frame();
    st.counters["draw commands"] = static_cast<double>(crowd.list.size());
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(st, frame);
}
BENCHMARK(BM_HeadChatFrame);

}  // namespace
}  // namespace vanto::bench_head_chat
