#include "lobby/create_page_preview.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lobby/create_page.hpp"
#include "skin/anim.hpp"

namespace vanto::lobby {

namespace {
// The clip kind the preview stands in.
constexpr std::uint32_t kPreviewIdleClip = 1;
}  // namespace

net::CharacterLook creation_character_look(const rules::GameLogicData& logic, const NewCharacter& look) {
    net::CharacterLook out;
    out.name = "new";
    out.worn.assign(kCreationWornSlots, net::WornPart{});
    // A school or class beyond the lists gives an empty list: no equipment.
    for (const rules::CreationItem& item : logic.classes.creation_list(look.looks[kLookSchool], look.class_number)) {
        if (std::find(kCreationDressedSlots.begin(), kCreationDressedSlots.end(), item.slot) == kCreationDressedSlots.end())
            continue;
        out.worn[item.slot].item_id = item.item_id;  // a later pair for the slot wins
    }
    out.class_flags = look.class_number < 32 ? 1u << look.class_number : 0u;
    out.size_factor = look.scale;
    out.hair = look.looks[kLookHair];
    out.face = look.looks[kLookFace];
    out.hair_colour = look.looks[kLookHairColour];
    return out;
}

void update_creation_preview(CreationPreview& preview, skin::ModelLibrary& library, const rules::GameLogicData& logic,
                             const NewCharacter& look, const look::EffectSkinLoaders& effects) {
    if (!look.valid || look.class_number >= kNoClass) {
        preview.model.reset();
        preview.built = false;
        return;
    }
    const std::uint16_t school = look.looks[kLookSchool], face = look.looks[kLookFace], hair = look.looks[kLookHair];
    const bool same = preview.built && preview.class_number == look.class_number && preview.school == school &&
                      preview.face == face && preview.hair == hair;
    if (!same) {
        preview.model.reset();
        // A build that gives no model is not tried again until the look changes.
        preview.model = look::build_lobby_character(library, logic, logic.items, creation_character_look(logic, look), effects);
        preview.built = true;
        ++preview.builds;
        preview.class_number = look.class_number;
        preview.school = school;
        preview.face = face;
        preview.hair = hair;
    }
    if (!preview.model) return;
    skin::SkinnedModel& m = *preview.model;
    if (m.pieces[kHairPieceSlot].filled) m.pieces[kHairPieceSlot].colours[0] = look::look_colour(look.looks[kLookHairColour]);
    m.scale = (look.scale > 0.0f ? look.scale : 1.0f) * m.initial_scale;
}

void drag_creation_preview(CreationPreview& preview, NewCharacter& look, const ui::FrameInput& input,
                           bool pointer_elsewhere) {
    if (pointer_elsewhere || !look.valid) return;
    const bool down = (input.left & (ui::kButtonPressed | ui::kButtonHeld)) != 0 && input.cursor[0] >= 0;
    if (!down) {
        preview.dragging = false;
        return;
    }
    const std::int32_t x = input.cursor[0];
    if (preview.dragging) {
        if (std::abs(static_cast<std::int64_t>(x) - preview.drag_x) <= kPreviewDragSlack) return;
        if (x > preview.drag_x) look.facing[0] = std::min(look.facing[0] + kTurnStepX, kTurnLimitX);
        else look.facing[0] = std::max(look.facing[0] - kTurnStepX, -kTurnLimitX);
        look.facing[2] = std::max(look.facing[2] - kTurnStepZ, kTurnLimitZ);
    }
    preview.drag_x = x;
    preview.dragging = true;
}

void animate_creation_preview(CreationPreview& preview, skin::ModelLibrary& library, float seconds) {
    if (!preview.model) return;
    skin::SkinnedModel& m = *preview.model;
    m.battle_stance = 0;
    const skin::AnimationClip* clip = m.current_clip();
    if (!clip || clip->kind != kPreviewIdleClip) skin::start_animation_clip(m, library, kPreviewIdleClip, 0);
    skin::advance_character_animation(m, seconds);
    skin::take_fired_events(m);  // the preview plays nothing on its clip's events
}

float creation_preview_turn(const std::array<float, 3>& facing) {
    const float x = facing[0], z = facing[2];
    const float length = std::sqrt(x * x + z * z);
    const float c = length > 0.0f ? std::clamp(-z / length, -1.0f, 1.0f) : -1.0f;
    const float angle = std::acos(c);
    return x > 0.0f ? -angle : angle;
}

}  // namespace vanto::lobby
