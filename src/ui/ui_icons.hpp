#pragma once
// Icon primitives on the interface draw list: cells of the built-in sprite
// sheets, vector icons (flag, padlock, spinner), the currency icon, the "+N"
// badge, and item and skill icons from the game's icon sheets.
#include <cstdint>
#include <unordered_map>

#include "rules/icon_fields.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {

inline constexpr std::uint32_t kMissingIconColour = 0xFF404048;
inline constexpr std::uint32_t kCooldownShadeColour = 0x96000000;

// Cell n of the 4 x 4 "@inventory-slots.png" (not bounded: n >= 16 runs past v = 1).
void draw_slot_atlas_cell(UiDrawList& list, std::uint32_t cell, const UiRect& dest, std::uint32_t colour);
// Cell 4 of "@hud-flat.png" as a square centred on the point.
void push_hud_flat_icon(UiDrawList& list, float cx, float cy, float size, std::uint32_t colour);
// A square as wide as the rectangle: the small image up to 16 px, the large sheet above.
void draw_currency_icon(UiDrawList& list, bool premium, const UiRect& rect);
// A flag: pole, banner and the banner's shade line.
void draw_notify_icon(UiDrawList& list, const UiRect& rect, std::uint32_t colour);
// A padlock: a ring for the shackle, the body over its lower half.
void draw_lock_icon(UiDrawList& list, const UiRect& rect, std::uint32_t colour);
// Three dots on the circle, turned 5 radians per second of `seconds` (the
// spinner's AnimationTime, kept by its owner).
void draw_loading_spinner(UiDrawList& list, float cx, float cy, float radius, std::uint32_t colour, float seconds);
// "+N" on a dark box; nothing for level 0.
void draw_count_badge(UiDrawList& list, std::size_t style, const UiRect& rect, std::uint8_t level);
// The item's icon cell, or a grey quad when it names no sheet.
void push_item_icon(UiDrawList& list, const rules::ItemIconFields& item, const UiRect& dest, std::uint32_t colour);
// The same from the record's own fields, so a frame that draws icons copies no
// sheet name.
void push_item_icon(UiDrawList& list, std::string_view sheet, rules::IconCell cell, const UiRect& dest,
                    std::uint32_t colour);

// A skill's remaining and total cooldown, in seconds.
struct SkillCooldown {
    float remaining = 0;
    float total = 0;
};
using SkillCooldownTable = std::unordered_map<std::uint32_t, SkillCooldown>;

// What a skill icon reads of the game: the skill records and the cooldowns.
struct SkillIconSource {
    const rules::SkillIconTable& skills;
    const SkillCooldownTable& cooldowns;
};

// The skill's icon, darkened from the bottom by the cooldown left; nothing for
// an unknown skill.
void push_skill_icon(UiDrawList& list, const SkillIconSource& game, std::uint32_t skill_id, const UiRect& dest);

}  // namespace vanto::ui
