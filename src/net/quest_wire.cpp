#include "net/quest_wire.hpp"

#include <fmt/format.h>

#include <array>
#include <cstring>

#include "net/session.hpp"
#include "platform/byte_order.hpp"

namespace vanto::net {

namespace quest_wire_detail {

// The fixed part of a progress record, by record version.
constexpr std::size_t kProgressHeadV1 = 29;
constexpr std::size_t kProgressHeadV2 = 37;
constexpr std::size_t kProgressHeadV3 = 45;

struct LeastSize {
    std::uint32_t type;
    std::size_t size;
    QuestEventKind kind;
};

constexpr std::array<LeastSize, 19> kTypes{{
    {quest_msg::kStartAnswer, 12, QuestEventKind::start_answer},
    {quest_msg::kStarted, 12, QuestEventKind::started},
    {quest_msg::kNewStep, 24, QuestEventKind::new_step},
    {quest_msg::kRemoved, 12, QuestEventKind::removed},
    {quest_msg::kEnded, 12, QuestEventKind::ended},
    {quest_msg::kFinishedRemoved, 12, QuestEventKind::finished_removed},
    {quest_msg::kTalkDone, 16, QuestEventKind::talk_done},
    {quest_msg::kMonsterProgress, 17, QuestEventKind::monsters},
    {quest_msg::kMonsterState, 17, QuestEventKind::monsters},
    {quest_msg::kItemState, 17, QuestEventKind::items},
    {quest_msg::kItemStateOther, 17, QuestEventKind::items},
    {quest_msg::kPlaceState, 17, QuestEventKind::place},
    {quest_msg::kSecondsRun, 16, QuestEventKind::seconds_run},
    {quest_msg::kTimeOver, 12, QuestEventKind::time_over},
    {quest_msg::kDied, 12, QuestEventKind::died},
    {quest_msg::kLeftArea, 12, QuestEventKind::left_area},
    {quest_msg::kLevelReached, 12, QuestEventKind::level_reached},
    {quest_msg::kReward, 16, QuestEventKind::reward},
    {quest_msg::kItemPicked, 12, QuestEventKind::item_picked},
}};

const LeastSize* find_type(std::uint32_t type) {
    for (const LeastSize& t : kTypes)
        if (t.type == type) return &t;
    return nullptr;
}

// The n bytes announced at `count_at`, which start right after the count;
// none when they run past the message.
std::optional<ByteView> counted_bytes(ByteView m, std::size_t count_at) {
    const std::size_t start = count_at + 4;
    const std::uint64_t n = get_u32(m, count_at);
    if (start > m.size() || n > m.size() - start) return std::nullopt;
    return m.subspan(start, static_cast<std::size_t>(n));
}

void queue_quest_message(NetSession& s, ByteView m) {
    if (auto event = decode_quest_message(m)) queue_event(s, std::move(*event));
}

}  // namespace quest_wire_detail

Result<QuestStepState> read_quest_entry(ByteCursor& cursor) {
    const std::uint8_t* p = cursor.bytes.data() + cursor.position;
    const std::size_t left = cursor.remaining();
    if (left < 4) return fail(fmt::format("quest entry too short: {} bytes", left));
    QuestStepState s;
    s.version = platform::load_u32_le(p);
    const std::size_t need = s.version >= 2 ? kQuestEntrySize : kQuestEntrySizeV1;
    if (left < need) {
        return fail(fmt::format("quest entry too short: {} bytes, version {} needs {}", left, s.version, need));
    }
    s.talk_done = p[4] != 0;
    s.items_done = p[5] != 0;
    s.monsters_done = p[6] != 0;
    s.kill_count = platform::load_u32_le(p + 7);
    s.protect_lost = p[11] != 0;
    s.place_reached = p[12] != 0;
    s.spare = p[13] != 0;
    s.defend_done = p[14] != 0;
    s.second_value = platform::load_u32_le(p + 15);
    // A version-1 state predates the level objective: it counts as reached.
    s.level_reached = s.version >= 2 ? p[19] != 0 : true;
    cursor.position += need;
    return s;
}

Result<QuestProgress> read_quest_progress(std::span<const std::uint8_t> record) {
    using namespace quest_wire_detail;
    if (record.size() < 4) return fail(fmt::format("quest progress too short: {} bytes", record.size()));
    QuestProgress q;
    const std::uint8_t* p = record.data();
    q.version = platform::load_u32_le(p);
    if (q.version < 1 || q.version > 3) return fail(fmt::format("quest progress version {}", q.version));
    const std::size_t head = q.version == 1 ? kProgressHeadV1 : q.version == 2 ? kProgressHeadV2 : kProgressHeadV3;
    if (record.size() < head) {
        return fail(fmt::format("quest progress too short: {} bytes, version {} needs {}", record.size(), q.version,
                                head));
    }
    auto u64_at = [&](std::size_t at) {
        return std::uint64_t{platform::load_u32_le(p + at)} | (std::uint64_t{platform::load_u32_le(p + at + 4)} << 32);
    };
    q.quest_id = platform::load_u32_le(p + 4);
    q.value_a = platform::load_u32_le(p + 12);
    q.value_b = platform::load_u32_le(p + 16);
    q.completed = p[20] != 0;
    const std::uint32_t c = platform::load_u32_le(p + 21);
    std::memcpy(&q.seconds_run, &c, sizeof c);
    q.current_step = platform::load_u32_le(p + 25);
    if (q.version >= 2) q.extra_a = u64_at(29);
    if (q.version >= 3) q.extra_b = u64_at(37);
    ByteCursor cursor{record, head};
    auto step = read_quest_entry(cursor);
    if (!step) return fail(step.error());
    q.step = *step;
    if (cursor.remaining() > 0) return fail(fmt::format("{} bytes left after the quest", cursor.remaining()));
    return q;
}

std::optional<std::size_t> quest_message_least_size(std::uint32_t type) {
    const auto* t = quest_wire_detail::find_type(type);
    if (!t) return std::nullopt;
    return t->size;
}

std::optional<QuestEvent> decode_quest_message(ByteView m) {
    using namespace quest_wire_detail;
    const LeastSize* t = find_type(message_type(m));
    if (!t || m.size() < t->size) return std::nullopt;
    QuestEvent e;
    e.kind = t->kind;
    e.first = get_u32(m, 8);
    switch (t->kind) {
        case QuestEventKind::started:
        case QuestEventKind::ended: {
            auto record = counted_bytes(m, 8);
            if (!record) return std::nullopt;
            auto progress = read_quest_progress(*record);
            if (!progress) return std::nullopt;
            e.progress = *progress;
            e.first = progress->quest_id;
            break;
        }
        case QuestEventKind::new_step: {
            e.second = get_u32(m, 12);
            e.third = get_u32(m, 16);
            auto state = counted_bytes(m, 20);
            if (!state) return std::nullopt;
            ByteCursor cursor{*state};
            auto step = read_quest_entry(cursor);
            if (!step) return std::nullopt;
            e.step = *step;
            break;
        }
        case QuestEventKind::talk_done:
            e.second = get_u32(m, 12);
            break;
        case QuestEventKind::monsters:
            e.second = get_u32(m, 12);
            e.flag = get_u8(m, 16) != 0;
            if (t->type == quest_msg::kMonsterProgress && m.size() >= kQuestKillCountSize) {
                e.third = 1;
                e.fourth = get_u32(m, 17);
            }
            break;
        case QuestEventKind::items:
        case QuestEventKind::place:
            e.second = get_u32(m, 12);
            e.flag = get_u8(m, 16) != 0;
            break;
        case QuestEventKind::seconds_run:
        case QuestEventKind::reward:
            e.second = get_u32(m, 12);
            break;
        default:
            break;
    }
    return e;
}

void register_quest_family(MessageRegistry& registry) {
    for (const auto& t : quest_wire_detail::kTypes) {
        registry.add(t.type, t.size, quest_wire_detail::queue_quest_message);
    }
}

}  // namespace vanto::net
