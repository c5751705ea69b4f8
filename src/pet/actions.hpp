#pragma once
// The own pet's part of the game tick: the feeding and upgrade requests the
// pet window prepared go out once the pet card allows them and are given up
// when no answer comes, the pet is summoned again after a map change, it
// follows its owner, walks to loot and picks it up, and its potion skill
// drinks for the owner from the quick item slots.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/automation_state.hpp"
#include "game/status_state.hpp"
#include "math/math.hpp"
#include "net/session.hpp"
#include "rules/items.hpp"

namespace vanto::game {
struct GameState;
struct Inventory;
}

namespace vanto::pet {

// Requests of the pet (field connection).
inline constexpr std::uint32_t kPetMoveType = 3945;  // walking or running toward a point
inline constexpr std::size_t kPetMoveSize = 40;
inline constexpr std::uint32_t kPetStandType = 3946;  // standing
inline constexpr std::size_t kPetStandSize = 29;
inline constexpr std::uint32_t kPetPickUpType = 3193;
inline constexpr std::size_t kPetPickUpSize = 17;
inline constexpr std::uint32_t kItemQueryType = 3200;
inline constexpr std::size_t kItemQuerySize = 16;
inline constexpr std::uint32_t kPetFeedType = 3950;
inline constexpr std::uint32_t kPetUpgradeType = 3953;
inline constexpr std::size_t kPetCardRequestSize = 16;
inline constexpr std::uint32_t kPickupCandidatesAType = 4045;
inline constexpr std::uint32_t kPickupCandidatesBType = 4047;
inline constexpr std::size_t kPickupCandidatesSize = 16;

// Move kinds of a pet move.
inline constexpr std::uint32_t kPetWalk = 1;
inline constexpr std::uint32_t kPetRun = 17;
inline constexpr std::uint32_t kPetStop = 4;

// Pet skill kinds: pick-up (19 .. 23, the pick-up code is the kind − 19) and the potion skill.
inline constexpr std::uint32_t kFirstPickupSkill = 19;
inline constexpr std::uint32_t kLastPickupSkill = 23;
inline constexpr std::uint32_t kPotionSkill = 28;

inline constexpr float kPetFeedTimeout = 8;       // seconds
inline constexpr std::uint32_t kPetFeedTimeoutSeconds = 8;
inline constexpr std::uint32_t kPetUpgradeTimeoutSeconds = 10;
inline constexpr std::uint32_t kPetSkillBookTimeoutSeconds = 8;
inline constexpr std::uint32_t kPetSummonTimeoutSeconds = 10;
inline constexpr std::uint32_t kPetReturnTimeoutSeconds = 10;
// The pet picks up within this distance (squared, in three dimensions).
inline constexpr float kPetPickupReach2 = 144.0f;
inline constexpr float kPetPickupGiveUp = 15.0f;
inline constexpr float kPetCandidateInterval = 2.0f;
// Following: looked at every half second; farther than 40 units it walks to
// 20 units short of the owner, farther than 60 it runs.
inline constexpr float kPetFollowInterval = 0.5f;
inline constexpr float kPetFollowDistance = 40.0f;
inline constexpr float kPetRunDistance = 60.0f;
inline constexpr float kPetFollowGap = 20.0f;
// The potion skill: one potion per half second; a potion's own cooldown is at
// least a second; low bars (below a fifth) drink whatever the amount.
inline constexpr float kPetPotionInterval = 0.5f;
inline constexpr float kPetPotionLowShare = 0.2f;
// The item type of a pet card (the second step of a feeding looks the fed
// card up by it).
inline constexpr std::uint32_t kPetCardItemType = 35;

inline constexpr std::string_view kUpgradeTimeoutText = "No pet upgrade reply. Check the pet and try again";
inline constexpr std::string_view kFeedTimeoutText = "Your pet could not be fed. Try again";
inline constexpr std::string_view kSkillBookTimeoutText = "Couldn't use the pet skill book. Try again.";
inline constexpr std::string_view kSummonTimeoutText = "Couldn't summon the pet. Try again.";

// 3946 (29 bytes: pet id, kind, position) without a goal, else 3945 (40
// bytes: pet id, position, goal, kind).
void send_pet_move(net::NetSession& session, std::uint32_t pet_id, math::Vec3 position,
                   std::optional<math::Vec3> goal, std::uint32_t kind);
// The pet picks up a ground object (3193, 17 bytes, the pet's mark 1 at 16).
void send_pet_pick_up(net::NetSession& session, std::uint16_t kind, std::uint32_t ground_id);
// Asks for the state of an item (3200: its two id halves), unless the bag
// already has it or a query for it waits.
void send_item_query(game::GameState& state, net::NetSession& session, const game::PetCardRef& card);
// Whether the bag has room for `count` of the item: stack room for an item
// that piles, else a free cell.
bool bag_can_take(const game::Inventory& inventory, const rules::ItemTable& items, std::uint32_t item_id,
                  std::uint16_t count);
// A bag entry's key: its cell, column in the low half.
std::uint32_t bag_key_of(const net::ItemRecord& entry);

// The pet's potion skill (its countdowns every frame, at most one potion).
void run_pet_potion_skill(game::GameState& state, net::NetSession& session, float dt);
// The whole pet step of the tick.
void run_pet_actions(game::GameState& state, net::NetSession& session, float dt);

// The pet window's summon request (refused on maps without pets), offered
// on the stage's services. None offered: the re-summon after a map change
// asks nothing.
class PetSummoner {
public:
    virtual ~PetSummoner() = default;
    virtual void request_pet_summon(game::GameState& state, net::NetSession& session,
                                    const game::BagItemRef& card) = 0;
};

// The pet's Dual Skill Card (item type 59), offered by the pets feature.
class PetDualSkillCard {
public:
    virtual ~PetDualSkillCard() = default;
    virtual void use_pet_dual_skill_card(game::GameState& state, net::NetSession& session, std::uint16_t x,
                                         std::uint16_t y) = 0;
};

// The pet window's preview for the stage's pictures: whether the window is
// open, the figure it shows (none while closed) and the angle the window's
// arrows turned it to. Offered by the pets feature.
class PetPreview {
public:
    virtual ~PetPreview() = default;
    virtual bool pet_preview_open() const = 0;
    virtual game::PreviewFigure* pet_preview_figure() = 0;
    virtual float pet_preview_yaw() const = 0;
};

}  // namespace vanto::pet
