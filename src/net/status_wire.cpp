#include "net/status_wire.hpp"

#include <utility>

#include "net/session.hpp"

namespace vanto::net {

namespace status_wire_detail {

using namespace status_msg;

void badge(NetSession& s, ByteView m) { queue_event(s, BadgeChanged{read_wire_text(m, 12, kBadgeNameBytes), get_u32(m, 8)}); }
void attributes(NetSession& s, ByteView m) {
    AttributesApplied e;
    for (std::size_t i = 0; i < e.increments.size(); ++i) e.increments[i] = get_u16(m, 12 + 2 * i);
    e.remaining = get_u32(m, 24);
    queue_event(s, e);
}
void attribute(NetSession& s, ByteView m) {
    queue_event(s, AttributeApplied{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16)});
}
void info(NetSession& s, ByteView m) {
    if (auto a = read_character_info(m)) queue_event(s, std::move(*a));
}
void revive_item(NetSession& s, ByteView m) { queue_event(s, ReviveItemResult{get_u32(m, 8)}); }
void revive_refused(NetSession& s, ByteView) { queue_event(s, ReviveRefused{}); }
void probe_answer(NetSession& s, ByteView) { queue_event(s, ProbeAnswer{}); }
void server_time(NetSession& s, ByteView m) { queue_event(s, ServerTime{get_u64(m, 8)}); }
void bonus_values(NetSession& s, ByteView m) {
    BonusTimeValues e;
    for (std::size_t i = 0; i < e.bytes.size(); ++i) e.bytes[i] = get_u8(m, 8 + i);
    e.value = get_f32(m, 16);
    queue_event(s, e);
}
void bonus_info(NetSession& s, ByteView m) {
    BonusTimeNews e{.kind = BonusTimeKind::info};
    e.min_level = get_u32(m, 8);
    e.max_level = get_u32(m, 12);
    e.charge_seconds = static_cast<std::int32_t>(get_u32(m, 16));
    e.bonus_seconds = static_cast<std::int32_t>(get_u32(m, 20));
    if (m.size() >= kBonusTimeInfoRates) {
        e.exp_rate = get_f32(m, 24);
        e.item_rate = get_f32(m, 28);
    }
    queue_event(s, e);
}
void bonus_ended(NetSession& s, ByteView) { queue_event(s, BonusTimeNews{.kind = BonusTimeKind::ended}); }
void bonus_starts(NetSession& s, ByteView m) {
    BonusTimeNews e{.kind = BonusTimeKind::bonus_starts};
    e.start_time = static_cast<std::int64_t>(get_u64(m, 8));
    if (m.size() >= kBonusTimeStartsRates) {
        e.exp_rate = get_f32(m, 16);
        e.item_rate = get_f32(m, 20);
    }
    queue_event(s, e);
}
void charge_starts(NetSession& s, ByteView m) {
    BonusTimeNews e{.kind = BonusTimeKind::charge_starts};
    if (m.size() >= kBonusChargeStartsTime) e.start_time = static_cast<std::int64_t>(get_u64(m, 8));
    queue_event(s, e);
}
void bonus_state(NetSession& s, ByteView m) {
    BonusTimeNews e{.kind = BonusTimeKind::state};
    e.active = get_u8(m, 8) != 0;
    e.start_time = static_cast<std::int64_t>(get_u64(m, 9));
    e.charge_seconds = static_cast<std::int32_t>(get_u32(m, 17));
    e.bonus_seconds = static_cast<std::int32_t>(get_u32(m, 21));
    e.min_level = get_u32(m, 25);
    e.max_level = get_u32(m, 29);
    queue_event(s, e);
}
void stat_points(NetSession& s, ByteView m) { queue_event(s, StatPointsSet{get_u16(m, 8)}); }
void hostile_added(NetSession& s, ByteView m) {
    queue_event(s, HostileClubAdded{read_wire_text(m, 14, kTextBytes), get_u32(m, 8), get_u8(m, 12), get_u8(m, 13)});
}
void hostile_removed(NetSession& s, ByteView m) { queue_event(s, HostileClubRemoved{get_u32(m, 8)}); }
void brightness(NetSession& s, ByteView m) { queue_event(s, BrightnessSet{get_u32(m, 8)}); }
void living(NetSession& s, ByteView m) { queue_event(s, LivingSet{get_u32(m, 8)}); }
void free_pk_schools(NetSession& s, ByteView m) { queue_event(s, FreePkOtherSchools{get_u8(m, 8)}); }
void free_pk(NetSession& s, ByteView m) { queue_event(s, FreePkSet{nullptr, get_u8(m, 8), get_u8(m, 9)}); }
void skill_learn(NetSession& s, ByteView m) { queue_event(s, SkillLearnResult{get_u32(m, 8), get_u32(m, 12)}); }
void skill_points(NetSession& s, ByteView m) { queue_event(s, SkillPointsSet{get_u32(m, 8)}); }
void kill_streak(NetSession& s, ByteView m) {
    queue_event(s, KillStreak{get_u32(m, 8), get_u32(m, 12), get_f32(m, 16), get_u8(m, 20)});
}
void workshop_reply(NetSession& s, ByteView m) {
    queue_event(s, WorkshopItemReply{read_wire_text(m, 24, kTextBytes), get_u32(m, 8), get_u32(m, 12), get_u16(m, 16),
                                     get_u16(m, 18), get_u32(m, 20)});
}
void respawn_result(NetSession& s, ByteView m) {
    queue_event(s, RespawnPointResult{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16)});
}
void respawn_mark(NetSession& s, ByteView m) { queue_event(s, RespawnMarkSet{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16)}); }
void recall_mark(NetSession& s, ByteView m) {
    queue_event(s, RecallMarkSet{get_u32(m, 8), get_u32(m, 12), {get_f32(m, 16), get_f32(m, 20), get_f32(m, 24)}});
}
void exp_loss(NetSession& s, ByteView m) { queue_event(s, ExpLoss{get_u64(m, 8)}); }
void level_up(NetSession& s, ByteView m) { queue_event(s, LevelUp{get_u32(m, 8), get_u16(m, 12), get_u16(m, 14)}); }

}  // namespace status_wire_detail

std::optional<CharacterInfoAnswer> read_character_info(ByteView m) {
    namespace l = info_layout;
    CharacterInfoAnswer answer;
    if (m.size() < 12) return answer;  // result 0, no profile
    answer.flag = get_u32(m, 8);
    if (answer.flag != l::kResultProfile) return answer;
    if (m.size() < l::kShortSize) return std::nullopt;
    const std::size_t s = m.size() >= l::kLongSize ? 4 : 0;
    const std::size_t name_bytes = s != 0 ? 36 : 33;
    auto r = std::make_unique<CharacterInfoRecord>();
    r->character_number = get_u32(m, 12);
    r->id = get_u32(m, 16);
    r->name = read_wire_text(m, 20, name_bytes);
    r->class_bits = get_u32(m, 56);
    r->school = get_u16(m, 60);
    for (std::size_t i = 0; i < 3; ++i) r->kept[i] = get_u16(m, 62 + 2 * i);
    r->level = get_u16(m, 68);
    r->club_name = read_wire_text(m, 70, name_bytes);
    r->attack_min = get_u32(m, 104 + s);
    r->attack_max = get_u32(m, 108 + s);
    r->hp = get_u16(m, 112 + s);
    r->mp = get_u16(m, 114 + s);
    r->sp = get_u16(m, 116 + s);
    r->equipment.reserve(l::kItemRecords);
    for (std::size_t i = 0; i < l::kItemRecords; ++i) {
        const std::size_t at = l::kItemsAt + i * kBagRecordSize;
        r->equipment.push_back(read_item_record(m.subspan(at), kBagRecordSize).value_or(empty_item_record()));
    }
    for (std::size_t i = 0; i < l::kAttributes; ++i) r->attributes[i] = get_u16(m, 1804 + 2 * i);
    for (std::size_t i = 0; i < 3; ++i) r->skill_power[i] = get_u16(m, 1816 + 2 * i);
    for (std::size_t i = 0; i < 5; ++i) r->resistances[i] = get_i16(m, 1822 + 2 * i);
    r->defense = get_u32(m, 1832);
    r->hit_rate = get_u32(m, 1836);
    r->avoid_rate = get_u32(m, 1840);
    r->second_weapon_set = get_u8(m, 1844);
    r->private_flag = get_u8(m, 1845);
    r->badge_name = read_wire_text(m, 1846, name_bytes);
    r->extra = get_f32(m, 1880 + s);
    answer.record = std::move(r);
    return answer;
}

void register_status_family(MessageRegistry& r) {
    using namespace status_wire_detail;
    r.add(kAttributesApplied, kHeaderSize, attributes);
    r.add(kAttributeApplied, kHeaderSize, attribute);
    r.add(kBadgeAnswer, kBadgeAnswerMin, badge);
    r.add(kCharacterInfo, kHeaderSize, info);
    r.add(kReviveItemResult, 12, revive_item);
    r.add(kReviveRefused, kHeaderSize, revive_refused);
    r.add(kProbeAnswer, kHeaderSize, probe_answer);
    r.add(kServerTime, 16, server_time);
    r.add(kBonusTimeValues, 20, bonus_values);
    r.add(kBonusTimeInfo, kBonusTimeInfoMin, bonus_info);
    r.add(kBonusTimeEnded, kBonusTimeEndedMin, bonus_ended);
    r.add(kBonusTimeStarts, kBonusTimeStartsMin, bonus_starts);
    r.add(kBonusChargeStarts, kBonusChargeStartsMin, charge_starts);
    r.add(kBonusTimeState, kBonusTimeStateMin, bonus_state);
    r.add(kStatPoints, 10, stat_points);
    r.add(kHostileClubAdded, 14 + kTextBytes, hostile_added);
    r.add(kHostileClubRemoved, 12, hostile_removed);
    r.add(kBrightness, 12, brightness);
    r.add(kLiving, 12, living);
    r.add(kFreePkOtherSchools, 9, free_pk_schools);
    r.add(kFreePk, 10, free_pk);
    r.add(kSkillLearnResult, 16, skill_learn);
    r.add(kSkillPoints, 12, skill_points);
    r.add(kKillStreak, 21, kill_streak);
    r.add(kWorkshopItemReply, 24 + kTextBytes, workshop_reply);
    r.add(kRespawnPointResult, 20, respawn_result);
    r.add(kRespawnMark, 20, respawn_mark);
    r.add(kRecallMark, 28, recall_mark);
    r.add(kExpLoss, 16, exp_loss);
    r.add(kLevelUp, 16, level_up);
}

void send_info_request(NetSession& session, std::uint32_t id) {
    MessageBuilder b(status_msg::kInfoRequest, status_msg::kInfoRequestSize);
    b.u32(8, id);
    send_field(session, b.view());
}

NetMessage level_up_message(const LevelUp& e) {
    MessageBuilder m(status_msg::kLevelUp, 16);
    m.u32(8, e.skill_points).u16(12, e.level).u16(14, e.stat_points);
    return m.take();
}

}  // namespace vanto::net
