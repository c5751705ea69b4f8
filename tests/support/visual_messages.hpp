#pragma once
// The join list parts the skill visual tests join with, as the sample server
// sends them: Power Strike, Fire Ball and Guard learned, Strike in bar slot 0,
// Fire Ball in slot 1 and Guard in slot 6, and Guard worn in buff slot 14.
#include <cstdint>
#include <vector>

#include "support/loopback_peer.hpp"

namespace vanto::test::visuals {

struct SkillJoin {
    std::uint32_t strike = 0x00000001;
    std::uint32_t fire_ball = 0x00000004;
    std::uint32_t guard = 0x00010004;
    float guard_seconds = 600.0f;
};
std::vector<PeerBytes> skill_join_parts(const SkillJoin& join = {});

}  // namespace vanto::test::visuals
