#include "support/friend_messages.hpp"

namespace vanto::test::friends {

namespace {
PeerBytes coded(std::uint32_t type, std::uint32_t code, std::string_view name, std::size_t size) {
    PeerMessage m(type, 46);
    m.u32(8, code).text(12, name.substr(0, 33));
    return m.cut(size);
}
}  // namespace

PeerBytes friend_entry(std::string_view name, std::uint32_t relation, std::uint16_t level, bool online,
                       std::uint32_t channel, std::size_t size) {
    PeerMessage m(2949, 72);
    m.u32(12, relation).text(16, name.substr(0, 33)).u16(64, level).u8(66, online ? 1 : 0).u32(68, channel);
    return m.cut(size);
}

PeerBytes friend_status(std::string_view name, std::uint32_t relation, bool online, std::uint32_t channel,
                        std::uint16_t level, std::size_t size) {
    PeerMessage m(2950, 53);
    m.text(8, name.substr(0, 33)).u32(42, relation).u8(46, online ? 1 : 0).u32(47, channel).u16(51, level);
    return m.cut(size);
}

PeerBytes friend_request(std::string_view name, std::size_t size) {
    PeerMessage m(2944, 42);
    m.text(8, name.substr(0, 33));
    return m.cut(size);
}

PeerBytes add_result(std::uint32_t code, std::string_view name, std::size_t size) {
    return coded(2946, code, name, size);
}
PeerBytes remove_result(std::uint32_t code, std::string_view name, std::size_t size) {
    return coded(2948, code, name, size);
}
PeerBytes block_result(std::uint32_t code, std::string_view name, std::size_t size) {
    return coded(2952, code, name, size);
}

PeerBytes move_result(std::uint32_t code, std::size_t size) {
    PeerMessage m(3127, 12);
    m.u32(8, code);
    return m.cut(size);
}

PeerBytes friend_renamed(std::string_view old_name, std::string_view new_name, std::size_t size) {
    PeerMessage m(3520, 78);
    m.text(12, old_name.substr(0, 32)).text(45, new_name.substr(0, 32));
    return m.cut(size);
}

}  // namespace vanto::test::friends
