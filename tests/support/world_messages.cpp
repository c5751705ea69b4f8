#include "support/world_messages.hpp"

namespace vanto::test::world {

PeerBytes player_appear(const PlayerSpec& s) {
    PeerMessage m(1100, s.length + (s.battlefield ? 13 : 0));
    if (s.battlefield) m.u8(s.length, s.battlefield->flag).u64(s.length + 1, s.battlefield->extra_a).u32(s.length + 9, s.battlefield->extra_b);
    std::uint8_t flags = 0;
    if (s.look) flags |= 1;
    if (s.third_text) flags |= 2;
    const bool lists = !s.buffs.empty() && s.length >= 1624 + 12 * s.buffs.size();
    if (lists) flags |= 4;
    m.u8(8, s.refresh).u8(9, flags).u32(12, s.id).u32(16, s.map_id).u32(20, s.club_id).u32(24, s.badge_version).u32(28, s.class_bits).u32(32, s.points);
    m.u32(36, s.points).u16(40, s.school).u16(42, 10);
    m.f32(44, s.position[0]).f32(48, s.position[1]).f32(52, s.position[2]).f32(64, -1.0f);
    m.u8(93, 2);
    m.text(104, s.name);
    m.u32(204, s.character_number).u32(208, s.alliance_id);
    if (s.third_text) m.text(170, *s.third_text);
    if (s.length >= 1224 && s.look) {
        m.u32(900, static_cast<std::uint32_t>(s.worn.size()));
        for (std::size_t i = 0; i < s.worn.size(); ++i) m.u32(904 + 12 * i, s.worn[i].first).u32(908 + 12 * i, s.worn[i].second);
    }
    if (s.length >= 1404) {
        m.u8(1224, s.mounted).u32(1228, s.vehicle_item).u32(1232, 0xFFFFFFFFu);
        for (std::size_t i = 0; i < 7; ++i) {
            const std::size_t p = 1236 + 12 * i;
            m.u32(p, i == 0 ? s.vehicle_part0_item : 0xFFFFFFFFu).u32(p + 4, 0xFFFFFFFFu).u16(p + 8, 0x7FFF).u16(p + 10, 0x7FFF);
        }
        m.u32(1344, 0);
    }
    if (s.length >= 1412) m.u8(1404, s.weapon_set);
    if (s.length >= 1620) m.f32(1412, 1.0f);
    if (lists) {
        m.u16(1620, static_cast<std::uint16_t>(s.buffs.size())).u16(1622, 0);
        for (std::size_t i = 0; i < s.buffs.size(); ++i)
            m.u16(1624 + 12 * i, static_cast<std::uint16_t>(s.buffs[i][0])).u16(1626 + 12 * i, 1)
                .u32(1628 + 12 * i, s.buffs[i][1]).f32(1632 + 12 * i, 10.0f);
    }
    return m;
}

PeerBytes creature_appear(const CreatureSpec& s) {
    PeerMessage m(1101, 108);
    m.u32(8, s.map_id).u32(12, s.id).u32(16, s.class_id);
    m.f32(20, s.position[0]).f32(24, s.position[1]).f32(28, s.position[2]).f32(40, -1.0f);
    m.f32(44, 1.0f).u32(48, s.points).u8(59, s.marked);
    if (s.zurodiv_side) {
        m.u8(58, 1).u16(92, *s.zurodiv_side);
        for (std::size_t i = 0; i < 3; ++i) m.f32(96 + 4 * i, s.zurodiv_progress[i]);
    }
    return m;
}

PeerBytes state_word(std::uint32_t id, std::uint32_t word) { return PeerMessage(1108, 16).u32(8, id).u32(12, word); }
PeerBytes weapon_set(std::uint32_t id, std::uint8_t set) { return PeerMessage(1103, 13).u32(8, id).u8(12, set); }
PeerBytes points(std::uint32_t id, std::uint32_t current, std::uint32_t maximum, std::uint8_t event_byte) {
    return PeerMessage(1113, 21).u32(8, id).u32(12, current).u32(16, maximum).u8(20, event_byte);
}
PeerBytes riding(std::uint32_t flag, std::uint32_t vehicle_item, std::uint32_t id, std::uint8_t mounted) {
    return PeerMessage(1110, 21).u32(8, flag).u32(12, vehicle_item).u32(16, id).u8(20, mounted);
}
PeerBytes leave_view(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& objects) {
    PeerMessage m(1111, 12 + 4 * objects.size());
    m.u32(8, static_cast<std::uint32_t>(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i) m.u16(12 + 4 * i, objects[i].first).u16(14 + 4 * i, objects[i].second);
    return m;
}
PeerBytes third_text(std::uint32_t id, std::string_view text) { return PeerMessage(4576, 45).u32(8, id).text(12, text); }
PeerBytes kill_feed(const KillSpec& k, std::size_t size) {
    PeerMessage m(1230, size);
    m.u32(8, k.killer_id).u32(12, k.victim_id).u8(16, k.killer_class).u8(17, k.victim_class);
    m.u8(18, k.killer_school).u8(19, k.victim_school);
    if (size >= 53) m.text(20, k.killer_name);
    if (size >= 86) m.text(53, k.victim_name);
    return m;
}
PeerBytes badge_added(std::uint32_t badge) { return PeerMessage(1115, 12).u32(8, badge); }
PeerBytes contribution(std::uint64_t points) { return PeerMessage(1116, 16).u64(8, points); }
PeerBytes activity(std::uint32_t points) { return PeerMessage(1117, 12).u32(8, points); }
PeerBytes destiny_box(std::uint8_t on) { return PeerMessage(1118, 9).u8(8, on); }
PeerBytes region_land(std::uint8_t kind, std::uint8_t pvp, std::uint32_t map_id, float commission) {
    return PeerMessage(1119, 65).u8(8, kind).u8(9, 1).u8(10, 2).u8(11, 3).u8(12, 4).u8(13, pvp).u32(16, map_id)
        .u32(20, 555).u32(24, 6).f32(28, commission).text(32, "Owners");
}
PeerBytes request_result(std::uint32_t type, std::uint32_t result) {
    return PeerMessage(1120, 16).u32(8, type).u32(12, result);
}
PeerBytes map_move_result(std::uint32_t action, std::int32_t code, std::uint32_t map_id, std::array<float, 3> position) {
    return PeerMessage(1231, 32).u32(8, action).u32(12, static_cast<std::uint32_t>(code)).u32(16, map_id)
        .f32(20, position[0]).f32(24, position[1]).f32(28, position[2]);
}
PeerBytes action_motion(std::uint32_t player, std::uint32_t action, std::size_t size) {
    PeerMessage m(3412, size);
    if (size >= 12) m.u32(8, player);
    if (size >= 16) m.u32(12, action);
    return m;
}
PeerBytes booster_off(std::uint32_t player, std::uint8_t byte) { return PeerMessage(4506, 13).u32(8, player).u8(12, byte); }
PeerBytes booster_clear(std::uint32_t player, std::size_t size) {
    PeerMessage m(4507, size);
    if (size >= 12) m.u32(8, player);
    return m;
}

PeerBytes own_weapon_set(std::uint8_t set) { return PeerMessage(1160, 9).u8(8, set); }
PeerBytes own_mounted(std::uint8_t mounted) { return PeerMessage(1161, 9).u8(8, mounted); }
PeerBytes vehicle_removed() { return PeerMessage(1162, 8); }
PeerBytes ride_answer(std::uint32_t code, std::uint8_t active, std::uint8_t remount) {
    return PeerMessage(1163, 14).u32(8, code).u8(12, active).u8(13, remount);
}
PeerBytes vehicle_refused(std::uint32_t vehicle_item, std::uint32_t refusal) {
    return PeerMessage(1164, 16).u32(8, vehicle_item).u32(12, refusal);
}
PeerBytes own_vehicle(const OwnVehicleSpec& spec) {
    PeerMessage m(1105, spec.refusal ? 140 : 136);
    m.u8(8, 0).u32(12, 0).u32(16, spec.item).u32(20, spec.kind_override);
    for (std::size_t i = 0; i < spec.parts.size(); ++i)
        m.u32(24 + 12 * i, spec.parts[i]).u32(28 + 12 * i, 0xFFFFFFFFu).u16(32 + 12 * i, 0x7FFF).u16(34 + 12 * i, 0x7FFF);
    for (std::size_t i = 0; i < spec.colours.size(); ++i) m.u16(108 + 2 * i, spec.colours[i]);
    m.u32(132, 0);
    if (spec.refusal) m.u32(136, *spec.refusal);
    return m;
}
PeerBytes default_rain(std::uint32_t value) { return PeerMessage(1165, 12).u32(8, value); }
PeerBytes rain_list(const std::vector<RainEntrySpec>& entries) {
    PeerMessage m(1166, 12 + 5 * entries.size());
    m.u32(8, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        m.u16(12 + 5 * i, entries[i].main).u16(14 + 5 * i, entries[i].sub).u8(16 + 5 * i, entries[i].rain);
    return m;
}
PeerBytes weather_thunder(std::uint32_t flags, std::uint16_t tag, std::uint16_t main, std::uint16_t sub) {
    return PeerMessage(1167, 20).u32(8, flags).u16(12, tag).u16(16, main).u16(18, sub);
}
PeerBytes own_booster(std::uint8_t booster) { return PeerMessage(1104, 17).u8(8, 0).u32(12, 0).u8(16, booster); }

}  // namespace vanto::test::world
