#pragma once
// The chat family: the chat lines, system texts and chat answers the servers
// send, and the chat requests the client sends. Every received message
// becomes one ChatEvent (or none); the item link inside a chat line travels
// as a 184-byte link record. Layouts: docs/protocol.md "Chat".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/event.hpp"
#include "net/item_record.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace chat_msg {
inline constexpr std::uint32_t kChatRequest = 2992;
inline constexpr std::size_t kChatRequestSize = 336;
inline constexpr std::uint32_t kChatLine = 2993;
inline constexpr std::size_t kChatLineLeast = 46;
inline constexpr std::uint32_t kWhisperFailed = 2994;
inline constexpr std::size_t kWhisperFailedLeast = 42;
inline constexpr std::uint32_t kMegaphoneRequest = 2995;
inline constexpr std::size_t kMegaphoneRequestSize = 297;
inline constexpr std::uint32_t kMegaphoneResult = 2997;
inline constexpr std::size_t kMegaphoneResultLeast = 12;
inline constexpr std::uint32_t kChatBlocked = 2998;
inline constexpr std::uint32_t kSystemText = 3839;
inline constexpr std::size_t kSystemTextLeast = 20;
inline constexpr std::uint32_t kGesture = 3435;
inline constexpr std::size_t kGestureSize = 12;
inline constexpr std::uint32_t kLongChatLine = 4361;
inline constexpr std::size_t kLongChatLineLeast = 46;
inline constexpr std::uint32_t kRegionalFee = 4589;
inline constexpr std::size_t kRegionalFeeSize = 12;
inline constexpr std::uint32_t kAttributeReset = 4797;
inline constexpr std::size_t kAttributeResetSize = 8;
inline constexpr std::uint32_t kAttributesReset = 4798;
inline constexpr std::size_t kAttributesResetSize = 8;

// The chat line's fields.
inline constexpr std::size_t kKindAt = 8;
inline constexpr std::size_t kNameAt = 12;
inline constexpr std::size_t kNameField = 34;  // 33 bytes and the zero
inline constexpr std::size_t kTextAt = 46;
inline constexpr std::size_t kTextEnd = 147;        // a chat line's text stops here
inline constexpr std::size_t kLinkAt = 152;         // the link record of a chat line
inline constexpr std::size_t kLongTextEnd = 1028;   // the long chat line's
inline constexpr std::size_t kLongLinkAt = 1032;
inline constexpr std::size_t kSentTextMax = 99;
inline constexpr std::size_t kMegaphoneTextAt = 12;
inline constexpr std::size_t kMegaphoneTextMax = 100;
inline constexpr std::size_t kMegaphoneLinkAt = 113;
}  // namespace chat_msg

// The item link record inside chat lines and chat requests.
inline constexpr std::size_t kItemLinkRecordSize = 184;
inline constexpr std::size_t kLinkItemAt = 4;     // the item's fields, 80 bytes
inline constexpr std::size_t kLinkTextAt = 84;
inline constexpr std::size_t kLinkTextMax = 99;

// An item link: the text shown between "<" and ">" and the linked item.
struct ChatLink {
    std::string text;
    ItemRecord item;
    friend bool operator==(const ChatLink&, const ChatLink&) = default;
};

// One argument of a templated notice. Map and player ids are turned into
// names before the notice is queued; one still present prints nothing.
struct NoticeMapId {
    std::uint32_t id = 0;
    friend bool operator==(const NoticeMapId&, const NoticeMapId&) = default;
};
struct NoticePlayerId {
    std::uint32_t id = 0;
    friend bool operator==(const NoticePlayerId&, const NoticePlayerId&) = default;
};
using NoticePart = std::variant<std::string, std::int64_t, double, NoticeMapId, NoticePlayerId>;

namespace chat_event {
struct Message {
    std::string sender;  // may be empty
    std::string text;
    std::optional<ChatLink> link;
    std::uint32_t kind = 2;  // 1..8
    friend bool operator==(const Message&, const Message&) = default;
};
struct Admin {
    std::string sender;
    std::string text;
    std::optional<ChatLink> link;
    friend bool operator==(const Admin&, const Admin&) = default;
};
struct Templated {
    std::vector<NoticePart> parts;
    std::string key;     // a game-text key
    bool source = false;  // set: servertext.xml; clear: the in-game texts
    bool pin = false;
    friend bool operator==(const Templated&, const Templated&) = default;
};
struct WhisperFailed {
    std::string name;
    friend bool operator==(const WhisperFailed&, const WhisperFailed&) = default;
};
struct MegaphoneResult {
    std::uint32_t code = 0;
    friend bool operator==(const MegaphoneResult&, const MegaphoneResult&) = default;
};
struct ChatBlocked {
    friend bool operator==(const ChatBlocked&, const ChatBlocked&) = default;
};
struct AttributesReset {
    friend bool operator==(const AttributesReset&, const AttributesReset&) = default;
};
}  // namespace chat_event

// Everything said in the game, and the chat answers, as one record.
struct ChatEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 9;
    using Value = std::variant<chat_event::Message, chat_event::Admin, chat_event::Templated,
                               chat_event::WhisperFailed, chat_event::MegaphoneResult, chat_event::ChatBlocked,
                               chat_event::AttributesReset>;
    Value value;
};

// The link record at `offset`: none when the message does not hold it whole,
// when its first byte is 0, or when its text is empty and its item id is none.
std::optional<ChatLink> read_item_link_record(ByteView m, std::size_t offset);
// Writes the record at `offset`: the defaults without a link; with one its
// mark, the item's fields and the text cut to 99 bytes at a character boundary.
void write_item_link_record(MessageBuilder& b, std::size_t offset, const std::optional<ChatLink>& link);

// The event a chat line (2993) or a long chat line (4361) gives; none for an
// unknown wire kind.
std::optional<ChatEvent> decode_chat_line(ByteView m, bool long_line);

// Chat requests.
void send_chat_message(NetSession& session, std::uint32_t kind, std::string_view name, std::string_view text,
                       const std::optional<ChatLink>& link);
void send_megaphone_chat(NetSession& session, std::uint16_t cell_x, std::uint16_t cell_y, std::string_view text,
                         const std::optional<ChatLink>& link);
void send_regional_chat_fee(NetSession& session, std::uint32_t cost);
void send_attribute_reset_request(NetSession& session);
void send_gesture_request(NetSession& session, std::uint32_t motion_id);

void register_chat_family(MessageRegistry& registry);

}  // namespace vanto::net
