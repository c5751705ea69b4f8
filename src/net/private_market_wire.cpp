#include "net/private_market_wire.hpp"

#include "net/session.hpp"

namespace vanto::net {

namespace private_market_wire_detail {

namespace c = private_market_msg;

StoreCellWire cell_at(ByteView m, std::size_t at) { return {get_u16(m, at), get_u16(m, at + 2)}; }

PersonalStoreEvent own_title(ByteView m) { return {StoreOwnTitle{read_wire_text(m, 8, c::kTitleBytes)}}; }

PersonalStoreEvent register_result(ByteView m) {
    return {StoreRegisterResult{get_u32(m, 8), cell_at(m, 12), get_u64(m, 16), get_u32(m, 24), cell_at(m, 28)}};
}

PersonalStoreEvent listing_removed(ByteView m) { return {StoreListingRemoved{cell_at(m, 8)}}; }

PersonalStoreEvent open_result(ByteView m) { return {StoreOpenResult{get_u32(m, 8)}}; }

PersonalStoreEvent seller_title(ByteView m) {
    return {StoreSellerTitle{get_u32(m, 8), read_wire_text(m, 12, c::kTitleBytes)}};
}

PersonalStoreEvent store_closed(ByteView m) { return {StoreClosed{get_u32(m, 8)}}; }

PersonalStoreEvent buy_result(ByteView m) {
    return {StoreBuyResult{get_u32(m, 8), get_u32(m, 12), cell_at(m, 16), get_u32(m, 20)}};
}

// The item's 80 bytes are read as a bag item's record (item id at 20, stack
// count at 52 of the message).
std::optional<PersonalStoreEvent> seller_listing(ByteView m) {
    const auto item = read_item_record(m.subspan(c::kListingItemAt), kBagRecordSize);
    if (!item) return std::nullopt;
    StoreSellerListing l;
    l.seller = get_u32(m, 8);
    l.store = cell_at(m, 12);
    l.bag = cell_at(m, 16);
    l.item = *item;
    l.unit_price = get_u64(m, 100);
    l.quantity = get_u32(m, 108);
    l.sold = get_u8(m, 112) != 0;
    return PersonalStoreEvent{std::move(l)};
}

PersonalStoreEvent listing_update(ByteView m) {
    return {StoreListingUpdate{get_u32(m, 8), cell_at(m, 12), get_u32(m, 16), get_u8(m, 20) != 0}};
}

struct Row {
    std::uint32_t type;
    std::size_t least;
};
constexpr Row kRows[] = {
    {c::kOwnTitle, c::kOwnTitleMin},           {c::kRegisterResult, c::kRegisterResultMin},
    {c::kListingRemoved, c::kListingRemovedMin}, {c::kOpenResult, c::kOpenResultMin},
    {c::kSellerTitle, c::kSellerTitleMin},     {c::kStoreClosed, c::kStoreClosedMin},
    {c::kBuyResult, c::kBuyResultMin},         {c::kSellerListing, c::kSellerListingMin},
    {c::kListingUpdate, c::kListingUpdateMin},
};

void decode(NetSession& s, ByteView m) {
    if (auto e = decode_private_market_message(m)) queue_event(s, std::move(*e));
}

}  // namespace private_market_wire_detail

std::optional<PersonalStoreEvent> decode_private_market_message(ByteView m) {
    using namespace private_market_wire_detail;
    if (m.size() < 8) return std::nullopt;
    const std::uint32_t type = message_type(m);
    for (const Row& r : kRows) {
        if (r.type != type) continue;
        if (m.size() < r.least) return std::nullopt;
        switch (type) {
            case c::kOwnTitle: return own_title(m);
            case c::kRegisterResult: return register_result(m);
            case c::kListingRemoved: return listing_removed(m);
            case c::kOpenResult: return open_result(m);
            case c::kSellerTitle: return seller_title(m);
            case c::kStoreClosed: return store_closed(m);
            case c::kBuyResult: return buy_result(m);
            case c::kSellerListing: return seller_listing(m);
            default: return listing_update(m);
        }
    }
    return std::nullopt;
}

void register_private_market_family(MessageRegistry& registry) {
    using namespace private_market_wire_detail;
    for (const Row& r : kRows) registry.add(r.type, r.least, decode);
}

void send_store_title(NetSession& session, std::string_view title) {
    namespace c = private_market_msg;
    // The body behind the header: 101 bytes, whole characters of at most 100, zeros after.
    MessageBuilder b(c::kTitleRequest, c::kTitleRequestSize);
    b.text(8, title, c::kTitleSendBytes);
    send_field_game_msg(session, c::kTitleCode, b.view().subspan(8));
}

void send_store_register(NetSession& session, StoreCellWire bag, std::uint64_t unit_price, std::uint32_t quantity) {
    namespace c = private_market_msg;
    MessageBuilder b(c::kRegisterRequest, c::kRegisterRequestSize);
    b.u16(8, bag.x).u16(10, bag.y).u64(12, unit_price).u32(20, quantity);
    send_field_game_msg(session, c::kRegisterCode, b.view().subspan(8));
}

void send_store_unregister(NetSession& session, StoreCellWire store) {
    namespace c = private_market_msg;
    MessageBuilder b(c::kUnregisterRequest, c::kUnregisterRequestSize);
    b.u16(8, store.x).u16(10, store.y);
    send_field(session, b.view());
}

void send_store_open(NetSession& session, StoreCellWire permit) {
    namespace c = private_market_msg;
    MessageBuilder b(c::kOpenRequest, c::kOpenRequestSize);
    b.u16(8, permit.x).u16(10, permit.y);
    send_field(session, b.view());
}

void send_store_close(NetSession& session) {
    namespace c = private_market_msg;
    MessageBuilder b(c::kCloseRequest, c::kCloseRequestSize);
    send_field(session, b.view());
}

void send_store_buy(NetSession& session, std::uint32_t seller, StoreCellWire store, std::uint32_t quantity) {
    namespace c = private_market_msg;
    MessageBuilder b(c::kBuyRequest, c::kBuyRequestSize);
    b.u32(8, seller).u16(12, store.x).u16(14, store.y).u32(16, quantity);
    send_field_game_msg(session, c::kBuyCode, b.view().subspan(8));
}

void send_store_view(NetSession& session, std::uint32_t seller) {
    namespace c = private_market_msg;
    MessageBuilder b(c::kViewRequest, c::kViewRequestSize);
    b.u32(8, seller);
    send_field(session, b.view());
}

}  // namespace vanto::net
