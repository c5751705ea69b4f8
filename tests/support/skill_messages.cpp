#include "support/skill_messages.hpp"

#include <algorithm>

namespace vanto::test::skill_msgs {

PeerBytes skill_fail(std::uint32_t code, std::size_t size) {
    PeerMessage m(3304, 12);
    m.u32(8, code);
    return m.cut(size);
}

PeerBytes skill_used(std::uint32_t caster_kind, std::uint32_t caster_id, std::uint32_t skill_id, std::uint16_t level,
                     std::array<float, 3> point, const std::vector<Target>& targets, int count, std::size_t size) {
    PeerMessage m(3305, 36 + 4 * targets.size());
    m.u32(8, caster_kind).u32(12, caster_id).u32(16, skill_id).u16(20, level);
    m.f32(22, point[0]).f32(26, point[1]).f32(30, point[2]);
    m.u16(34, static_cast<std::uint16_t>(count < 0 ? static_cast<int>(targets.size()) : count));
    for (std::size_t i = 0; i < targets.size(); ++i) m.u16(36 + 4 * i, targets[i].kind).u16(38 + 4 * i, targets[i].id);
    return m.cut(size);
}

PeerBytes hit_result(std::uint32_t target_kind, std::uint32_t target_id, std::uint16_t attacker_kind,
                     std::uint16_t attacker_id, std::uint32_t flags, std::int32_t change, std::size_t size) {
    PeerMessage m(3306, 32);
    m.u32(8, target_kind).u32(12, target_id).u16(16, attacker_kind).u16(18, attacker_id).u32(20, flags);
    m.u32(24, static_cast<std::uint32_t>(change)).u16(28, 0xBEEF).u16(30, 0xBEEF);  // two words not read
    return m.cut(size);
}

PeerBytes skill_consume(std::uint32_t hp, std::uint32_t mp, std::uint32_t sp, std::uint32_t cp, std::size_t size) {
    PeerMessage m(3308, 26);
    m.u16(8, 0xBEEF).u32(10, hp).u32(14, mp).u32(18, sp).u32(22, cp);
    return m.cut(size);
}

PeerBytes motion_end(std::uint32_t kind, std::uint32_t id, std::size_t size) {
    PeerMessage m(3310, 16);
    m.u32(8, kind).u32(12, id);
    return m.cut(size);
}

PeerBytes skill_slot(std::uint16_t slot, std::uint32_t skill_id, std::size_t size) {
    PeerMessage m(3325, 14);
    m.u16(8, slot).u32(10, skill_id);
    return m.cut(size);
}

PeerBytes status_set_short(std::uint32_t kind, std::uint32_t id, std::uint32_t skill_id, std::uint16_t level,
                           std::uint16_t slot, std::size_t size) {
    PeerMessage m(3307, 34);
    m.u32(8, kind).u32(12, id).u32(16, skill_id).u16(20, level).u16(22, slot);
    return m.cut(size);
}

PeerBytes status_set(std::uint32_t kind, std::uint32_t id, std::uint16_t slot, std::uint32_t skill_id,
                     std::uint16_t level, float duration, const std::vector<Pair>& pairs, std::size_t size) {
    PeerMessage m(3312, 194);
    m.u32(8, kind).u32(12, id).u16(16, slot).u32(18, skill_id).u16(22, level).f32(26, duration);
    for (std::size_t i = 0; i < pairs.size() && i < 5; ++i) {
        const std::size_t at = 86 + 20 * i;
        m.u32(at, pairs[i].kind).f32(at + 4, pairs[i].value).u32(at + 8, 0xDEADBEEFu);  // the rest is not read
    }
    return m.cut(size);
}

PeerBytes status_clear(std::uint32_t kind, std::uint32_t id, const std::vector<std::uint16_t>& slots,
                       std::size_t size) {
    PeerMessage m(3311, 30);
    m.u32(8, kind).u32(12, id);
    for (std::uint16_t s : slots)
        if (s < 14) m.u8(16 + s, 1);
    return m.cut(size);
}

PeerBytes status_clear_one(std::uint32_t player, std::uint32_t index, std::uint8_t extra, std::size_t size) {
    PeerMessage m(4424, 17);
    m.u32(8, player).u32(12, index).u8(16, extra);
    return m.cut(size);
}

PeerBytes food_effect(std::uint32_t player, std::uint16_t index, std::uint32_t present, std::uint32_t skill_id,
                      std::uint16_t level, float duration, const std::vector<Pair>& pairs, std::size_t size) {
    PeerMessage m(4490, 182);
    m.u32(8, player).u16(16, index).u32(18, present).u32(22, skill_id).u16(26, level).f32(30, duration);
    for (std::size_t i = 0; i < pairs.size() && i < 5; ++i) m.u32(82 + 20 * i, pairs[i].kind).f32(86 + 20 * i, pairs[i].value);
    return m.cut(size);
}

PeerBytes system_effects(std::uint32_t player, const std::vector<SystemEntry>& entries, std::size_t size) {
    PeerMessage m(4515, 52);
    m.u32(8, player);
    for (std::size_t i = 0; i < 5; ++i) {
        // An entry not given reads as an index past the system slots.
        const SystemEntry e = i < entries.size() ? entries[i] : SystemEntry{0, 0xFFFF, 0};
        m.u32(12 + 8 * i, e.skill_id).u16(16 + 8 * i, e.index).u16(18 + 8 * i, e.level);
    }
    return m.cut(size);
}

PeerBytes status_remove(std::uint32_t type, std::uint32_t player, std::uint32_t index, std::size_t size) {
    PeerMessage m(type, 16);
    m.u32(8, player).u32(12, index);
    return m.cut(size);
}

PeerBytes own_status_remove(std::uint32_t type, std::uint32_t index, std::size_t size) {
    PeerMessage m(type, 12);
    m.u32(8, index);
    return m.cut(size);
}

PeerBytes flag_set(std::uint32_t actor, std::uint32_t flag, std::uint16_t value, std::size_t size) {
    PeerMessage m(3439, 18);
    m.u32(8, actor).u32(12, flag).u16(16, value);
    return m.cut(size);
}

PeerBytes flag_clear(std::uint32_t actor, std::uint32_t flags, std::size_t size) {
    PeerMessage m(3440, 16);
    m.u32(8, actor).u32(12, flags);
    return m.cut(size);
}

PeerBytes flags_replace(std::uint32_t flags, std::array<std::uint16_t, 3> values, std::size_t size) {
    PeerMessage m(3441, 20);
    m.u32(8, flags).u16(12, values[0]).u16(14, values[1]).u16(16, values[2]);
    return m.cut(size);
}

}  // namespace vanto::test::skill_msgs
