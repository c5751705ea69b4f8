#include "support/combat_messages.hpp"

namespace vanto::test::combat {

PeerBytes damage(std::uint32_t type, std::uint32_t kind, std::uint32_t id, std::int32_t amount, std::uint32_t flags,
                 std::size_t size) {
    // 3044 carries a leading word the client does not read.
    const std::size_t at = type == 3044 ? 12 : 8;
    PeerMessage m(type, at + 16);
    if (type == 3044) m.u32(8, 0xDEADBEEFu);
    m.u32(at, kind).u32(at + 4, id).u32(at + 8, static_cast<std::uint32_t>(amount)).u32(at + 12, flags);
    return m.cut(size);
}

PeerBytes miss(std::uint32_t type, std::uint32_t kind, std::uint32_t id, std::size_t size) {
    const std::size_t at = type == 3042 || type == 3505 ? 12 : 8;
    PeerMessage m(type, at + 8);
    if (at == 12) m.u32(8, 0xDEADBEEFu);
    m.u32(at, kind).u32(at + 4, id);
    return m.cut(size);
}

PeerBytes attack(std::uint32_t type, std::uint32_t attacker, std::uint32_t kind, std::uint32_t id,
                 std::uint32_t motion, std::size_t size) {
    PeerMessage m(type, 24);
    m.u32(8, attacker).u32(12, kind).u32(16, id).u32(20, motion);
    return m.cut(size);
}

PeerBytes damage_with_points(std::uint32_t kind, std::uint32_t id, std::int32_t amount, std::uint32_t points,
                             std::uint32_t flags, std::size_t size) {
    PeerMessage m(3506, 32);
    m.u32(8, 0xDEADBEEFu).u32(12, kind).u32(16, id).u32(20, static_cast<std::uint32_t>(amount)).u32(24, points);
    m.u32(28, flags);
    return m.cut(size);
}

PeerBytes quest_item_effect(std::uint32_t player, std::uint32_t effect, float duration, std::uint32_t value,
                            std::size_t size) {
    PeerMessage m(3437, 28);
    m.u32(8, player).u32(12, effect).f32(16, duration).u32(20, value);
    m.u32(24, 0xDEADBEEFu);  // a trailing word the client does not read
    return m.cut(size);
}

PeerBytes quest_item_effect_ended(std::uint32_t player, std::size_t size) {
    PeerMessage m(3438, 12);
    m.u32(8, player);
    return m.cut(size);
}

}  // namespace vanto::test::combat
