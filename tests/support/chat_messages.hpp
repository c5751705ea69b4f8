#pragma once
// Builders of the servers' chat messages, written from their wire layouts in
// docs/protocol.md "Chat" alone (never through the client's readers), for the
// loopback peer, the sample server and the chat tests. Each takes the
// message's size so tests can cut it short; 0 is the full layout.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "support/loopback_peer.hpp"

namespace vanto::test::chat {

// An item link record (184 bytes): its mark, item id, count and link text.
struct LinkSpec {
    std::uint8_t mark = 1;
    std::uint32_t item_id = 1;
    std::uint16_t count = 1;
    std::string_view text = "Sword";
};
PeerBytes link_record(const std::optional<LinkSpec>& link);

// 2993: 336 bytes with a link, else 152 (the text field's end) unless sized.
PeerBytes chat_line(std::uint32_t wire_kind, std::string_view sender, std::string_view text,
                    const std::optional<LinkSpec>& link = std::nullopt, std::size_t size = 0);
// 4361: 1216 bytes with a link, else 1032.
PeerBytes long_chat_line(std::uint32_t wire_kind, std::string_view sender, std::string_view text,
                         const std::optional<LinkSpec>& link = std::nullopt, std::size_t size = 0);
// 3839: the length field and the text.
PeerBytes system_text(std::string_view text, std::size_t size = 0);
PeerBytes whisper_failed(std::string_view name, std::size_t size = 0);
PeerBytes megaphone_result(std::uint32_t code, std::size_t size = 0);
PeerBytes chat_blocked();
PeerBytes attributes_reset(std::size_t size = 8);

}  // namespace vanto::test::chat
