#include "support/visual_messages.hpp"

namespace vanto::test::visuals {

std::vector<PeerBytes> skill_join_parts(const SkillJoin& j) {
    std::vector<PeerBytes> out;
    out.push_back(PeerMessage(1035, 16 + 3 * 6).u32(8, 3).u32(12, 3).u32(16, j.strike).u32(22, j.fire_ball)
                      .u32(28, j.guard));
    PeerMessage bar(1035, 16 + 4 * 7);
    bar.u32(8, 4).u32(12, 7);
    for (std::uint32_t i = 0; i < 7; ++i)
        bar.u32(16 + 4 * i, i == 0 ? j.strike : i == 1 ? j.fire_ball : i == 6 ? j.guard : 0xFFFFFFFFu);
    out.push_back(bar);
    out.push_back(PeerMessage(1035, 16 + 13).u32(8, 7).u32(12, 1).u8(16, 1).u32(17, j.guard).f32(21, j.guard_seconds));
    return out;
}

}  // namespace vanto::test::visuals
