// Two game stages in one process keep their services apart: what one stage's
// player does reaches the owners attached to that stage only, and a stage
// that goes takes its entries with it and leaves the other's untouched; a
// feature's rows are on the table of the stage it joined.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/dispatch.hpp"
#include "game/duel.hpp"
#include "game/game_state.hpp"
#include "game/ground_items.hpp"
#include "game/actors.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/trade.hpp"
#include "game/world_input.hpp"
#include "net/combat_wire.hpp"
#include "net/item_wire.hpp"
#include "net/progress_wire.hpp"
#include "net/quest_wire.hpp"
#include "net/session.hpp"
#include "net/summon_wire.hpp"
#include "support/stage_features.hpp"
#include "support/summon_messages.hpp"

namespace vanto::game {
namespace stage_services_test {

constexpr std::uint32_t kTradeAnswerCode = 481;  // 3373
constexpr std::uint32_t kPartner = 300;
constexpr std::uint32_t kGroundItem = 9;

// One stage's owners: each call they answer is logged under the stage's name.
struct StageOwners final : SkillUse, ItemPickup, NpcWindows, MenuWindowFlags, GameWindows {
    std::string stage;
    std::vector<std::string>* log;
    StageOwners(std::string name, std::vector<std::string>* calls) : stage(std::move(name)), log(calls) {}

    bool try_use_skill(GameState&, net::NetSession&, ActorRef, std::optional<math::Vec3>) override {
        log->push_back(stage + " skill");
        return true;
    }
    bool selected_skill_cooling_down(const GameState&) const override { return false; }
    void press_touch_skill(GameState&, net::NetSession&, std::array<std::int32_t, 2>) override {}
    void pick_up_item(GameState&, net::NetSession&, std::uint32_t) override { log->push_back(stage + " pick-up"); }
    void close_npc_windows(GameState&) override { log->push_back(stage + " npc windows"); }
    void clear_menu_window_flags(GameState&) override { log->push_back(stage + " menu flags"); }
    void close_game_windows(GameState&) override { log->push_back(stage + " close windows"); }
    void reset_death_screen(GameState&) override {}

    void attach(GameState& state) {
        state.services.offer<SkillUse>(this, stage);
        state.services.offer<ItemPickup>(this, stage);
        state.services.offer<NpcWindows>(this, stage);
        state.services.offer<MenuWindowFlags>(this, stage);
        state.services.join<GameWindows>(this, stage);
    }
};

// A stage with the trade feature of the program's list (the trade request's
// row is its) and the owners above.
struct Stage {
    std::unique_ptr<GameState> state = std::make_unique<GameState>();
    net::NetSession session;
    test::StageFeatures features{*state, session, {"trade and duel"}};
    StageOwners owners;
    Stage(std::string name, std::vector<std::string>* log) : owners(std::move(name), log) {
        owners.attach(*state);
        // Offline: the pick-up's stop before it stays off the wire.
        state->offline = true;
        state->inventory.ground_items[kGroundItem] = {0x10, state->own_actor.position};
    }
};

// The player's three actions on one stage, each through the game's own entry:
// the selected skill used, an item on the ground picked up at reach, the
// answer to a trade request opening the trade (which closes the NPC windows
// and the menu's window flags).
enum class Action { skill, pick_up, trade };

void act(GameState& state, net::NetSession& session, Action a) {
    switch (a) {
        case Action::skill: try_use_skill(state, session, {kPartner, kKindPlayer}, std::nullopt); break;
        case Action::pick_up: pick_up_ground_item(state, session, kGroundItem); break;
        case Action::trade:
            dispatch_game_event(state, net::Event(net::RawGameMessage{kTradeAnswerCode, test::summon::trade_open(kPartner, 0)}));
            break;
    }
}

struct ActionCase {
    Action action;
    std::vector<std::string> first;   // what the first stage's action reaches
    std::vector<std::string> second;  // the same on the second stage
};

class TwoStages : public ::testing::TestWithParam<ActionCase> {};

TEST_P(TwoStages, AnActionReachesOnlyItsOwnStagesOwners) {
    const ActionCase& c = GetParam();
    net::NetSession session;
    std::vector<std::string> log;
    Stage first("first", &log);
    Stage second("second", &log);
    act(*first.state, session, c.action);
    EXPECT_EQ(log, c.first);
    log.clear();
    act(*second.state, session, c.action);
    EXPECT_EQ(log, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, TwoStages,
    ::testing::Values(ActionCase{Action::skill, {"first skill"}, {"second skill"}},
                      ActionCase{Action::pick_up, {"first pick-up"}, {"second pick-up"}},
                      ActionCase{Action::trade, {"first npc windows", "first menu flags"},
                                 {"second npc windows", "second menu flags"}}));

// The first stage and its owners go; the second keeps every entry and its
// owners still answer.
TEST(TwoStagesInOneProcess, DestroyingTheFirstLeavesTheSecondsServicesIntact) {
    net::NetSession session;
    std::vector<std::string> log;
    auto first = std::make_unique<Stage>("first", &log);
    Stage second("second", &log);
    const std::size_t entries = second.state->services.size();
    first.reset();
    EXPECT_EQ(second.state->services.size(), entries);
    EXPECT_EQ(second.state->services.owner_of<SkillUse>(), "second");
    for (Action a : {Action::skill, Action::pick_up, Action::trade}) act(*second.state, session, a);
    close_game_windows(*second.state);
    EXPECT_EQ(log, (std::vector<std::string>{"second skill", "second pick-up", "second npc windows",
                                             "second menu flags", "second close windows"}));
}

// A stage without owners does what "nothing offered" does: no call goes anywhere.
TEST(TwoStagesInOneProcess, AStageWithoutOwnersReachesNoOtherStages) {
    net::NetSession session;
    std::vector<std::string> log;
    Stage owned("owned", &log);
    auto bare = std::make_unique<GameState>();
    test::StageFeatures features(*bare, session, {"trade and duel"});
    bare->offline = true;
    bare->inventory.ground_items[kGroundItem] = {0x10, bare->own_actor.position};
    EXPECT_FALSE(try_use_skill(*bare, session, {kPartner, kKindPlayer}, std::nullopt));
    for (Action a : {Action::pick_up, Action::trade}) act(*bare, session, a);
    close_game_windows(*bare);
    EXPECT_TRUE(log.empty());
}

// Every owner of game windows joins the one close; each hears it once.
// The trade and duel feature owns the own character's session marker: an
// open trade holds the character (partner id as the marker), so every guard
// that asks own_character_occupied (quick slots, the workshop card, the
// travel items, the locker) waits; without the feature nothing holds it.
TEST(StageServices, AnOpenTradeIsTheOwnCharactersSessionMarker) {
    net::NetSession session;
    GameState joined;
    test::StageFeatures features(joined, session, {"trade and duel"});
    EXPECT_FALSE(own_character_occupied(own_standing(joined)));
    joined.tick.trade.active = 1;
    joined.tick.trade.session.partner_id = 0x501;
    EXPECT_TRUE(own_character_occupied(own_standing(joined)));
    EXPECT_EQ(own_standing(joined).activity_a, std::optional<std::uint32_t>(0x501));
    EXPECT_TRUE(own_character_busy(joined));
    joined.tick.trade.active = 0;
    EXPECT_FALSE(own_character_occupied(own_standing(joined)));
    GameState bare;
    bare.tick.trade.active = 1;
    EXPECT_FALSE(own_character_occupied(own_standing(bare)));
}

TEST(StageServices, TheCommonCloseOfGameWindowsReachesEveryOwnerThatJoined) {
    std::vector<std::string> log;
    Stage stage("hud", &log);
    StageOwners shop("shop", &log);
    stage.state->services.join<GameWindows>(&shop, "shop");
    close_game_windows(*stage.state);
    EXPECT_EQ(log, (std::vector<std::string>{"hud close windows", "shop close windows"}));
    stage.state->services.withdraw_owner("shop");
    log.clear();
    close_game_windows(*stage.state);
    EXPECT_EQ(log, (std::vector<std::string>{"hud close windows"}));
}

// The rows of the quests, summons, trade and duel, the automation, the
// purchases, the battle pass and the codex are their features': a stage that attached one of them from the program's list
// has its rows, the game core's table alone has none of them.
struct FeatureRows {
    std::string_view feature;
    bool (*has_rows)(const GameEvents& table);
};

class FeatureRowsOfTheList : public ::testing::TestWithParam<FeatureRows> {};

TEST_P(FeatureRowsOfTheList, AreOnTheStageThatAttachedTheFeatureOnly) {
    const FeatureRows& c = GetParam();
    net::NetSession session;
    GameState joined;
    test::StageFeatures features(joined, session, {c.feature});
    EXPECT_TRUE(c.has_rows(stage_events(joined)));
    GameState bare;
    EXPECT_FALSE(c.has_rows(stage_events(bare)));
}

INSTANTIATE_TEST_SUITE_P(
    Features, FeatureRowsOfTheList,
    ::testing::Values(
        FeatureRows{"quests",
                    [](const GameEvents& t) {
                        return t.rows.handles(net::event_kind<net::QuestEvent>()) &&
                               t.rows.handles(net::event_kind<net::QuestItemEffectEvent>());
                    }},
        FeatureRows{"summons", [](const GameEvents& t) { return t.rows.handles(net::event_kind<net::SummonEvent>()); }},
        FeatureRows{"trade and duel",
                    [](const GameEvents& t) {
                        return t.raw_row(kTradeAnswerCode) != nullptr && t.raw_row(kDuelStartCode) != nullptr;
                    }},
        FeatureRows{"automation",
                    [](const GameEvents& t) { return t.rows.handles(net::event_kind<net::QuickSlotEvent>()); }},
        FeatureRows{"purchases",
                    [](const GameEvents& t) {
                        return static_cast<bool>(t.hand_offs.purchase_progress) &&
                               static_cast<bool>(t.hand_offs.locker_precheck);
                    }},
        FeatureRows{"battle pass",
                    [](const GameEvents& t) { return t.rows.handles(net::event_kind<net::BattlePassRecord>()); }},
        FeatureRows{"codex",
                    [](const GameEvents& t) { return t.rows.handles(net::event_kind<net::CodexCompleted>()); }}));

}  // namespace stage_services_test
}  // namespace vanto::game
