#pragma once
// The character being made, standing in the character-select world: a model
// dressed in the starting equipment of its school and class, built anew only
// when class, school, face or hair change; the hair colour and the size are
// put on the model every frame, so stepping through them costs no rebuild.
#include <cstdint>
#include <optional>

#include "lobby/assembly.hpp"
#include "lobby/character_state.hpp"
#include "rules/logic.hpp"
#include "skin/char.hpp"

namespace vanto::lobby {

// The worn list of a creation look; the equipment slots the creation lists may dress.
inline constexpr std::size_t kCreationWornSlots = 22;
inline constexpr std::array<std::uint64_t, 8> kCreationDressedSlots = {1, 2, 3, 4, 5, 6, 11, 12};
// The piece slot whose first colour override carries the hair colour.
inline constexpr std::size_t kHairPieceSlot = 7;

struct CreationPreview {
    bool built = false;  // a build was made for the stored values
    std::uint64_t class_number = 0;
    std::uint16_t school = 0, face = 0, hair = 0;
    std::optional<skin::SkinnedModel> model;
    std::uint64_t builds = 0;  // models built so far (a build that gave none counts)
};

// The look as the builder dresses it: the creation list's items in their
// slots, the class, size, face, hair and hair colour.
net::CharacterLook creation_character_look(const rules::GameLogicData& logic, const NewCharacter& look);
// One frame: a look that is not shown (or has no class) drops the preview.
void update_creation_preview(CreationPreview& preview, skin::ModelLibrary& library, const rules::GameLogicData& logic,
                             const NewCharacter& look, const EffectSkinLoaders& effects = {});
// The preview's turn about the vertical axis towards the look's facing point.
float creation_preview_turn(const std::array<float, 3>& facing);

}  // namespace vanto::lobby
