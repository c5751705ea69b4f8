#pragma once
// Learning a skill and raising it level by level: why not (for the skill
// window's buttons and the notice), the request, the server's answer, and the
// frame's part that gives up on a silent server and repeats an automatic raise.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/session.hpp"
#include "skill/skill_state.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

inline constexpr std::uint32_t kLearnSkillType = 4774;
inline constexpr std::uint32_t kRaiseSkillType = 3295;
inline constexpr std::size_t kLearnRequestSize = 12;
// A learn or raise request unanswered this long is given up.
inline constexpr float kLearnWaitLimit = 8.0f;
inline constexpr std::string_view kLearnTimeoutText = "The skill didn't go off. Try again.";

// Why the skill cannot be learned or raised now, without its text (a
// window asking every frame builds no text): a refusal kind and its numbers.
struct LearnBlock {
    enum Kind : std::uint8_t {
        unknown_skill,
        pending,
        max_level,
        other_class,
        gold,             // value: the price
        character_level,  // value: the level needed
        skill_points,     // value: the points needed
        prerequisite,     // value: the level shown (from 1), skill_id: the skill needed
    } kind = unknown_skill;
    std::uint64_t value = 0;
    std::uint32_t skill_id = 0;
    bool operator==(const LearnBlock&) const = default;
};
std::optional<LearnBlock> learn_block(const SkillState& skills, const game::GameState& state, std::uint32_t skill_id);
std::string learn_block_text(const game::GameState& state, const LearnBlock& block);
// The reason the skill cannot be learned or raised now, none when it can.
std::optional<std::string> learn_block_reason(const SkillState& skills, const game::GameState& state,
                                              std::uint32_t skill_id);
// Learns or raises the skill, or shows why not.
void request_learn_skill(SkillState& skills, game::GameState& state, net::NetSession& session,
                         std::uint32_t skill_id);
// The server's answer (local play applies its own at once).
void apply_learn_result(SkillState& skills, game::GameState& state, std::uint32_t skill_id, std::uint16_t level,
                        std::uint32_t result);
// "Skill {low}/{high}".
std::string unknown_skill_name(std::uint32_t skill_id);

// The gold learning the skill costs, from its skill record (0: free or unknown).
std::uint64_t skill_learn_price(const game::GameState& state, std::uint32_t skill_id);
// The text of a refusing result code.
std::string_view learn_result_text(std::uint32_t result);

// The frame's part: the wait for an answer, then the automatic raise.
void update_learning(SkillState& skills, game::GameState& state, net::NetSession& session, float dt);

}  // namespace vanto::skill
