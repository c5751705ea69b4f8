#pragma once
// A bare game state that joins the battle feature as the game screen does,
// its session connected to the loopback peer's login server (the agent
// connection the battlefield requests go out on). Messages from the
// documented layouts go through the session's decoders and the program's
// dispatcher; the tick is the step the feature registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_feature.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "net/join_wire.hpp"
#include "support/battle_messages.hpp"
#include "support/login_session.hpp"
#include "support/stage_features.hpp"

namespace vanto::battle::test_fixture {

namespace tb = test::battle;
using test::PeerBytes;
using test::PeerRole;

inline constexpr std::uint32_t kOwnCharacter = 0x00012345;
inline constexpr std::uint32_t kOwnField = 0x51;
inline constexpr std::uint16_t kOwnLevel = 42;
inline constexpr std::uint64_t kOwnPoints = 0x0102030405ull;

class BattleStage : public test::LoginSessionTest {
protected:
    game::GameState st;
    std::unique_ptr<test::StageFeatures> features;
    BattleFeature* feature = nullptr;

    void SetUp() override {
        LoginSessionTest::SetUp();
        st.clock = &clock;
        st.own_id = kOwnField;
        st.own_info = std::make_unique<net::JoinRecord>();
        st.own_info->character_id = kOwnCharacter;
        st.own_info->school = 0;
        st.own_info->contribution_points = kOwnPoints;
        st.player_state.level = kOwnLevel;
        features = std::make_unique<test::StageFeatures>(st, s, std::initializer_list<std::string_view>{"battle"});
        feature = &test::feature_of<BattleFeature>(st);
    }
    void TearDown() override { features.reset(); }

    BattleState& b() { return feature->state(); }
    void feed(const std::vector<PeerBytes>& messages) {
        for (const PeerBytes& m : messages) s.decoders.decode(s, m);
        for (net::Event& e : net::take_events(s)) game::dispatch_game_event(st, std::move(e));
    }
    // The requests of that type the peer received since the start.
    std::vector<PeerBytes> sent(std::uint32_t type) {
        test::pump(s, peer, 5);
        return peer.received_of(PeerRole::login, type);
    }
    std::size_t battle_requests() {
        test::pump(s, peer, 5);
        std::size_t n = 0;
        for (std::uint32_t t : peer.received_types(PeerRole::login)) n += t >= 4500 && t < 4800;
        return n;
    }
    // The keys of the chat lines asked for since the last call.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const game::SystemLineRequest& r : std::exchange(st.pending_system_lines, {}))
            out.push_back(r.text_key.value_or(""));
        return out;
    }
    // One frame of the battlefield tick, `dt` seconds after the last, on the held clock.
    void tick(float dt) {
        clock.advance(std::chrono::duration_cast<net::SteadyClock::duration>(std::chrono::duration<float>(dt)));
        hud::FramePass pass;
        pass.main.frame_time = dt;
        pass.now = clock.now();
        hud::FrameStep* step = features->frame().frame().step(hud::InFrameSlot::battlefield);
        ASSERT_NE(step, nullptr);
        step->run(pass);
    }
    // Frames of `dt` for `seconds` in all.
    void run_for(float seconds, float dt = 0.1f) {
        for (float t = 0; t + dt / 2 < seconds; t += dt) tick(dt);
    }
};

}  // namespace vanto::battle::test_fixture
