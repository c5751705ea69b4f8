// The death screen over the loopback peer: the field server's points message
// fells the own character, the frame runs the death step and its exclusive
// path, the releases go through the frame's input and the revive requests are
// read where the peer received them.
#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"

#include <optional>

#include "hud/death.hpp"
#include "net/field_requests.hpp"
#include "stage_road.hpp"
#include "support/battle_messages.hpp"
#include "support/status_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::hud {
namespace {

namespace fr = net::field_request;
namespace wm = ::vanto::test::world;
using test_road::HudRoad;
using test_road::PeerRole;

class DeathRoad : public HudRoad {
protected:
    void fall() {
        deliver({wm::points(kOwn, 0, 100, 0)});
        ASSERT_NE(st->own_actor.dead, 0);
    }
    DeathButtons buttons() const { return death_buttons(width, height); }
    static float mid_x(const ui::UiRect& r) { return r.left + r.width / 2; }
    static float mid_y(const ui::UiRect& r) { return r.top + r.height / 2; }
    void release(const ui::UiRect& r, float dt = 0.0f) { step(release_at(mid_x(r), mid_y(r), dt)); }
    std::size_t respawns() { return got(PeerRole::game, fr::kReviveAtRespawn).size(); }
};

TEST(DeathButtonsGeometry, NarrowScreensStackWideOnesSideBySide) {
    struct Case {
        std::uint32_t w;
        float pw, a_width, b_dx, b_dy;
    };
    const Case cases[] = {{400, 364, 364, 0, 56}, {1280, 440, 214, 226, 0}, {406, 370, 179, 191, 0}};
    for (const Case& c : cases) {
        const DeathButtons b = death_buttons(c.w, 700);
        EXPECT_FLOAT_EQ(b.panel_width, c.pw) << c.w;
        EXPECT_FLOAT_EQ(b.respawn.width, c.a_width) << c.w;
        EXPECT_FLOAT_EQ(b.rosary.width, c.a_width) << c.w;
        EXPECT_FLOAT_EQ(b.rosary.left - b.respawn.left, c.b_dx) << c.w;
        EXPECT_FLOAT_EQ(b.rosary.top - b.respawn.top, c.b_dy) << c.w;
        EXPECT_FLOAT_EQ(b.respawn.height, 49) << c.w;
        EXPECT_FLOAT_EQ(b.respawn.top, 0.57f * 700) << c.w;
    }
}

TEST_F(DeathRoad, TheButtonsWaitFourSecondsWhileTheStatusCountsDown) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    ASSERT_NO_FATAL_FAILURE(fall());
    step(idle(0.0f));
    EXPECT_EQ(screen->stage_frame()->last_result().path, ExclusivePath::death);
    EXPECT_TRUE(screen->look().scene_to_own_image);
    EXPECT_TRUE(shows("You have fallen"));
    EXPECT_TRUE(shows("Revive available in 4s"));
    EXPECT_TRUE(shows("Rosary not equipped"));
    for (const char* want : {"Revive available in 3s", "Revive available in 2s", "Revive available in 1s"}) {
        release(buttons().respawn, 1.0f);  // a release on a disabled button does nothing
        EXPECT_TRUE(shows(want)) << want;
    }
    EXPECT_EQ(respawns(), 0u);
    release(buttons().rosary, 1.0f);  // no rosary worn: B ignores releases
    EXPECT_EQ(got(PeerRole::field, fr::kReviveWithRosary).size(), 0u);
    release(buttons().respawn);
    const auto sent = got(PeerRole::game, fr::kReviveAtRespawn);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), fr::kReviveAtRespawnSize);
    EXPECT_EQ(sent[0][8], 0);
    EXPECT_TRUE(shows("Respawning\u2026"));
    EXPECT_TRUE(shows("Reviving\u2026"));
    // No answer within 8 s: the request is given up and the buttons work again.
    wait(7.75f);
    EXPECT_TRUE(shows("Reviving\u2026"));
    step(idle(0.25f));
    EXPECT_TRUE(shows("Couldn't revive. Try again"));
    release(buttons().respawn);
    EXPECT_EQ(respawns(), 2u);
}

TEST_F(DeathRoad, ARefusedRespawnAsksForOneMoreSecond) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    ASSERT_NO_FATAL_FAILURE(fall());
    wait(4.0f);
    release(buttons().respawn);
    ASSERT_EQ(respawns(), 1u);
    deliver({::vanto::test::status::revive_refused()});
    step(idle(0.0f));
    EXPECT_TRUE(shows("Revive available in 1s"));
    release(buttons().respawn, 0.5f);
    EXPECT_EQ(respawns(), 1u);
    wait(0.5f);
    EXPECT_TRUE(shows("Please wait a moment, then try again"));
    release(buttons().respawn);
    EXPECT_EQ(respawns(), 2u);
}

TEST_F(DeathRoad, AWornRosarySendsTheRosaryRequest) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    rules::ItemData rosary;
    rosary.id = 901;
    rosary.kind = kRosaryKind;
    logic->items.insert(901, rosary);
    st->logic = logic;
    st->inventory.equip_slots[kRosarySlot].item_id = 901;
    ASSERT_NO_FATAL_FAILURE(fall());
    wait(4.0f);
    EXPECT_TRUE(shows("Use Rosary"));
    release(buttons().rosary);
    const auto sent = got(PeerRole::field, fr::kReviveWithRosary);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), fr::kReviveWithRosarySize);
    EXPECT_EQ(respawns(), 0u);
}

TEST_F(DeathRoad, OfflineARevivesAtOnceWithFullPoolsAndTheClickGoesNowhereElse) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    st->offline = true;
    st->player_state.points = {50, 100, 20, 40, 10, 30, 0, 0};
    std::vector<std::uint8_t> seen;
    screen->stage_frame()->frame().set_input_handler(InputSlot::request_box, [&](FramePass&, const ui::FrameInput& in) {
        seen.push_back(in.left);
        return false;
    });
    ASSERT_NO_FATAL_FAILURE(fall());
    wait(4.0f);
    seen.clear();
    release(buttons().respawn);
    EXPECT_EQ(st->own_actor.dead, 0);
    EXPECT_EQ(st->player_state.points[0], 100u);
    EXPECT_EQ(st->player_state.points[2], 40u);
    EXPECT_EQ(st->player_state.points[4], 30u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], ui::kButtonUp);
    EXPECT_NE(screen->stage_frame()->last_result().path, std::optional<ExclusivePath>(ExclusivePath::death));
    EXPECT_EQ(respawns(), 0u);
}

TEST_F(DeathRoad, ARunningZurodivBattleRevivesByItselfAfterItsGauge) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    // The server's Zurodiv battle runs with the character in it.
    deliver({::vanto::test::battle::zurodiv_full({.phase = 2}), ::vanto::test::battle::land_description(1, 0, 0)});
    ASSERT_NO_FATAL_FAILURE(fall());
    step(idle(0.0f));
    EXPECT_TRUE(shows("Revive in 15 seconds"));
    EXPECT_FALSE(shows("Revive at respawn point"));
    wait(5.0f);
    EXPECT_TRUE(shows("Revive in 10 seconds"));
    EXPECT_EQ(got(PeerRole::field, fr::kZurodivRespawn).size(), 0u);
    wait(10.0f);
    const auto sent = got(PeerRole::field, fr::kZurodivRespawn);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), fr::kBattlefieldRespawnSize);
    EXPECT_EQ(net::get_u32(sent[0], 8), kOwn);
    EXPECT_EQ(respawns(), 0u);
}

TEST_F(DeathRoad, SchoolWarsBeforeTheBattleRunsWaitsTenSecondsWithButtons) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    deliver({::vanto::test::battle::schoolwars_full({.phase = 1}), ::vanto::test::battle::land_description(0, 1, 0)});
    ASSERT_NO_FATAL_FAILURE(fall());
    step(idle(0.0f));
    EXPECT_TRUE(shows("Revive available in 10s"));
    EXPECT_TRUE(shows("Revive at respawn point"));
    wait(9.5f);
    release(buttons().respawn);
    EXPECT_EQ(respawns(), 0u);
    wait(0.5f);
    release(buttons().respawn);
    EXPECT_EQ(respawns(), 1u);
    EXPECT_EQ(got(PeerRole::field, fr::kSchoolWarsRespawn).size(), 0u);
}

// Which battlefield's own revive goes out, over the stage's field connection:
// the first battle that runs, in the order Zurodiv Wars, Capture the Flag,
// School Wars; none outside a running battle, where the death screen sends
// the general request instead.
TEST_F(DeathRoad, TheBattlefieldReviveTakesTheFirstRunningBattle) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    struct Case {
        const char* what;
        std::optional<BattlefieldStatus> status;
        std::optional<std::uint32_t> type;
    } cases[] = {
        {"no battlefield", std::nullopt, std::nullopt},
        {"outside every battlefield map", BattlefieldStatus{.character_number = 77}, std::nullopt},
        {"Zurodiv Wars in state 1", BattlefieldStatus{.zurodiv = 1, .zurodiv_phase = 1, .character_number = 77},
         std::nullopt},
        {"a running phase off its map", BattlefieldStatus{.zurodiv_phase = 2, .character_number = 77}, std::nullopt},
        {"Zurodiv Wars and School Wars running",
         BattlefieldStatus{.school_wars = 1, .zurodiv = 1, .school_wars_phase = 2, .zurodiv_phase = 2,
                           .character_number = 77},
         fr::kZurodivRespawn},
        {"Capture the Flag before School Wars",
         BattlefieldStatus{.school_wars = 1, .capture_flag = 1, .school_wars_phase = 3, .capture_flag_phase = 2,
                           .character_number = 77},
         fr::kCaptureFlagRespawn},
        {"School Wars alone", BattlefieldStatus{.school_wars = 1, .school_wars_phase = 2, .character_number = 77},
         fr::kSchoolWarsRespawn},
    };
    const std::uint32_t kinds[] = {fr::kZurodivRespawn, fr::kCaptureFlagRespawn, fr::kSchoolWarsRespawn};
    for (const Case& c : cases) {
        std::size_t before[3];
        for (std::size_t k = 0; k < 3; ++k) before[k] = got(PeerRole::field, kinds[k]).size();
        EXPECT_EQ(request_battlefield_respawn(s, c.status), c.type.has_value()) << c.what;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto sent = got(PeerRole::field, kinds[k]);
            const std::size_t fresh = c.type == kinds[k] ? 1u : 0u;
            ASSERT_EQ(sent.size(), before[k] + fresh) << c.what << " " << kinds[k];
            if (fresh == 0) continue;
            EXPECT_EQ(sent.back().size(), 12u) << c.what;
            EXPECT_EQ(net::get_u32(sent.back(), 0), 12u) << c.what;
            EXPECT_EQ(net::get_u32(sent.back(), 8), 77u) << c.what;
        }
    }
    EXPECT_EQ(respawns(), 0u);
}

}  // namespace
}  // namespace vanto::hud
