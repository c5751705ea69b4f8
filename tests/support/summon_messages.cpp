#include "support/summon_messages.hpp"

namespace vanto::test::summon {

namespace {
PeerMessage& vec(PeerMessage& m, std::size_t at, const std::array<float, 3>& v) {
    return m.f32(at, v[0]).f32(at + 4, v[1]).f32(at + 8, v[2]);
}
}  // namespace

PeerBytes result(std::uint32_t code, const SummonSpec& s, std::size_t size) {
    PeerMessage m(4403, 72);
    m.u32(12, s.id).u32(16, s.class_id).u32(20, s.owner_id).u32(24, s.map_id).u32(32, code);
    vec(m, 36, s.position);
    vec(m, 48, s.facing);
    m.u32(60, s.points).u32(68, s.fresh);
    return m.cut(size);
}

PeerBytes in_view(const SummonSpec& s, std::uint32_t type, std::size_t size) {
    PeerMessage m(type, 116);
    m.u32(8, s.id).u32(12, s.class_id).u32(20, s.owner_id).u32(24, s.map_id);
    vec(m, 32, s.position);
    vec(m, 44, s.facing);
    vec(m, 56, s.target);
    m.u32(68, s.state_bits).u32(80, s.points).u32(88, s.fresh);
    return m.cut(size);
}

PeerBytes id_only(std::uint32_t type, std::uint32_t id, std::size_t size) {
    return PeerMessage(type, 12).u32(8, id).cut(size);
}

PeerBytes moves(std::uint32_t id, std::array<float, 3> target, std::uint32_t state_bits, std::size_t size) {
    PeerMessage m(4406, 40);
    m.u32(8, id);
    vec(m, 24, target);
    m.u32(36, state_bits);
    return m.cut(size);
}

PeerBytes position(std::uint32_t id, std::array<float, 3> at, std::uint32_t state_bits, std::uint8_t resync,
                   std::size_t size) {
    PeerMessage m(4408, 29);
    m.u32(8, id);
    vec(m, 12, at);
    m.u32(24, state_bits).u8(28, resync);
    return m.cut(size);
}

PeerBytes state(std::uint32_t id, std::uint32_t state_bits, std::size_t size) {
    return PeerMessage(4409, 16).u32(8, id).u32(12, state_bits).cut(size);
}

PeerBytes attack(std::uint32_t type, std::uint32_t id, std::uint16_t target_kind, std::uint32_t target_id,
                 std::uint32_t motion, std::uint32_t skill_id, std::size_t size) {
    PeerMessage m(type, 42);
    m.u32(8, id).u16(12, target_kind).u32(16, target_id).u32(32, motion).u32(36, skill_id);
    return m.cut(size);
}

PeerBytes trade_open(std::uint32_t partner, std::uint32_t result, std::size_t size) {
    return PeerMessage(3373, 16).u32(8, partner).u32(12, result).cut(size);
}
PeerBytes trade_request(std::uint32_t requester, std::size_t size) {
    return PeerMessage(3374, 12).u32(8, requester).cut(size);
}
PeerBytes trade_confirm(std::uint32_t subject, std::uint32_t state, std::size_t size) {
    return PeerMessage(3378, 16).u32(8, subject).u32(12, state).cut(size);
}
PeerBytes trade_item(std::uint32_t subject, std::uint32_t item, std::uint16_t cell_x, std::uint16_t cell_y,
                     std::uint32_t extra, std::size_t size) {
    // The bag record: item id, the u32 after it none, count 1 at +32, the cell at +72.
    PeerMessage m(3380, 108);
    m.u32(8, subject).u32(12, item).u32(16, 0xFFFFFFFFu).u16(12 + 32, 1);
    m.u16(12 + 72, cell_x).u16(12 + 74, cell_y).u32(100, extra);
    return m.cut(size);
}
PeerBytes trade_item_out(std::uint32_t subject, std::uint16_t cell_x, std::uint16_t cell_y, std::size_t size) {
    return PeerMessage(3382, 16).u32(8, subject).u16(12, cell_x).u16(14, cell_y).cut(size);
}
PeerBytes trade_gold(std::uint32_t subject, std::uint64_t gold, std::size_t size) {
    return PeerMessage(3384, 20).u32(8, subject).u64(12, gold).cut(size);
}
PeerBytes trade_done(std::size_t size) { return PeerMessage(3385, 8).cut(size); }
PeerBytes trade_cancel(std::uint32_t reason, std::size_t size) {
    return PeerMessage(3387, 12).u32(8, reason).cut(size);
}
PeerBytes trade_lock(std::uint32_t subject, std::uint32_t lock, std::size_t size) {
    return PeerMessage(4591, 16).u32(8, subject).u32(12, lock).cut(size);
}
PeerBytes invitation(std::uint32_t value, std::uint32_t key, std::array<std::uint8_t, 8> bytes, std::size_t size) {
    return PeerMessage(3354, 24).u32(8, value).u32(12, key).raw(16, PeerBytes(bytes.begin(), bytes.end())).cut(size);
}
PeerBytes restoration(std::uint32_t result, std::array<std::uint32_t, 6> values, std::size_t size) {
    PeerMessage m(3398, 40);
    m.u32(8, result);
    for (std::size_t i = 0; i < values.size(); ++i) m.u32(16 + 4 * i, values[i]);
    return m.cut(size);
}
PeerBytes duel_request(std::uint32_t flag, std::uint32_t requester, std::array<std::uint8_t, 16> options,
                       std::size_t size) {
    return PeerMessage(3404, 32).u32(8, flag).u32(12, requester).raw(16, PeerBytes(options.begin(), options.end())).cut(size);
}
PeerBytes duel_answer(std::uint32_t answer, std::size_t size) {
    return PeerMessage(3406, 20).u32(16, answer).cut(size);
}
PeerBytes duel_start(std::uint32_t code, std::uint32_t opponent, std::array<float, 3> centre, std::uint8_t ring,
                     std::size_t size) {
    PeerMessage m(3408, 44);
    m.u32(8, code).u32(12, opponent);
    vec(m, 16, centre);
    m.u8(29, ring);
    return m.cut(size);
}
PeerBytes fight_start(std::size_t size) { return PeerMessage(3409, 8).cut(size); }
PeerBytes duel_result(std::uint32_t code, std::size_t size) { return PeerMessage(3411, 12).u32(8, code).cut(size); }

}  // namespace vanto::test::summon
