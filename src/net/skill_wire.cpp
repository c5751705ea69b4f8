#include "net/skill_wire.hpp"

#include <algorithm>
#include <cmath>

#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace skill_wire_detail {

// 3312's effect records and 4490's effect pairs.
constexpr std::size_t kStatusRecordsAt = 86;
constexpr std::size_t kStatusRecordSize = 20;
constexpr std::size_t kFoodPairsAt = 82;
constexpr std::size_t kFoodPairStep = 20;
constexpr std::uint32_t kNoSkill = 0xFFFFFFFFu;

void level_result(NetSession& s, ByteView m) {
    queue_event(s, SkillLevelResult{get_u32(m, 8), get_u32(m, 12), get_u16(m, 16)});
}

void skill_fail(NetSession& s, ByteView m) { queue_event(s, SkillFailEvent{get_u32(m, 8)}); }

void skill_used(NetSession& s, ByteView m) {
    SkillUsedEvent e;
    e.caster_kind = get_u32(m, 8);
    e.caster_id = get_u32(m, 12);
    e.skill_id = get_u32(m, 16);
    e.level = get_u16(m, 20);
    e.point_x = get_f32(m, 22);
    e.point_y = get_f32(m, 26);
    e.point_z = get_f32(m, 30);
    // Only the entries the message holds whole are read, at most 24.
    const std::size_t wanted = std::min<std::size_t>(get_u16(m, 34), kMaxSkillUsedTargets);
    const std::size_t held = (m.size() - skill_msg::kSkillUsedTargetsAt) / 4;
    e.count = static_cast<std::uint16_t>(std::min(wanted, held));
    for (std::size_t i = 0; i < e.count; ++i) {
        const std::size_t at = skill_msg::kSkillUsedTargetsAt + 4 * i;
        e.targets[i] = {get_u16(m, at), get_u16(m, at + 2)};
    }
    queue_event(s, e);
}

void hit_result(NetSession& s, ByteView m) {
    queue_event(s, HitResultEvent{get_u32(m, 8), get_u32(m, 12), get_u16(m, 16), get_u16(m, 18), get_u32(m, 20),
                                  get_i32(m, 24)});
}

void skill_consume(NetSession& s, ByteView m) {
    queue_event(s, SkillConsumeEvent{get_u32(m, 10), get_u32(m, 14), get_u32(m, 18), get_u32(m, 22)});
}

void motion_end(NetSession& s, ByteView m) { queue_event(s, MotionEndEvent{get_u32(m, 8), get_u32(m, 12)}); }

void skill_slot(NetSession& s, ByteView m) { queue_event(s, SkillSlotEvent{get_u16(m, 8), get_u32(m, 10)}); }

void status_set_short(NetSession& s, ByteView m) {
    StatusEffectSetEvent e;
    e.actor_kind = get_u32(m, 8);
    e.actor_id = get_u32(m, 12);
    e.skill_id = get_u32(m, 16);
    e.level = get_u16(m, 20);
    e.slot = get_u16(m, 22);
    queue_event(s, e);
}

void status_set(NetSession& s, ByteView m) {
    StatusEffectSetEvent e;
    e.actor_kind = get_u32(m, 8);
    e.actor_id = get_u32(m, 12);
    e.slot = get_u16(m, 16);
    e.skill_id = get_u32(m, 18);
    e.level = get_u16(m, 22);
    e.has_duration = 1;
    e.duration = get_f32(m, 26);
    e.has_effects = 1;
    e.effect_count = static_cast<std::uint8_t>(kStatusPairs);
    for (std::size_t i = 0; i < kStatusPairs; ++i) {
        const std::size_t at = kStatusRecordsAt + kStatusRecordSize * i;
        e.effects[i] = {get_u32(m, at), get_f32(m, at + 4)};
    }
    queue_event(s, e);
}

void status_clear(NetSession& s, ByteView m) {
    StatusEffectsClearEvent e;
    e.actor_kind = get_u32(m, 8);
    e.actor_id = get_u32(m, 12);
    for (std::size_t slot = 0; slot < kRegularStatusSlots; ++slot)
        if (get_u8(m, 16 + slot) != 0) e.slots[e.count++] = static_cast<std::uint16_t>(slot);
    queue_event(s, e);
}

// One slot of a player: a regular one by index, or an extra one (14 + index)
// when the flag is set; an index past its range makes no event.
void status_clear_one(NetSession& s, ByteView m) {
    const std::uint32_t index = get_u32(m, 12);
    const bool extra = get_u8(m, 16) != 0;
    if (index >= (extra ? kExtraStatusSlots : kRegularStatusSlots)) return;
    StatusEffectsClearEvent e;
    e.actor_kind = 0;
    e.actor_id = get_u32(m, 8);
    e.count = 1;
    e.slots[0] = static_cast<std::uint16_t>(extra ? kRegularStatusSlots + index : index);
    queue_event(s, e);
}

void food_effect(NetSession& s, ByteView m) {
    FoodEffectEvent e;
    e.player_id = get_u32(m, 8);
    e.index = get_u16(m, 16);
    e.skill_id = get_u32(m, 22);
    e.level = get_u16(m, 26);
    e.duration = get_f32(m, 30);
    // A record counts only with its mark, a skill and a usable duration.
    e.present = get_u32(m, 18) != 0 && e.skill_id != kNoSkill && std::isfinite(e.duration) && e.duration > 0.0f;
    for (std::size_t i = 0; i < kStatusPairs; ++i) {
        const std::size_t at = kFoodPairsAt + kFoodPairStep * i;
        e.effects[i] = {get_u32(m, at), get_f32(m, at + 4)};
    }
    queue_event(s, e);
}

void system_effects(NetSession& s, ByteView m) {
    SystemEffectsEvent e;
    e.player_id = get_u32(m, 8);
    for (std::size_t i = 0; i < kSystemEntries; ++i) {
        const std::size_t at = 12 + 8 * i;
        e.entries[i] = {get_u32(m, at), get_u16(m, at + 4), get_u16(m, at + 6)};
    }
    queue_event(s, e);
}

void status_remove(NetSession& s, ByteView m) {
    const bool extra = message_type(m) == skill_msg::kStatusRemoveExtra;
    queue_event(s, StatusEffectRemoveEvent{1, get_u32(m, 8), get_u32(m, 12), static_cast<std::uint8_t>(extra)});
}

void own_status_remove(NetSession& s, ByteView m) {
    const bool extra = message_type(m) == skill_msg::kOwnStatusRemoveExtra;
    queue_event(s, StatusEffectRemoveEvent{0, 0, get_u32(m, 8), static_cast<std::uint8_t>(extra)});
}

void flag_set(NetSession& s, ByteView m) {
    ActorFlagsEvent e;
    e.mode = ActorFlagsMode::set;
    e.actor_id = get_u32(m, 8);
    e.flags = get_u32(m, 12);
    e.value = get_u16(m, 16);
    queue_event(s, e);
}

void flag_clear(NetSession& s, ByteView m) {
    ActorFlagsEvent e;
    e.mode = ActorFlagsMode::clear;
    e.actor_id = get_u32(m, 8);
    e.flags = get_u32(m, 12);
    queue_event(s, e);
}

void flags_replace(NetSession& s, ByteView m) {
    ActorFlagsEvent e;
    e.mode = ActorFlagsMode::replace;
    e.flags = get_u32(m, 8);
    e.values = {get_u16(m, 12), get_u16(m, 14), get_u16(m, 16)};
    queue_event(s, e);
}

}  // namespace skill_wire_detail

void register_skill_family(MessageRegistry& r) {
    using namespace skill_wire_detail;
    namespace k = skill_msg;
    r.add(k::kSkillLevelResult, k::kSkillLevelResultSize, level_result);
    r.add(k::kSkillFail, k::kSkillFailMin, skill_fail);
    r.add(k::kSkillUsed, k::kSkillUsedMin, skill_used);
    r.add(k::kHitResult, k::kHitResultMin, hit_result);
    r.add(k::kStatusSetShort, k::kStatusSetShortMin, status_set_short);
    r.add(k::kStatusSet, k::kStatusSetMin, status_set);
    r.add(k::kSkillConsume, k::kSkillConsumeMin, skill_consume);
    r.add(k::kMotionEnd, k::kMotionEndMin, motion_end);
    r.add(k::kSkillSlot, k::kSkillSlotMin, skill_slot);
    r.add(k::kStatusClear, k::kStatusClearMin, status_clear);
    r.add(k::kStatusClearOne, k::kStatusClearOneMin, status_clear_one);
    r.add(k::kFoodEffect, k::kFoodEffectMin, food_effect);
    r.add(k::kSystemEffects, k::kSystemEffectsMin, system_effects);
    r.add(k::kStatusRemove, k::kStatusRemoveMin, status_remove);
    r.add(k::kStatusRemoveExtra, k::kStatusRemoveMin, status_remove);
    r.add(k::kOwnStatusRemove, k::kOwnStatusRemoveMin, own_status_remove);
    r.add(k::kOwnStatusRemoveExtra, k::kOwnStatusRemoveMin, own_status_remove);
    r.add(k::kFlagSet, k::kFlagSetMin, flag_set);
    r.add(k::kFlagClear, k::kFlagClearMin, flag_clear);
    r.add(k::kFlagsReplace, k::kFlagsReplaceMin, flags_replace);
}

NetMessage status_effect_set_message(const StatusEffectSetEvent& e) {
    MessageBuilder m(skill_msg::kStatusSet, skill_msg::kStatusSetMin);
    m.u32(8, e.actor_kind).u32(12, e.actor_id).u16(16, e.slot).u32(18, e.skill_id).u16(22, e.level).f32(26, e.duration);
    for (std::size_t i = 0; i < e.effects.size(); ++i) {
        const std::size_t at = skill_wire_detail::kStatusRecordsAt + skill_wire_detail::kStatusRecordSize * i;
        m.u32(at, e.effects[i].kind).f32(at + 4, e.effects[i].value);
    }
    return m.take();
}

NetMessage hit_result_message(const HitResultEvent& e) {
    MessageBuilder m(skill_msg::kHitResult, skill_msg::kHitResultMin);
    m.u32(8, e.target_kind).u32(12, e.target_id).u16(16, e.attacker_kind).u16(18, e.attacker_id).u32(20, e.flags);
    m.i32(24, e.hp_change);
    return m.take();
}

}  // namespace vanto::net
