#include "net/skill_wire.hpp"

#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace skill_wire_detail {

void level_result(NetSession& s, ByteView m) {
    queue_event(s, SkillLevelResult{get_u32(m, 8), get_u32(m, 12), get_u16(m, 16)});
}

}  // namespace skill_wire_detail

void register_skill_family(MessageRegistry& r) {
    r.add(skill_msg::kSkillLevelResult, skill_msg::kSkillLevelResultSize, skill_wire_detail::level_result);
}

}  // namespace vanto::net
