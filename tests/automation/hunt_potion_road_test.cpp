// The hunt's potions as a player starts them: a right click on AUTO with
// every slot empty runs Auto Make, which puts the three bars on Auto. From
// then on the hunt asks the shared potion drink for each bar every frame;
// that drink holds to the bar's mark and to the effect that forbids potions,
// and nothing is drunk and nothing decided while the player is asked for an
// answer (a trade request, a duel challenge, a trade waiting for its
// window). Through the game screen's input pass, with the loopback peer
// playing the field server and reading what goes out.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "automation/hunt_panel.hpp"
#include "client/game_screen.hpp"
#include "game/auto_hunt.hpp"
#include "game/automation_stage.hpp"
#include "game/duel.hpp"
#include "net/combat_wire.hpp"
#include "platform/key_codes.hpp"
#include "social/request_modal.hpp"
#include "support/info_messages.hpp"
#include "support/summon_messages.hpp"

namespace vanto::automation {
namespace hunt_potion_road_test {

using namespace game::automation_stage;

constexpr std::uint32_t kWolf = 0x601;
constexpr std::uint32_t kBob = 0x501;
constexpr std::uint16_t kBlockSlot = 40;

class HuntPotionRoad : public AutomationStage {
protected:
    // Full bars, the three sample potions in the bag, the hunt started by a
    // right click on AUTO.
    void start_by_right_click() {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        screen->set_view_size(1280, 720);
        st->own_actor.position = {0, 0, 0};
        own_points(100, 100, 100, 100, 100, 100);
        fill_bag({{kHealing, 3, 1}, {kMana, 4, 2}, {kStamina, 5, 0}});
        steps(2, 0.02f);
        const HuntButtons b = auto_hunt_buttons(1280);
        mouse(b.auto_button.left + b.auto_button.width / 2, b.auto_button.top + b.auto_button.height / 2,
              ui::kButtonUp, ui::kButtonReleased);
        ASSERT_TRUE(st->auto_hunt.on);
        const settings::AutoHuntSettings& cfg = st->settings.auto_hunt.settings;
        ASSERT_EQ(cfg.auto_detect, (std::array<bool, 3>{true, true, true}));
        ASSERT_EQ(cfg.potions[game::kBarHp].mark, 50);
        ASSERT_EQ(cfg.potions[game::kBarMp].mark, 30);
        new_field();
    }
    // Simulated seconds of frames; the potion uses that went out meanwhile.
    std::vector<PeerBytes> uses_over(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) step(idle_input(0.05f));
        return new_field_of(game::kPotionUseType);
    }
};

TEST_F(HuntPotionRoad, AutoBarsDrinkOnlyUnderTheirMarkAndNeverUnderTheForbiddingEffect) {
    ASSERT_NO_FATAL_FAILURE(start_by_right_click());
    // Full bars: ten seconds of hunting drink nothing.
    EXPECT_TRUE(uses_over(10).empty());
    // At the mark still nothing; one point under it, one healing potion.
    own_points(50, 100, 100, 100, 100, 100);
    EXPECT_TRUE(uses_over(1).empty());
    own_points(49, 100, 100, 100, 100, 100);
    auto uses = uses_over(0.05f);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(cell_of(uses[0]), (std::array<std::uint16_t, 2>{3, 1}));
    // The effect of kind 34 forbids potions even at 10 %, past every cooldown.
    deliver({test::info::own_effect(kBlockSlot, 9, 0, 600, 600, {{game::kPotionsBlockedEffect, 0}})});
    own_points(10, 100, 100, 100, 100, 100);
    EXPECT_TRUE(uses_over(10).empty());
    deliver({test::info::own_effect_ended(kBlockSlot)});
    uses = uses_over(0.05f);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(cell_of(uses[0]), (std::array<std::uint16_t, 2>{3, 1}));
}

// While a prompt waits for the player, a low bar drinks nothing and the hunt
// takes no decision (the wolf beside it is neither chosen nor attacked);
// once it is answered, or the trade it accepted has failed, both go on.
struct PromptCase {
    std::vector<PeerBytes> asked;  // what the peer sends
    bool accept = false;           // a click on Accept, else Escape
    std::vector<PeerBytes> ended;  // what ends the wait after an accept
};

class HuntPromptRoad : public HuntPotionRoad {
protected:
    void run_case(const PromptCase& c) {
        ASSERT_NO_FATAL_FAILURE(start_by_right_click());
        wolf_at(kWolf, {0, 0, 30});
        deliver(c.asked);
        new_field();
        // Down to 10 % under the prompt: what its frames send is looked at too.
        own_points(10, 100, 100, 100, 100, 100);
        const auto held = [&] {
            step(idle_input(0.05f));
            std::size_t acts = 0;
            for (const PeerBytes& m : new_field()) {
                const std::uint32_t type = net::get_u32(m, 4);
                acts += type == game::kPotionUseType || type == net::combat_msg::kAttackRequest;
            }
            return acts == 0 && !st->auto_hunt.target.set;
        };
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(held()) << "frame " << i;
        if (c.accept) {
            click(social::request_modal_layout(1280, 720).accept);
            ASSERT_EQ(st->tick.trade.window_waiting, 1);
            for (int i = 0; i < 60; ++i) ASSERT_TRUE(held()) << "accepted, frame " << i;
            deliver(c.ended);
            ASSERT_EQ(st->tick.trade.window_waiting, 0);
        } else {
            press_key(platform::kKeyEscape);
        }
        ASSERT_FALSE(st->tick.trade.session.request_box.has_value());
        ASSERT_FALSE(st->tick.trade.session.duel_box.has_value());
        const auto uses = uses_over(0.5f);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(cell_of(uses[0]), (std::array<std::uint16_t, 2>{3, 1}));
        for (int i = 0; i < 40 && !st->auto_hunt.target.set; ++i) step(idle_input(0.05f));
        EXPECT_TRUE(st->auto_hunt.target.set);
    }
};

TEST_F(HuntPromptRoad, ATradeRequestHoldsThemUntilDeclined) {
    run_case({.asked = {test::summon::trade_request(kBob)}, .accept = false, .ended = {}});
}

TEST_F(HuntPromptRoad, ADuelChallengeHoldsThemUntilDeclined) {
    run_case({.asked = {test::summon::duel_request(1, kBob, game::duel_options_bytes({}))}, .accept = false, .ended = {}});
}

TEST_F(HuntPromptRoad, AnAcceptedTradeHoldsThemUntilItsWindowOrItsEnd) {
    run_case({.asked = {test::summon::trade_request(kBob)}, .accept = true, .ended = {test::summon::trade_cancel(0)}});
}

}  // namespace hunt_potion_road_test
}  // namespace vanto::automation
