#pragma once
// The character being made, standing in the character-select world: a model
// dressed in the starting equipment of its school and class, built anew only
// when class, school, face or hair change; the hair colour and the size are
// put on the model every frame, so stepping through them costs no rebuild.
#include <cstdint>
#include <optional>

#include "look/assembly.hpp"
#include "lobby/character_state.hpp"
#include "rules/logic.hpp"
#include "skin/char.hpp"
#include "ui/frame_input.hpp"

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
    // A drag on the scene: running, and the pointer x it last moved the look at.
    bool dragging = false;
    std::int32_t drag_x = 0;
};

// A drag moves the look's facing point once the pointer went more than this
// many interface pixels sideways since the last move.
inline constexpr std::int32_t kPreviewDragSlack = 3;

// The look as the builder dresses it: the creation list's items in their
// slots, the class, size, face, hair and hair colour.
net::CharacterLook creation_character_look(const rules::GameLogicData& logic, const NewCharacter& look);
// One frame: a look that is not shown (or has no class) drops the preview.
void update_creation_preview(CreationPreview& preview, skin::ModelLibrary& library, const rules::GameLogicData& logic,
                             const NewCharacter& look, const look::EffectSkinLoaders& effects = {});
// One frame of dragging on the scene, while the page is up: with the button
// down, a sideways move beyond the slack turns the look as a turn button does
// (right as button 0, left as button 1); without it the drag stops. A pointer
// the pages took, an open message box or a look not shown leave all as it is.
void drag_creation_preview(CreationPreview& preview, NewCharacter& look, const ui::FrameInput& input,
                           bool pointer_elsewhere);
// The preview's idle clip, played while the page is up.
void animate_creation_preview(CreationPreview& preview, skin::ModelLibrary& library, float seconds);
// The preview's turn about the vertical axis towards the look's facing point.
float creation_preview_turn(const std::array<float, 3>& facing);

}  // namespace vanto::lobby
