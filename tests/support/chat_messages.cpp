#include "support/chat_messages.hpp"

#include <algorithm>

namespace vanto::test::chat {

namespace {

PeerBytes line(std::uint32_t type, std::size_t text_end, std::size_t link_at, std::uint32_t wire_kind,
               std::string_view sender, std::string_view text, const std::optional<LinkSpec>& link,
               std::size_t size) {
    const std::size_t full = link ? link_at + 184 : link_at;
    PeerMessage m(type, std::max(full, size));
    m.u32(8, wire_kind);
    m.text(12, sender.substr(0, 33));
    m.text(46, text.substr(0, text_end - 46));
    if (link) m.raw(link_at, link_record(link));
    return m.cut(size);
}

}  // namespace

PeerBytes link_record(const std::optional<LinkSpec>& link) {
    PeerBytes b(184, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    if (!link) {
        for (int i = 0; i < 8; ++i) b[4 + i] = 0xFF;
        b[40] = 1;
        put32(80, 0xFFFFFFFFu);
        return b;
    }
    b[0] = link->mark;
    put32(4, link->item_id);
    put32(8, 0xFFFFFFFFu);
    b[40] = static_cast<std::uint8_t>(link->count);
    b[41] = static_cast<std::uint8_t>(link->count >> 8);
    put32(80, 0xFFFFFFFFu);
    const std::size_t n = std::min<std::size_t>(link->text.size(), 99);
    std::copy_n(link->text.begin(), n, b.begin() + 84);
    return b;
}

PeerBytes chat_line(std::uint32_t wire_kind, std::string_view sender, std::string_view text,
                    const std::optional<LinkSpec>& link, std::size_t size) {
    return line(2993, 147, 152, wire_kind, sender, text, link, size);
}

PeerBytes long_chat_line(std::uint32_t wire_kind, std::string_view sender, std::string_view text,
                         const std::optional<LinkSpec>& link, std::size_t size) {
    return line(4361, 1028, 1032, wire_kind, sender, text, link, size);
}

PeerBytes system_text(std::string_view text, std::size_t size) {
    PeerMessage m(3839, 20 + text.size());
    m.u32(8, static_cast<std::uint32_t>(text.size()));
    m.text(20, text);
    return m.cut(size);
}

PeerBytes whisper_failed(std::string_view name, std::size_t size) {
    return PeerMessage(2994, 42).text(8, name.substr(0, 33)).cut(size);
}

PeerBytes megaphone_result(std::uint32_t code, std::size_t size) {
    return PeerMessage(2997, 12).u32(8, code).cut(size);
}

PeerBytes chat_blocked() { return PeerMessage(2998, 8); }

PeerBytes attributes_reset(std::size_t size) { return PeerMessage(4798, std::max<std::size_t>(size, 8)); }

}  // namespace vanto::test::chat
