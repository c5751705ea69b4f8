#pragma once
// The item mall family of the field server: the catalog records (with the
// purchase answers among them), the item bank's records, the answer to taking
// an entry and the removal of a bank entry; and the mall's four requests.
// Layouts: docs/protocol.md "Item mall".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace item_mall_msg {
// Received, with the least size each is read at.
inline constexpr std::uint32_t kCatalogRecord = 5933;
inline constexpr std::uint32_t kBankRecord = 3472;
inline constexpr std::uint32_t kTakeAnswer = 3474;
inline constexpr std::uint32_t kBankEntryRemoved = 3475;
inline constexpr std::size_t kCatalogRecordMin = 44;
inline constexpr std::size_t kBankRecordMin = 47;
inline constexpr std::size_t kTakeAnswerMin = 12;
inline constexpr std::size_t kBankEntryRemovedMin = 12;
// The purchase code field of a bank record (@12) and of the take request.
inline constexpr std::size_t kCodeField = 31;
// Sent.
inline constexpr std::uint32_t kCatalogRequest = 5932;
inline constexpr std::uint32_t kBankRequest = 3471;
inline constexpr std::uint32_t kTakeRequest = 3473;
inline constexpr std::uint32_t kPurchaseRequest = 5934;
inline constexpr std::size_t kCatalogRequestSize = 9;
inline constexpr std::size_t kBankRequestSize = 33;
inline constexpr std::size_t kTakeRequestSize = 43;
inline constexpr std::size_t kPurchaseRequestSize = 16;
// The account id field of the bank request (@12, 21 bytes): at most 20 go out.
inline constexpr std::size_t kAccountIdBytes = 20;
// At most 30 bytes of a purchase code go back to the server.
inline constexpr std::size_t kCodeSendBytes = 30;
}  // namespace item_mall_msg

// A catalog record (5933): a listing (kinds 1 and 2), the catalog's start (3)
// and end (0), a purchase's success (4) or failure (5).
struct MallCatalogRecord {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 68;
    std::uint32_t kind = 0;
    std::uint32_t slot = 0;
    std::uint32_t sold_count = 0;
    std::uint32_t product_number = 0;
    std::uint32_t price = 0;
    std::uint32_t stock = 0;
    std::uint32_t currency = 0;
    std::uint32_t category = 0;
    std::uint32_t item_id = 0;
};

// An item bank record (3472): flag 1 an entry, 0 the end of the list. The
// purchase code is kept as received (up to its first zero byte), so it can
// go back to the server unchanged.
struct MallBankRecord {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 69;
    std::uint32_t flag = 0;
    std::string purchase_code;
    std::uint32_t item_id = 0;
};

// The answer to taking a bank entry (3474).
struct MallTakeAnswer {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 70;
    std::uint32_t code = 0;
};

// A bank entry left the bank (3475): cell = column | row << 16.
struct MallBankEntryRemoved {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 71;
    std::uint32_t cell = 0;
};

void register_item_mall_family(MessageRegistry& registry);

// The requests, each at its exact size.
void send_item_mall_catalog_request(NetSession& session);
void send_item_bank_request(NetSession& session, std::uint32_t character, std::string_view account_id);
void send_item_bank_take(NetSession& session, std::uint32_t cell, std::string_view purchase_code);
void send_item_mall_request(NetSession& session, std::uint32_t product_number, std::uint32_t slot);

}  // namespace vanto::net
