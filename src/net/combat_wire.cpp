#include "net/combat_wire.hpp"

#include "net/session.hpp"

namespace vanto::net {

namespace combat_wire_detail {

void damage_own(NetSession& s, ByteView m) {
    queue_event(s, DamageEvent{get_u32(m, 8), get_u32(m, 12), get_i32(m, 16), get_u32(m, 20), 1});
}
void damage(NetSession& s, ByteView m) {
    queue_event(s, DamageEvent{get_u32(m, 12), get_u32(m, 16), get_i32(m, 20), get_u32(m, 24), 0});
}
void damage_short(NetSession& s, ByteView m) {
    queue_event(s, DamageEvent{get_u32(m, 8), get_u32(m, 12), get_i32(m, 16), get_u32(m, 20), 0});
}
void miss_own(NetSession& s, ByteView m) { queue_event(s, MissEvent{get_u32(m, 8), get_u32(m, 12), 1}); }
void miss(NetSession& s, ByteView m) { queue_event(s, MissEvent{get_u32(m, 12), get_u32(m, 16), 0}); }
void miss_short(NetSession& s, ByteView m) { queue_event(s, MissEvent{get_u32(m, 8), get_u32(m, 12), 0}); }
void player_attack(NetSession& s, ByteView m) {
    queue_event(s, PlayerAttackEvent{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16), get_u32(m, 20)});
}
void creature_attack(NetSession& s, ByteView m) {
    queue_event(s, CreatureAttackEvent{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16), get_u32(m, 20)});
}
void damage_with_points(NetSession& s, ByteView m) {
    queue_event(s, DamageWithPointsEvent{get_u32(m, 12), get_u32(m, 16), get_i32(m, 20), get_u32(m, 24),
                                         get_u32(m, 28)});
}

void quest_item_effect(NetSession& s, ByteView m) {
    queue_event(s, QuestItemEffectEvent{get_u32(m, 8), get_u32(m, 12), get_f32(m, 16), get_u32(m, 20)});
}
void quest_item_effect_ended(NetSession& s, ByteView m) { queue_event(s, QuestItemEffectEvent{get_u32(m, 8)}); }

}  // namespace combat_wire_detail

void register_combat_family(MessageRegistry& r) {
    using namespace combat_wire_detail;
    namespace c = combat_msg;
    r.add(c::kDamageOwn, kHeaderSize, damage_own);
    r.add(c::kDamage, kHeaderSize, damage);
    r.add(c::kDamageShort, c::kDamageShortMin, damage_short);
    r.add(c::kMissOwn, kHeaderSize, miss_own);
    r.add(c::kMiss, kHeaderSize, miss);
    r.add(c::kCreatureMiss, kHeaderSize, miss);
    r.add(c::kMissShort, c::kMissShortMin, miss_short);
    r.add(c::kPlayerAttack, kHeaderSize, player_attack);
    r.add(c::kCreatureAttack, kHeaderSize, creature_attack);
    r.add(c::kDamageWithPoints, kHeaderSize, damage_with_points);
    r.add(c::kQuestItemEffect, c::kQuestItemEffectMin, quest_item_effect);
    r.add(c::kQuestItemEffectEnded, c::kQuestItemEffectEndedMin, quest_item_effect_ended);
}

void send_attack_request(NetSession& session, std::uint32_t target_kind, std::uint32_t target_id,
                         std::uint32_t attack_number) {
    MessageBuilder b(combat_msg::kAttackRequest, combat_msg::kAttackRequestSize);
    b.u32(8, target_kind).u32(12, target_id).u32(16, attack_number);
    send_field(session, b.view());
}

void send_attack_end(NetSession& session) {
    MessageBuilder b(combat_msg::kAttackEnd, combat_msg::kAttackEndSize);
    send_field(session, b.view());
}

}  // namespace vanto::net
