#include "support/party_finder_messages.hpp"

#include <algorithm>

namespace vanto::test::finder {

namespace {
PeerBytes sized(const PeerMessage& m, std::size_t layout, std::size_t size) {
    return size != 0 && size < layout ? m.cut(size) : m.cut(0);
}
}  // namespace

PeerBytes listing(const Listing& l, std::uint32_t sub_code, std::size_t size) {
    constexpr std::size_t kLayout = 88;
    PeerMessage m(4785, std::max(size, kLayout));
    m.u32(8, sub_code).u32(12, l.slot).u32(16, l.party_id).u32(20, l.leader_id);
    m.text(24, l.leader.substr(0, 32));
    m.u32(60, l.class_mask).u8(64, 1).u32(68, l.map_id).u16(72, 0x5A5A).u16(74, l.school).u16(76, l.members);
    m.u32(80, l.item).u32(84, l.money);
    return sized(m, kLayout, size);
}

PeerBytes list_code(std::uint32_t sub_code, std::size_t size) {
    constexpr std::size_t kLayout = 12;
    PeerMessage m(4785, std::max(size, kLayout));
    m.u32(8, sub_code);
    return sized(m, kLayout, size);
}

PeerBytes join_asked(std::int32_t request_id, std::string_view name, std::uint32_t class_mask, std::uint16_t level,
                     std::uint16_t school, std::size_t size) {
    constexpr std::size_t kLayout = 53;
    PeerMessage m(4787, std::max(size, kLayout));
    m.u32(8, static_cast<std::uint32_t>(request_id)).text(12, name.substr(0, 32)).u32(45, class_mask);
    m.u16(49, level).u16(51, school);
    return sized(m, kLayout, size);
}

PeerBytes join_result(std::uint32_t character_id, std::string_view name, std::uint32_t code, std::size_t size) {
    constexpr std::size_t kLayout = 53;
    PeerMessage m(4788, std::max(size, kLayout));
    m.u32(8, 7).u32(12, character_id).text(16, name.substr(0, 32)).u32(49, code);
    return sized(m, kLayout, size);
}

}  // namespace vanto::test::finder
