#include "game/quest_book_events.hpp"

#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/quest_book.hpp"
#include "rules/items.hpp"
#include "rules/logic.hpp"

namespace vanto::game {

namespace quest_book_events_detail {

// The quest book's outlet over the game state: HUD notices and the neighbours.
class StateOutlet final : public QuestEventOutlet {
public:
    explicit StateOutlet(GameState& state) : state_(state) {}
    void push_notice_pair(std::string_view key, std::string_view argument, std::string_view text,
                          bool alert) override {
        game::push_notice_pair(state_.player_state.notices, key, argument, text, alert);
    }
    std::string item_name_of(std::uint32_t item_id) override {
        // The stage's own item table names it; a neighbour only where that has no name.
        if (state_.logic) {
            const std::string_view name = rules::item_name_of(state_.logic->items, item_id);
            if (!name.empty()) return std::string(name);
        }
        ItemNames* items = state_.services.find<ItemNames>();
        return items ? items->item_name_of(state_, item_id) : std::string();
    }
    void rebuild_npc_quest_options() override {
        if (NpcQuestOffers* npc = state_.services.find<NpcQuestOffers>()) npc->rebuild_npc_quest_options(state_);
    }

private:
    GameState& state_;
};

}  // namespace quest_book_events_detail


void handle_quest_event(GameState& state, net::QuestEvent& event) {
    if (event.kind == net::QuestEventKind::removed && state.quests.auto_quest == event.first)
        if (AutoQuestEnd* end = state.services.find<AutoQuestEnd>()) end->end_auto_quest(state);
    quest_book_events_detail::StateOutlet outlet(state);
    handle_quest_event(state.quests, event, outlet);
}

void register_quest_events(StageRows& handlers) {
    handlers.on<net::QuestEvent>(static_cast<void (*)(GameState&, net::QuestEvent&)>(&handle_quest_event));
}

}  // namespace vanto::game
