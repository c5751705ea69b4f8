#include "look/assembly.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

#include <fmt/core.h>

#include "data/text.hpp"
#include "rules/classes.hpp"
#include "skin/abl.hpp"
#include "skin/anim.hpp"
#include "skin/cps.hpp"
#include "platform/log.hpp"

namespace vanto::look {

namespace {

bool ends_with_abl(std::string_view name) {
    return name.size() >= 4 && data::ascii_iequals(name.substr(name.size() - 4), ".abl");
}

bool slot_holds(const skin::SkinnedModel& model, std::size_t slot) {
    return slot < skin::kPieceSlotCount && (model.pieces[slot].filled || model.attachments[slot].model);
}

bool slot_holds_named(const skin::SkinnedModel& model, std::size_t slot, std::string_view name) {
    if (slot >= skin::kPieceSlotCount) return false;
    const skin::PieceSlot& p = model.pieces[slot];
    if (p.filled && p.piece && data::ascii_iequals(p.piece->file_name, name)) return true;
    const skin::AttachmentSlot& a = model.attachments[slot];
    return a.model && a.link && data::ascii_iequals(a.link->file_name, name);
}

// The character file's own piece for slot p, or an empty slot where it names none.
void reset_to_default(skin::SkinnedModel& model, skin::ModelLibrary& library, std::size_t p) {
    const std::string* fallback = nullptr;
    if (model.character && p < model.character->piece_files.size() && !model.character->piece_files[p].empty())
        fallback = &model.character->piece_files[p];
    if (fallback) {
        if (!slot_holds_named(model, p, *fallback)) skin::load_piece(model, library, *fallback);
    } else if (slot_holds(model, p)) {
        skin::clear_piece_slot(model, p);
    }
}

// The face or hair piece from a class list, unless the slot already shows it.
void dress_from_list(skin::SkinnedModel& model, skin::ModelLibrary& library, const std::vector<std::string>& list,
                     std::size_t index, std::size_t slot) {
    if (index >= list.size() || list[index].empty()) return;
    if (slot_holds_named(model, slot, list[index])) return;
    skin::load_piece(model, library, list[index]);
}

void set_level_on_declared_slot(skin::SkinnedModel& model, skin::ModelLibrary& library, std::string_view cps,
                                std::uint8_t level) {
    const auto piece = skin::read_cps_piece_file(library, cps);
    if (!piece || piece->piece_slot >= skin::kPieceSlotCount) return;
    skin::PieceSlot& slot = model.pieces[piece->piece_slot];
    if (slot.filled) slot.enchant_level = level;
}

constexpr std::array<std::string_view, 4> kEnchantBodyParts = {"body", "leg", "hand", "foot"};

// The enchant body piece of equipment slots 1..4: shown above level 5 when
// the file exists for this slot, cleared otherwise.
void dress_enchant_body(skin::SkinnedModel& model, skin::ModelLibrary& library, std::size_t s, bool male,
                        std::optional<std::uint8_t> level) {
    const std::size_t target = s + 16;
    if (level && *level > 5) {
        const std::string name = fmt::format("{}_bs_{}_enchent+{}.cps", male ? "m" : "w", kEnchantBodyParts[s - 1], *level);
        const auto piece = skin::read_cps_piece_file(library, name);
        if (piece && piece->piece_slot == target && skin::load_piece(model, library, name)) {
            apply_enchant_level(model, library, name, *level);
            return;
        }
    }
    skin::clear_piece_slot(model, target);
}

void load_item_effect_skin(skin::SkinnedModel& model, skin::ModelLibrary& library, const EffectSkinLoaders& effects,
                           std::string_view effect_skin, std::string_view wearing, std::size_t s) {
    std::optional<std::size_t> slot;
    if (ends_with_abl(wearing)) {
        if (const auto link = skin::read_abl_file(library, wearing)) {
            const std::size_t k = link->piece_slot;
            slot = s == 8 ? (k == 10 ? 10 : 12) : k;
        }
    } else if (const auto piece = skin::read_cps_piece_file(library, wearing)) {
        slot = piece->piece_slot;
    }
    if (slot) {
        if (effects.list) effects.list(model, library, effect_skin, *slot);
    } else if (effects.set) {
        effects.set(model, library, effect_skin);
    }
}

// The WRIST link hangs its model on attachment 12 whatever slot it names.
void move_wrist_attachment(skin::SkinnedModel& model, skin::ModelLibrary& library, std::string_view wearing) {
    const auto link = skin::read_abl_file(library, wearing);
    if (!link) return;
    const std::size_t k = link->piece_slot;
    if (k == 10 || k == 12 || k >= skin::kPieceSlotCount || !model.attachments[k].model) return;
    model.attachments[12] = std::move(model.attachments[k]);
    model.attachments[k] = skin::AttachmentSlot{};
}

void dress_equipment_slot(skin::SkinnedModel& model, skin::ModelLibrary& library, const rules::ItemTable& items,
                          const net::CharacterLook& look, std::size_t s, std::size_t class_index,
                          const EffectSkinLoaders& effects) {
    const net::WornPart& part = look.worn[s == 6 ? 5 : s];
    const std::uint32_t look_id = part.look_item_id != net::kNoWornItem ? part.look_item_id : part.item_id;
    const auto p = equipment_piece_slot(s);
    if (s == 17 && look_id == net::kNoWornItem) return;
    if (s == 13 || look_id == net::kNoWornItem) {
        if (p) reset_to_default(model, library, *p);
        if (s >= 1 && s <= 4) skin::clear_piece_slot(model, s + 16);
        return;
    }
    const rules::ItemData* found = rules::find_item_data(items, look_id);
    if (!found) found = rules::find_item_data(items, part.item_id);
    if (!found) {
        log::warn(kAssemblyLogTarget, "{}: item {}/{} not in item.isf", look.name, look_id & 0xFFFF, look_id >> 16);
        return;
    }
    if (found->item_type == kUndrawnItemType) return;

    const auto wear_name = [&](const rules::ItemData& item) -> const std::string& {
        return s == 6 ? item.left_wear_files[class_index] : item.wear_files[class_index];
    };
    std::string wearing = wear_name(*found);
    if (wearing.empty() || !skin::load_piece(model, library, wearing)) {
        const rules::ItemData* real = rules::find_item_data(items, part.item_id);
        if (!real || wear_name(*real).empty()) return;
        wearing = wear_name(*real);
        if (!skin::load_piece(model, library, wearing)) {
            log::warn(kAssemblyLogTarget, "{}: slot {} wearing piece {} not drawn", look.name, s, wearing);
            return;
        }
    }

    const std::size_t grade_slot = s == 6 ? 5 : s;
    const auto level = grade_slot < look.grades.size() ? enchant_level_of_grade(look.grades[grade_slot]) : std::nullopt;
    if (level) apply_enchant_level(model, library, wearing, *level);

    if (s == 8 && ends_with_abl(wearing)) move_wrist_attachment(model, library, wearing);

    if (p && model.pieces[*p].filled) {
        model.pieces[*p].colours[0] = look_colour(part.colour1);
        model.pieces[*p].colours[1] = look_colour(part.colour2);
    }

    if (!found->effect_skin.empty()) load_item_effect_skin(model, library, effects, found->effect_skin, wearing, s);

    if (s >= 1 && s <= 4) dress_enchant_body(model, library, s, rules::is_male_class(class_index), level);
}

}  // namespace

std::size_t look_class_index(std::uint32_t class_flags) {
    return class_flags == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(class_flags | 0x8000u));
}

std::uint32_t look_colour(std::uint16_t colour) {
    // f32 on purpose: 31 × (255/31) rounds to 255 in single precision.
    const auto channel = [](unsigned c) -> std::uint32_t {
        const float v = static_cast<float>(c) * 8.225806f;
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>(v), 0, 255));
    };
    return 0xFF000000u + (channel((colour >> 10) & 31) << 16) + (channel((colour >> 5) & 31) << 8) +
           channel(colour & 31);
}

std::optional<std::uint8_t> enchant_level_of_grade(std::uint8_t g) {
    if (g >= 1 && g <= 9) return static_cast<std::uint8_t>(((g - 1) >> 1) + 1);
    if (g >= 10 && g <= 15) return static_cast<std::uint8_t>(g - 4);
    return std::nullopt;
}

std::optional<std::size_t> equipment_piece_slot(std::size_t s) {
    constexpr std::array<int, kLookEquipmentSlots> kSlots = {8, 1,  2, 3,  6,  4,  5, 11, 12, 13, 13,
                                                             -1, -1, 9, 15, 16, 16, -1, 14, 24, 23};
    if (s >= kSlots.size() || kSlots[s] < 0) return std::nullopt;
    return static_cast<std::size_t>(kSlots[s]);
}

void apply_enchant_level(skin::SkinnedModel& model, skin::ModelLibrary& library, std::string_view name,
                         std::uint8_t level) {
    if (!ends_with_abl(name)) {
        set_level_on_declared_slot(model, library, name, level);
        return;
    }
    const auto link = skin::read_abl_file(library, name);
    if (!link) return;
    if (link->piece_slot < skin::kPieceSlotCount) {
        if (auto& attached = model.attachments[link->piece_slot].model) {
            for (skin::PieceSlot& slot : attached->pieces)
                if (slot.filled) slot.enchant_level = level;
        }
    }
    if (!link->piece_file.empty()) set_level_on_declared_slot(model, library, link->piece_file, level);
}

std::optional<skin::SkinnedModel> build_lobby_character(skin::ModelLibrary& library,
                                                        const rules::GameLogicData& rules,
                                                        const rules::ItemTable& items, const net::CharacterLook& look,
                                                        const EffectSkinLoaders& effects) {
    const std::size_t ci = look_class_index(look.class_flags);
    const std::string& file = rules.classes.skin_files[ci];
    if (file.empty()) return std::nullopt;
    auto loaded = skin::load_chf_character(library, file);
    if (!loaded) {
        log::warn(kAssemblyLogTarget, "{}: {}", look.name, loaded.error().full());
        return std::nullopt;
    }
    skin::SkinnedModel model = std::move(*loaded);

    if (const rules::ClassRecord* record = rules.classes.record(ci)) {
        dress_from_list(model, library, record->head_cps, look.face, 0);
        dress_from_list(model, library, record->hair_cps, look.hair, 7);
    }
    if (model.pieces[7].filled) model.pieces[7].colours[0] = look_colour(look.hair_colour);

    if (look.worn.size() >= kLookEquipmentSlots) {
        for (std::size_t s = 0; s < kLookEquipmentSlots; ++s) {
            if (s == 11 || s == 12) continue;
            dress_equipment_slot(model, library, items, look, s, ci, effects);
        }
    }

    skin::start_animation_clip(model, library, 1, 0);
    model.scale = model.initial_scale * (look.size_factor > 0.0f ? look.size_factor : 1.0f);
    return model;
}

std::optional<skin::SkinnedModel> build_character_model(skin::ModelLibrary& library, const rules::GameLogicData& rules,
                                                        const rules::ItemTable& items, const net::CharacterLook& look,
                                                        bool simple, const EffectSkinLoaders& effects) {
    if (!simple) return build_lobby_character(library, rules, items, look, effects);
    net::CharacterLook plain = look;
    std::array<bool, 5> known{};
    constexpr std::array<std::size_t, 11> kEmptied = {5, 6, 7, 8, 11, 12, 14, 17, 18, 19, 20};
    for (std::size_t s = 0; s < plain.worn.size(); ++s) {
        const bool body = s < known.size();
        if (!body && std::find(kEmptied.begin(), kEmptied.end(), s) == kEmptied.end()) continue;
        if (body) known[s] = rules::find_item_data(items, plain.worn[s].item_id) != nullptr;
        plain.worn[s] = net::WornPart{};
    }
    std::fill(plain.grades.begin(), plain.grades.end(), std::uint8_t{0});
    auto model = build_lobby_character(library, rules, items, plain, effects);
    if (!model) return std::nullopt;
    const std::size_t ci = look_class_index(look.class_flags);
    const auto& wear = rules::is_male_class(ci) ? rules.classes.simple_wear_m : rules.classes.simple_wear_f;
    for (std::size_t s = 0; s < known.size(); ++s)
        if (known[s] && s < wear.size() && !wear[s].empty()) skin::load_piece(*model, library, wear[s]);
    return model;
}

std::uint32_t weapon_pair_value(const rules::ItemData* right, const rules::ItemData* left) {
    // Only a weapon (gear) counts in the right hand; the left hand's item counts
    // whatever it is, gear or ammunition.
    if (right && !rules::is_gear_item(*right)) right = nullptr;
    if (!right) return 0;
    const std::uint32_t w = right->weapon_kind;
    const std::uint32_t f = right->weapon_flags;
    const bool left_kind1 = left && left->weapon_kind == 1;
    switch (w) {
        case 1: return (f & 1) ? ((f & 2) ? 9 : 2) : (left_kind1 ? 3 : 1);
        case 2: return (f & 1) ? ((f & 2) ? 13 : 12) : (left_kind1 ? 14 : 11);
        case 3: return 4;
        case 4: return 5;
        case 5: return 10;
        case 6: return 15;
        case 7: return 6;
        case 8: return 7;
        case 9: return 18;
        case 10:
        case 11: return 19;
        case 12: return 20;
        case 13: return 21;
        case 14: return 22;
        case 15: return 23;
        default: return 0;
    }
}

std::uint32_t look_weapon_pair_value(const rules::ItemTable& items, std::span<const net::WornPart> worn,
                                     bool alternate_pair) {
    const std::size_t r = alternate_pair ? 11 : 5;
    const std::size_t l = r + 1;
    const rules::ItemData* right = worn.size() > r ? rules::find_item_data(items, worn[r].item_id) : nullptr;
    const rules::ItemData* left = worn.size() > l ? rules::find_item_data(items, worn[l].item_id) : nullptr;
    return weapon_pair_value(right, left);
}

}  // namespace vanto::look
