#include "support/motion_messages.hpp"

namespace vanto::test::motion {

namespace {
void point(PeerMessage& m, std::size_t at, Point p) { m.f32(at, p[0]).f32(at + 4, p[1]).f32(at + 8, p[2]); }
}  // namespace

PeerBytes own_reposition(std::uint32_t map_id, Point position, std::array<std::uint32_t, 3> points, std::size_t size) {
    PeerMessage m(1140, 36);
    m.u32(8, map_id);
    point(m, 12, position);
    m.u32(24, points[0]).u32(28, points[1]).u32(32, points[2]);
    return m.cut(size);
}
PeerBytes killed_in_pk(std::string_view killer, std::size_t size) {
    PeerMessage m(1141, 41);
    m.text(8, killer.substr(0, 32));
    return m.cut(size);
}
PeerBytes timed_motion(std::uint32_t id, std::uint32_t sub_kind, std::size_t size) {
    PeerMessage m(1142, 16);
    m.u32(8, id).u32(12, sub_kind);
    return m.cut(size);
}
PeerBytes status_add(std::uint32_t actor_kind, std::uint32_t actor_id, std::uint32_t status, std::uint32_t value_bits,
                     std::size_t size) {
    PeerMessage m(1143, 32);
    m.u32(8, status).u32(12, value_bits).u32(16, 0x01020304u).u32(20, 0x05060708u).u32(24, actor_kind).u32(28, actor_id);
    return m.cut(size);
}
PeerBytes status_remove(std::uint32_t actor_kind, std::uint32_t actor_id, std::uint32_t status, std::size_t size) {
    PeerMessage m(1144, 20);
    m.u32(8, actor_kind).u32(12, actor_id).u32(16, status);
    return m.cut(size);
}
PeerBytes correction(std::uint32_t other, std::uint32_t id, Point position, std::size_t size) {
    PeerMessage m(1145, 28);
    m.u32(8, other).u32(12, id);
    point(m, 16, position);
    return m.cut(size);
}
PeerBytes placement(std::uint32_t kind, std::uint32_t id, Point position, std::size_t size) {
    PeerMessage m(1146, 28);
    m.u32(8, kind).u32(12, id);
    point(m, 16, position);
    return m.cut(size);
}
PeerBytes action_at_point(const ActionSpec& s, std::size_t size) {
    PeerMessage m(1147, 37);
    m.u32(8, s.kind).u32(12, s.id);
    point(m, 16, s.point);
    m.f32(28, s.f).u16(32, s.w).u8(34, s.a).u8(35, s.b).u8(36, s.c);
    return m.cut(size);
}
PeerBytes creature_move(std::uint32_t id, std::uint32_t flags, Point current, Point target, std::uint32_t cell,
                        std::uint8_t no_correction, std::size_t size) {
    PeerMessage m(1148, 45);
    m.u32(8, id).u32(12, flags);
    point(m, 16, current);
    point(m, 28, target);
    m.u32(40, cell).u8(44, no_correction);
    return m.cut(size);
}
PeerBytes player_move(std::uint32_t id, std::uint32_t flags, Point current, Point target, std::size_t size) {
    PeerMessage m(1149, 40);
    m.u32(8, id).u32(12, flags);
    point(m, 16, current);
    point(m, 28, target);
    return m.cut(size);
}
PeerBytes actor_motion(std::uint32_t kind, std::uint32_t id, std::uint32_t action, std::size_t size) {
    PeerMessage m(1150, 20);
    m.u32(8, kind).u32(12, id).u32(16, action);
    return m.cut(size);
}
PeerBytes own_points(std::uint32_t flags, std::array<std::array<std::uint32_t, 2>, 4> pairs, std::uint8_t event_byte,
                     std::size_t size) {
    PeerMessage m(1151, 45);
    m.u32(8, flags);
    for (std::size_t i = 0; i < 4; ++i) m.u32(12 + 8 * i, pairs[i][0]).u32(16 + 8 * i, pairs[i][1]);
    m.u8(44, event_byte);
    return m.cut(size);
}

}  // namespace vanto::test::motion
