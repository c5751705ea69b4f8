#pragma once
// Quest definitions: the descriptor-driven decoding of the quest files under
// data/glogic/quest, the quest list that names them and the translated texts of
// data/gui/queststrtable.xml. The progress records the server sends are read
// by the quest family of the protocol (net/quest_wire).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "data/keys.hpp"
#include "data/sfile.hpp"
#include "platform/error.hpp"

namespace vanto::rules {

inline constexpr std::string_view kQuestLog = "VantoClient::quest";

// Limits of the quest file fields.
inline constexpr std::uint32_t kMaxQuestTextLength = 0xFFFFF;
inline constexpr std::uint32_t kMaxQuestListCount = 4095;  // gift items and id lists
inline constexpr std::uint32_t kMaxQuestSteps = 255;
// The step layout of ours (no real file uses this step version): every field
// of QuestStep in its order; see docs/rules-tables.md. Replaceable once the
// game's own step layouts are known.
inline constexpr std::uint32_t kOwnQuestStepVersion = 0x7F01;
// Quest slots 0..14; slot 0 is read and dropped.
inline constexpr std::size_t kQuestSlotCount = 15;
// The slot whose byte opens or closes the bracketed part (types 11 and 12).
inline constexpr std::uint8_t kQuestBracketSlot = 14;

// Value kinds of a quest file field, by the descriptor's type code.
enum class QuestFieldType : std::uint8_t {
    u32 = 0,
    u16 = 1,
    u8 = 2,
    i32 = 3,
    text = 4,
    u64 = 5,
    gift_items = 6,
    id_list = 7,
    skipped_block = 8,
    steps = 9,
    bracket_open = 11,
    bracket_close = 12,
};

// One 16-byte descriptor: type code, target slot, six zero bytes, parameter.
struct QuestFieldDescriptor {
    std::uint8_t type = 0;
    std::uint8_t slot = 0;
    std::uint64_t parameter = 0;
    friend bool operator==(const QuestFieldDescriptor&, const QuestFieldDescriptor&) = default;
};

// What one descriptor reads: u8, u16, u32 and i32 (as its bit pattern) come as u32.
using QuestFieldValue = std::variant<std::uint32_t, std::uint64_t, std::string, std::vector<std::uint32_t>>;

// Receives each (slot, value) pair in file order.
class QuestFieldSink {
public:
    virtual ~QuestFieldSink() = default;
    virtual void set_field(std::uint8_t slot, QuestFieldValue value) = 0;
};

// One quest item of a step and the monsters that drop it.
struct QuestStepItem {
    std::uint32_t item_id = 0xFFFFFFFFu;
    std::vector<std::uint32_t> dropped_by;  // crow ids
    bool operator==(const QuestStepItem&) const = default;
};

// One step of a quest. Ids of 0xFFFFFFFF (-1) mark an absent objective.
struct QuestStep {
    std::string title;
    std::string description;
    std::vector<QuestStepItem> quest_items;
    std::uint32_t talk_npc = 0xFFFFFFFFu;
    std::string talk_text;
    std::uint32_t kill_crow = 0xFFFFFFFFu;
    std::uint32_t kill_count = 0;
    std::string kill_text;
    std::string items_text;
    std::uint32_t protect_id = 0xFFFFFFFFu;
    std::string protect_text;
    std::uint32_t reach_map = 0xFFFFFFFFu;
    std::uint16_t reach_x = 0;
    std::uint16_t reach_z = 0;
    std::uint16_t reach_radius = 0;
    std::string reach_text;
    std::uint32_t defend_id = 0xFFFFFFFFu;
    std::string defend_text;
    std::int16_t required_level = -1;

    // Every slot value as read, for the step fields no reader names yet.
    std::array<std::optional<QuestFieldValue>, kQuestSlotCount> slots{};

    bool operator==(const QuestStep&) const = default;
};

// One quest as read from its file. The quest id comes from the quest list.
struct QuestDefinition {
    std::uint32_t id = 0;
    std::string title;        // slot 1
    std::string description;  // slot 2
    std::vector<QuestStep> steps;
    // Slots 3, 4, 5, 7, 9, 10, 11 (u32), 6 (flag: non-zero), 8 (u32 or u64 by version),
    // 14 (the bracket byte); zero when the file's version does not carry them.
    std::array<std::uint64_t, kQuestSlotCount> values{};
    std::vector<std::uint32_t> gift_items;  // slot 12: item ids
    std::vector<std::uint32_t> id_list;     // slot 13

    std::uint64_t value(std::uint8_t slot) const { return slot < values.size() ? values[slot] : 0; }
    bool flag6() const { return values[6] != 0; }

    bool operator==(const QuestDefinition&) const = default;
};

// What the quest record's raw slots mean (ours, see docs/rules-tables.md): the
// rewards, cost, flags, time limit and no-death flag the quest windows show.
namespace quest_slot {
inline constexpr std::uint8_t kTimeLimit = 3;    // minutes, 0 = none
inline constexpr std::uint8_t kRewardGold = 4;
inline constexpr std::uint8_t kSkillPoints = 5;
inline constexpr std::uint8_t kNoDeath = 6;      // non-zero: the quest fails on death
inline constexpr std::uint8_t kStatPoints = 7;
inline constexpr std::uint8_t kRewardExp = 8;    // u32 or u64 by version
inline constexpr std::uint8_t kCost = 9;         // gold, 0 = none
inline constexpr std::uint8_t kFlags = 10;       // u8: 0x08 may be given up
}  // namespace quest_slot
// Reward items are slot 12 (gift_items), reward skills slot 13 (id_list).
inline constexpr std::uint8_t kQuestMayGiveUp = 0x08;

inline std::uint8_t quest_flags(const QuestDefinition& q) { return static_cast<std::uint8_t>(q.value(quest_slot::kFlags)); }
inline bool quest_may_give_up(const QuestDefinition& q) { return (quest_flags(q) & kQuestMayGiveUp) != 0; }
inline std::uint32_t quest_time_limit_minutes(const QuestDefinition& q) {
    return static_cast<std::uint32_t>(q.value(quest_slot::kTimeLimit));
}
inline std::uint32_t quest_cost(const QuestDefinition& q) { return static_cast<std::uint32_t>(q.value(quest_slot::kCost)); }
inline bool quest_no_death(const QuestDefinition& q) { return q.value(quest_slot::kNoDeath) != 0; }
inline std::uint32_t quest_reward_gold(const QuestDefinition& q) {
    return static_cast<std::uint32_t>(q.value(quest_slot::kRewardGold));
}
inline std::int64_t quest_reward_exp(const QuestDefinition& q) {
    return static_cast<std::int64_t>(q.value(quest_slot::kRewardExp));
}
inline std::uint32_t quest_skill_points(const QuestDefinition& q) {
    return static_cast<std::uint32_t>(q.value(quest_slot::kSkillPoints));
}
inline std::uint32_t quest_stat_points(const QuestDefinition& q) {
    return static_cast<std::uint32_t>(q.value(quest_slot::kStatPoints));
}
inline const std::vector<std::uint32_t>& quest_reward_items(const QuestDefinition& q) { return q.gift_items; }
inline const std::vector<std::uint32_t>& quest_reward_skills(const QuestDefinition& q) { return q.id_list; }

// Feeds the values of a quest file into a definition: slot 1 title, 2 description,
// 12 gift items, 13 the id list, other numbers into `values`; slot 0 is dropped.
class QuestDefinitionSink final : public QuestFieldSink {
public:
    explicit QuestDefinitionSink(QuestDefinition& definition) : definition_(definition) {}
    void set_field(std::uint8_t slot, QuestFieldValue value) override;

private:
    QuestDefinition& definition_;
};

// Reads one value per descriptor and hands it to `sink`; type 9 reads the step
// list into `steps`. Stops at the first error, whose message names the file.
Result<void> decode_field_list(data::SerialFile& file, std::span<const QuestFieldDescriptor> descriptors,
                               QuestFieldSink& sink, std::vector<QuestStep>& steps);

// The descriptor list of a quest file version; none for a refused version.
std::optional<std::span<const QuestFieldDescriptor>> quest_descriptors(std::uint32_t version);
// The descriptor list of a step version; none for a version with no known layout.
std::optional<std::span<const QuestFieldDescriptor>> quest_step_descriptors(std::uint32_t version);

// A whole quest file: header, encode type Old over the body, u32 version, the
// fields of that version, nothing left over. The id stays 0 (the list gives it).
Result<QuestDefinition> read_quest_file(std::vector<std::uint8_t> bytes, std::string_view file_name, const data::DataKeys& keys);

// The quest file of `definition` in the layout of `version` (header, then the
// plain body: callers scramble it with the Old encode table from offset 132).
// Slot values are cut to each field's width; steps are written in the step
// layout of ours. Fails for a refused version and for gift items in version 514.
Result<std::vector<std::uint8_t>> write_quest_file(const QuestDefinition& definition, std::uint32_t version);

// One usable line of quest.lst.
struct QuestListEntry {
    std::uint32_t id = 0;
    std::string file;
    bool operator==(const QuestListEntry&) const = default;
};

// Lines "QUEST <u32> <file> [ignored words]"; any other line is skipped.
std::vector<QuestListEntry> parse_quest_list(std::string_view text);

// data/gui/queststrtable.xml: SENTENSE Id -> trimmed text of its first VALUE.
using QuestStringTable = std::unordered_map<std::string, std::string>;
QuestStringTable parse_quest_string_table(std::span<const std::uint8_t> bytes);
// A missing file is an empty table, without a message.
QuestStringTable load_quest_string_table(const std::filesystem::path& root);

// "{:03}_{:03}" of the low and the high 16 bits: 0x00020005 -> "005_002".
std::string quest_key(std::uint32_t quest_id);

// Replaces the title, description and step texts that the table translates.
void apply_quest_strings(QuestDefinition& definition, const QuestStringTable& strings);

struct QuestDefinitions {
    std::map<std::uint32_t, QuestDefinition> definitions;
    std::uint32_t loaded = 0;  // distinct ids
    std::uint32_t missing = 0;
    std::uint32_t unreadable = 0;
};

// Reads data/glogic/quest/quest.lst and every quest file it names. Never fails:
// missing and broken files are counted (and broken ones logged) and left out.
QuestDefinitions load_quest_definitions(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::rules
