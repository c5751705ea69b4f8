#pragma once
// Builders of the field server's item mall messages and readers of the mall's
// requests, written from their wire layouts alone (docs/protocol.md "Item
// mall"), never through the client's readers or builders. Each builder takes
// the message's size so tests can cut it short; 0 keeps the full layout.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/loopback_peer.hpp"

namespace vanto::test::mall {

struct CatalogSpec {
    std::uint32_t kind = 1;
    std::uint32_t slot = 0;
    std::uint32_t sold = 0;
    std::uint32_t product = 0;
    std::uint32_t price = 0;
    std::uint32_t stock = 1;
    std::uint32_t currency = 0;
    std::uint32_t category = 1;
    std::uint32_t item = 0;
};
// 5933: a catalog record (44 bytes).
PeerBytes catalog_record(const CatalogSpec& spec, std::size_t size = 0);
PeerBytes catalog_begin();  // kind 3
PeerBytes catalog_end();    // kind 0
// Kind 4 (bought) or 5 (refused) for a product and its item.
PeerBytes purchase_answer(bool bought, std::uint32_t product, std::uint32_t item);
// 3472: a bank record (47 bytes): the code's bytes as given, zeros after.
PeerBytes bank_record(std::uint32_t flag, std::string_view code, std::uint32_t item, std::size_t size = 0);
// 3474: the take answer (12 bytes).
PeerBytes take_answer(std::uint32_t code, std::size_t size = 0);
// 3475: a bank entry removed (12 bytes): column | row << 16.
PeerBytes entry_removed(std::uint16_t column, std::uint16_t row, std::size_t size = 0);
// 3048 of 24 bytes: the purse and the two point balances.
PeerBytes purse_with_points(std::uint64_t gold, std::uint32_t premium, std::uint32_t combat, std::size_t size = 0);

// The requests as the peer reads them; none when the bytes are another type
// or another size.
bool is_catalog_request(const PeerBytes& m);  // 5932, 9 bytes, u8 1 at 8
struct BankRequest {
    std::uint32_t character = 0;
    std::string account;       // the 21-byte field up to its first zero
    bool zeros_after = false;  // every byte after it is zero
};
std::optional<BankRequest> read_bank_request(const PeerBytes& m);  // 3471, 33 bytes
struct TakeRequest {
    std::uint32_t cell = 0;
    std::string code;  // the 31-byte field up to its first zero
    bool zeros_after = false;
};
std::optional<TakeRequest> read_take_request(const PeerBytes& m);  // 3473, 43 bytes
struct PurchaseRequest {
    std::uint32_t product = 0;
    std::uint32_t slot = 0;
};
std::optional<PurchaseRequest> read_purchase_request(const PeerBytes& m);  // 5934, 16 bytes

}  // namespace vanto::test::mall
