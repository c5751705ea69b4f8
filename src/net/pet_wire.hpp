#pragma once
// The field server's pet messages: the summon reply, other players' pets
// coming into view, leaving and walking, and the answers to the pet's
// feeding, upgrade, skill book, skill change and loot-target requests. All
// decode into one `PetEvent`. Layouts: docs/protocol.md "Pets".
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace pet_msg {
inline constexpr std::uint32_t kSummonReply = 3925;  // packed layout
inline constexpr std::size_t kSummonReplyLeast = 379;
inline constexpr std::uint32_t kShown = 3922;  // aligned layout
inline constexpr std::uint32_t kShownAgain = 3923;
inline constexpr std::size_t kShownLeast = 320;
inline constexpr std::uint32_t kRemoved = 3927;
inline constexpr std::size_t kRemovedLeast = 13;
inline constexpr std::uint32_t kGone = 3928;
inline constexpr std::size_t kGoneLeast = 12;
inline constexpr std::uint32_t kPlace = 3947;
inline constexpr std::size_t kPlaceLeast = 24;
inline constexpr std::uint32_t kPlaceFlags = 3949;
inline constexpr std::size_t kPlaceFlagsLeast = 29;
inline constexpr std::uint32_t kMove = 3948;
inline constexpr std::size_t kMoveLeast = 40;
inline constexpr std::uint32_t kSatiety = 3982;
inline constexpr std::size_t kSatietyLeast = 12;
inline constexpr std::uint32_t kFoodResult = 3951;
inline constexpr std::size_t kFoodResultLeast = 24;
inline constexpr std::uint32_t kUpgradeResult = 3954;
inline constexpr std::size_t kUpgradeResultLeast = 24;
inline constexpr std::uint32_t kSkillBookResult = 4003;
inline constexpr std::size_t kSkillBookResultLeast = 16;
inline constexpr std::uint32_t kSkillChangeA = 4036;
inline constexpr std::uint32_t kSkillChangeB = 4041;
inline constexpr std::size_t kSkillChangeLeast = 16;
inline constexpr std::uint32_t kOtherSkillA = 4037;
inline constexpr std::uint32_t kOtherSkillB = 4042;
inline constexpr std::size_t kOtherSkillLeast = 20;
inline constexpr std::uint32_t kSlotActiveA = 4038;
inline constexpr std::uint32_t kSlotActiveB = 4043;
inline constexpr std::size_t kSlotActiveLeast = 24;
inline constexpr std::uint32_t kSlotInactiveA = 4039;
inline constexpr std::uint32_t kSlotInactiveB = 4044;
inline constexpr std::size_t kSlotInactiveLeast = 8;
inline constexpr std::uint32_t kLootTargetsA = 4046;
inline constexpr std::uint32_t kLootTargetsB = 4048;
inline constexpr std::size_t kLootTargetsLeast = 614;
inline constexpr std::size_t kLootEntries = 30;
inline constexpr std::size_t kLootEntrySize = 20;
inline constexpr std::size_t kNameField = 13;
inline constexpr std::size_t kLearnedEntries = 11;
}  // namespace pet_msg

inline constexpr std::uint32_t kNoPet = 0xFFFFFFFFu;
inline constexpr std::int32_t kNoPetSkill = -1;
inline constexpr std::uint32_t kLastPetType = 79;

struct PetLearnedSkill {
    std::int32_t id = kNoPetSkill;
    std::uint16_t level = 0;
    friend bool operator==(const PetLearnedSkill&, const PetLearnedSkill&) = default;
};

// One pet as the server describes it.
struct PetInfo {
    std::string name;  // display text only, never translated
    std::vector<PetLearnedSkill> learned;
    std::array<std::int32_t, 2> active_skills{kNoPetSkill, kNoPetSkill};
    // Only the accessories' item ids are read.
    std::array<std::uint32_t, 2> accessories{kNoPet, kNoPet};
    bool costume = false;
    std::uint32_t costume_kind = 0;
    float costume_scale = 1.0f;
    std::uint32_t pet_type = 0;
    std::uint32_t pet_id = kNoPet;
    std::uint32_t owner_id = 0;
    std::uint32_t pet_kind = 0;
    float walk_speed = 0;
    float run_speed = 0;
    std::int32_t satiety = 0;
    std::uint32_t map_id = kNoPet;  // kNoPet: any map
    std::array<float, 3> position{};
    std::array<float, 3> facing{};
    std::uint32_t card_id = 0;
    std::uint16_t style = 0;
    std::uint16_t colour = 0;
    bool slot_b_unlocked = false;
};

struct PetLootTarget {
    std::uint32_t id = 0;
    std::array<float, 3> position{};
    std::uint16_t kind = 0;  // 3 item, 4 money
};

enum class PetEventKind : std::uint8_t {
    summon_reply,
    shown,
    removed,
    gone,
    place,
    satiety,
    food_result,
    upgrade_result,
    skill_book_result,
    skill_change,
    other_skill,
    slot_active,
    slot_inactive,
    loot_targets,
};

// Any pet message, decoded. Fields a kind does not use stay at their defaults.
struct PetEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 175;
    PetEventKind kind = PetEventKind::gone;
    PetInfo info;                  // summon reply, shown
    std::uint32_t failure = 0;     // summon reply: non-zero is the failure code
    std::uint32_t pet_id = 0;      // removed, gone, place, other skill
    bool resummon = false;         // removed
    std::array<float, 3> position{};
    std::optional<std::array<float, 3>> target;  // place with a target (3948), shown
    std::uint32_t flags = 0;       // place, shown: bit 0 moving, bit 4 running
    std::int32_t satiety = 0;      // satiety, food result
    std::uint32_t card_id = 0;     // food and upgrade results
    std::uint32_t result = 0;      // food, skill book, skill change
    bool success = false;          // upgrade result
    std::uint32_t code = 0;        // upgrade result
    std::uint16_t cell_x = 0;      // skill book result
    std::uint16_t cell_y = 0;
    std::uint8_t slot = 0;         // skill change, other skill, slot (in)active, loot targets
    std::int32_t skill = kNoPetSkill;
    std::uint32_t owner_id = 0;    // other skill
    std::uint64_t extra = 0;       // slot active
    std::vector<PetLootTarget> targets;  // loot targets
};

// None for a type outside the family or a message shorter than its least size.
std::optional<PetEvent> decode_pet_event(ByteView m);

void register_pet_family(MessageRegistry& registry);

}  // namespace vanto::net
