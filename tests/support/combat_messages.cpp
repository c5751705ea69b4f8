#include "support/combat_messages.hpp"

#include <algorithm>

namespace vanto::test::combat {

namespace {
// Writes the full layout, then cuts the message to `size` (the header's size
// field says the cut length); 0 keeps it whole.
PeerBytes cut(const PeerMessage& m, std::size_t size) {
    PeerBytes b = m.bytes();
    if (size != 0 && size < b.size()) {
        b.resize(std::max<std::size_t>(size, 8));
        const auto n = static_cast<std::uint32_t>(b.size());
        for (std::size_t i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(n >> (8 * i));
    }
    return b;
}
}  // namespace

PeerBytes damage(std::uint32_t type, std::uint32_t kind, std::uint32_t id, std::int32_t amount, std::uint32_t flags,
                 std::size_t size) {
    // 3044 carries a leading word the client does not read.
    const std::size_t at = type == 3044 ? 12 : 8;
    PeerMessage m(type, at + 16);
    if (type == 3044) m.u32(8, 0xDEADBEEFu);
    m.u32(at, kind).u32(at + 4, id).u32(at + 8, static_cast<std::uint32_t>(amount)).u32(at + 12, flags);
    return cut(m, size);
}

PeerBytes miss(std::uint32_t type, std::uint32_t kind, std::uint32_t id, std::size_t size) {
    const std::size_t at = type == 3042 || type == 3505 ? 12 : 8;
    PeerMessage m(type, at + 8);
    if (at == 12) m.u32(8, 0xDEADBEEFu);
    m.u32(at, kind).u32(at + 4, id);
    return cut(m, size);
}

PeerBytes attack(std::uint32_t type, std::uint32_t attacker, std::uint32_t kind, std::uint32_t id,
                 std::uint32_t motion, std::size_t size) {
    PeerMessage m(type, 24);
    m.u32(8, attacker).u32(12, kind).u32(16, id).u32(20, motion);
    return cut(m, size);
}

PeerBytes damage_with_points(std::uint32_t kind, std::uint32_t id, std::int32_t amount, std::uint32_t points,
                             std::uint32_t flags, std::size_t size) {
    PeerMessage m(3506, 32);
    m.u32(8, 0xDEADBEEFu).u32(12, kind).u32(16, id).u32(20, static_cast<std::uint32_t>(amount)).u32(24, points);
    m.u32(28, flags);
    return cut(m, size);
}

}  // namespace vanto::test::combat
