// The character sheet: identity, club and badge, the preview between the
// worn items, the profile lines and the preview's framing button.
#include <algorithm>

#include "character/window_parts.hpp"
#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "social/social_text.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_icons.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::character {

namespace {

constexpr std::string_view kNoClubs = "No clubs joined.";
constexpr std::string_view kPreviewImage = "@character-preview";

std::int32_t brightness_of(const game::GameState& state) { return static_cast<std::int32_t>(state.status.brightness); }

}  // namespace

BrightnessGrade brightness_grade(const game::GameState& state, std::int32_t b) {
    if (!state.logic) return {};
    const auto& grades = state.logic->constants.player_kill_grades;
    const std::uint32_t normal = state.logic->constants.pk_normal_name_colour;
    if (grades.empty()) return {"", normal};
    if (b >= 0) return {grades.front().name, normal};
    const auto it = std::ranges::find_if(grades, [b](const rules::PlayerKillGrade& g) { return g.threshold <= b; });
    const rules::PlayerKillGrade& g = it == grades.end() ? grades.back() : *it;
    return {g.name, g.colour};
}

std::string_view school_name(const game::GameState& state, std::size_t school) {
    if (state.logic && school < state.logic->constants.school_names.size())
        return state.logic->constants.school_names[school];
    return "Campus";
}

ProfileTexts profile_texts(const game::GameState& state) {
    const net::JoinRecord* own = state.own_info.get();
    const std::uint32_t mask = own ? own->class_bits : 0;
    return {Line("{}, {}", school_name(state, own ? own->school : 0), social::format_class_mask(mask)),
            brightness_grade(state, brightness_of(state))};
}

void draw_sheet(DrawCtx& c) {
    const CharacterLayout& L = c.L;
    const game::GameState& state = c.state;
    const ui::UiRect pane = sheet_pane_rect(L);
    ui::push_bordered_rect(c.out, pane, kPaneFill, kPaneBorder);
    ui::UiDrawList& list = c.scratch.pane;
    list.clear();
    const ui::UiRect s = sheet_rect(L, c.cw.scroll[kSheetScroll]);
    ui::push_sprite_quad(list, kPreviewImage, character_preview_rect(s), ui::xywh(0, 0, 1, 1), kWhite);
    const net::JoinRecord* own = state.own_info.get();
    const std::string_view name = own ? std::string_view(own->name) : std::string_view();
    c.text(list, 10, L.cl + 12, s.top + 8, kTextColour,
           Line("{}[ID:{}]  {}  ·  Lv.{}", ui::kUntranslatedMark, own ? own->character_id : state.own_id, name,
                state.player_state.level));
    const net::CharacterInfoRecord* profile = state.status.own_info_record.get();
    if (profile && !profile->club_name.empty())
        c.text(list, 9, L.cl + 12, s.top + 27, kGold, Line("{}{}", ui::kUntranslatedMark, profile->club_name));
    else
        c.text(list, 9, L.cl + 12, s.top + 27, kGold, kNoClubs);
    draw_badge_button(c, list, s);
    // The worn items.
    layout_equipment_slots(s, own_slot_switches(state), c.scratch.slots);
    draw_worn_slots(list, c.env.fonts, state, c.scratch.slots, state.inventory.equip_slots,
                    {.config = c.env.tip.config, .selected = c.cw.selected_slot, .pointer = std::nullopt,
                     .costume_first = false});
    // The profile lines.
    const ProfileTexts t = profile_texts(state);
    const float x = L.cl + 10;
    c.text(list, 9, x, s.bottom - 63, kTextColour, t.school_classes);
    const float after = x + c.measure(9, t.school_classes);
    c.text(list, 9, after, s.bottom - 63, t.grade.colour, Line("   ·   {}", t.grade.name));
    c.text(list, 9, x, s.bottom - 42, kMutedText,
           Line("Activity Pt. {}   ·   Life Pt. {}", ui::format_grouped_number(own ? own->activity_points : 0),
                ui::format_grouped_number(static_cast<std::int32_t>(state.status.living))));
    c.text(list, 9, x, s.bottom - 24, kMutedText,
           Line("Contrib. Pt. {}   ·   Bright {}",
                ui::format_grouped_number(own ? static_cast<std::int64_t>(own->contribution_points) : 0),
                brightness_of(state)));
    ui::draw_window_button(list, c.env.fonts, preview_button_rect(L, s), c.cw.close_view ? "Close view" : "Full outfit",
                           true);
    ui::clip_draw_list(list, c.env.fonts, pane);
    c.out.insert(c.out.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
}

bool sheet_button_click(InputCtx& c) {
    const ui::UiRect s = sheet_rect(c.L, c.cw.scroll[kSheetScroll]);
    if (inside(badge_button_rect(c.L, s), c.px, c.py)) {
        c.cw.badge_page = 0;
        return true;
    }
    if (inside(preview_button_rect(c.L, s), c.px, c.py)) {
        c.cw.close_view = c.cw.close_view ? 0 : 1;
        c.cw.drag_kind = kDragNone;
        return true;
    }
    return false;
}

bool sheet_slot_input(InputCtx& c, bool right_press) {
    if (!sheet_shown(c.L, c.cw) || !inside(sheet_pane_rect(c.L), c.px, c.py)) return false;
    layout_equipment_slots(sheet_rect(c.L, c.cw.scroll[kSheetScroll]), own_slot_switches(c.state), c.scratch.slots);
    const auto hit = std::ranges::find_if(c.scratch.slots, [&](const SlotPlace& p) {
        return p.rect.width > 0 && inside(p.rect, c.px, c.py);
    });
    if (hit == c.scratch.slots.end()) return false;
    const auto& slots = c.state.inventory.equip_slots;
    const bool holds = hit->slot < slots.size() && !slots[hit->slot].empty();
    if (right_press) {
        inven::request_unequip_to_bag(c.state, c.session, hit->slot);
    } else if (holds) {
        c.cw.selected_slot = hit->slot;
        c.cw.scroll[kDetailScroll] = 0;
    }
    return true;
}

}  // namespace vanto::character
