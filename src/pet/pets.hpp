#pragma once
// The pets: the model of a pet from its kind and its settings file, the own
// pet's summon, return and second-skill-slot requests, and what the field
// server's pet messages do to the pet state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/automation_state.hpp"
#include "net/pet_wire.hpp"
#include "net/session.hpp"
#include "skin/char.hpp"

namespace vanto::game {
struct GameState;
struct PetRecord;
}  // namespace vanto::game

namespace vanto::pet {

inline constexpr std::string_view kPetLog = "VantoClient::pet";

// Requests (field connection).
inline constexpr std::uint32_t kSummonRequestType = 3924;
inline constexpr std::size_t kSummonRequestSize = 12;
inline constexpr std::uint32_t kReturnRequestType = 3926;
inline constexpr std::size_t kReturnRequestSize = 16;
// Summons are at least this many whole seconds apart.
inline constexpr std::uint32_t kSummonSpacingSeconds = 3;
inline constexpr std::uint32_t kPetCardClass = 35;
// The piece slot a pet's colour tints.
inline constexpr std::size_t kPetTintSlot = 7;
// A pet's speeds are at least this; a costume's scale stays within these.
inline constexpr float kLeastPetSpeed = 1.0f;
inline constexpr float kLeastCostumeScale = 0.1f;
inline constexpr float kMostCostumeScale = 8.0f;
// The offline summon: beside the owner, with the settings file's defaults.
inline constexpr float kOfflineSideX = 12.0f;
inline constexpr float kOfflineSideZ = 6.0f;
inline constexpr std::uint16_t kDefaultPetColour = 32767;
inline constexpr float kDefaultWalkSpeed = 15.0f;
inline constexpr float kDefaultRunSpeed = 40.0f;
inline constexpr std::int32_t kDefaultFull = 1000;
inline constexpr std::int32_t kFullSatiety = 1000;

inline constexpr std::string_view kNoPetsText = "Pets are unavailable on this map";
inline constexpr std::string_view kSlotBUnlockedText = "Pet skill B unlocked. Tap its slot to assign a skill";

// "pet_01.charset" .. "pet_14.charset" for types 0 .. 13, then "pet_AA.charset" on.
std::string pet_charset_file_name(std::uint32_t pet_type);

// The model of the pet's kind (or its costume's), coloured and dressed as the
// settings file and its accessories say; none when the kind has no entry or
// its .chf does not load (logged).
std::optional<skin::SkinnedModel> load_pet_model(game::GameState& state, const net::PetInfo& info);

// A pet in the world from the server's description; none for a type past 79,
// an invalid id, a position or facing that is not finite, or no model.
std::optional<game::PetRecord> build_pet_record(game::GameState& state, net::PetInfo info);

// What the pet's model was built from (its look, kind and accessories).
net::PetInfo pet_info_of(const game::PetRecord& pet);

// Applies one pet message (or the offline answer of a request).
void handle_pet_feedback(game::GameState& state, net::PetEvent& event);

// The card the reference finds in the bag (by its handle, else by its cell)
// summons its pet, or returns it when its pet is out.
void request_pet_summon(game::GameState& state, net::NetSession& session, const game::BagItemRef& card);
void request_pet_return(game::GameState& state, net::NetSession& session);
// The Dual Skill Card at the cell unlocks the summoned pet's second slot.
void use_dual_skill_card(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y);

}  // namespace vanto::pet
