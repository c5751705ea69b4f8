#pragma once
// Builders of the field server's personal store messages and readers of the
// store's requests, written from their wire layouts alone (docs/protocol.md
// "Personal store"), never through the client's readers or builders. Each
// builder takes the message's size so tests can cut it short; 0 keeps the
// full layout.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/loopback_peer.hpp"

namespace vanto::test::store {

// 3594: the own store's title.
PeerBytes own_title(std::string_view title, std::size_t size = 0);
// 3596: a register result.
PeerBytes register_result(std::uint32_t result, std::uint16_t bag_x, std::uint16_t bag_y, std::uint64_t price,
                          std::uint32_t quantity, std::uint16_t store_x, std::uint16_t store_y, std::size_t size = 0);
// 3598: an own listing removed.
PeerBytes listing_removed(std::uint16_t store_x, std::uint16_t store_y, std::size_t size = 0);
// 3600: the open result.
PeerBytes open_result(std::uint32_t result, std::size_t size = 0);
// 3601: a seller's store title (the store is open).
PeerBytes seller_title(std::uint32_t seller, std::string_view title, std::size_t size = 0);
// 3604: a seller's store closed.
PeerBytes store_closed(std::uint32_t seller, std::size_t size = 0);
// 3606: a buy result.
PeerBytes buy_result(std::uint32_t result, std::uint32_t seller, std::uint16_t store_x, std::uint16_t store_y,
                     std::uint32_t value, std::size_t size = 0);
struct ListingSpec {
    std::uint32_t seller = 0;
    std::uint16_t store_x = 0, store_y = 0;
    std::uint16_t bag_x = 0, bag_y = 0;
    std::uint32_t item = 0;
    std::uint16_t count = 1;
    std::uint64_t price = 0;
    std::uint32_t quantity = 1;
    bool sold = false;
};
// 3608: a seller's listing.
PeerBytes seller_listing(const ListingSpec& spec, std::size_t size = 0);
// 3609: a listing's quantity and sold flag.
PeerBytes listing_update(std::uint32_t seller, std::uint16_t store_x, std::uint16_t store_y, std::uint32_t quantity,
                         bool sold, std::size_t size = 0);

// The requests as the peer reads them; none when the bytes are another type
// or another size.
struct TitleRequest {
    std::string title_bytes;  // the 101-byte field up to its first zero
    bool zeros_after = false;  // every byte after the text is zero
};
std::optional<TitleRequest> read_title_request(const PeerBytes& m);           // 3593, 109 bytes
struct RegisterRequest {
    std::uint16_t bag_x = 0, bag_y = 0;
    std::uint64_t price = 0;
    std::uint32_t quantity = 0;
};
std::optional<RegisterRequest> read_register_request(const PeerBytes& m);     // 3595, 24 bytes
struct CellRequest {
    std::uint16_t x = 0, y = 0;
};
std::optional<CellRequest> read_unregister_request(const PeerBytes& m);       // 3597, 12 bytes
std::optional<CellRequest> read_open_request(const PeerBytes& m);             // 3599, 12 bytes
bool read_close_request(const PeerBytes& m);                                  // 3602, 8 bytes
struct BuyRequest {
    std::uint32_t seller = 0;
    std::uint16_t x = 0, y = 0;
    std::uint32_t quantity = 0;
};
std::optional<BuyRequest> read_buy_request(const PeerBytes& m);               // 3605, 20 bytes
std::optional<std::uint32_t> read_view_request(const PeerBytes& m);           // 3607, 12 bytes: the seller

}  // namespace vanto::test::store
