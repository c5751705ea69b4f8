#pragma once
// The quest family of the game server: quest start answers, quests entering
// and leaving the in-progress and finished lists, steps and objectives,
// rewards, time-outs and picked-up quest items, each decoded into one
// QuestEvent. The progress record and the step state are wire forms the
// server also sends in the join record's quest lists, so their readers live
// here too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"
#include "platform/error.hpp"

namespace vanto::net {

// A read position over a byte string.
struct ByteCursor {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    std::size_t remaining() const { return position < bytes.size() ? bytes.size() - position : 0; }
};

// The state of the current step of a quest in progress.
struct QuestStepState {
    std::uint32_t version = 0;
    bool talk_done = false;
    bool items_done = false;
    bool monsters_done = false;
    std::uint32_t kill_count = 0;
    bool protect_lost = false;
    bool place_reached = false;
    bool spare = false;
    bool defend_done = false;
    std::uint32_t second_value = 0;
    bool level_reached = false;
    bool operator==(const QuestStepState&) const = default;
};

inline constexpr std::size_t kQuestEntrySizeV1 = 19;
inline constexpr std::size_t kQuestEntrySize = 20;  // version 2 and later

// Reads a step state at the cursor and moves past it.
Result<QuestStepState> read_quest_entry(ByteCursor& cursor);

struct QuestProgress {
    std::uint32_t version = 0;
    std::uint32_t quest_id = 0;
    std::uint32_t value_a = 0;
    std::uint32_t value_b = 0;
    bool completed = false;
    float seconds_run = 0.0f;  // value C
    std::uint32_t current_step = 0;
    std::uint64_t extra_a = 0;  // version 2 and later
    std::uint64_t extra_b = 0;  // version 3
    QuestStepState step;
    bool operator==(const QuestProgress&) const = default;
};

// One progress record (a join-record list entry or the body of a quest
// message); the whole record must be used.
Result<QuestProgress> read_quest_progress(std::span<const std::uint8_t> record);

// The message types of the family.
namespace quest_msg {
inline constexpr std::uint32_t kStartAnswer = 3539;
inline constexpr std::uint32_t kStarted = 3547;
inline constexpr std::uint32_t kNewStep = 3548;
inline constexpr std::uint32_t kRemoved = 3544;
inline constexpr std::uint32_t kEnded = 3546;
inline constexpr std::uint32_t kFinishedRemoved = 3545;
inline constexpr std::uint32_t kTalkDone = 3554;
inline constexpr std::uint32_t kMonsterProgress = 3555;
inline constexpr std::uint32_t kMonsterState = 3556;
inline constexpr std::uint32_t kItemState = 3557;
inline constexpr std::uint32_t kItemStateOther = 3558;
inline constexpr std::uint32_t kPlaceState = 3559;
inline constexpr std::uint32_t kSecondsRun = 3561;
inline constexpr std::uint32_t kTimeOver = 3562;
inline constexpr std::uint32_t kDied = 3563;
inline constexpr std::uint32_t kLeftArea = 4382;
inline constexpr std::uint32_t kLevelReached = 3564;
inline constexpr std::uint32_t kReward = 3565;
inline constexpr std::uint32_t kItemPicked = 3574;
}  // namespace quest_msg

// A monster-progress message carries its kill count from this size on.
inline constexpr std::size_t kQuestKillCountSize = 21;

// What a quest message reports.
enum class QuestEventKind : std::uint8_t {
    start_answer = 0,
    started = 1,
    new_step = 2,
    removed = 3,
    ended = 4,
    finished_removed = 5,
    talk_done = 6,
    monsters = 7,
    items = 8,
    place = 9,
    seconds_run = 10,
    time_over = 11,
    died = 12,
    left_area = 13,
    level_reached = 14,
    reward = 15,
    item_picked = 16,
};

// One decoded quest message. `first` is the quest id (the result code of a
// start answer, the item id of a picked-up item); `second` the step index, the
// bits of the new seconds-run value or the reward result; `third` the new
// value A of a step change, or 1 when a monster message carries a kill count;
// `fourth` that kill count. Started and ended quests carry their whole record.
struct QuestEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 2;
    QuestEventKind kind = QuestEventKind::start_answer;
    bool flag = false;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t third = 0;
    std::uint32_t fourth = 0;
    QuestStepState step;    // new_step only
    QuestProgress progress;  // started and ended only
    bool operator==(const QuestEvent&) const = default;
};

// The least size each type needs; none for a type outside the family.
std::optional<std::size_t> quest_message_least_size(std::uint32_t type);

// The event of one whole message (header included); none for another type, a
// message below its least size, or an embedded record that cannot be read.
std::optional<QuestEvent> decode_quest_message(ByteView message);

void register_quest_family(MessageRegistry& registry);

}  // namespace vanto::net
