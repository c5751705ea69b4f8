#include "skill/skill_learn.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "net/wire.hpp"
#include "rules/skills.hpp"
#include "skill/game_skill.hpp"

namespace vanto::skill {

namespace skill_learn_detail {

std::uint32_t own_class_bits(const game::GameState& state) {
    return state.own_actor.look ? state.own_actor.look->class_flags : 0;
}

void send_request(net::NetSession& session, std::uint32_t type, std::uint32_t skill_id) {
    net::MessageBuilder b(type, kLearnRequestSize);
    b.u32(net::kHeaderSize, skill_id);
    net::send_field(session, b.view());
}

}  // namespace skill_learn_detail

std::uint64_t skill_learn_price(const game::GameState& state, std::uint32_t skill_id) {
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
    return skill ? skill->learn_price : 0;
}

std::string unknown_skill_name(std::uint32_t skill_id) {
    return fmt::format("Skill {}/{}", skill_id & 0xFFFFu, skill_id >> 16);
}

std::optional<LearnBlock> learn_block(const SkillState& skills, const game::GameState& state, std::uint32_t skill_id) {
    using namespace skill_learn_detail;
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id);
    if (!skill) return LearnBlock{LearnBlock::unknown_skill};
    if (skills.learn.pending) return LearnBlock{LearnBlock::pending};
    const auto& learned = state.player_state.learned;
    const auto it = learned.find(skill_id);
    const std::uint32_t next = it == learned.end() ? 0 : std::uint32_t{it->second} + 1;
    if (next >= std::min<std::uint32_t>(skill->max_level, rules::kSkillLevels)) return LearnBlock{LearnBlock::max_level};
    if (skill->class_mask != 0 && (skill->class_mask & own_class_bits(state)) == 0)
        return LearnBlock{LearnBlock::other_class};
    const rules::SkillLearnReq& req = skill->learn[next];
    if (next == 0) {
        const std::uint64_t price = skill_learn_price(state, skill_id);
        if (state.inventory.money < price) return LearnBlock{LearnBlock::gold, price};
    }
    if (state.player_state.level < req.level) return LearnBlock{LearnBlock::character_level, req.level};
    if (static_cast<std::int64_t>(state.skill_points) < static_cast<std::int64_t>(req.skill_points))
        return LearnBlock{LearnBlock::skill_points, req.skill_points};
    if (skill->required_skill != kNoSkill) {
        const auto pre = learned.find(skill->required_skill);
        if (pre == learned.end() || pre->second < req.required_skill_level)
            return LearnBlock{LearnBlock::prerequisite, req.required_skill_level + 1, skill->required_skill};
    }
    return std::nullopt;
}

std::string learn_block_text(const game::GameState& state, const LearnBlock& block) {
    switch (block.kind) {
    case LearnBlock::unknown_skill: return "Unknown skill";
    case LearnBlock::pending: return "Learning a skill…";
    case LearnBlock::max_level: return "Maximum level reached";
    case LearnBlock::other_class: return "Skill belongs to another class";
    case LearnBlock::gold: return fmt::format("Requires {} gold", block.value);
    case LearnBlock::character_level: return fmt::format("Requires character level {}", block.value);
    case LearnBlock::skill_points: return fmt::format("Requires {} skill points", block.value);
    case LearnBlock::prerequisite: {
        const rules::SkillData* p = rules::find_skill_data(state.player_state.skills, block.skill_id);
        const std::string name = p ? p->name : unknown_skill_name(block.skill_id);
        return fmt::format("Requires {} Lv. {}", name, block.value);
    }
    }
    return "Unknown skill";
}

std::optional<std::string> learn_block_reason(const SkillState& skills, const game::GameState& state,
                                              std::uint32_t skill_id) {
    const std::optional<LearnBlock> block = learn_block(skills, state, skill_id);
    if (!block) return std::nullopt;
    return learn_block_text(state, *block);
}

void request_learn_skill(SkillState& skills, game::GameState& state, net::NetSession& session,
                         std::uint32_t skill_id) {
    using namespace skill_learn_detail;
    if (auto reason = learn_block_reason(skills, state, skill_id)) {
        game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(*reason), true);
        return;
    }
    const auto it = state.player_state.learned.find(skill_id);
    if (it != state.player_state.learned.end()) {
        if (state.offline) {
            apply_learn_result(skills, state, skill_id, static_cast<std::uint16_t>(it->second + 1), 0);
            return;
        }
        skills.learn = {true, skill_id, 0.0f};
        send_request(session, kRaiseSkillType, skill_id);
        return;
    }
    if (state.offline) {
        const std::uint64_t price = skill_learn_price(state, skill_id);
        state.inventory.money -= std::min(price, state.inventory.money);
        apply_learn_result(skills, state, skill_id, 0, 0);
        return;
    }
    skills.learn = {true, skill_id, 0.0f};
    send_request(session, kLearnSkillType, skill_id);
}

std::string_view learn_result_text(std::uint32_t result) {
    switch (result) {
    case 1: return "Skill is already at its maximum level";
    case 2: return "Skill level, attributes, points or prerequisites are not met";
    case 3: return "This skill belongs to another class";
    case 4: return "The skill's alignment requirement is not met";
    case 5: return "This skill is already learned";
    default: return "This skill can't be learned or upgraded right now";
    }
}

void apply_learn_result(SkillState& skills, game::GameState& state, std::uint32_t skill_id, std::uint16_t level,
                        std::uint32_t result) {
    skills.learn.pending = false;
    if (result != 0) {
        skills.auto_raise.on = false;
        game::push_notice(state.player_state.notices, std::nullopt, learn_result_text(result), true);
        return;
    }
    if (state.offline)
        if (const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, skill_id)) {
            const std::int64_t cost = skill->learn[std::min<std::size_t>(level, rules::kSkillLevels - 1)].skill_points;
            state.skill_points = static_cast<std::int32_t>(std::max<std::int64_t>(state.skill_points - cost, 0));
        }
    state.player_state.learned.insert_or_assign(skill_id, level);
    game::push_notice(state.player_state.notices, std::nullopt, level > 0 ? "Skill point added" : "Skill learned",
                      false);
}

void update_learning(SkillState& skills, game::GameState& state, net::NetSession& session, float dt) {
    // 6. The wait for an answer.
    if (skills.learn.pending) {
        skills.learn.waited += dt;
        if (skills.learn.waited > kLearnWaitLimit) {
            skills.learn.pending = false;
            skills.auto_raise.on = false;
            game::push_notice(state.player_state.notices, std::nullopt, kLearnTimeoutText, true);
        }
    }
    // 7. The automatic raise, level by level.
    if (!skills.auto_raise.on || skills.learn.pending) return;
    const std::uint32_t id = skills.auto_raise.skill_id;
    if (!learn_block_reason(skills, state, id)) {
        request_learn_skill(skills, state, session, id);
        return;
    }
    skills.auto_raise.on = false;
    const auto it = state.player_state.learned.find(id);
    const std::uint32_t shown = it == state.player_state.learned.end() ? 1 : std::uint32_t{it->second} + 1;
    game::push_notice_owned(state.player_state.notices, std::nullopt,
                            fmt::format("Skill raised as far as it can go now (Lv. {})", shown), false);
}

}  // namespace vanto::skill
