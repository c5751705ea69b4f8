#include "net/world_wire.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "net/session.hpp"
#include "platform/log.hpp"

namespace vanto::net {

namespace world_wire_detail {

constexpr std::size_t kNameWidth = 33;
// Flags of the player record's second byte.
constexpr std::uint8_t kHasLook = 1;
constexpr std::uint8_t kHasThirdText = 2;
constexpr std::uint8_t kHasBuffs = 4;
constexpr std::uint8_t kHasStatuses = 8;
// Places of the player record's later parts.
constexpr std::size_t kWornAt = 900;
constexpr std::size_t kGradesAt = kWornAt + 4 + kMaxWireWorn * 12;
constexpr std::size_t kMountedAt = 1224;
constexpr std::size_t kVehicleItemAt = 1228;
constexpr std::size_t kVehicleAt = 1232;
constexpr std::size_t kWeaponSetAt = 1404;
constexpr std::size_t kSizeBitsAt = 1412;
constexpr std::size_t kListsAt = 1620;
constexpr std::size_t kBuffSize = 12;
constexpr std::size_t kStatusSize = 8;

// A vehicle block at `at`; an error when its values run past the message.
Result<VehicleBlock> read_vehicle_block(ByteView m, std::size_t at) {
    VehicleBlock b;
    b.kind_override = get_u32(m, at);
    for (std::size_t i = 0; i < kWireVehicleParts; ++i) {
        const std::size_t p = at + 4 + i * 12;
        b.parts[i] = {get_u32(m, p), get_u32(m, p + 4), get_u16(m, p + 8), get_u16(m, p + 10)};
    }
    for (std::size_t i = 0; i < kWireVehicleColours; ++i) b.colours[i] = get_u16(m, at + 88 + 2 * i);
    const std::uint32_t count = get_u32(m, at + 112);
    const std::size_t values_at = at + kVehicleBlockSize;
    if (count > kMaxVehicleValues || values_at + std::size_t{count} * 8 > m.size())
        return fail(fmt::format("vehicle block: {} values do not fit", count));
    b.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) b.values.push_back(get_u64(m, values_at + 8 * i));
    return b;
}

void player_appear(NetSession& s, ByteView m) {
    auto record = decode_player_record(m);
    if (!record) {
        log::warn(kLogTarget, "{}: dropped", record.error().message);
        return;
    }
    queue_event(s, PlayerAppearEvent{std::make_unique<PlayerRecord>(std::move(*record))});
}

void creature_appear(NetSession& s, ByteView m) {
    CreatureAppearEvent e;
    e.map_id = get_u32(m, 8);
    e.id = get_u32(m, 12);
    e.class_id = get_u32(m, 16);
    e.position = get_f32x3(m, 20);
    e.facing = get_f32x3(m, 32);
    e.scale = get_f32(m, 44);
    e.points = get_u32(m, 48);
    e.action = get_u32(m, 52);
    e.moving = get_u8(m, 56);
    e.run = get_u8(m, 57);
    e.zurodiv = get_u8(m, 58);
    e.marked = get_u8(m, 59);
    e.current_point = get_f32x3(m, 60);
    e.current_cell = get_u64(m, 72);
    e.target = get_f32x3(m, 80);
    e.zurodiv_u16 = get_u16(m, 92);
    for (std::size_t i = 0; i < 8; ++i) e.zurodiv_bytes[i] = get_u8(m, 96 + i);
    e.zurodiv_u32 = get_u32(m, 104);
    if (!finite_f32x3(e.position) || !finite_f32x3(e.facing) || !finite_f32x3(e.current_point) ||
        !finite_f32x3(e.target)) {
        log::warn(kLogTarget, "creature {} appears at a place that is not a finite number: dropped", e.id);
        return;
    }
    queue_event(s, e);
}

void equip_change(NetSession& s, ByteView m) {
    queue_event(s, EquipChange{get_u32(m, 8), get_u64(m, 12), get_f32(m, 20), get_u32(m, 24), get_u32(m, 28),
                               get_u32(m, 32), get_u8(m, 36)});
}
void weapon_set(NetSession& s, ByteView m) { queue_event(s, WeaponSetChange{get_u32(m, 8), get_u8(m, 12)}); }
void vehicle_booster(NetSession& s, ByteView m) {
    queue_event(s, VehicleBoosterChange{get_u8(m, 8), get_u32(m, 12), get_u8(m, 16)});
}
void vehicle(NetSession& s, ByteView m) {
    auto block = read_vehicle_block(m, 20);
    if (!block) {
        log::warn(kLogTarget, "vehicle of player {}: {}: dropped", get_u32(m, 12), block.error().message);
        return;
    }
    auto record = std::make_unique<VehicleRecord>(VehicleRecord{std::move(*block), get_u32(m, 16)});
    const std::uint32_t refusal =
        m.size() >= world_msg::kVehicleRefusalAt + 4 ? get_u32(m, world_msg::kVehicleRefusalAt) : 0;
    queue_event(s, VehicleChange{get_u8(m, 8), get_u32(m, 12), std::move(record), refusal});
}
void vehicle_part(NetSession& s, ByteView m) {
    queue_event(s, VehiclePartChange{get_u32(m, 8), get_u64(m, 12), get_u32(m, 20), get_u64(m, 24), get_u32(m, 32)});
}
void vehicle_colours(NetSession& s, ByteView m) {
    VehicleColoursChange e;
    for (std::size_t i = 0; i < kWireVehicleColours; ++i) e.colours[i] = get_u16(m, 8 + 2 * i);
    e.id = get_u32(m, 32);
    queue_event(s, e);
}
void state_word(NetSession& s, ByteView m) { queue_event(s, StateWordChange{get_u32(m, 8), get_u32(m, 12)}); }
void styles(NetSession& s, ByteView m) {
    StyleChange e;
    for (std::size_t i = 0; i < 3; ++i) {
        e.flags[i] = get_u16(m, 8 + 4 * i);
        e.values[i] = get_u16(m, 10 + 4 * i);
    }
    e.id = get_u32(m, 20);
    queue_event(s, e);
}
void riding(NetSession& s, ByteView m) {
    queue_event(s, RidingChange{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16), get_u8(m, 20)});
}
// Built in the queue: the list is large.
void leave_view(NetSession& s, ByteView m) {
    const std::uint32_t count = get_u32(m, 8);
    if (std::size_t{count} > (m.size() - 12) / 4) {
        log::warn(kLogTarget, "leave list of {} objects does not fit its message: dropped", count);
        return;
    }
    LeaveView* out = emplace_event<LeaveView>(s);
    if (!out) return;
    for (std::size_t i = 0; i < count; ++i) out->objects.push_back({get_u16(m, 12 + 4 * i), get_u16(m, 14 + 4 * i)});
}
void area_list(NetSession& s, ByteView m) {
    const std::uint32_t count = get_u32(m, 12);
    if (std::size_t{count} > (m.size() - 16) / kWireAreaSize) {
        log::warn(kLogTarget, "area list of {} entries for {} does not fit its message: dropped", count,
                  get_u32(m, 8));
        return;
    }
    AreaListChange* out = emplace_event<AreaListChange>(s);
    if (!out) return;
    out->id = get_u32(m, 8);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = 16 + i * kWireAreaSize;
        out->areas.push_back(
            {{get_f32(m, p), get_f32(m, p + 4), get_f32(m, p + 8), get_f32(m, p + 12)}, get_u32(m, p + 16),
             get_f32(m, p + 20)});
    }
}
void points(NetSession& s, ByteView m) {
    queue_event(s, PointsChange{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16), get_u8(m, 20)});
}
void player_value(NetSession& s, ByteView m) { queue_event(s, PlayerValue{get_u32(m, 8), get_f32(m, 12)}); }
void badge_added(NetSession& s, ByteView m) { queue_event(s, BadgeAdded{get_u32(m, 8)}); }
void contribution(NetSession& s, ByteView m) { queue_event(s, ContributionPoints{get_u64(m, 8)}); }
void activity(NetSession& s, ByteView m) { queue_event(s, ActivityPoints{get_u32(m, 8)}); }
void destiny_box(NetSession& s, ByteView m) { queue_event(s, DestinyBoxSwitch{get_u8(m, 8)}); }
void region_land(NetSession& s, ByteView m) {
    RegionLand e;
    e.kind = get_u8(m, 8);
    for (std::size_t i = 0; i < 4; ++i) e.values[i] = get_u8(m, 9 + i);
    e.region_pvp = get_u8(m, 13);
    e.map_id = get_u32(m, 16);
    e.owner_club = get_u32(m, 20);
    e.badge_version = get_u32(m, 24);
    e.commission_rate = get_f32(m, 28);
    e.owner_name = read_wire_text(m, 32, kNameWidth);
    queue_event(s, std::move(e));
}
void request_result(NetSession& s, ByteView m) { queue_event(s, RequestResult{get_u32(m, 8), get_u32(m, 12)}); }
void map_move_result(NetSession& s, ByteView m) {
    MapMoveResult e;
    const std::uint32_t action = get_u32(m, 8);
    e.action = action < world_msg::kMapMoveActions.size() ? std::string(world_msg::kMapMoveActions[action])
                                                          : fmt::format("move {}", action);
    e.code = static_cast<std::int32_t>(get_u32(m, 12));
    e.map_id = get_u32(m, 16);
    e.position = {get_f32(m, 20), get_f32(m, 24), get_f32(m, 28)};
    queue_event(s, std::move(e));
}
// 1230: the names are read at most their field wide, then cut back to a
// character boundary of the field's size (a Latin-1 name grows when widened).
std::string kill_feed_name(ByteView m, std::size_t at) {
    std::string name = read_wire_text(m, at, world_msg::kKillFeedNameBytes);
    name.resize(utf8_cut_length(name, world_msg::kKillFeedNameBytes));
    return name;
}
void kill_feed(NetSession& s, ByteView m) {
    KillAnnouncement k;
    k.killer_id = get_u32(m, 8);
    k.victim_id = get_u32(m, 12);
    k.killer_class = get_u8(m, 16);
    k.victim_class = get_u8(m, 17);
    k.killer_school = get_u8(m, 18);
    k.victim_school = get_u8(m, 19);
    k.killer_name = kill_feed_name(m, 20);
    k.victim_name = kill_feed_name(m, 20 + world_msg::kKillFeedNameBytes);
    queue_event(s, std::move(k));
}
void third_text(NetSession& s, ByteView m) { queue_event(s, ThirdTextEvent{get_u32(m, 8), read_wire_text(m, 12, kNameWidth)}); }

// Every raw field message is kept whole for the game stage.
void raw_message(NetSession& s, ByteView m) {
    queue_event(s, RawGameMessage{message_type(m) - kGameMsgBase, Bytes(m.begin(), m.end())});
}

}  // namespace world_wire_detail

NetMessage creature_appear_message(const CreatureAppearEvent& e) {
    MessageBuilder m(world_msg::kCreatureAppear, world_msg::kCreatureAppearMin);
    m.u32(8, e.map_id).u32(12, e.id).u32(16, e.class_id);
    for (std::size_t i = 0; i < 3; ++i) {
        m.f32(20 + 4 * i, e.position[i]).f32(32 + 4 * i, e.facing[i]);
        m.f32(60 + 4 * i, e.current_point[i]).f32(80 + 4 * i, e.target[i]);
    }
    m.f32(44, e.scale).u32(48, e.points).u32(52, e.action);
    m.u8(56, e.moving).u8(57, e.run).u8(58, e.zurodiv).u8(59, e.marked);
    m.u64(72, e.current_cell).u16(92, e.zurodiv_u16).u32(104, e.zurodiv_u32);
    for (std::size_t i = 0; i < e.zurodiv_bytes.size(); ++i) m.u8(96 + i, e.zurodiv_bytes[i]);
    return m.take();
}

Result<PlayerRecord> decode_player_record(ByteView m) {
    using namespace world_wire_detail;
    if (m.size() < kPlayerRecordHead) return fail(fmt::format("player record of {} bytes is too short", m.size()));
    PlayerRecord r;
    r.received_length = m.size();
    r.refresh = get_u8(m, 8);
    const std::uint8_t flags = get_u8(m, 9);
    r.id = get_u32(m, 12);
    r.map_id = get_u32(m, 16);
    r.club_id = get_u32(m, 20);
    r.badge_version = get_u32(m, 24);
    r.class_bits = get_u32(m, 28);
    r.points = get_u32(m, 32);
    r.max_points = get_u32(m, 36);
    r.school = get_u16(m, 40);
    r.level = get_u16(m, 42);
    r.position = get_f32x3(m, 44);
    r.facing = get_f32x3(m, 56);
    r.target = get_f32x3(m, 68);
    if (!finite_f32x3(r.position) || !finite_f32x3(r.facing) || !finite_f32x3(r.target))
        return fail(fmt::format("player record id {}: a place that is not a finite number", r.id));
    r.state_word = get_u32(m, 80);
    r.action = get_u32(m, 84);
    r.clip_sub_kind = get_u32(m, 88);
    r.event_byte = get_u8(m, 92);
    r.membership = get_u8(m, 93);
    r.membership_value = get_u16(m, 94);
    for (std::size_t i = 0; i < 3; ++i) r.styles[i] = get_u16(m, 96 + 2 * i);
    r.name = read_wire_text(m, 104, kNameWidth);
    r.second_text = read_wire_text(m, 137, kNameWidth);
    if (flags & kHasThirdText) r.third_text = read_wire_text(m, 170, kNameWidth);
    for (std::size_t i = 0; i < 5; ++i) r.stored_values[i] = get_u32(m, 204 + 4 * i);
    r.has_look = (flags & kHasLook) != 0;
    const auto who = [&] { return fmt::format("player record '{}' id {}", r.name, r.id); };

    if (r.has_look && m.size() >= kPlayerRecordEquipment) {
        const std::uint32_t count = get_u32(m, kWornAt);
        if (count > kMaxWireWorn) return fail(fmt::format("{}: {} equipment entries", who(), count));
        std::vector<WornPart> worn;
        worn.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t p = kWornAt + 4 + 12 * i;
            worn.push_back({get_u32(m, p), get_u32(m, p + 4), get_u16(m, p + 8), get_u16(m, p + 10)});
        }
        std::vector<std::uint8_t> grades(m.begin() + kGradesAt, m.begin() + kGradesAt + count);
        r.worn = std::move(worn);
        r.grades = std::move(grades);
    }
    if (m.size() >= kPlayerRecordVehicle) {
        r.mounted = get_u8(m, kMountedAt);
        r.vehicle_item = get_u32(m, kVehicleItemAt);
        auto block = read_vehicle_block(m, kVehicleAt);
        if (!block) return fail(fmt::format("{}: {}", who(), block.error().message));
        r.vehicle = std::move(*block);
    }
    if (m.size() >= kPlayerRecordWeaponSet) r.weapon_set = get_u8(m, kWeaponSetAt);
    if (m.size() >= kPlayerRecordSize) r.size_bits = get_u32(m, kSizeBitsAt);

    // Where the parts the record carries end: its battlefield tail follows.
    std::size_t end = kPlayerRecordHead;
    for (const std::size_t part : {kPlayerRecordEquipment, kPlayerRecordVehicle, kPlayerRecordWeaponSet, kPlayerRecordSize})
        if (m.size() >= part) end = part;
    if (flags & (kHasBuffs | kHasStatuses)) {
        if (m.size() < kListsAt + 4) return fail(fmt::format("{}: lists flagged but not carried", who()));
        const std::size_t buffs = get_u16(m, kListsAt), statuses = get_u16(m, kListsAt + 2);
        const std::size_t need = kListsAt + 4 + buffs * kBuffSize + statuses * kStatusSize;
        if (need > m.size()) return fail(fmt::format("{}: its lists do not fit the message", who()));
        std::size_t at = kListsAt + 4;
        if (flags & kHasBuffs) {
            std::vector<WireBuff> list;
            list.reserve(buffs);
            for (std::size_t i = 0; i < buffs; ++i, at += kBuffSize)
                list.push_back({get_u16(m, at), get_u16(m, at + 2), get_u32(m, at + 4), get_f32(m, at + 8)});
            r.buffs = std::move(list);
        } else {
            at += buffs * kBuffSize;
        }
        if (flags & kHasStatuses) {
            std::vector<WireStatus> list;
            list.reserve(statuses);
            for (std::size_t i = 0; i < statuses; ++i, at += kStatusSize)
                list.push_back({get_u32(m, at), get_f32(m, at + 4)});
            r.statuses = std::move(list);
        }
        end = need;
    }
    if (m.size() >= end + kPlayerBattlefieldTail)
        r.battlefield = PlayerRecord::BattlefieldTail{get_u8(m, end), get_u64(m, end + 1), get_u32(m, end + 9)};
    return r;
}

NetMessage player_appear_message(const PlayerRecord& r) {
    using namespace world_wire_detail;
    std::size_t size = kPlayerRecordSize;
    const std::size_t buffs = r.buffs ? r.buffs->size() : 0, statuses = r.statuses ? r.statuses->size() : 0;
    if (r.buffs || r.statuses) size = kListsAt + 4 + buffs * kBuffSize + statuses * kStatusSize;
    MessageBuilder m(world_msg::kPlayerAppear, size);
    std::uint8_t flags = 0;
    if (r.has_look) flags |= kHasLook;
    if (r.third_text) flags |= kHasThirdText;
    if (r.buffs) flags |= kHasBuffs;
    if (r.statuses) flags |= kHasStatuses;
    m.u8(8, r.refresh).u8(9, flags).u32(12, r.id).u32(16, r.map_id).u32(20, r.club_id).u32(24, r.badge_version);
    m.u32(28, r.class_bits).u32(32, r.points).u32(36, r.max_points).u16(40, r.school).u16(42, r.level);
    for (std::size_t i = 0; i < 3; ++i)
        m.f32(44 + 4 * i, r.position[i]).f32(56 + 4 * i, r.facing[i]).f32(68 + 4 * i, r.target[i]);
    m.u32(80, r.state_word).u32(84, r.action).u32(88, r.clip_sub_kind);
    m.u8(92, r.event_byte).u8(93, r.membership).u16(94, r.membership_value);
    for (std::size_t i = 0; i < 3; ++i) m.u16(96 + 2 * i, r.styles[i]);
    m.text(104, r.name, kNameWidth - 1).text(137, r.second_text, kNameWidth - 1);
    if (r.third_text) m.text(170, *r.third_text, kNameWidth - 1);
    for (std::size_t i = 0; i < 5; ++i) m.u32(204 + 4 * i, r.stored_values[i]);
    if (r.worn) {
        const std::size_t count = std::min(r.worn->size(), kMaxWireWorn);
        m.u32(kWornAt, static_cast<std::uint32_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            const WornPart& w = (*r.worn)[i];
            const std::size_t p = kWornAt + 4 + 12 * i;
            m.u32(p, w.item_id).u32(p + 4, w.look_item_id).u16(p + 8, w.colour1).u16(p + 10, w.colour2);
            if (r.grades && i < r.grades->size()) m.u8(kGradesAt + i, (*r.grades)[i]);
        }
    }
    m.u8(kMountedAt, r.mounted.value_or(0)).u32(kVehicleItemAt, r.vehicle_item.value_or(0xFFFFFFFFu));
    const VehicleBlock block = r.vehicle.value_or(VehicleBlock{});
    m.u32(kVehicleAt, block.kind_override);
    for (std::size_t i = 0; i < kWireVehicleParts; ++i) {
        const std::size_t p = kVehicleAt + 4 + i * 12;
        const WireVehiclePart& part = block.parts[i];
        m.u32(p, part.item_id).u32(p + 4, part.value).u16(p + 8, part.colour1).u16(p + 10, part.colour2);
    }
    for (std::size_t i = 0; i < kWireVehicleColours; ++i) m.u16(kVehicleAt + 88 + 2 * i, block.colours[i]);
    // The block's values follow it in the record's spare room, as far as they fit.
    const std::size_t values = std::min<std::size_t>(
        {block.values.size(), kMaxVehicleValues, (kWeaponSetAt - kVehicleAt - kVehicleBlockSize) / 8});
    m.u32(kVehicleAt + 112, static_cast<std::uint32_t>(values));
    for (std::size_t i = 0; i < values; ++i) m.u64(kVehicleAt + kVehicleBlockSize + 8 * i, block.values[i]);
    m.u8(kWeaponSetAt, r.weapon_set.value_or(0)).u32(kSizeBitsAt, r.size_bits.value_or(0));
    if (r.buffs || r.statuses) {
        m.u16(kListsAt, static_cast<std::uint16_t>(buffs)).u16(kListsAt + 2, static_cast<std::uint16_t>(statuses));
        std::size_t at = kListsAt + 4;
        for (std::size_t i = 0; i < buffs; ++i, at += kBuffSize) {
            const WireBuff& b = (*r.buffs)[i];
            m.u16(at, b.slot).u16(at + 2, b.level).u32(at + 4, b.skill_id).f32(at + 8, b.duration);
        }
        for (std::size_t i = 0; i < statuses; ++i, at += kStatusSize)
            m.u32(at, (*r.statuses)[i].type).f32(at + 4, (*r.statuses)[i].value);
    }
    return m.take();
}

void register_world_family(MessageRegistry& r) {
    using namespace world_wire_detail;
    namespace w = world_msg;
    r.add(w::kPlayerAppear, kPlayerRecordHead, player_appear);
    r.add(w::kCreatureAppear, w::kCreatureAppearMin, creature_appear);
    r.add(w::kEquipChange, w::kEquipChangeMin, equip_change);
    r.add(w::kWeaponSet, w::kWeaponSetMin, weapon_set);
    r.add(w::kVehicleBooster, w::kVehicleBoosterMin, vehicle_booster);
    r.add(w::kVehicle, w::kVehicleMin, vehicle);
    r.add(w::kVehiclePart, w::kVehiclePartMin, vehicle_part);
    r.add(w::kVehicleColours, w::kVehicleColoursMin, vehicle_colours);
    r.add(w::kStateWord, w::kStateWordMin, state_word);
    r.add(w::kStyles, w::kStylesMin, styles);
    r.add(w::kRiding, w::kRidingMin, riding);
    r.add(w::kLeaveView, w::kLeaveViewMin, leave_view);
    r.add(w::kAreaList, w::kAreaListMin, area_list);
    r.add(w::kPoints, w::kPointsMin, points);
    r.add(w::kPlayerValue, w::kPlayerValueMin, player_value);
    r.add(w::kBadgeAdded, w::kBadgeAddedMin, badge_added);
    r.add(w::kContribution, w::kContributionMin, contribution);
    r.add(w::kActivity, w::kActivityMin, activity);
    r.add(w::kDestinyBox, w::kDestinyBoxMin, destiny_box);
    r.add(w::kRegionLand, w::kRegionLandMin, region_land);
    r.add(w::kRequestResult, w::kRequestResultMin, request_result);
    r.add(w::kMapMoveResult, w::kMapMoveResultMin, map_move_result);
    r.add(w::kThirdText, w::kThirdTextMin, third_text);
    r.add(w::kKillFeed, w::kKillFeedMin, kill_feed);
    for (const RawType& t : kRawGameTypes) r.add(t.type, t.least_size, raw_message);
    register_world_motion(r);
    register_riding_messages(r);
    register_weather_messages(r);
}

namespace world_motion_detail {

void own_reposition(NetSession& s, ByteView m) {
    queue_event(s, OwnReposition{get_u32(m, 8), get_f32x3(m, 12), {get_u32(m, 24), get_u32(m, 28), get_u32(m, 32)}});
}
void killed_in_pk(NetSession& s, ByteView m) { queue_event(s, KilledInPk{read_wire_text(m, 8, 33)}); }
void timed_motion(NetSession& s, ByteView m) { queue_event(s, TimedMotion{get_u32(m, 8), get_u32(m, 12)}); }
void status_add(NetSession& s, ByteView m) {
    StatusAdd e;
    e.status = get_u32(m, 8);
    e.value = get_u32(m, 12);
    for (std::size_t i = 0; i < 8; ++i) e.extra[i] = get_u8(m, 16 + i);
    e.actor_kind = get_u32(m, 24);
    e.actor_id = get_u32(m, 28);
    queue_event(s, e);
}
void status_remove(NetSession& s, ByteView m) {
    queue_event(s, StatusRemove{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16)});
}
void position_correction(NetSession& s, ByteView m) {
    queue_event(s, PositionCorrection{get_u32(m, 8), get_u32(m, 12), get_f32x3(m, 16)});
}
void placement(NetSession& s, ByteView m) { queue_event(s, Placement{get_u32(m, 8), get_u32(m, 12), get_f32x3(m, 16)}); }
void action_at_point(NetSession& s, ByteView m) {
    queue_event(s, ActionAtPoint{get_u32(m, 8), get_u32(m, 12), get_f32x3(m, 16), get_f32(m, 28), get_u16(m, 32),
                                 get_u8(m, 34), get_u8(m, 35), get_u8(m, 36)});
}
// A move whose current point or target is not a finite number is refused.
bool finite_move(std::string_view who, std::uint32_t id, const std::array<float, 3>& current,
                 const std::array<float, 3>& target) {
    if (finite_f32x3(current) && finite_f32x3(target)) return true;
    log::warn(kLogTarget, "{} {} moves to a place that is not a finite number: dropped", who, id);
    return false;
}
void creature_move(NetSession& s, ByteView m) {
    CreatureMove e{get_u32(m, 8), get_u32(m, 12), get_f32x3(m, 16), get_f32x3(m, 28), get_u32(m, 40), get_u8(m, 44)};
    if (finite_move("creature", e.id, e.current, e.target)) queue_event(s, e);
}
void player_move(NetSession& s, ByteView m) {
    PlayerMove e{get_u32(m, 8), get_u32(m, 12), get_f32x3(m, 16), get_f32x3(m, 28)};
    if (finite_move("player", e.id, e.current, e.target)) queue_event(s, e);
}
void actor_motion(NetSession& s, ByteView m) {
    queue_event(s, ActorMotion{get_u32(m, 8), get_u32(m, 12), get_u32(m, 16)});
}
void own_points(NetSession& s, ByteView m) {
    OwnPoints e;
    e.flags = get_u32(m, 8);
    for (std::size_t i = 0; i < 4; ++i) e.pairs[i] = {get_u32(m, 12 + 8 * i), get_u32(m, 16 + 8 * i)};
    e.event_byte = get_u8(m, 44);
    queue_event(s, e);
}

}  // namespace world_motion_detail

void register_world_motion(MessageRegistry& r) {
    using namespace world_motion_detail;
    namespace w = world_msg;
    r.add(w::kOwnReposition, w::kOwnRepositionMin, own_reposition);
    r.add(w::kKilledInPk, w::kKilledInPkMin, killed_in_pk);
    r.add(w::kTimedMotion, w::kTimedMotionMin, timed_motion);
    r.add(w::kStatusAdd, w::kStatusAddMin, status_add);
    r.add(w::kStatusRemove, w::kStatusRemoveMin, status_remove);
    r.add(w::kPositionCorrection, w::kPositionCorrectionMin, position_correction);
    r.add(w::kPlacement, w::kPlacementMin, placement);
    r.add(w::kActionAtPoint, w::kActionAtPointMin, action_at_point);
    r.add(w::kCreatureMove, w::kCreatureMoveMin, creature_move);
    r.add(w::kPlayerMove, w::kPlayerMoveMin, player_move);
    r.add(w::kActorMotion, w::kActorMotionMin, actor_motion);
    r.add(w::kOwnPoints, w::kOwnPointsMin, own_points);
}

namespace riding_wire_detail {
void own_weapon_set(NetSession& s, ByteView m) { queue_event(s, OwnWeaponSet{get_u8(m, 8)}); }
void own_mounted(NetSession& s, ByteView m) { queue_event(s, OwnMounted{get_u8(m, 8)}); }
void vehicle_removed(NetSession& s, ByteView) { queue_event(s, VehicleRemoved{}); }
void ride_answer(NetSession& s, ByteView m) { queue_event(s, RideAnswer{get_u32(m, 8), get_u8(m, 12), get_u8(m, 13)}); }
void vehicle_refused(NetSession& s, ByteView m) { queue_event(s, VehicleRefused{get_u32(m, 8), get_u32(m, 12)}); }
}  // namespace riding_wire_detail

void register_riding_messages(MessageRegistry& r) {
    using namespace riding_wire_detail;
    namespace w = world_msg;
    r.add(w::kOwnWeaponSet, w::kOwnWeaponSetMin, own_weapon_set);
    r.add(w::kOwnMounted, w::kOwnMountedMin, own_mounted);
    r.add(w::kVehicleRemoved, w::kVehicleRemovedMin, vehicle_removed);
    r.add(w::kRideAnswer, w::kRideAnswerMin, ride_answer);
    r.add(w::kVehicleRefused, w::kVehicleRefusedMin, vehicle_refused);
}

namespace weather_wire_detail {
void default_rain(NetSession& s, ByteView m) { queue_event(s, DefaultRain{get_u32(m, 8)}); }
void rain_list(NetSession& s, ByteView m) {
    const std::uint32_t count = get_u32(m, 8);
    if (std::size_t{12} + std::size_t{count} * world_msg::kRainEntrySize > m.size()) {
        log::warn(kLogTarget, "rain list: {} entries do not fit: dropped", count);
        return;
    }
    RainList e;
    e.entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + i * world_msg::kRainEntrySize;
        e.entries.push_back({get_u16(m, at), get_u16(m, at + 2), get_u8(m, at + 4)});
    }
    queue_event(s, std::move(e));
}
void weather_thunder(NetSession& s, ByteView m) {
    queue_event(s, WeatherThunder{get_u32(m, 8), get_u16(m, 12), get_u16(m, 16), get_u16(m, 18)});
}
}  // namespace weather_wire_detail

void register_weather_messages(MessageRegistry& r) {
    using namespace weather_wire_detail;
    namespace w = world_msg;
    r.add(w::kDefaultRain, w::kDefaultRainMin, default_rain);
    r.add(w::kRainList, w::kRainListMin, rain_list);
    r.add(w::kWeatherThunder, w::kWeatherThunderMin, weather_thunder);
}

void send_qbox_toggle(NetSession& session, std::uint32_t on) {
    MessageBuilder b(kQboxToggleType, kQboxToggleSize);
    b.u32(kHeaderSize, on != 0 ? 1u : 0u);
    send_agent(session, b.view());
}

}  // namespace vanto::net
