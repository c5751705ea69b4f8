#include "net/chat_wire.hpp"

#include <algorithm>
#include <utility>

#include "net/session.hpp"

namespace vanto::net {

namespace {

using namespace chat_msg;

// The link record's item fields (offsets inside the record).
constexpr std::size_t kLinkItemId = 4;
constexpr std::size_t kLinkCostume = 8;
constexpr std::size_t kLinkCount = 40;
constexpr std::size_t kLinkAttackGrade = 45;
constexpr std::size_t kLinkDefenseGrade = 46;
constexpr std::size_t kLinkOptionKinds = 52;
constexpr std::size_t kLinkOptionValues = 56;
constexpr std::size_t kLinkSerial = 64;
constexpr std::size_t kLinkEnd = 80;  // u32 0xFFFFFFFF in every record

// The wire kinds of a chat line.
constexpr std::uint32_t kWireAdmin = 1;
constexpr std::uint32_t kWireLastChannel = 8;
constexpr std::uint32_t kWireLastKind = 10;
constexpr std::uint32_t kSystemKind = 1;

void chat_line(NetSession& s, ByteView m) {
    if (auto e = decode_chat_line(m, false)) queue_event(s, std::move(*e));
}
void long_chat_line(NetSession& s, ByteView m) {
    if (auto e = decode_chat_line(m, true)) queue_event(s, std::move(*e));
}
void system_text(NetSession& s, ByteView m) {
    // The length names the text; a length past the message is cut to it.
    const std::size_t length = get_u32(m, 8);
    const std::size_t room = m.size() > kSystemTextLeast ? m.size() - kSystemTextLeast : 0;
    const std::size_t width = std::min(length, room);
    queue_event(s, ChatEvent{chat_event::Message{{}, read_wire_text(m, kSystemTextLeast, width), std::nullopt,
                                                 kSystemKind}});
}
void whisper_failed(NetSession& s, ByteView m) {
    queue_event(s, ChatEvent{chat_event::WhisperFailed{read_wire_text(m, 8, kNameField)}});
}
void megaphone_result(NetSession& s, ByteView m) {
    queue_event(s, ChatEvent{chat_event::MegaphoneResult{get_u32(m, 8)}});
}
void chat_blocked(NetSession& s, ByteView) { queue_event(s, ChatEvent{chat_event::ChatBlocked{}}); }
void attributes_reset(NetSession& s, ByteView m) {
    // Only the bare header is this answer.
    if (m.size() != kAttributesResetSize) return;
    queue_event(s, ChatEvent{chat_event::AttributesReset{}});
}

}  // namespace

std::optional<ChatLink> read_item_link_record(ByteView m, std::size_t offset) {
    if (m.size() < offset + kItemLinkRecordSize) return std::nullopt;
    if (get_u8(m, offset) == 0) return std::nullopt;
    ChatLink link;
    link.text = read_wire_text(m, offset + kLinkTextAt, kItemLinkRecordSize - kLinkTextAt);
    const std::uint32_t id = get_u32(m, offset + kLinkItemId);
    if (link.text.empty() && id == kNoItem) return std::nullopt;
    ItemRecord& item = link.item;
    item.item_id = id;
    item.costume_id = get_u32(m, offset + kLinkCostume);
    item.count = get_u16(m, offset + kLinkCount);
    item.attack_grade = get_u8(m, offset + kLinkAttackGrade);
    item.defense_grade = get_u8(m, offset + kLinkDefenseGrade);
    for (std::size_t i = 0; i < kItemOptionCount; ++i) {
        item.options[i].kind = get_u8(m, offset + kLinkOptionKinds + i);
        item.options[i].value = get_i16(m, offset + kLinkOptionValues + 2 * i);
    }
    item.serial = get_u64(m, offset + kLinkSerial);
    return link;
}

void write_item_link_record(MessageBuilder& b, std::size_t offset, const std::optional<ChatLink>& link) {
    if (!link) {
        b.u64(offset + kLinkItemId, 0xFFFFFFFFFFFFFFFFull);
        b.u16(offset + kLinkCount, 1);
        b.u32(offset + kLinkEnd, 0xFFFFFFFFu);
        return;
    }
    const ItemRecord& item = link->item;
    b.u8(offset, 1);
    b.u32(offset + kLinkItemId, item.item_id);
    b.u32(offset + kLinkCostume, item.costume_id);
    b.u16(offset + kLinkCount, item.count);
    b.u8(offset + kLinkAttackGrade, item.attack_grade);
    b.u8(offset + kLinkDefenseGrade, item.defense_grade);
    for (std::size_t i = 0; i < kItemOptionCount; ++i) {
        b.u8(offset + kLinkOptionKinds + i, item.options[i].kind);
        b.i16(offset + kLinkOptionValues + 2 * i, item.options[i].value);
    }
    b.u64(offset + kLinkSerial, item.serial);
    b.u32(offset + kLinkEnd, 0xFFFFFFFFu);
    b.text(offset + kLinkTextAt, link->text, kLinkTextMax);
}

std::optional<ChatEvent> decode_chat_line(ByteView m, bool long_line) {
    const std::uint32_t wire = get_u32(m, kKindAt);
    if (wire < kWireAdmin || wire > kWireLastKind) return std::nullopt;
    std::string sender = read_wire_text(m, kNameAt, kNameField);
    const std::size_t end = long_line ? kLongTextEnd : kTextEnd;
    std::string text = read_wire_text(m, kTextAt, end - kTextAt);
    std::optional<ChatLink> link = read_item_link_record(m, long_line ? kLongLinkAt : kLinkAt);
    if (wire == kWireAdmin) return ChatEvent{chat_event::Admin{std::move(sender), std::move(text), std::move(link)}};
    const std::uint32_t kind = (!long_line && wire <= kWireLastChannel) ? wire : kSystemKind;
    return ChatEvent{chat_event::Message{std::move(sender), std::move(text), std::move(link), kind}};
}

void send_chat_message(NetSession& session, std::uint32_t kind, std::string_view name, std::string_view text,
                       const std::optional<ChatLink>& link) {
    MessageBuilder b(kChatRequest, kChatRequestSize);
    b.u32(kKindAt, kind);
    b.text(kNameAt, name, kNameField - 1);
    b.text(kTextAt, text, kSentTextMax);
    write_item_link_record(b, kLinkAt, link);
    send_agent(session, b.view());
}

void send_megaphone_chat(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y, std::string_view text,
                         const std::optional<ChatLink>& link) {
    MessageBuilder b(kMegaphoneRequest, kMegaphoneRequestSize);
    b.u16(8, cell_x);
    b.u16(10, cell_y);
    b.text(kMegaphoneTextAt, text, kMegaphoneTextMax);
    write_item_link_record(b, kMegaphoneLinkAt, link);
    send_field(session, b.view());
}

void send_regional_chat_fee(NetSession& session, std::uint32_t cost) {
    MessageBuilder b(kRegionalFee, kRegionalFeeSize);
    b.u32(8, cost);
    send_field(session, b.view());
}

void send_attribute_reset_request(NetSession& session) {
    MessageBuilder b(kAttributeReset, kAttributeResetSize);
    send_field(session, b.view());
}

void send_gesture_request(NetSession& session, std::uint32_t motion_id) {
    MessageBuilder b(kGesture, kGestureSize);
    b.u32(8, motion_id);
    send_field(session, b.view());
}

void register_chat_family(MessageRegistry& r) {
    r.add(kChatLine, kChatLineLeast, chat_line);
    r.add(kLongChatLine, kLongChatLineLeast, long_chat_line);
    r.add(kSystemText, kSystemTextLeast, system_text);
    r.add(kWhisperFailed, kWhisperFailedLeast, whisper_failed);
    r.add(kMegaphoneResult, kMegaphoneResultLeast, megaphone_result);
    r.add(kChatBlocked, kHeaderSize, chat_blocked);
    r.add(kAttributesReset, kAttributesResetSize, attributes_reset);
}

}  // namespace vanto::net
