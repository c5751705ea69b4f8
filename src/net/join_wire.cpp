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
    for (std::size_t i = 0; i < 6; ++i) j.quick_slots[i] = get_u32(m, 220 + 4 * i);
    return j;
}

namespace join_detail {

struct JoinListKind {
    std::size_t entry_size;
    std::size_t max_entries;
};

// List kinds of the join-list message, by number (ours, docs/protocol.md).
std::optional<JoinListKind> join_list_kind(std::uint32_t kind) {
    switch (kind) {
        case 1: return JoinListKind{72, 64};       // equipment
        case 2: return JoinListKind{80, 1024};     // bag
        case 3: return JoinListKind{6, 1024};      // learned skills
        case 4: return JoinListKind{4, 256};       // skill bar
        case 5: return JoinListKind{1, 65536};     // quests in progress
        case 6: return JoinListKind{1, 65536};     // quests finished
        case 7: return JoinListKind{1, 65536};     // buffs
        default: return std::nullopt;
    }
}

}  // namespace join_detail

Result<void> apply_join_list(JoinRecord& j, ByteView m) {
    using join_detail::join_list_kind;
    if (m.size() < msg::kJoinListMin) return fail(fmt::format("join list of {} bytes is too short", m.size()));
    std::uint32_t kind_number = get_u32(m, 8), count = get_u32(m, 12);
    auto kind = join_list_kind(kind_number);
    if (!kind) return fail(fmt::format("join list kind {} is unknown", kind_number));
    std::size_t left = m.size() - 16;
    if (count > left / kind->entry_size)
        return fail(fmt::format("join list claims {} entries in {} bytes", count, left));
    ByteView e = m.subspan(16, count * kind->entry_size);
    auto grow = [&](std::size_t have) { return have + count <= kind->max_entries; };
    switch (kind_number) {
        case 1:
            if (!grow(j.equipment.size())) return fail("join list: too many equipment entries");
            for (std::size_t i = 0; i < count; ++i) std::copy_n(e.data() + 72 * i, 72, j.equipment.emplace_back().data());
            break;
        case 2:
            if (!grow(j.bag.size())) return fail("join list: too many bag entries");
            for (std::size_t i = 0; i < count; ++i) std::copy_n(e.data() + 80 * i, 80, j.bag.emplace_back().data());
            break;
        case 3:
            if (!grow(j.skills.size())) return fail("join list: too many skills");
            for (std::size_t i = 0; i < count; ++i) j.skills.push_back({get_u32(e, 6 * i), get_u16(e, 6 * i + 4)});
            break;
        case 4:
            if (!grow(j.skill_bar.size())) return fail("join list: too many skill-bar entries");
            for (std::size_t i = 0; i < count; ++i) j.skill_bar.push_back(get_u32(e, 4 * i));
            break;
        default: {
            Bytes& target = kind_number == 5 ? j.quests_in_progress : kind_number == 6 ? j.quests_finished : j.buffs;
            if (!grow(target.size())) return fail("join list: too many bytes");
            target.insert(target.end(), e.begin(), e.end());
        }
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
