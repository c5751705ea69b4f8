// The friends window in a steady frame at 1024 x 768 with 200 names (half of
// them online, ten blocked), the Friends tab shown with a name selected and
// three Friend Cards in the bag: each frame the window's input with one wheel
// step over the list (down, then up, so the list keeps scrolling) and its
// drawing, as the in-game frame calls them.
// Goals: input and drawing together under 100 µs per frame, and no heap call
// once warm (the tab's name list is rebuilt only when the list or the tab
// changes; the second lines are written into the frame's own buffer). The
// heap calls per frame are printed beside the time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "net/item_record.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "rules/logic.hpp"
#include "social/friends.hpp"
#include "ui/draw_list.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_friends_window {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1024, kH = 768;
constexpr std::uint32_t kCard = 0x5001;

struct Scene {
    platform::Clock clock;
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    net::NetSession session = net::make_session({});
    social::FriendsState friends;
    ui::EditState entry;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    Scene() {
        state->clock = &clock;
        rules::GameLogicData logic;
        rules::ItemData card;
        card.id = kCard;
        card.item_type = social::kFriendCardType;
        logic.items.insert(kCard, card);
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        net::ItemRecord r = net::empty_item_record();
        r.item_id = kCard;
        r.count = 3;
        state->inventory.bag.push_back(r);
        for (std::uint32_t i = 0; i < 200; ++i) {
            social::FriendInfo info;
            info.relation = i < 10 ? social::kRelationBlocked : social::kRelationFriend;
            info.online = i % 2;
            info.level = static_cast<std::uint16_t>(1 + i % 60);
            info.channel = i % 4;
            friends.friends.emplace(fmt::format("Friend{:03}", i), info);
        }
        ++friends.generation;
        friends.window_shown = true;
        friends.selected_name = "Friend101";
    }
    social::FriendsContext context() {
        return social::FriendsContext{*state, session, friends, nullptr, &entry, nullptr, nullptr};
    }
};

void BM_FriendsWindowFrame(benchmark::State& bs) {
    Scene scene;
    const social::FriendsLayout l = social::friends_layout(kW, kH);
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(l.list.left + 100), static_cast<std::int32_t>(l.list.top + 70)};
    input.frame_time = 0.016f;
    ui::UiDrawList list;
    std::uint64_t n = 0;
    const auto frame = [&] {
        // Four steps down, four back up.
        input.wheel = (n++ / 4) % 2 == 0 ? -120 : 120;
        social::FriendsContext c = scene.context();
        benchmark::DoNotOptimize(social::update_friends_window(c, input, kW, kH));
        list.clear();
        social::draw_friends_window(c, scene.fonts, kW, kH, list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();  // styles interned, glyphs cached, storage grown
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
    bs.counters["scroll"] = static_cast<double>(scene.friends.scroll);
}
BENCHMARK(BM_FriendsWindowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_friends_window
