#include "net/summon_wire.hpp"

#include "net/session.hpp"

namespace vanto::net {

namespace summon_wire_detail {

std::array<float, 3> vec_at(ByteView m, std::size_t at) {
    return {get_f32(m, at), get_f32(m, at + 4), get_f32(m, at + 8)};
}

SummonEvent with_id(SummonEventKind kind, ByteView m) {
    SummonEvent e;
    e.kind = kind;
    e.data.id = get_u32(m, 8);
    return e;
}

void result(NetSession& s, ByteView m) {
    SummonEvent e;
    const std::uint32_t fresh = get_u32(m, 68);
    e.kind = fresh != 0 ? SummonEventKind::fresh_result : SummonEventKind::result;
    e.result = get_u32(m, 32);
    SummonData& d = e.data;
    d.id = get_u32(m, 12);
    d.class_id = get_u32(m, 16);
    d.owner_id = get_u32(m, 20);
    d.map_id = get_u32(m, 24);
    d.position = vec_at(m, 36);
    d.facing = vec_at(m, 48);
    d.target = d.position;
    d.points = get_u32(m, 60);
    d.fresh = fresh != 0 ? 1 : 0;
    queue_event(s, std::move(e));
}

void in_view(NetSession& s, ByteView m) {
    SummonEvent e = with_id(SummonEventKind::in_view, m);
    SummonData& d = e.data;
    d.class_id = get_u32(m, 12);
    d.owner_id = get_u32(m, 20);
    d.map_id = get_u32(m, 24);
    d.position = vec_at(m, 32);
    d.facing = vec_at(m, 44);
    d.target = vec_at(m, 56);
    d.state_bits = get_u32(m, 68);
    d.points = get_u32(m, 80);
    d.fresh = get_u32(m, 88) != 0 ? 1 : 0;
    queue_event(s, std::move(e));
}

void removed(NetSession& s, ByteView m) { queue_event(s, with_id(SummonEventKind::removed, m)); }

void moves(NetSession& s, ByteView m) {
    SummonEvent e = with_id(SummonEventKind::moves, m);
    e.point = vec_at(m, 24);
    e.state_bits = get_u32(m, 36);
    queue_event(s, std::move(e));
}

void position(NetSession& s, ByteView m) {
    SummonEvent e = with_id(SummonEventKind::position, m);
    e.point = vec_at(m, 12);
    e.state_bits = get_u32(m, 24);
    e.resync = get_u8(m, 28);
    queue_event(s, std::move(e));
}

void state(NetSession& s, ByteView m) {
    SummonEvent e = with_id(SummonEventKind::state, m);
    e.state_bits = get_u32(m, 12);
    queue_event(s, std::move(e));
}

void attack(NetSession& s, ByteView m) {
    SummonEvent e = with_id(SummonEventKind::attacks, m);
    e.target_kind = get_u16(m, 12);
    e.target_id = get_u32(m, 16);
    e.own = message_type(m) == summon_msg::kAttackOwn ? 1 : 0;
    e.motion = get_u32(m, 32);
    e.skill_id = get_u32(m, 36);
    queue_event(s, std::move(e));
}

void effect_ends(NetSession& s, ByteView m) { queue_event(s, with_id(SummonEventKind::effect_ends, m)); }
void dies(NetSession& s, ByteView m) { queue_event(s, with_id(SummonEventKind::dies, m)); }
void attack_ends(NetSession& s, ByteView m) { queue_event(s, with_id(SummonEventKind::attack_ends, m)); }

}  // namespace summon_wire_detail

void register_summon_family(MessageRegistry& r) {
    using namespace summon_wire_detail;
    namespace c = summon_msg;
    r.add(c::kResult, c::kResultMin, result);
    r.add(c::kRemoved, c::kIdOnlyMin, removed);
    r.add(c::kMoves, c::kMovesMin, moves);
    r.add(c::kPosition, c::kPositionMin, position);
    r.add(c::kState, c::kStateMin, state);
    r.add(c::kInView, c::kInViewMin, in_view);
    r.add(c::kInViewOther, c::kInViewMin, in_view);
    r.add(c::kAttackOwn, c::kAttackMin, attack);
    r.add(c::kAttack, c::kAttackMin, attack);
    r.add(c::kEffectEndOwn, c::kIdOnlyMin, effect_ends);
    r.add(c::kEffectEnd, c::kIdOnlyMin, effect_ends);
    r.add(c::kDiesOwn, c::kIdOnlyMin, dies);
    r.add(c::kDies, c::kIdOnlyMin, dies);
    r.add(c::kAttackEndOwn, c::kIdOnlyMin, attack_ends);
    r.add(c::kAttackEnd, c::kIdOnlyMin, attack_ends);
}

void send_summon_move(NetSession& session, std::uint32_t summon_id, std::array<float, 3> from,
                      std::array<float, 3> to, std::uint32_t flags) {
    MessageBuilder b(summon_msg::kMoveRequest, summon_msg::kMoveRequestSize);
    b.u32(8, summon_id);
    for (std::size_t i = 0; i < 3; ++i) b.f32(12 + 4 * i, from[i]).f32(24 + 4 * i, to[i]);
    b.u32(36, flags);
    send_field(session, b.view());
}

void send_summon_stop(NetSession& session, std::uint32_t summon_id, std::array<float, 3> at) {
    MessageBuilder b(summon_msg::kStopRequest, summon_msg::kStopRequestSize);
    b.u32(8, summon_id).u32(12, summon_msg::kStopState);
    for (std::size_t i = 0; i < 3; ++i) b.f32(16 + 4 * i, at[i]);
    b.u8(28, 0);
    send_field(session, b.view());
}

}  // namespace vanto::net
