#pragma once
// The game screen over the loopback peer for the reply families: the screen
// polls the session, dispatches the field events and runs the in-game frame
// (whose card-dialog step shows the pending texts), as the program does; the
// peer plays the field server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"
#include "game/game_state.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game::reply_stage {

using test::PeerBytes;
using test::PeerRole;

class ReplyStage : public test_road::GameRoad {
protected:
    static constexpr std::uint32_t kOwn = 77;
    data::GameTextTable texts;  // the in-game text table the frame reads
    ui::EditState* lent_entry = nullptr;  // the shared text entry lent to the stage, if any
    std::unique_ptr<client::StageScreen> screen;
    GameState* st = nullptr;

    void enter(const std::vector<PeerBytes>& parts = {}) {
        auto record = join(kOwn, test_fixture::kListedMap, "Ann", parts);
        ASSERT_NE(record, nullptr);
        auto state = test_fixture::build_stage(std::move(record), land::fresh_loaded_map("test map"), &clock);
        st = state.get();
        client::StageFrameLoan loan;
        loan.texts = &texts;
        loan.entry = lent_entry;
        screen = std::make_unique<client::StageScreen>(std::move(state), &s, loan);
        screen->set_view_size(1024, 768);
        test::pump(s, peer, 5);
    }
    void frame(float dt = 0.0f) { test_road::run_screen_frame(peer, *screen, dt); }
    void deliver(const std::vector<PeerBytes>& messages) { test_road::deliver_on_field(peer, *screen, messages); }
    const std::deque<NoticeEntry>& notices() const { return st->player_state.notices.on_screen; }
    std::vector<std::string> chat_lines() const {
        std::vector<std::string> out;
        for (const ChatLine& l : st->chat.lines) out.push_back(l.text);
        return out;
    }
};

}  // namespace vanto::game::reply_stage
