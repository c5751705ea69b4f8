#include "support/reply_messages.hpp"

namespace vanto::test::replies {

PeerBytes resized(PeerBytes m, std::size_t size) {
    m.resize(size, 0);
    const auto s = static_cast<std::uint32_t>(size);
    for (std::size_t b = 0; b < 4 && b < m.size(); ++b) m[b] = static_cast<std::uint8_t>(s >> (8 * b));
    return m;
}

PeerBytes rename_result(std::uint32_t result, std::string_view name) {
    return PeerMessage(3513, 45).u32(8, result).text(12, name);
}
PeerBytes player_renamed(std::uint32_t player, std::string_view name) {
    return PeerMessage(3516, 45).u32(8, player).text(12, name);
}
PeerBytes pet_rename_result(std::uint32_t result, std::string_view name) {
    return PeerMessage(3968, 25).u32(8, result).text(12, name);
}
PeerBytes pet_renamed(std::uint32_t player, std::string_view name) {
    return PeerMessage(3969, 25).u32(8, player).text(12, name);
}
PeerBytes school_result(std::uint32_t result) { return PeerMessage(4607, 12).u32(8, result); }

PeerBytes gm_event_start(std::uint32_t type, float rate, std::uint32_t failed) {
    return PeerMessage(type, 16).f32(8, rate).u32(12, failed);
}
PeerBytes gm_event_end(std::uint32_t type, float rate) { return PeerMessage(type, 12).f32(8, rate); }
PeerBytes gm_player_count(std::uint32_t character, std::string_view name, std::uint32_t count) {
    return PeerMessage(3886, 49).u32(8, character).text(12, name).u32(45, count);
}
PeerBytes gm_character_info(const GmCharacterInfo& i) {
    PeerMessage m(3876, 107);
    m.u32(12, i.character).u32(16, i.map).u16(20, i.x).u16(22, i.y).u16(24, i.level);
    m.u32(26, i.hp[0]).u32(30, i.hp[1]).u32(34, i.mp[0]).u32(38, i.mp[1]).u32(42, i.sp[0]).u32(46, i.sp[1]);
    m.u64(50, static_cast<std::uint64_t>(i.exp[0])).u64(58, static_cast<std::uint64_t>(i.exp[1]));
    m.u32(66, i.cp[0]).u32(70, i.cp[1]).text(74, i.club);
    return m;
}
PeerBytes gm_free_text(std::string_view text) { return PeerMessage(4388, 264).text(8, text); }
PeerBytes gm_item_summon(std::uint32_t result) { return PeerMessage(4740, 12).u32(8, result); }
PeerBytes gm_chat_block(bool blocked, std::string_view account, std::string_view name, std::uint32_t minutes) {
    return PeerMessage(3866, 67).u8(8, blocked ? 1 : 0).text(9, account).text(30, name).u32(63, minutes);
}
PeerBytes gm_crow_info(std::uint16_t mid, std::uint16_t sid, std::uint16_t num, std::uint32_t kind) {
    return PeerMessage(4308, 18).u16(8, mid).u16(10, sid).u16(12, num).u32(14, kind);
}
PeerBytes gm_move_to_player(std::int32_t channel, std::uint32_t result) {
    return PeerMessage(3851, 16).u32(8, static_cast<std::uint32_t>(channel)).u32(12, result);
}
PeerBytes gm_header_only(std::uint32_t type) { return PeerMessage(type, 8); }

PeerBytes battle_pass(const PassSpec& s) {
    PeerMessage m(6003, 280);
    m.u32(8, s.request_id).u32(12, s.result).u64(16, static_cast<std::uint64_t>(s.server_time));
    m.u64(24, static_cast<std::uint64_t>(s.start_time)).u64(32, static_cast<std::uint64_t>(s.end_time));
    m.u32(40, s.claimed_mask).u32(44, s.unlocked_days).u32(48, s.key_item).u64(52, s.state_value);
    m.text(60, s.pass_id).text(92, s.title);
    m.u8(156, s.active ? 1 : 0).u8(157, s.enabled ? 1 : 0).u8(158, s.show ? 1 : 0);
    for (std::size_t d = 0; d < s.rewards.size(); ++d) m.u32(160 + 8 * d, s.rewards[d][0]).u32(164 + 8 * d, s.rewards[d][1]);
    return m;
}

PeerBytes codex_completed(std::uint32_t codex_id, std::uint32_t value) {
    return PeerMessage(1220, 16).u32(8, codex_id).u32(12, value);
}

PeerBytes purchase_result(std::uint32_t result) { return PeerMessage(4499, 12).u32(8, result); }
PeerBytes bag_item_put(std::uint16_t x, std::uint16_t y, std::uint32_t item_id) {
    return PeerMessage(3092, 104).u16(8, x).u16(10, y).u32(16, item_id);
}
PeerBytes bag_item_refresh(std::uint16_t x, std::uint16_t y, std::uint32_t item_id) {
    return PeerMessage(3101, 92).u16(8, x).u16(10, y).u32(12, item_id);
}
PeerBytes bag_count(std::uint16_t x, std::uint16_t y, std::uint16_t count) {
    return PeerMessage(3099, 18).u16(8, x).u16(10, y).u16(16, count);
}
PeerBytes hold_refused(std::uint32_t type, std::uint32_t result) {
    return PeerMessage(3202, 16).u32(8, type).u32(12, result);
}

}  // namespace vanto::test::replies
