#include "quest/quest_texts.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "data/text.hpp"

namespace vanto::quest {

namespace {

std::string text_or(const std::string& own, std::string_view fallback) {
    const std::string_view t = data::trim_white_space(own);
    return std::string(t.empty() ? fallback : t);
}

}  // namespace

std::vector<QuestObjectiveLine> quest_objective_lines(const rules::QuestStep& step, const net::QuestProgress& progress) {
    const net::QuestStepState& s = progress.step;
    std::vector<QuestObjectiveLine> out;
    if (step.talk_npc != kNoObjective) out.push_back({text_or(step.talk_text, "Talk to the NPC"), s.talk_done});
    if (!step.quest_items.empty()) out.push_back({text_or(step.items_text, "Collect the quest items"), s.items_done});
    if (step.kill_crow != kNoObjective) {
        // The step's text is drawn as it is: fmt fills the template with it as an argument.
        const std::uint32_t count = s.monsters_done ? step.kill_count : std::min(s.kill_count, step.kill_count);
        out.push_back({fmt::format("{} [{}/{}]", text_or(step.kill_text, "Defeat the monsters"), count, step.kill_count),
                       s.monsters_done});
    }
    if (step.protect_id != kNoObjective) out.push_back({text_or(step.protect_text, "Protect the NPC"), !s.protect_lost});
    if (step.reach_map != kNoObjective) out.push_back({text_or(step.reach_text, "Reach the place"), s.place_reached});
    if (step.defend_id != kNoObjective) out.push_back({text_or(step.defend_text, "Defend the area"), s.defend_done});
    if (step.required_level != -1) {
        out.push_back({fmt::format("Reach level {}", static_cast<std::uint16_t>(step.required_level)), s.level_reached});
    }
    return out;
}

const rules::QuestStep* current_quest_step(const game::QuestBook& book, std::uint32_t quest_id) {
    const auto p = book.in_progress.find(quest_id);
    const auto d = book.definitions.definitions.find(quest_id);
    if (p == book.in_progress.end() || d == book.definitions.definitions.end()) return nullptr;
    if (p->second.current_step >= d->second.steps.size()) return nullptr;
    return &d->second.steps[p->second.current_step];
}

bool quest_claim_state(const game::QuestBook& book, std::uint32_t quest_id) {
    if (!current_quest_step(book, quest_id)) return false;
    const net::QuestProgress& p = book.in_progress.at(quest_id);
    const std::size_t steps = book.definitions.definitions.at(quest_id).steps.size();
    const net::QuestStepState& s = p.step;
    return p.current_step + 1 == steps && s.talk_done && s.items_done && s.monsters_done && !s.protect_lost &&
           s.place_reached && s.defend_done && s.level_reached;
}

std::string lookup_id_text(const rules::CrowTable& crows, std::uint32_t crow_id) {
    const std::string_view name = data::trim_white_space(rules::crow_name_of(crows, crow_id));
    return name.empty() ? std::string("the target") : std::string(name);
}

}  // namespace vanto::quest
