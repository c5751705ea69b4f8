#pragma once
// The quest texts every quest window shows the same way: a quest's title
// (game::quest_title), the objective lines of its current step with their done
// marks, a crow's name, and whether the rewards can be claimed now. Pure: they
// read the quest book and the crow table and change nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "game/quest_book.hpp"
#include "net/quest_wire.hpp"
#include "rules/crows.hpp"
#include "rules/quest_data.hpp"

namespace vanto::quest {

struct QuestObjectiveLine {
    std::string text;
    bool done = false;
    bool operator==(const QuestObjectiveLine&) const = default;
};

inline constexpr std::uint32_t kNoObjective = 0xFFFFFFFFu;

// One line per objective the step has, in the fixed order talk, items, kill,
// protect, reach, defend, level; the step's own text when it has one, else
// the default.
std::vector<QuestObjectiveLine> quest_objective_lines(const rules::QuestStep& step, const net::QuestProgress& progress);

// The quest's current step, or none when the quest or the step is unknown.
const rules::QuestStep* current_quest_step(const game::QuestBook& book, std::uint32_t quest_id);

// True exactly when the quest is in progress on its last step and every
// condition flag of that step is met, whichever objectives it has.
bool quest_claim_state(const game::QuestBook& book, std::uint32_t quest_id);

// The crow's trimmed name, or "the target".
std::string lookup_id_text(const rules::CrowTable& crows, std::uint32_t crow_id);

}  // namespace vanto::quest
