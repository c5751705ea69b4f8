#pragma once
// The personal store family of the field server: the own store's title,
// register, removal and open results, other sellers' titles, listings and
// closing, buy results and listing updates, all as one record
// (`PersonalStoreEvent`) holding one of nine kinds. The store's requests go
// out from here too. Layouts: docs/protocol.md "Personal store".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "net/event.hpp"
#include "net/item_record.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace private_market_msg {
// Received, with the least size each is read at.
inline constexpr std::uint32_t kOwnTitle = 3594;
inline constexpr std::uint32_t kRegisterResult = 3596;
inline constexpr std::uint32_t kListingRemoved = 3598;
inline constexpr std::uint32_t kOpenResult = 3600;
inline constexpr std::uint32_t kSellerTitle = 3601;
inline constexpr std::uint32_t kStoreClosed = 3604;
inline constexpr std::uint32_t kBuyResult = 3606;
inline constexpr std::uint32_t kSellerListing = 3608;
inline constexpr std::uint32_t kListingUpdate = 3609;
inline constexpr std::size_t kOwnTitleMin = 109;
inline constexpr std::size_t kRegisterResultMin = 32;
inline constexpr std::size_t kListingRemovedMin = 12;
inline constexpr std::size_t kOpenResultMin = 12;
inline constexpr std::size_t kSellerTitleMin = 113;
inline constexpr std::size_t kStoreClosedMin = 12;
inline constexpr std::size_t kBuyResultMin = 24;
inline constexpr std::size_t kSellerListingMin = 113;
inline constexpr std::size_t kListingUpdateMin = 21;
// A title field: the text up to its first zero byte or all of it.
inline constexpr std::size_t kTitleBytes = 101;
// The item of a listing: bytes 20 to 99.
inline constexpr std::size_t kListingItemAt = 20;
// Sent. Titles, registers and buys are game messages (2892 + code).
inline constexpr std::uint32_t kTitleCode = 701;  // 3593
inline constexpr std::uint32_t kRegisterCode = 703;  // 3595
inline constexpr std::uint32_t kBuyCode = 713;  // 3605
inline constexpr std::uint32_t kTitleRequest = 3593;
inline constexpr std::uint32_t kRegisterRequest = 3595;
inline constexpr std::uint32_t kUnregisterRequest = 3597;
inline constexpr std::uint32_t kOpenRequest = 3599;
inline constexpr std::uint32_t kCloseRequest = 3602;
inline constexpr std::uint32_t kBuyRequest = 3605;
inline constexpr std::uint32_t kViewRequest = 3607;
inline constexpr std::size_t kTitleRequestSize = 109;
inline constexpr std::size_t kRegisterRequestSize = 24;
inline constexpr std::size_t kUnregisterRequestSize = 12;
inline constexpr std::size_t kOpenRequestSize = 12;
inline constexpr std::size_t kCloseRequestSize = 8;
inline constexpr std::size_t kBuyRequestSize = 20;
inline constexpr std::size_t kViewRequestSize = 12;
// At most this many bytes of a title go out (whole characters only).
inline constexpr std::size_t kTitleSendBytes = 100;
}  // namespace private_market_msg

// A store or bag cell as the messages carry it.
struct StoreCellWire {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    friend bool operator==(const StoreCellWire&, const StoreCellWire&) = default;
};

struct StoreOwnTitle {
    std::string title;
};
struct StoreRegisterResult {
    std::uint32_t result = 0;
    StoreCellWire bag;
    std::uint64_t unit_price = 0;
    std::uint32_t quantity = 0;
    StoreCellWire store;
};
struct StoreListingRemoved {
    StoreCellWire store;
};
struct StoreOpenResult {
    std::uint32_t result = 0;
};
struct StoreSellerTitle {
    std::uint32_t seller = 0;
    std::string title;
};
struct StoreClosed {
    std::uint32_t seller = 0;
};
struct StoreBuyResult {
    std::uint32_t result = 0;
    std::uint32_t seller = 0;
    StoreCellWire store;
    std::uint32_t value = 0;
};
struct StoreSellerListing {
    std::uint32_t seller = 0;
    StoreCellWire store;
    StoreCellWire bag;
    ItemRecord item;
    std::uint64_t unit_price = 0;
    std::uint32_t quantity = 0;
    bool sold = false;
};
struct StoreListingUpdate {
    std::uint32_t seller = 0;
    StoreCellWire store;
    std::uint32_t quantity = 0;
    bool sold = false;
};

// One decoded store message; the alternative's index is its kind (0 to 8, in
// the order of the types above).
struct PersonalStoreEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 3;
    std::variant<StoreOwnTitle, StoreRegisterResult, StoreListingRemoved, StoreOpenResult, StoreSellerTitle,
                 StoreClosed, StoreBuyResult, StoreSellerListing, StoreListingUpdate>
        kind;
};

// Decodes one store message (header included) the way the registry does;
// none when its type is another or it is shorter than its least size.
std::optional<PersonalStoreEvent> decode_private_market_message(ByteView message);

void register_private_market_family(MessageRegistry& registry);

// The requests, each at its exact size.
void send_store_title(NetSession& session, std::string_view title);
void send_store_register(NetSession& session, StoreCellWire bag, std::uint64_t unit_price, std::uint32_t quantity);
void send_store_unregister(NetSession& session, StoreCellWire store);
void send_store_open(NetSession& session, StoreCellWire permit);
void send_store_close(NetSession& session);
void send_store_buy(NetSession& session, std::uint32_t seller, StoreCellWire store, std::uint32_t quantity);
void send_store_view(NetSession& session, std::uint32_t seller);

}  // namespace vanto::net
