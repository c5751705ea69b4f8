#pragma once
// The skills family of the field server: the answer to a learn or raise
// request. Its layout is ours (docs/protocol.md "Skills (ours)").
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"

namespace vanto::net {

namespace skill_msg {
// Received, ours.
inline constexpr std::uint32_t kSkillLevelResult = 1300;
inline constexpr std::size_t kSkillLevelResultSize = 18;
}  // namespace skill_msg

// The server's answer to a learn (4774) or raise (3295) request.
struct SkillLevelResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 61;
    std::uint32_t skill_id = 0;
    std::uint32_t result = 0;  // 0 done, else the refusal code
    std::uint16_t level = 0;   // the new level, counted from 0
};

void register_skill_family(MessageRegistry& registry);

}  // namespace vanto::net
