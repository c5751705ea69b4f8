#include "game/quest_feature.hpp"

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/quest_book_events.hpp"

namespace vanto::game {

void QuestFeature::attach(StageHost& host) {
    register_quest_events(host.events().rows);
    register_quest_item_events(host.events());
    host.services().offer<QuestItemClock>(this, name());
    host.services().offer<QuestItemEffect>(&quest_item_, name());
    host.services().offer<QuestFeature>(this, name());
}

void QuestFeature::age_quest_item_effect(GameState& state, float dt) {
    game::age_quest_item_effect(state, quest_item_, dt);
}

}  // namespace vanto::game
