#include "net/join_wire.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "net/protocol.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"

namespace vanto::net {

std::optional<JoinRecord> decode_join_answer(ByteView m) {
    if (m.size() < msg::kCharJoinAnswerMin) return std::nullopt;
    JoinRecord j;
    j.character_id = get_u32(m, 8);
    j.map_id = get_u32(m, 12);
    j.position = {get_f32(m, 16), get_f32(m, 20), get_f32(m, 24)};
    j.class_bits = get_u32(m, 28);
    j.school = get_u16(m, 32);
    j.level = get_u16(m, 34);
    j.styles = {get_u16(m, 36), get_u16(m, 38), get_u16(m, 40)};
    j.style_extra = get_u32(m, 44);
    j.name = read_wire_text(m, 48, 34);
    j.club_name = read_wire_text(m, 82, 34);
    j.club_id = get_u32(m, 116);
    j.second_text = read_wire_text(m, 120, 34);
    j.bag_value = get_u16(m, 154);
    j.money = get_u64(m, 156);
    j.experience = get_u64(m, 164);
    j.experience_max = get_u64(m, 172);
    j.skill_points = get_i32(m, 180);
    j.attribute_points = get_u16(m, 184);
    j.active_slot = get_u16(m, 186);
    for (std::size_t i = 0; i < 8; ++i) j.points[i] = get_u32(m, 188 + 4 * i);
    for (std::size_t i = 0; i < 6; ++i) j.quick_slots[i].item_id = get_u32(m, 220 + 4 * i);
    // The account level follows the fixed part when the server sends it.
    if (m.size() >= kUserLevelAt + 4) j.user_level = get_u32(m, kUserLevelAt);
    return j;
}

namespace join_detail {

struct JoinListKind {
    const char* name;
    std::size_t entry_size;  // the least bytes of one entry
    std::size_t max_entries;
};

std::optional<JoinListKind> join_list_kind(std::uint32_t kind) {
    switch (static_cast<JoinList>(kind)) {
        case JoinList::equipment: return JoinListKind{"equipment", 72, kMaxJoinEquipment};
        case JoinList::bag: return JoinListKind{"bag", 80, kMaxJoinBag};
        case JoinList::skills: return JoinListKind{"learned skills", 6, kMaxJoinSkills};
        case JoinList::skill_bar: return JoinListKind{"skill bar", 4, kMaxJoinSkillBar};
        case JoinList::quests_in_progress: return JoinListKind{"quests in progress", 2, kMaxJoinQuests};
        case JoinList::quests_finished: return JoinListKind{"finished quests", 2, kMaxJoinQuests};
        case JoinList::buffs: return JoinListKind{"buffs", 1, kMaxJoinBuffs};
        case JoinList::club: return JoinListKind{"club", 8, 1};
        case JoinList::map_marks: return JoinListKind{"map marks", 32, 1};
        case JoinList::codex_in_progress: return JoinListKind{"codex in progress", 4, kMaxJoinCodex};
        case JoinList::codex_completed: return JoinListKind{"codex completed", 4, kMaxJoinCodex};
        case JoinList::badges: return JoinListKind{"badges", 4, kMaxJoinBadges};
        case JoinList::points: return JoinListKind{"points", 8, 1};
        case JoinList::quick_slots: return JoinListKind{"quick slots", 8, 6};
        case JoinList::locker_extras: return JoinListKind{"locker extras", kLockerExtrasEntry, 1};
    }
    return std::nullopt;
}

// A cursor over a part's entries that refuses any read past them.
struct Entries {
    ByteView bytes;
    std::size_t at = 0;
    bool take(std::size_t n) {
        if (n > bytes.size() - at) return false;
        at += n;
        return true;
    }
};

// Byte strings: u16 length, then the bytes.
Result<std::vector<Bytes>> read_byte_strings(Entries& e, std::size_t count, std::string_view name) {
    std::vector<Bytes> out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = e.at;
        if (!e.take(2)) return fail(fmt::format("join list {}: entry {} is cut off", name, i));
        const std::size_t n = get_u16(e.bytes, start);
        if (!e.take(n)) return fail(fmt::format("join list {}: entry {} is cut off", name, i));
        out.emplace_back(e.bytes.begin() + static_cast<std::ptrdiff_t>(start + 2),
                         e.bytes.begin() + static_cast<std::ptrdiff_t>(start + 2 + n));
    }
    return out;
}

// Buffs: u8 present; when 1: u32 skill id, f32 time, u16 level, u16 value
// count, that many u64 values.
Result<std::vector<std::optional<JoinRecord::Buff>>> read_buffs(Entries& e, std::size_t count) {
    std::vector<std::optional<JoinRecord::Buff>> out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = e.at;
        if (!e.take(1)) return fail(fmt::format("join list buffs: entry {} is cut off", i));
        if (get_u8(e.bytes, start) == 0) {
            out.emplace_back();
            continue;
        }
        const std::size_t head = e.at;
        if (!e.take(12)) return fail(fmt::format("join list buffs: entry {} is cut off", i));
        JoinRecord::Buff b;
        b.skill_id = get_u32(e.bytes, head);
        b.time = get_f32(e.bytes, head + 4);
        b.level = get_u16(e.bytes, head + 8);
        const std::size_t values = get_u16(e.bytes, head + 10);
        if (values > kMaxBuffValues) return fail(fmt::format("join list buffs: entry {} has {} values", i, values));
        const std::size_t at = e.at;
        if (!e.take(8 * values)) return fail(fmt::format("join list buffs: entry {} is cut off", i));
        for (std::size_t v = 0; v < values; ++v) b.values.push_back(get_u64(e.bytes, at + 8 * v));
        out.emplace_back(std::move(b));
    }
    return out;
}

template <class T>
void append(std::vector<T>& to, std::vector<T>&& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace join_detail

Result<void> apply_join_list(JoinRecord& j, ByteView m) {
    using namespace join_detail;
    if (m.size() < msg::kJoinListMin) return fail(fmt::format("join list of {} bytes is too short", m.size()));
    const std::uint32_t kind_number = get_u32(m, 8), count = get_u32(m, 12);
    const auto kind = join_list_kind(kind_number);
    if (!kind) return fail(fmt::format("join list kind {} is unknown", kind_number));
    const std::size_t left = m.size() - 16;
    if (count > left / kind->entry_size)
        return fail(fmt::format("join list {} claims {} entries in {} bytes", kind->name, count, left));
    const auto grow = [&](std::size_t have) -> Result<void> {
        if (have + count > kind->max_entries)
            return fail(fmt::format("join list {}: more than {} entries", kind->name, kind->max_entries));
        return {};
    };
    ByteView e = m.subspan(16);
    Entries entries{e};
    // The single records and the quick slots replace what they hold.
    if (kind->max_entries <= 6)
        if (auto r = grow(0); !r) return r;
    switch (static_cast<JoinList>(kind_number)) {
        case JoinList::equipment:
            if (auto r = grow(j.equipment.size()); !r) return r;
            for (std::size_t i = 0; i < count; ++i) std::copy_n(e.data() + 72 * i, 72, j.equipment.emplace_back().data());
            break;
        case JoinList::bag:
            if (auto r = grow(j.bag.size()); !r) return r;
            for (std::size_t i = 0; i < count; ++i) std::copy_n(e.data() + 80 * i, 80, j.bag.emplace_back().data());
            break;
        case JoinList::skills:
            if (auto r = grow(j.skills.size()); !r) return r;
            for (std::size_t i = 0; i < count; ++i) j.skills.push_back({get_u32(e, 6 * i), get_u16(e, 6 * i + 4)});
            break;
        case JoinList::skill_bar:
            if (auto r = grow(j.skill_bar.size()); !r) return r;
            for (std::size_t i = 0; i < count; ++i) j.skill_bar.push_back(get_u32(e, 4 * i));
            break;
        case JoinList::quests_in_progress:
        case JoinList::quests_finished: {
            auto& target = kind_number == 5 ? j.quests_in_progress : j.quests_finished;
            if (auto r = grow(target.size()); !r) return r;
            auto read = read_byte_strings(entries, count, kind->name);
            if (!read) return fail(read.error());
            append(target, std::move(*read));
            break;
        }
        case JoinList::buffs: {
            if (auto r = grow(j.buffs.size()); !r) return r;
            auto read = read_buffs(entries, count);
            if (!read) return fail(read.error());
            append(j.buffs, std::move(*read));
            break;
        }
        case JoinList::club:
            if (count == 1) j.club = {get_u32(e, 0), get_u32(e, 4)};
            break;
        case JoinList::map_marks:
            if (count == 1)
                j.map_marks = {get_u32(e, 0),  get_u32(e, 4),  get_u32(e, 8),  get_u32(e, 12),
                               get_u32(e, 16), {get_f32(e, 20), get_f32(e, 24), get_f32(e, 28)}};
            break;
        case JoinList::codex_in_progress:
        case JoinList::codex_completed:
        case JoinList::badges: {
            auto& target = kind_number == 10 ? j.codex_in_progress : kind_number == 11 ? j.codex_completed : j.badges;
            if (auto r = grow(target.size()); !r) return r;
            for (std::size_t i = 0; i < count; ++i) target.push_back(get_u32(e, 4 * i));
            break;
        }
        case JoinList::locker_extras:
            if (count == 1) {
                for (std::size_t i = 0; i < 4; ++i) {
                    JoinRecord::LockerTerm& t = i < 3 ? j.locker.rentals[i] : j.locker.premium;
                    t = {get_u8(e, 9 * i), get_u64(e, 9 * i + 1)};
                }
                j.locker.lock_enabled = get_u8(e, 36);
                j.locker.locked = get_u8(e, 37);
            }
            break;
        case JoinList::points:
            if (count == 1) {
                j.contribution_points = get_u32(e, 0);
                j.activity_points = get_u32(e, 4);
            }
            break;
        case JoinList::quick_slots:
            for (std::size_t i = 0; i < count; ++i) j.quick_slots[i] = {get_u32(e, 8 * i), get_u32(e, 8 * i + 4)};
            break;
    }
    return {};
}

namespace join_detail {

// Each runs on the game server's connection, on a message at least as long as
// its registered least size.
void join_answer(NetSession& s, ByteView m) {
    if (auto j = decode_join_answer(m)) s.join_answer = std::make_unique<JoinRecord>(std::move(*j));
}

void join_list(NetSession& s, ByteView m) {
    if (!s.join_answer) {
        log::debug(kLogTarget, "join list without a join answer: dropped");
    } else if (auto r = apply_join_list(*s.join_answer, m); !r) {
        log::warn(kLogTarget, "{}: dropped", r.error().message);
    }
}

void game_complete(NetSession& s, ByteView) {
    if (!s.join_answer) {
        log::warn(kLogTarget, "game complete without a join answer: dropped");
        return;
    }
    s.game_mode = true;
    queue_event(s, GameComplete{std::move(s.join_answer)});
}

void join_failed(NetSession& s, ByteView m) {
    forget_field_order(s);
    drop_join_answer(s);
    queue_event(s, JoinFailed{get_u32(m, 8)});
}

}  // namespace join_detail

void register_join_family(MessageRegistry& r) {
    using namespace join_detail;
    r.add(msg::kCharJoinAnswer, msg::kCharJoinAnswerMin, join_answer, MessageRoute::agent);
    r.add(msg::kJoinList, msg::kJoinListMin, join_list, MessageRoute::agent);
    r.add(msg::kGameComplete, kHeaderSize, game_complete, MessageRoute::agent);
    r.add(msg::kJoinFailed, msg::kJoinFailedMin, join_failed, MessageRoute::agent);
}

}  // namespace vanto::net
