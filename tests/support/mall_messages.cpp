#include "support/mall_messages.hpp"

namespace vanto::test::mall {

namespace {

PeerBytes sized(const PeerMessage& m, std::size_t size) { return size == 0 ? m.bytes() : m.cut(size); }

std::uint32_t r32(const PeerBytes& m, std::size_t at) {
    return std::uint32_t{m[at]} | std::uint32_t{m[at + 1]} << 8 | std::uint32_t{m[at + 2]} << 16 |
           std::uint32_t{m[at + 3]} << 24;
}
bool is(const PeerBytes& m, std::uint32_t type, std::size_t size) {
    return m.size() == size && r32(m, 0) == size && r32(m, 4) == type;
}
// The field's text up to its first zero, and whether only zeros follow.
std::string field_text(const PeerBytes& m, std::size_t at, std::size_t end, bool& zeros_after) {
    std::string out;
    while (at < end && m[at] != 0) out.push_back(static_cast<char>(m[at++]));
    zeros_after = true;
    for (; at < end; ++at) zeros_after = zeros_after && m[at] == 0;
    return out;
}

}  // namespace

PeerBytes catalog_record(const CatalogSpec& s, std::size_t size) {
    return sized(PeerMessage(5933, 44)
                     .u32(8, s.kind)
                     .u32(12, s.slot)
                     .u32(16, s.sold)
                     .u32(20, s.product)
                     .u32(24, s.price)
                     .u32(28, s.stock)
                     .u32(32, s.currency)
                     .u32(36, s.category)
                     .u32(40, s.item),
                 size);
}

PeerBytes catalog_begin() { return catalog_record({.kind = 3, .stock = 0, .category = 0}); }
PeerBytes catalog_end() { return catalog_record({.kind = 0, .stock = 0, .category = 0}); }

PeerBytes purchase_answer(bool bought, std::uint32_t product, std::uint32_t item) {
    return catalog_record({.kind = bought ? 4u : 5u, .product = product, .stock = 0, .category = 0, .item = item});
}

PeerBytes bank_record(std::uint32_t flag, std::string_view code, std::uint32_t item, std::size_t size) {
    return sized(PeerMessage(3472, 47).u32(8, flag).text(12, code.substr(0, 31)).u32(43, item), size);
}

PeerBytes take_answer(std::uint32_t code, std::size_t size) { return sized(PeerMessage(3474, 12).u32(8, code), size); }

PeerBytes entry_removed(std::uint16_t column, std::uint16_t row, std::size_t size) {
    return sized(PeerMessage(3475, 12).u16(8, column).u16(10, row), size);
}

PeerBytes purse_with_points(std::uint64_t gold, std::uint32_t premium, std::uint32_t combat, std::size_t size) {
    return sized(PeerMessage(3048, 24).u64(8, gold).u32(16, premium).u32(20, combat), size);
}

bool is_catalog_request(const PeerBytes& m) { return is(m, 5932, 9) && m[8] == 1; }

std::optional<BankRequest> read_bank_request(const PeerBytes& m) {
    if (!is(m, 3471, 33)) return std::nullopt;
    BankRequest r;
    r.character = r32(m, 8);
    r.account = field_text(m, 12, 33, r.zeros_after);
    return r;
}

std::optional<TakeRequest> read_take_request(const PeerBytes& m) {
    if (!is(m, 3473, 43)) return std::nullopt;
    TakeRequest r;
    r.cell = r32(m, 8);
    r.code = field_text(m, 12, 43, r.zeros_after);
    return r;
}

std::optional<PurchaseRequest> read_purchase_request(const PeerBytes& m) {
    if (!is(m, 5934, 16)) return std::nullopt;
    return PurchaseRequest{r32(m, 8), r32(m, 12)};
}

}  // namespace vanto::test::mall
