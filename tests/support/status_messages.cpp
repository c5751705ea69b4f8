#include "support/status_messages.hpp"

#include <algorithm>

namespace vanto::test::status {

namespace {
PeerBytes one_u32(std::uint32_t type, std::uint32_t v) { return PeerMessage(type, 12).u32(8, v); }
}  // namespace

PeerBytes badge_answer(std::uint32_t result, std::string_view name, std::size_t size) {
    return PeerMessage(4575, 45).u32(8, result).text(12, name).cut(size);
}

PeerBytes attributes_applied(const std::array<std::uint16_t, 6>& points, std::uint32_t remaining, std::size_t size) {
    PeerMessage m(3278, 28);
    for (std::size_t i = 0; i < 6; ++i) m.u16(12 + 2 * i, points[i]);
    m.u32(24, remaining);
    return m.cut(size);
}

PeerBytes attribute_applied(std::uint32_t slot, std::uint32_t points, std::uint32_t remaining, std::size_t size) {
    return PeerMessage(3280, 20).u32(8, slot).u32(12, points).u32(16, remaining).cut(size);
}

PeerBytes character_info(const InfoSpec& spec, std::size_t size) {
    const std::size_t full = std::max<std::size_t>(size, 8);
    const std::size_t s = full >= 1892 ? 4 : 0;
    const std::size_t names = s ? 36 : 33;
    PeerMessage m(4578, std::max<std::size_t>(full, 1892));
    m.u32(8, spec.result).u32(12, spec.character_number).u32(16, spec.id);
    m.text(20, spec.name.substr(0, names));
    m.u32(56, spec.class_bits).u16(60, spec.school).u16(68, spec.level);
    m.text(70, spec.club.substr(0, names));
    m.u32(104 + s, spec.attack_min).u32(108 + s, spec.attack_max);
    m.u16(112 + s, spec.hp).u16(114 + s, spec.mp).u16(116 + s, spec.sp);
    for (std::size_t i = 0; i < 21; ++i) {
        const std::size_t at = 124 + 80 * i;
        const std::uint32_t item = spec.items[i] == 0 ? 0xFFFFFFFFu : spec.items[i];
        m.u32(at, item).u32(at + 4, 0xFFFFFFFFu).u16(at + 32, 1).u8(at + 37, spec.grades[i]);
    }
    for (std::size_t i = 0; i < 6; ++i) m.u16(1804 + 2 * i, spec.attributes[i]);
    for (std::size_t i = 0; i < 3; ++i) m.u16(1816 + 2 * i, spec.skill_power[i]);
    for (std::size_t i = 0; i < 5; ++i) m.u16(1822 + 2 * i, static_cast<std::uint16_t>(spec.resistances[i]));
    m.u32(1832, spec.defense).u32(1836, spec.hit_rate).u32(1840, spec.avoid_rate);
    m.u8(1844, spec.second_weapon_set).u8(1845, spec.private_flag);
    m.text(1846, spec.badge.substr(0, names));
    m.f32(1880 + s, spec.extra);
    PeerBytes b = m.bytes();
    b.resize(full);
    const auto n = static_cast<std::uint32_t>(full);
    for (std::size_t i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(n >> (8 * i));
    return b;
}

PeerBytes codex_completion_line(std::string_view name, std::string_view text, std::size_t size) {
    const std::size_t whole = 41 + text.size() + 1;
    PeerMessage m(5968, whole);
    m.text(8, name.substr(0, 32)).text(41, text);
    return size ? m.cut(size) : m.bytes();
}

PeerBytes revive_item_result(std::uint32_t result) { return one_u32(1180, result); }
PeerBytes revive_refused() { return PeerMessage(1181, 8); }
PeerBytes probe_answer() { return PeerMessage(1182, 8); }
PeerBytes server_time(std::uint64_t unix_seconds) { return PeerMessage(1183, 16).u64(8, unix_seconds); }
PeerBytes bonus_time_values(const std::array<std::uint8_t, 8>& bytes, float value) {
    PeerMessage m(1184, 20);
    for (std::size_t i = 0; i < 8; ++i) m.u8(8 + i, bytes[i]);
    return m.f32(16, value);
}
PeerBytes bonus_time_info(std::uint32_t min_level, std::uint32_t max_level, std::int32_t charge_seconds,
                          std::int32_t bonus_seconds, float exp_rate, float item_rate, std::size_t size) {
    PeerMessage m(4301, 32);
    m.u32(8, min_level).u32(12, max_level).u32(16, static_cast<std::uint32_t>(charge_seconds));
    m.u32(20, static_cast<std::uint32_t>(bonus_seconds)).f32(24, exp_rate).f32(28, item_rate);
    return size ? m.cut(size) : m.bytes();
}
PeerBytes bonus_time_ended() { return PeerMessage(4302, 8); }
PeerBytes bonus_time_starts(std::int64_t start, float exp_rate, float item_rate, std::size_t size) {
    PeerMessage m(4299, 24);
    m.u64(8, static_cast<std::uint64_t>(start)).f32(16, exp_rate).f32(20, item_rate);
    return size ? m.cut(size) : m.bytes();
}
PeerBytes bonus_charge_starts(std::int64_t start, std::size_t size) {
    PeerMessage m(4300, 16);
    m.u64(8, static_cast<std::uint64_t>(start));
    return size ? m.cut(size) : m.bytes();
}
PeerBytes bonus_time_state(bool active, std::int64_t start, std::int32_t charge_seconds, std::int32_t bonus_seconds,
                           std::uint32_t min_level, std::uint32_t max_level) {
    PeerMessage m(4304, 33);
    m.u8(8, active ? 1 : 0).u64(9, static_cast<std::uint64_t>(start)).u32(17, static_cast<std::uint32_t>(charge_seconds));
    return m.u32(21, static_cast<std::uint32_t>(bonus_seconds)).u32(25, min_level).u32(29, max_level);
}
PeerBytes stat_points(std::uint16_t points) { return PeerMessage(1185, 10).u16(8, points); }
PeerBytes hostile_club_added(std::uint32_t club, std::uint8_t first, std::uint8_t second, std::string_view text) {
    return PeerMessage(1186, 47).u32(8, club).u8(12, first).u8(13, second).text(14, text.substr(0, 32));
}
PeerBytes hostile_club_removed(std::uint32_t club) { return one_u32(1187, club); }
PeerBytes brightness(std::uint32_t value) { return one_u32(1188, value); }
PeerBytes living(std::uint32_t value) { return one_u32(1189, value); }
PeerBytes free_pk_other_schools(std::uint8_t on) { return PeerMessage(1190, 9).u8(8, on); }
PeerBytes free_pk(std::uint8_t value, std::uint8_t clear) { return PeerMessage(1191, 10).u8(8, value).u8(9, clear); }
PeerBytes skill_learn_result(std::uint32_t skill, std::uint32_t result) {
    return PeerMessage(1192, 16).u32(8, skill).u32(12, result);
}
PeerBytes skill_points(std::uint32_t points) { return one_u32(1193, points); }
PeerBytes kill_streak(std::uint32_t player, std::uint32_t count, float value, std::uint8_t byte) {
    return PeerMessage(1194, 21).u32(8, player).u32(12, count).f32(16, value).u8(20, byte);
}
PeerBytes workshop_item_reply(std::uint32_t a, std::uint32_t b, std::uint16_t small_a, std::uint16_t small_b,
                              std::uint32_t id, std::string_view text) {
    return PeerMessage(1195, 57).u32(8, a).u32(12, b).u16(16, small_a).u16(18, small_b).u32(20, id).text(24, text.substr(0, 32));
}
PeerBytes respawn_point_result(std::uint32_t flags, std::uint32_t map, std::uint32_t gate) {
    return PeerMessage(1196, 20).u32(8, flags).u32(12, map).u32(16, gate);
}
PeerBytes respawn_mark(std::uint32_t flags, std::uint32_t map, std::uint32_t gate) {
    return PeerMessage(1197, 20).u32(8, flags).u32(12, map).u32(16, gate);
}
PeerBytes recall_mark(std::uint32_t flags, std::uint32_t map, float x, float y, float z) {
    return PeerMessage(1198, 28).u32(8, flags).u32(12, map).f32(16, x).f32(20, y).f32(24, z);
}
PeerBytes exp_loss(std::uint64_t exp) { return PeerMessage(1199, 16).u64(8, exp); }
PeerBytes level_up(std::uint32_t skill_points, std::uint16_t level, std::uint16_t stat_points) {
    return PeerMessage(1200, 16).u32(8, skill_points).u16(12, level).u16(14, stat_points);
}

}  // namespace vanto::test::status
