#include "support/workshop_messages.hpp"

#include <algorithm>

namespace vanto::test::workshop {

namespace {

std::uint32_t u32_at(const PeerBytes& m, std::size_t at) {
    return m.size() < at + 4 ? 0 : std::uint32_t(m[at] | m[at + 1] << 8 | m[at + 2] << 16) | std::uint32_t(m[at + 3]) << 24;
}
std::uint16_t u16_at(const PeerBytes& m, std::size_t at) {
    return m.size() < at + 2 ? 0 : std::uint16_t(m[at] | m[at + 1] << 8);
}
PeerBytes sized(const PeerMessage& m, std::size_t size) { return size == 0 ? m.bytes() : m.cut(size); }
PeerBytes grown(PeerBytes b, std::size_t size) {
    // Longer than the layout: zero bytes after it and the size field says so.
    if (size <= b.size()) return b;
    b.resize(size, 0);
    for (std::size_t i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(size >> (8 * i));
    return b;
}

}  // namespace

PeerBytes rando_card_answer(std::uint32_t code, std::size_t size) {
    return grown(sized(PeerMessage(3497, 12).u32(8, code), size), size);
}
PeerBytes gear_answer(std::uint16_t x, std::uint16_t y, std::size_t size) {
    return grown(sized(PeerMessage(3918, 12).u16(8, x).u16(10, y), size), size);
}
PeerBytes seal_card_answer(std::uint32_t item_id, std::size_t size) {
    return grown(sized(PeerMessage(3921, 12).u32(8, item_id), size), size);
}
PeerBytes rebuild_fee(std::int64_t fee, std::size_t size) {
    return grown(sized(PeerMessage(3919, 16).u64(8, static_cast<std::uint64_t>(fee)), size), size);
}
PeerBytes gold_answer(std::int64_t gold, std::size_t size) {
    return grown(sized(PeerMessage(3920, 16).u64(8, static_cast<std::uint64_t>(gold)), size), size);
}
PeerBytes rebuild_result(std::uint32_t code, const std::optional<item::Item>& it, std::size_t size) {
    PeerMessage m(3917, 116);
    m.u32(12, code);
    if (it) m.raw(36, item::record(*it));
    else m.u32(36, 0xFFFFFFFFu).u32(40, 0xFFFFFFFFu);
    return grown(m.cut(std::min<std::size_t>(size, 116)), size);
}
PeerBytes costume_result(std::uint32_t type, std::uint32_t code, std::size_t size) {
    return grown(sized(PeerMessage(type, 12).u32(8, code), size), size);
}
PeerBytes enchant_result(bool reset, bool destroyed, std::uint32_t protection, std::uint32_t success,
                         std::size_t size) {
    return grown(sized(PeerMessage(3394, 18).u8(8, reset ? 1 : 0).u8(9, destroyed ? 1 : 0).u32(10, protection).u32(14, success),
                       size),
                 size);
}
PeerBytes goals_answer(const GoalsSpec& s, std::size_t size) {
    PeerMessage m(6005, std::max<std::size_t>(size, 32));
    m.u32(8, s.seq).u16(12, s.x).u16(14, s.y).u32(16, s.item_id).u64(20, s.serial);
    m.u32(28, s.count.value_or(static_cast<std::uint32_t>(s.goals.size())));
    for (std::size_t i = 0; i < s.goals.size() && 32 + 6 * (i + 1) <= std::max<std::size_t>(size, 32); ++i)
        m.u16(32 + 6 * i, s.goals[i].type)
            .u16(34 + 6 * i, static_cast<std::uint16_t>(s.goals[i].low))
            .u16(36 + 6 * i, static_cast<std::uint16_t>(s.goals[i].high));
    if (s.size_field) m.u32(0, *s.size_field);
    return m.bytes();
}

GoalsQuery read_goals_query(const PeerBytes& m) {
    GoalsQuery q;
    q.seq = u32_at(m, 8);
    q.x = u16_at(m, 12);
    q.y = u16_at(m, 14);
    q.item_id = u32_at(m, 16);
    q.serial = std::uint64_t{u32_at(m, 20)} | std::uint64_t{u32_at(m, 24)} << 32;
    return q;
}
RebuildRequest read_rebuild(const PeerBytes& m) {
    RebuildRequest r;
    r.npc_id = u32_at(m, 8);
    r.kind = u32_at(m, 12);
    for (std::size_t i = 0; i < r.locked.size(); ++i) r.locked[i] = u32_at(m, 16 + 4 * i);
    r.empty_record = m.size() >= 116 && u32_at(m, 36) == 0xFFFFFFFFu && u32_at(m, 40) == 0xFFFFFFFFu &&
                     std::all_of(m.begin() + 44, m.begin() + 116, [](std::uint8_t b) { return b == 0; });
    return r;
}
std::array<std::uint16_t, 2> read_cell(const PeerBytes& m) { return {u16_at(m, 8), u16_at(m, 10)}; }

}  // namespace vanto::test::workshop
