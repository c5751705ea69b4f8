#include "support/store_messages.hpp"

namespace vanto::test::store {

namespace {

PeerBytes sized(const PeerMessage& m, std::size_t size) { return size == 0 ? m.bytes() : m.cut(size); }

std::uint32_t r32(const PeerBytes& m, std::size_t at) {
    return std::uint32_t{m[at]} | std::uint32_t{m[at + 1]} << 8 | std::uint32_t{m[at + 2]} << 16 |
           std::uint32_t{m[at + 3]} << 24;
}
std::uint16_t r16(const PeerBytes& m, std::size_t at) {
    return static_cast<std::uint16_t>(m[at] | m[at + 1] << 8);
}
std::uint64_t r64(const PeerBytes& m, std::size_t at) { return r32(m, at) | std::uint64_t{r32(m, at + 4)} << 32; }
bool is(const PeerBytes& m, std::uint32_t type, std::size_t size) {
    return m.size() == size && r32(m, 0) == size && r32(m, 4) == type;
}

}  // namespace

PeerBytes own_title(std::string_view title, std::size_t size) {
    return sized(PeerMessage(3594, 109).text(8, title.substr(0, 101)), size);
}

PeerBytes register_result(std::uint32_t result, std::uint16_t bag_x, std::uint16_t bag_y, std::uint64_t price,
                          std::uint32_t quantity, std::uint16_t store_x, std::uint16_t store_y, std::size_t size) {
    return sized(PeerMessage(3596, 32)
                     .u32(8, result)
                     .u16(12, bag_x)
                     .u16(14, bag_y)
                     .u64(16, price)
                     .u32(24, quantity)
                     .u16(28, store_x)
                     .u16(30, store_y),
                 size);
}

PeerBytes listing_removed(std::uint16_t store_x, std::uint16_t store_y, std::size_t size) {
    return sized(PeerMessage(3598, 12).u16(8, store_x).u16(10, store_y), size);
}

PeerBytes open_result(std::uint32_t result, std::size_t size) { return sized(PeerMessage(3600, 12).u32(8, result), size); }

PeerBytes seller_title(std::uint32_t seller, std::string_view title, std::size_t size) {
    return sized(PeerMessage(3601, 113).u32(8, seller).text(12, title.substr(0, 101)), size);
}

PeerBytes store_closed(std::uint32_t seller, std::size_t size) { return sized(PeerMessage(3604, 12).u32(8, seller), size); }

PeerBytes buy_result(std::uint32_t result, std::uint32_t seller, std::uint16_t store_x, std::uint16_t store_y,
                     std::uint32_t value, std::size_t size) {
    return sized(PeerMessage(3606, 24).u32(8, result).u32(12, seller).u16(16, store_x).u16(18, store_y).u32(20, value),
                 size);
}

PeerBytes seller_listing(const ListingSpec& s, std::size_t size) {
    PeerMessage m(3608, 113);
    m.u32(8, s.seller).u16(12, s.store_x).u16(14, s.store_y).u16(16, s.bag_x).u16(18, s.bag_y);
    // The item: id at 20, the u32 after it none, the stack count at 52.
    m.u32(20, s.item).u32(24, 0xFFFFFFFFu).u16(52, s.count);
    m.u64(100, s.price).u32(108, s.quantity).u8(112, s.sold ? 1 : 0);
    return sized(m, size);
}

PeerBytes listing_update(std::uint32_t seller, std::uint16_t store_x, std::uint16_t store_y, std::uint32_t quantity,
                         bool sold, std::size_t size) {
    return sized(
        PeerMessage(3609, 21).u32(8, seller).u16(12, store_x).u16(14, store_y).u32(16, quantity).u8(20, sold ? 1 : 0),
        size);
}

std::optional<TitleRequest> read_title_request(const PeerBytes& m) {
    if (!is(m, 3593, 109)) return std::nullopt;
    TitleRequest r;
    std::size_t at = 8;
    while (at < 109 && m[at] != 0) r.title_bytes.push_back(static_cast<char>(m[at++]));
    r.zeros_after = true;
    for (; at < 109; ++at) r.zeros_after = r.zeros_after && m[at] == 0;
    return r;
}

std::optional<RegisterRequest> read_register_request(const PeerBytes& m) {
    if (!is(m, 3595, 24)) return std::nullopt;
    return RegisterRequest{r16(m, 8), r16(m, 10), r64(m, 12), r32(m, 20)};
}

std::optional<CellRequest> read_unregister_request(const PeerBytes& m) {
    if (!is(m, 3597, 12)) return std::nullopt;
    return CellRequest{r16(m, 8), r16(m, 10)};
}

std::optional<CellRequest> read_open_request(const PeerBytes& m) {
    if (!is(m, 3599, 12)) return std::nullopt;
    return CellRequest{r16(m, 8), r16(m, 10)};
}

bool read_close_request(const PeerBytes& m) { return is(m, 3602, 8); }

std::optional<BuyRequest> read_buy_request(const PeerBytes& m) {
    if (!is(m, 3605, 20)) return std::nullopt;
    return BuyRequest{r32(m, 8), r16(m, 12), r16(m, 14), r32(m, 16)};
}

std::optional<std::uint32_t> read_view_request(const PeerBytes& m) {
    if (!is(m, 3607, 12)) return std::nullopt;
    return r32(m, 8);
}

}  // namespace vanto::test::store
