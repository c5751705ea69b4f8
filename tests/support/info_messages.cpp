#include "support/info_messages.hpp"

namespace vanto::test::info {

PeerBytes server_events(float exp, float item, float gold, std::uint32_t speed_mask, std::uint16_t move,
                        std::uint16_t attack_speed, std::uint16_t attack) {
    return PeerMessage(1250, 30).f32(8, exp).f32(12, item).f32(16, gold).u32(20, speed_mask).u16(24, move)
        .u16(26, attack_speed).u16(28, attack);
}

PeerBytes power_hour(std::uint8_t schedule, std::uint8_t active, std::int32_t until_start, std::int32_t left,
                     float exp, float drop) {
    return PeerMessage(1251, 28).u8(8, 1).u8(9, schedule).u8(10, active).u32(12, static_cast<std::uint32_t>(until_start))
        .u32(16, static_cast<std::uint32_t>(left)).f32(20, exp).f32(24, drop);
}

PeerBytes premium(std::uint8_t on, std::int64_t expiry) {
    return PeerMessage(1252, 20).u8(8, on).u64(12, static_cast<std::uint64_t>(expiry));
}

PeerBytes own_effect(std::uint16_t slot, std::uint32_t skill, std::uint16_t level, float life, float left,
                     const std::vector<std::pair<std::uint32_t, float>>& impacts) {
    PeerMessage m(1253, 28 + 8 * impacts.size());
    m.u16(8, slot).u16(10, level).u32(12, skill).f32(16, life).f32(20, left).u32(24, static_cast<std::uint32_t>(impacts.size()));
    for (std::size_t i = 0; i < impacts.size(); ++i) m.u32(28 + 8 * i, impacts[i].first).f32(32 + 8 * i, impacts[i].second);
    return m;
}

PeerBytes own_effect_ended(std::uint16_t slot) { return PeerMessage(1254, 10).u16(8, slot); }

}  // namespace vanto::test::info
