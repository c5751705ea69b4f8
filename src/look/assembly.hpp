#pragma once
// Dressing a player character: one builder turns a look into a skinned model
// (the class's body, face and hair, each worn item's piece tinted and marked
// with its enchant level). The lobby builds its characters with it and the game
// builds the own character and the other players with it. It keeps no state.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "net/character_look.hpp"
#include "rules/items.hpp"
#include "rules/logic.hpp"
#include "skin/char.hpp"
#include "skin/effskin.hpp"

namespace vanto::look {

inline constexpr std::string_view kAssemblyLogTarget = "VantoClient::lobby";
// Looks with fewer worn entries are drawn in the class's default pieces.
inline constexpr std::size_t kLookEquipmentSlots = 21;
// Items of this type leave every piece slot as it is.
inline constexpr std::uint32_t kUndrawnItemType = 45;

// The effect-skin loaders the builder calls (the model library's by default);
// either may be null, and then items are drawn without their effect skins.
struct EffectSkinLoaders {
    void (*list)(skin::SkinnedModel&, skin::ModelLibrary&, std::string_view name, std::size_t slot) =
        &skin::load_effskin_list;
    void (*set)(skin::SkinnedModel&, skin::ModelLibrary&, std::string_view name) = &skin::load_effskin_set;
};

// trailing zeros of (flags | 0x8000); 0 when flags is 0.
std::size_t look_class_index(std::uint32_t class_flags);
// A 5:5:5 colour as opaque 0xAARRGGBB, each channel c as the integer part of
// c × 255/31 computed in f32.
std::uint32_t look_colour(std::uint16_t colour);
// The enchant level of a grade: 1..9 → ((g − 1) >> 1) + 1, 10..15 → g − 4,
// others none.
std::optional<std::uint8_t> enchant_level_of_grade(std::uint8_t grade);
// The piece slot an equipment slot tints and resets; none for 11, 12, 17 and
// beyond 20.
std::optional<std::size_t> equipment_piece_slot(std::size_t equipment_slot);

// None only when the class names no character file or it cannot be loaded.
std::optional<skin::SkinnedModel> build_lobby_character(skin::ModelLibrary& library,
                                                        const rules::GameLogicData& rules,
                                                        const rules::ItemTable& items, const net::CharacterLook& look,
                                                        const EffectSkinLoaders& effects = {});
// With `simple` set: the look without its body equipment and weapons, dressed
// in the class's simple-wear pieces where the body slots held known items.
std::optional<skin::SkinnedModel> build_character_model(skin::ModelLibrary& library, const rules::GameLogicData& rules,
                                                        const rules::ItemTable& items, const net::CharacterLook& look,
                                                        bool simple, const EffectSkinLoaders& effects = {});
// Marks the piece slots of a named piece (or of the model a link attaches)
// with an enchant level; files that cannot be read change nothing.
void apply_enchant_level(skin::SkinnedModel& model, skin::ModelLibrary& library, std::string_view name,
                         std::uint8_t level);

// The motion sub-kind of the weapons in hand: `right`/`left` as found in the
// item table (null: none).
std::uint32_t weapon_pair_value(const rules::ItemData* right, const rules::ItemData* left);
// Over a worn list: the main pair (slots 5 and 6) or the alternate (11, 12).
std::uint32_t look_weapon_pair_value(const rules::ItemTable& items, std::span<const net::WornPart> worn,
                                     bool alternate_pair);

}  // namespace vanto::look
