// The request box in a steady frame at 1024 x 768: five club requests whose
// texts are 200 characters long (three rows drawn, each message split in two
// lines and the second shortened), the pointer resting on the second row.
// One frame is the box's input and its drawing, as the frame calls them. The
// anchor, in the same run, is the bare copy of the commands the box appends.
// Goals: input and drawing together (with the quick slots' half of the HUD
// boxes) under 40 us per frame; no heap call in a steady frame.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "hud/game_overlay.hpp"
#include "inven/request_box.hpp"
#include "net/session.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"

namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1024, kH = 768;

struct Clubs final : inven::ClubRequestList {
    std::vector<std::string> texts;
    std::size_t club_request_count() const override { return texts.size(); }
    inven::ClubRequestEntry club_request(std::size_t i) const override { return {12, {}, false, texts[i]}; }
    void remove_club_request(std::size_t) override {}
    void answer_club_notice(game::GameState&, net::NetSession&, std::uint8_t, std::span<const std::uint8_t, 8>,
                            bool) override {}
};

struct Scene {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    net::NetSession session = net::make_session({});
    Clubs clubs;
    ui::InputGate gate;
    hud::HudProviders providers;
    inven::RequestBox box;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    Scene() {
        // Words of varied length up to 200 characters.
        const std::string words = "Silver Lances invite you to join their club and share the hall banner ";
        for (int i = 0; i < 5; ++i) {
            std::string t;
            while (t.size() < 200) t += words;
            t.resize(200);
            t[0] = static_cast<char>('A' + i);
            clubs.texts.push_back(t);
        }
        state->services.offer<inven::ClubRequestList>(&clubs, "clubs");
        providers.waiting_requests = [this] {
            return hud::WaitingRequests{inven::count_pending_requests(*state), box.request_box_collapsed};
        };
        providers.request_cards = [this](std::uint32_t w, std::uint32_t h) {
            hud::RequestCardInputs in;
            in.extent = ui::ltrb(412, 10, 612, 60);
            const hud::WaitingRequests waiting = providers.waiting_requests();
            in.folded = waiting.folded;
            return hud::layout_request_badges(in, waiting.count, w, h);
        };
    }
    inven::RequestBoxEnv env() const { return {&gate, &providers}; }
};

void BM_RequestBoxFrame(benchmark::State& state) {
    Scene scene;
    const inven::RequestBoxEnv env = scene.env();
    const auto layout = scene.providers.request_cards(kW, kH);
    ui::FrameInput input;
    input.cursor = {static_cast<std::int32_t>(layout->cards[1].card.left + 20),
                    static_cast<std::int32_t>(layout->cards[1].card.top + 10)};
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        benchmark::DoNotOptimize(
            inven::handle_request_box_input(scene.box, *scene.state, scene.session, env, input, kW, kH));
        inven::draw_request_box(list, scene.box, *scene.state, scene.fonts, env, kW, kH);
    };
    frame();
    frame();
    vanto::bench::run_counted_frames(state, [&] {
        frame();
        benchmark::DoNotOptimize(list.data());
    });
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_RequestBoxFrame)->Unit(benchmark::kMicrosecond);

// Anchor: the same commands copied from a list made once.
void BM_AnchorCopyRequestBoxCommands(benchmark::State& state) {
    Scene scene;
    ui::UiDrawList made;
    inven::draw_request_box(made, scene.box, *scene.state, scene.fonts, scene.env(), kW, kH);
    ui::UiDrawList list;
    for (auto _ : state) {
        list = made;
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_AnchorCopyRequestBoxCommands)->Unit(benchmark::kMicrosecond);

}  // namespace
