#include "support/locker_messages.hpp"

#include <array>

namespace vanto::test::locker {

namespace {

PeerBytes sized(const PeerMessage& m, std::size_t size) {
    PeerBytes b = m.bytes();
    if (size == 0 || size == b.size()) return b;
    if (size < b.size()) return m.cut(size);
    b.resize(size, 0);
    for (std::size_t i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(size >> (8 * i));
    return b;
}

std::uint32_t r32(const PeerBytes& m, std::size_t at) {
    return std::uint32_t{m[at]} | std::uint32_t{m[at + 1]} << 8 | std::uint32_t{m[at + 2]} << 16 |
           std::uint32_t{m[at + 3]} << 24;
}
std::uint16_t r16(const PeerBytes& m, std::size_t at) { return static_cast<std::uint16_t>(m[at] | m[at + 1] << 8); }
std::uint64_t r64(const PeerBytes& m, std::size_t at) { return r32(m, at) | std::uint64_t{r32(m, at + 4)} << 32; }
bool is(const PeerBytes& m, std::uint32_t type, std::size_t size) {
    return m.size() == size && r32(m, 0) == size && r32(m, 4) == type;
}

// The item record: the id, the u32 after it none, the stack count 32 bytes in.
PeerMessage with_item(PeerMessage m, std::size_t record_at, const ItemSpec& s) {
    m.u32(record_at, s.item).u32(record_at + 4, 0xFFFFFFFFu).u16(record_at + 32, s.count);
    return m;
}

}  // namespace

PeerBytes contents_header(std::uint32_t tab, std::uint32_t count, std::uint64_t gold, std::size_t size) {
    return sized(PeerMessage(3334, 24).u64(8, gold).u32(16, tab).u32(20, count), size);
}

PeerBytes contents_item(const ItemSpec& s, std::size_t size) {
    return sized(with_item(PeerMessage(3335, 108).u32(8, s.tab).u16(12, s.x).u16(14, s.y), 20, s), size);
}
PeerBytes item_arrived(const ItemSpec& s, std::size_t size) {
    return sized(with_item(PeerMessage(3341, 108).u32(8, s.tab).u16(12, s.x).u16(14, s.y), 20, s), size);
}
PeerBytes item_gone(std::uint32_t tab, std::uint16_t x, std::uint16_t y, std::size_t size) {
    return sized(PeerMessage(3342, 16).u32(8, tab).u16(12, x).u16(14, y), size);
}
PeerBytes item_placed(const ItemSpec& s, std::size_t size) {
    return sized(with_item(PeerMessage(3343, 112).u32(8, s.tab).u16(16, s.x).u16(18, s.y), 24, s), size);
}
PeerBytes stack_count(std::uint32_t tab, std::uint16_t x, std::uint16_t y, std::uint16_t count, std::size_t size) {
    return sized(PeerMessage(3344, 18).u32(8, tab).u16(12, x).u16(14, y).u16(16, count), size);
}
PeerBytes gold(std::uint64_t gold, std::size_t size) { return sized(PeerMessage(3347, 16).u64(8, gold), size); }
PeerBytes rentals(bool tab1, bool tab2, bool tab3, std::size_t size) {
    return sized(PeerMessage(3349, 11).u8(8, tab1).u8(9, tab2).u8(10, tab3), size);
}
PeerBytes premium(bool active, std::size_t size) { return sized(PeerMessage(3350, 9).u8(8, active), size); }
PeerBytes premium_key_result(std::uint32_t result, std::uint64_t expiry, std::size_t size) {
    return sized(PeerMessage(3462, 28).u64(8, expiry).u32(24, result), size);
}
PeerBytes expansion_result(std::uint32_t result, std::uint16_t tab, std::uint64_t expiry, std::size_t size) {
    if (size == 30) return PeerMessage(3457, 30).u32(8, result).u16(12, tab).u64(14, expiry).bytes();
    return sized(PeerMessage(3457, 32).u32(8, result).u16(12, tab).u64(16, expiry), size);
}
PeerBytes remote_open_result(std::uint32_t result, std::uint16_t x, std::uint16_t y, std::size_t size) {
    return sized(PeerMessage(3459, 16).u32(8, result).u16(12, x).u16(14, y), size);
}
PeerBytes lock_key_result(std::uint32_t result, bool locked, std::size_t size) {
    return sized(PeerMessage(4897, 16).u32(8, result).u32(12, locked ? 1 : 0), size);
}
PeerBytes lock_state(std::uint32_t code, bool flag, std::size_t size) {
    return sized(PeerMessage(4894, 16).u32(8, code).u32(12, flag ? 1 : 0), size);
}
PeerBytes lock_flags(std::uint32_t code, bool enabled, bool locked, std::size_t size) {
    return sized(PeerMessage(4906, 20).u32(8, code).u32(12, enabled ? 1 : 0).u32(16, locked ? 1 : 0), size);
}

std::optional<TabRequest> read_tab_request(const PeerBytes& m) {
    if (is(m, 3333, 16)) return TabRequest{3333, r32(m, 8), r32(m, 12), std::nullopt, std::nullopt};
    for (std::uint32_t type = 3336; type <= 3340; ++type)
        if (is(m, type, 20)) return TabRequest{type, r32(m, 8), r32(m, 12), r16(m, 16), r16(m, 18)};
    return std::nullopt;
}
std::optional<GoldRequest> read_gold_request(const PeerBytes& m) {
    if (!is(m, 3345, 24) && !is(m, 3346, 24)) return std::nullopt;
    return GoldRequest{r32(m, 4), r64(m, 8), r32(m, 16), r32(m, 20)};
}
std::optional<SplitRequest> read_split_request(const PeerBytes& m) {
    if (!is(m, 3348, 24)) return std::nullopt;
    return SplitRequest{r32(m, 8), r32(m, 12), r16(m, 16), r16(m, 18), r16(m, 20)};
}
std::optional<CardCell> read_remote_open(const PeerBytes& m) {
    if (!is(m, 3458, 12)) return std::nullopt;
    return CardCell{r16(m, 8), r16(m, 10), std::nullopt};
}
std::optional<CardCell> read_expansion(const PeerBytes& m) {
    if (!is(m, 3456, 14)) return std::nullopt;
    return CardCell{r16(m, 8), r16(m, 10), r16(m, 12)};
}
bool is_locker_close(const PeerBytes& m) { return is(m, 3460, 8); }
std::optional<std::array<std::uint8_t, 5>> read_lock_key(const PeerBytes& m) {
    if (!is(m, 4896, 13)) return std::nullopt;
    return std::array<std::uint8_t, 5>{m[8], m[9], m[10], m[11], m[12]};
}

}  // namespace vanto::test::locker
