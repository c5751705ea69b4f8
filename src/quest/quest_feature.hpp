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
// battlefield's owner offers one. Later parts of the quests join here:
//   - the quest window: the in-frame quest step (the T key through the key
//     bindings, then the window's input), its exclusive path on the touch
//     layout, the draw row quest_journal, the quest entry of the input gate,
//     and, at link, the game menu's Quest entry;
//   - the tracked-quest panel: its input in the quest step (element 28's
//     input mapping), the draw row quest_prompts (placed by the frame), its
//     rectangle for the kill feed (HudProviders::quest_tracker_rect);
//   - the quest accept of the NPC menu's quest offers.
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "game/stage_feature.hpp"
#include "game/quest_book_events.hpp"
#include "game/tick.hpp"
#include "game/world_input.hpp"
#include "quest/auto_quest.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/npc_window_draw.hpp"
#include "quest/quest_tracker.hpp"
#include "quest/quest_window.hpp"

namespace vanto::ui {
class FontCell;
}
namespace vanto::hud {
class GameFrame;
class GameMenu;
}

namespace vanto::quest {

class QuestFeature final : public game::StageFeature,
                           public game::NpcTalk,
                           public game::NpcDialogueStep,
                           public game::NpcQuestOffers,
                           public game::AutoQuestEnd {
public:
    // Without fonts the window takes input but draws nothing (headless stages).
    explicit QuestFeature(ui::FontCell* fonts = nullptr);

    std::string_view name() const override { return "quest"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState& state) override;

    void run_npc_talk_action(game::GameState& state, net::NetSession& session) override;
    void run_npc_dialogue_step(game::GameState& state, net::NetSession& session) override;
    void rebuild_npc_quest_options(game::GameState& state) override;
    void end_auto_quest(game::GameState& state) override;

    NpcServiceWindow& window() { return window_; }
    const NpcServiceWindow& window() const { return window_; }
    NpcServiceActions& actions() { return actions_; }

    // The quest window: opening also folds the game menu.
    void open_journal(game::GameState& state);
    QuestWindowState& journal() { return journal_; }
    const QuestWindowState& journal() const { return journal_; }

    // Automatic questing (the AUTO button, the window's Auto quest button).
    AutoQuest& auto_quest() { return auto_quest_; }
    void toggle_auto_quest(game::GameState& state, std::uint32_t quest_id);

private:
    NpcWindowLinks links() { return {&actions_, flag_battle_}; }

    ui::FontCell* fonts_ = nullptr;
    NpcServiceWindow window_;
    NpcWindowTexts npc_texts_;  // the window's greeting as drawn
    NpcServiceActions actions_;
    const CaptureFlagBattle* flag_battle_ = nullptr;

    class JournalStep;
    // The tracked-quest panel's rectangle on the last frame's screen.
    std::optional<ui::UiRect> tracker_rect(const game::GameState& state, bool touch) const;

    QuestWindowState journal_;
    QuestTrackerState tracker_;
    AutoQuest auto_quest_;
    std::array<std::uint32_t, 2> screen_{};
    hud::GameFrame* frame_ = nullptr;
    std::unique_ptr<JournalStep> journal_step_;
    hud::GameMenu* menu_ = nullptr;

public:
    QuestFeature(const QuestFeature&) = delete;
    QuestFeature& operator=(const QuestFeature&) = delete;
    ~QuestFeature() override;
};

}  // namespace vanto::quest
