#pragma once
// The join family: the answers to a join request. The join answer opens the own
// character's record, list parts add to it, and the game-complete message hands
// it on; a refusal ends the join. Layouts ours (docs/protocol.md "Joining").
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

// The own character's data for the game stage, collected from the join answer
// and its list parts until the join completes.
struct JoinRecord {
    std::uint32_t character_id = 0;
    std::uint32_t map_id = 0;
    std::array<float, 3> position{};
    std::uint32_t class_bits = 0;
    std::array<std::uint16_t, 3> styles{};
    std::uint32_t style_extra = 0;
    std::uint16_t school = 0;
    std::uint16_t level = 0;
    std::string name;
    std::string club_name;
    std::uint32_t club_id = 0;
    std::string second_text;
    std::uint64_t money = 0;
    std::uint16_t bag_value = 0;
    // The account's GM grade (0: a player); it only chooses what the
    // interface offers, the server checks every GM request itself.
    std::uint32_t user_level = 0;
    std::uint64_t experience = 0;
    std::uint64_t experience_max = 0;
    std::int32_t skill_points = 0;
    std::uint16_t attribute_points = 0;
    std::uint16_t active_slot = 0;
    // Current and maximum HP, MP, SP and CP, in that order.
    std::array<std::uint32_t, 8> points{};
    // The HUD's six quick item slots: the answer gives the items, the quick-slot
    // list part their sets.
    struct QuickSlot {
        std::uint32_t set = 0;
        std::uint32_t item_id = 0;
        friend bool operator==(const QuickSlot&, const QuickSlot&) = default;
    };
    std::array<QuickSlot, 6> quick_slots{};
    std::vector<std::array<std::uint8_t, 72>> equipment;  // packed item records
    std::vector<std::array<std::uint8_t, 80>> bag;         // item records with their cell
    struct Skill {
        std::uint32_t id = 0;
        std::uint16_t level = 0;
    };
    std::vector<Skill> skills;
    std::vector<std::uint32_t> skill_bar;
    // One progress record per quest.
    std::vector<Bytes> quests_in_progress;
    std::vector<Bytes> quests_finished;
    struct Buff {
        std::vector<std::uint64_t> values;
        std::uint32_t skill_id = 0;
        float time = 0;
        std::uint16_t level = 0;
        friend bool operator==(const Buff&, const Buff&) = default;
    };
    // By buff slot; an absent entry keeps its place.
    std::vector<std::optional<Buff>> buffs;
    struct ClubRecord {
        std::uint32_t club_id = 0;
        std::uint32_t badge_version = 0;
        friend bool operator==(const ClubRecord&, const ClubRecord&) = default;
    } club;
    struct MapMarks {
        std::uint32_t respawn_flags = 0;
        std::uint32_t respawn_map = 0;
        std::uint32_t respawn_gate = 0;
        std::uint32_t recall_flags = 0;
        std::uint32_t recall_map = 0;
        std::array<float, 3> recall_position{};
        friend bool operator==(const MapMarks&, const MapMarks&) = default;
    } map_marks;
    std::vector<std::uint32_t> codex_in_progress;
    std::vector<std::uint32_t> codex_completed;
    std::vector<std::uint32_t> badges;
    std::uint64_t contribution_points = 0;
    std::uint32_t activity_points = 0;
    // The account locker's extras: tabs 1..3 rented, the premium tab, the lock.
    struct LockerTerm {
        std::uint8_t active = 0;
        std::uint64_t expiry = 0;
        friend bool operator==(const LockerTerm&, const LockerTerm&) = default;
    };
    struct LockerExtras {
        std::array<LockerTerm, 3> rentals{};
        LockerTerm premium;
        std::uint8_t lock_enabled = 0;
        std::uint8_t locked = 0;
        friend bool operator==(const LockerExtras&, const LockerExtras&) = default;
    } locker;
};

// Where the join answer holds the account level, when it is that long.
inline constexpr std::size_t kUserLevelAt = 244;

// Join-list kinds (ours, docs/protocol.md "Joining").
enum class JoinList : std::uint32_t {
    equipment = 1,
    bag = 2,
    skills = 3,
    skill_bar = 4,
    quests_in_progress = 5,
    quests_finished = 6,
    buffs = 7,
    club = 8,
    map_marks = 9,
    codex_in_progress = 10,
    codex_completed = 11,
    badges = 12,
    points = 13,
    quick_slots = 14,
    locker_extras = 15,
};
// The locker extras entry: three {u8 active, u64 expiry} rentals, the premium
// {u8 active, u64 expiry}, u8 lock enabled, u8 locked.
inline constexpr std::size_t kLockerExtrasEntry = 4 * 9 + 2;
// Most entries of each kind a join keeps (all parts of a kind together).
inline constexpr std::size_t kMaxJoinEquipment = 64;
inline constexpr std::size_t kMaxJoinBag = 1024;
inline constexpr std::size_t kMaxJoinSkills = 1024;
inline constexpr std::size_t kMaxJoinSkillBar = 256;
inline constexpr std::size_t kMaxJoinQuests = 4096;
inline constexpr std::size_t kMaxJoinBuffs = 256;
inline constexpr std::size_t kMaxBuffValues = 64;
inline constexpr std::size_t kMaxJoinCodex = 4096;
inline constexpr std::size_t kMaxJoinBadges = 1024;

// The outcome of a join request, for the screen that asked for it.
struct JoinFailed {
    static constexpr EventScope kScope = EventScope::lobby;
    std::uint32_t reason = 0;
};
struct GameComplete {
    static constexpr EventScope kScope = EventScope::lobby;
    std::unique_ptr<JoinRecord> join;
};

// Reads a join answer; none when it is shorter than its fixed part.
std::optional<JoinRecord> decode_join_answer(ByteView message);
// Appends one list part to the join record; an error refuses the whole part.
Result<void> apply_join_list(JoinRecord& join, ByteView message);

// Registers the join answer, its list parts, the game-complete message and the
// refusal, each taken from the game server's connection only.
void register_join_family(MessageRegistry& registry);

}  // namespace vanto::net
