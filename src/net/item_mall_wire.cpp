#include "net/item_mall_wire.hpp"

#include <algorithm>
#include <cstring>

#include "net/session.hpp"
#include "platform/log.hpp"

namespace vanto::net {

namespace item_mall_wire_detail {

namespace c = item_mall_msg;

void catalog_record(NetSession& s, ByteView m) {
    MallCatalogRecord r;
    r.kind = get_u32(m, 8);
    r.slot = get_u32(m, 12);
    r.sold_count = get_u32(m, 16);
    r.product_number = get_u32(m, 20);
    r.price = get_u32(m, 24);
    r.stock = get_u32(m, 28);
    r.currency = get_u32(m, 32);
    r.category = get_u32(m, 36);
    r.item_id = get_u32(m, 40);
    queue_event(s, r);
}

void bank_record(NetSession& s, ByteView m) {
    MallBankRecord r;
    r.flag = get_u32(m, 8);
    const ByteView code = m.subspan(12, c::kCodeField);
    const auto end = std::find(code.begin(), code.end(), std::uint8_t{0});
    r.purchase_code.assign(code.begin(), end);
    r.item_id = get_u32(m, 43);
    queue_event(s, std::move(r));
}

void take_answer(NetSession& s, ByteView m) { queue_event(s, MallTakeAnswer{get_u32(m, 8)}); }

void entry_removed(NetSession& s, ByteView m) { queue_event(s, MallBankEntryRemoved{get_u32(m, 8)}); }

}  // namespace item_mall_wire_detail

void register_item_mall_family(MessageRegistry& registry) {
    using namespace item_mall_wire_detail;
    registry.add(c::kCatalogRecord, c::kCatalogRecordMin, catalog_record);
    registry.add(c::kBankRecord, c::kBankRecordMin, bank_record);
    registry.add(c::kTakeAnswer, c::kTakeAnswerMin, take_answer);
    registry.add(c::kBankEntryRemoved, c::kBankEntryRemovedMin, entry_removed);
}

void send_item_mall_catalog_request(NetSession& session) {
    namespace c = item_mall_msg;
    MessageBuilder b(c::kCatalogRequest, c::kCatalogRequestSize);
    b.u8(8, 1);
    send_field(session, b.view());
}

void send_item_bank_request(NetSession& session, std::uint32_t character, std::string_view account_id) {
    namespace c = item_mall_msg;
    MessageBuilder b(c::kBankRequest, c::kBankRequestSize);
    b.u32(8, character).text(12, account_id, c::kAccountIdBytes);
    send_field(session, b.view());
}

void send_item_bank_take(NetSession& session, std::uint32_t cell, std::string_view purchase_code) {
    namespace c = item_mall_msg;
    // The code goes back byte for byte as it came; a code longer than the
    // request's field holds loses its end.
    if (purchase_code.size() > c::kCodeSendBytes)
        log::warn("VantoClient::net", "item bank purchase code of {} bytes: only {} are sent", purchase_code.size(),
                  c::kCodeSendBytes);
    const std::size_t n = std::min(purchase_code.size(), c::kCodeSendBytes);
    MessageBuilder b(c::kTakeRequest, c::kTakeRequestSize);
    b.u32(8, cell);
    std::memcpy(b.window(12, n).data(), purchase_code.data(), n);
    send_field(session, b.view());
}

void send_item_mall_request(NetSession& session, std::uint32_t product_number, std::uint32_t slot) {
    namespace c = item_mall_msg;
    MessageBuilder b(c::kPurchaseRequest, c::kPurchaseRequestSize);
    b.u32(8, product_number).u32(12, slot);
    send_field(session, b.view());
}

}  // namespace vanto::net
