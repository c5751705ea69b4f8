#pragma once
// The quest feature of the game stage: today the NPC conversation (the
// approach after a click or tap, the service window with its menu and
// travel page). Its attach, in order:
//   - services: game::NpcTalk (the approach talk_to_actor starts),
//     game::NpcDialogueStep (tick step 14), game::NpcQuestOffers (the quest
//     book's refresh), NpcServiceActions (the menu's table: each owner of a
//     service registers its action there in its own attach), and the
//     feature itself (window(), for readers of the window's record);
//   - the event row of the travel answer (net::TravelResult);
//   - the input slot and the draw row npc_service, and the npc_talk entry of
//     the input gate.
// Its link finds the Capture-the-Flag battle (CaptureFlagBattle) when the
// battlefield's owner offers one. Later parts of the quests join here.
#include <string_view>

#include "game/feature.hpp"
#include "game/quest_book_events.hpp"
#include "game/tick.hpp"
#include "game/world_input.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_service_window.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::quest {

class QuestFeature final : public game::StageFeature,
                           public game::NpcTalk,
                           public game::NpcDialogueStep,
                           public game::NpcQuestOffers {
public:
    // Without fonts the window takes input but draws nothing (headless stages).
    explicit QuestFeature(ui::FontCell* fonts = nullptr) : fonts_(fonts) {}

    std::string_view name() const override { return "quest"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState& state) override;

    void run_npc_talk_action(game::GameState& state, net::NetSession& session) override;
    void run_npc_dialogue_step(game::GameState& state, net::NetSession& session) override;
    void rebuild_npc_quest_options(game::GameState& state) override;

    NpcServiceWindow& window() { return window_; }
    const NpcServiceWindow& window() const { return window_; }
    NpcServiceActions& actions() { return actions_; }

private:
    NpcWindowLinks links() { return {&actions_, flag_battle_}; }

    ui::FontCell* fonts_ = nullptr;
    NpcServiceWindow window_;
    NpcServiceActions actions_;
    const CaptureFlagBattle* flag_battle_ = nullptr;
};

}  // namespace vanto::quest
