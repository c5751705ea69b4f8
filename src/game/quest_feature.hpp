#pragma once
// The quests as a feature of the game stage: the row of the quest book's
// events and that of the quest-item effects, with the own effect's record
// and its clock. The quest book itself stays in the game state, which the
// stage's build fills from the join.
#include <string_view>

#include "game/stage_feature.hpp"
#include "game/quest_item_effect.hpp"
#include "game/tick.hpp"

namespace vanto::game {

class QuestFeature final : public StageFeature, public QuestItemClock {
public:
    std::string_view name() const override { return "quests"; }
    // Registers the rows and offers the effect's record and clock.
    void attach(StageHost& host) override;

    void age_quest_item_effect(GameState& state, float dt) override;

    const QuestItemEffect& quest_item() const { return quest_item_; }

private:
    QuestItemEffect quest_item_;
};

}  // namespace vanto::game
