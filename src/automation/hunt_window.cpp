#include "automation/hunt_window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "automation/potion_panel.hpp"
#include "automation/window_frame.hpp"
#include "game/auto_hunt.hpp"
#include "game/auto_potion.hpp"
#include "game/state_lookups.hpp"
#include "rules/skills.hpp"
#include "skill/skill.hpp"
#include "ui/draw_format.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::automation {

namespace hunt_window_detail {

constexpr std::uint32_t kCooldownShade = 0x90000000;

constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kPale = 0xFFE9E4D8;
constexpr std::uint32_t kLabel = 0xFFF0F0F0;
constexpr std::uint32_t kHint = 0xFFA8ACAC;
constexpr std::uint32_t kSkillName = 0xFFD8D4C8;
constexpr std::uint32_t kRed = 0xFFE25A4E;
constexpr std::uint32_t kGreen = 0xFF6CD46A;
constexpr std::uint32_t kButtonCell = 11;
constexpr std::uint32_t kSlotCell = 0;
constexpr std::uint32_t kSlotLitCell = 9;
constexpr std::uint32_t kTabOnCell = 2;
constexpr std::uint32_t kTabOffCell = 3;
constexpr float kSkillCell = 35.0f;
constexpr float kSkillSheetWidth = 512.0f;
constexpr float kSkillSheetHeight = 256.0f;
constexpr float kPopupWidth = 256;
constexpr float kPopupHeight = 40;
constexpr float kPopupLift = 110;
constexpr std::array<std::string_view, 3> kSwitchLabels{"Normal attack between skills", "Pick up drops",
                                                        "Stay in the hunt area"};
constexpr std::array<std::string_view, 3> kBarNames{"HP", "MP", "SP"};
constexpr std::array<std::uint32_t, 3> kBarColours{0xFFE85A50, 0xFF5A8CE8, 0xFFE8C85A};
constexpr std::array<std::string_view, settings::kQuickSlotCount> kQuickKeys{"Q", "W", "E", "A", "S", "D"};

bool inside(const ui::UiRect& r, float x, float y) { return ui::rect_contains_inclusive(r, x, y); }

using Slots = std::array<std::uint32_t, settings::kAutoSkillSlots>;

Slots& shown_slots(game::GameState& state) {
    settings::AutoHuntSettings& s = state.settings.auto_hunt.settings;
    return state.auto_hunt.tab == 0 ? s.skills : s.buffs;
}
const Slots& shown_slots(const game::GameState& state) {
    const settings::AutoHuntSettings& s = state.settings.auto_hunt.settings;
    return state.auto_hunt.tab == 0 ? s.skills : s.buffs;
}

// The picker's skills: the tray's usable ones of the tab's kind.
std::vector<std::uint32_t> picker_candidates(const game::GameState& state) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t id : game::usable_tray_skills(state))
        if (game::is_buff_skill(state, id) == (state.auto_hunt.tab == 1)) out.push_back(id);
    return out;
}

void changed(game::GameState& state) {
    state.auto_hunt.make_message.reset();
    game::save_auto_hunt(state);
}

bool radius_popup_input(game::GameState& state, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
    game::AutoHuntState& hunt = state.auto_hunt;
    if (ui::key_pressed(in, kEscapeScanCode)) {
        hunt.radius_popup_open = false;
        return true;
    }
    if (!ui::button_released(in.left)) return true;
    const float x = static_cast<float>(in.cursor[0]);
    const float y = static_cast<float>(in.cursor[1]);
    const RadiusPopupLayout p = radius_popup_layout(w, h);
    if (y < p.minus.top || y > p.minus.bottom) return true;
    std::uint32_t& radius = state.settings.auto_hunt.settings.radius;
    if (x >= p.back.left && x <= p.back.right) {
        hunt.radius_popup_open = false;
    } else if (x >= p.minus.left && x <= p.minus.right) {
        radius = std::max(radius, settings::kMinHuntRadius + kRadiusStep) - kRadiusStep;
        changed(state);
    } else if (x >= p.plus.left && x <= p.plus.right) {
        radius = std::min(radius + kRadiusStep, settings::kMaxHuntRadius);
        changed(state);
    }
    return true;
}

void picker_click(game::GameState& state, const HuntWindowLayout& l, float x, float y) {
    game::AutoHuntState& hunt = state.auto_hunt;
    const HuntPickerLayout p = auto_hunt_picker_layout(l);
    if (!inside(p.panel, x, y)) {
        hunt.picker_open = false;
        return;
    }
    Slots& slots = shown_slots(state);
    if (inside(p.empty, x, y)) {
        slots[hunt.picker_slot] = settings::kNoSkill;
    } else {
        const std::vector<std::uint32_t> candidates = picker_candidates(state);
        std::size_t i = 0;
        while (i < candidates.size() && !inside(p.cell(i), x, y)) ++i;
        if (i == candidates.size()) return;
        std::ranges::replace(slots, candidates[i], settings::kNoSkill);
        slots[hunt.picker_slot] = candidates[i];
    }
    hunt.picker_open = false;
    changed(state);
}

void window_click(game::GameState& state, const HuntWindowView& view, const HuntWindowLayout& l, float x, float y) {
    game::AutoHuntState& hunt = state.auto_hunt;
    settings::AutoHuntSettings& s = state.settings.auto_hunt.settings;
    if (inside(l.tab_skills, x, y)) {
        hunt.tab = 0;
        hunt.slot_hovered = false;
        return;
    }
    if (inside(l.tab_buffs, x, y)) {
        hunt.tab = 1;
        return;
    }
    if (inside(l.close, x, y) || !inside(l.window, x, y)) {
        hunt.window_open = false;
        hunt.picker_open = false;
        return;
    }
    for (std::size_t i = 0; i < l.slots.size(); ++i)
        if (inside(l.slots[i], x, y)) {
            hunt.picker_open = true;
            hunt.picker_slot = i;
            return;
        }
    if (inside(l.auto_make, x, y)) {
        game::auto_make(state, view.tray_page);
        return;
    }
    if (inside(l.radius_value, x, y)) {
        hunt.radius_popup_open = true;
        return;
    }
    if (inside(l.clear, x, y)) {
        shown_slots(state).fill(settings::kNoSkill);
        changed(state);
        return;
    }
    bool* const switches[] = {&s.attack, &s.loot, &s.stay};
    for (std::size_t i = 0; i < l.switches.size(); ++i)
        if (inside(l.switches[i], x, y)) {
            *switches[i] = !*switches[i];
            changed(state);
            return;
        }
    if (inside(l.radius_minus, x, y) || inside(l.radius_plus, x, y)) {
        s.radius = inside(l.radius_minus, x, y) ? std::max(s.radius, settings::kMinHuntRadius + kRadiusStep) - kRadiusStep
                                                : std::min(s.radius + kRadiusStep, settings::kMaxHuntRadius);
        changed(state);
        return;
    }
    for (std::size_t bar = 0; bar < l.potions.size(); ++bar) {
        const HuntPotionRow& row = l.potions[bar];
        std::uint8_t& mark = s.potions[bar].mark;
        if (inside(row.minus, x, y))
            mark = mark < kHuntMarkStep ? 0 : static_cast<std::uint8_t>(mark - kHuntMarkStep);
        else if (inside(row.plus, x, y))
            mark = raise_hunt_mark(mark);
        else if (inside(row.choice, x, y))
            next_hunt_potion_choice(s, bar);
        else
            continue;
        changed(state);
        return;
    }
    if (inside(l.start, x, y)) {
        if (hunt.on) {
            game::stop_auto_hunt(state);
        } else {
            game::start_auto_hunt(state, view.tray_page);
            if (hunt.on) hunt.window_open = false;
        }
    }
}

void skill_icon(ui::UiDrawList& list, const rules::SkillData& skill, const ui::UiRect& dest, std::uint32_t colour) {
    if (skill.icon_sheet.empty()) {
        ui::push_quad_command(list, dest, 0xFF404048u);
        return;
    }
    // A quarter pixel into the cell keeps the neighbour's edge out of the sample.
    const float u = (kSkillCell * skill.icon_col + 0.25f) / kSkillSheetWidth;
    const float v = (kSkillCell * skill.icon_row + 0.25f) / kSkillSheetHeight;
    const float du = kSkillCell / kSkillSheetWidth, dv = kSkillCell / kSkillSheetHeight;
    ui::push_sprite_quad(list, skill.icon_sheet, dest, ui::UiRect{u, u + du, v, v + dv, du, dv}, colour);
}

bool on_tray(const game::GameState& state, std::uint32_t id) {
    return std::ranges::find(state.player_state.skill_bar, id) != state.player_state.skill_bar.end();
}

struct Painter {
    ui::UiDrawList& list;
    ui::FontCell* fonts;
    float f;

    void text(const ui::UiRect& r, std::string_view t, float size, std::uint32_t colour) const {
        if (fonts) ui::draw_hunt_settings_text(list, *fonts, f, r, t, size, colour);
    }
    // A literal, which outlives every list: referred to, however long.
    void literal(const ui::UiRect& r, std::string_view t, float size, std::uint32_t colour) const {
        if (fonts) ui::draw_hunt_settings_text(list, *fonts, f, r, t, size, colour, true);
    }
    void label(const ui::UiRect& r, std::string_view t, float size, std::uint32_t colour) const {
        if (fonts) ui::draw_hunt_settings_label(list, *fonts, f, r, t, size, colour);
    }
    // Centred and shortened with an ellipsis to the rectangle's width.
    void fitted(const ui::UiRect& r, std::string_view t, float size, std::uint32_t colour) const {
        if (!fonts) return;
        const ui::DrawString shown = ui::ellipsize_text(*fonts, ui::hunt_settings_size(size, f), t, r.width);
        ui::draw_hunt_settings_label(list, *fonts, f, r, shown.view(), size, colour);
    }
    void button(const ui::UiRect& r, std::string_view t, float size = 10, std::uint32_t colour = kLabel) const {
        ui::draw_slot_atlas_cell(list, kButtonCell, r, 0xFFFFFFFF);
        label(r, t, size, colour);
    }
    ui::UiRect at(const ui::UiRect& window, float x, float y, float w, float h) const {
        return ui::UiRect::from_xywh(window.left + x * f, window.top + y * f, w * f, h * f);
    }
};

void draw_slots(const game::GameState& state, const HuntWindowLayout& l, const Painter& p) {
    const game::AutoHuntState& hunt = state.auto_hunt;
    const Slots& slots = shown_slots(state);
    const float f = l.scale;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const ui::UiRect& r = l.slots[i];
        const bool lit = (hunt.slot_hovered && hunt.hovered_slot == i) || (hunt.picker_open && hunt.picker_slot == i);
        ui::draw_slot_atlas_cell(p.list, lit ? kSlotLitCell : kSlotCell, r, 0xFFFFFFFF);
        const rules::SkillData* skill =
            slots[i] == settings::kNoSkill ? nullptr : rules::find_skill_data(state.player_state.skills, slots[i]);
        if (skill) {
            const bool tray = on_tray(state, slots[i]);
            const ui::UiRect icon = ui::ltrb(r.left + 3 * f, r.top + 3 * f, r.right - 3 * f, r.bottom - 3 * f);
            skill_icon(p.list, *skill, icon, tray ? 0xFFFFFFFF : 0x70FFFFFF);
            // A cooling skill is shaded from the top by the share of its wait still to run.
            if (const auto cd = skill::cooldown_of(state, slots[i]); cd && cd->total > 0) {
                const float share = std::clamp(cd->remaining / cd->total, 0.0f, 1.0f);
                ui::push_quad_command(p.list, ui::UiRect::from_xywh(icon.left, icon.top, icon.width, icon.height * share),
                                      kCooldownShade);
            }
            const ui::UiRect name = ui::UiRect::from_xywh(r.left - 3 * f, r.bottom + 2 * f, r.width + 6 * f, 14 * f);
            p.fitted(name, tray ? std::string_view(skill->name) : std::string_view("not on tray"), 8,
                     tray ? kSkillName : kRed);
        } else {
            p.label(r, "+", 16, 0x80FFFFFF);
        }
        const ui::UiRect badge = ui::UiRect::from_xywh(r.left, r.top, 16 * f, 16 * f);
        ui::push_quad_command(p.list, badge, 0xD0101216);
        p.label(badge, fmt::format("{}", i + 1), 8, kGold);
    }
}

void draw_potion_rows(const game::GameState& state, const HuntWindowLayout& l, const Painter& p) {
    const settings::AutoHuntSettings& s = state.settings.auto_hunt.settings;
    const float f = l.scale;
    for (std::uint8_t bar = 0; bar < l.potions.size(); ++bar) {
        const HuntPotionRow& row = l.potions[bar];
        p.text(ui::UiRect::from_xywh(l.window.left + 336 * f, row.minus.top, 48 * f, row.minus.height), kBarNames[bar],
               11, kBarColours[bar]);
        p.button(row.minus, "\u2212");
        p.button(row.plus, "+");
        ui::draw_slot_atlas_cell(p.list, kButtonCell, row.mark, 0xFFFFFFFF);
        if (s.potions[bar].mark == 0)
            p.label(row.mark, "off", 11, 0xFF808488);
        else
            p.label(row.mark, fmt::format("{}%", s.potions[bar].mark), 11, 0xFFFFFFFF);
        ui::draw_slot_atlas_cell(p.list, kButtonCell, row.choice, 0xFFFFFFFF);
        if (s.auto_detect[bar]) {
            const auto chosen = game::choose_bag_potion(state, bar, game::kAnyPotion);
            const rules::ItemData* item = chosen ? game::item_data_of(state, chosen->item_id) : nullptr;
            if (item) {
                ui::push_item_icon(p.list, item->icon_sheet, rules::IconCell{item->icon_col, item->icon_row},
                                   ui::UiRect::from_xywh(row.choice.left + 3 * f, row.choice.top + 5 * f, 24 * f, 24 * f),
                                   0xFFFFFFFF);
                p.text(ui::UiRect::from_xywh(row.choice.left + 30 * f, row.choice.top, 32 * f, row.choice.height),
                       "Auto", 8, kGreen);
            } else {
                p.label(row.choice, "Auto", 9, 0xFF9AA0A8);
            }
        } else if (s.potions[bar].slot_valid && s.potions[bar].slot < kQuickKeys.size()) {
            p.label(row.choice, kQuickKeys[s.potions[bar].slot], 10, kLabel);
        } else {
            p.label(row.choice, "Off", 10, kLabel);
        }
    }
}

void draw_picker(const game::GameState& state, const HuntWindowLayout& l, const Painter& p) {
    const game::AutoHuntState& hunt = state.auto_hunt;
    const HuntPickerLayout k = auto_hunt_picker_layout(l);
    const float f = l.scale;
    ui::push_quad_command(p.list, k.panel, 0xFF070708);
    ui::draw_frame_panel(p.list, k.panel, 34 * f, 8);
    p.text(ui::UiRect::from_xywh(k.panel.left + 10 * f, k.panel.top + 6 * f, 200 * f, 22 * f),
           fmt::format("{} {}: choose", hunt.tab == 0 ? "Skills" : "Buffs", hunt.picker_slot + 1), 10, kGold);
    p.button(k.empty, "Empty slot");
    const std::vector<std::uint32_t> candidates = picker_candidates(state);
    if (candidates.empty()) {
        p.text(ui::UiRect::from_xywh(k.panel.left + 16 * f, k.panel.top + 40 * f, k.panel.width - 32 * f, 22 * f),
               hunt.tab == 0 ? "Add learned skills to a main skill tray first."
                             : "Add learned buffs to a main skill tray first.",
               10, kPale);
        return;
    }
    const Slots& slots = shown_slots(state);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const ui::UiRect c = k.cell(i);
        if (c.bottom > k.panel.bottom) break;
        const bool listed = std::ranges::find(slots, candidates[i]) != slots.end();
        ui::draw_slot_atlas_cell(p.list, listed ? kSlotLitCell : kSlotCell, c, 0xFFFFFFFF);
        const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, candidates[i]);
        if (!skill) continue;
        skill_icon(p.list, *skill, ui::ltrb(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2), 0xFFFFFFFF);
        p.fitted(ui::UiRect::from_xywh(c.left - 6 * f, c.bottom + 1 * f, c.width + 12 * f, 14 * f), skill->name, 8,
                 kSkillName);
        if (listed)
            ui::push_quad_command(p.list, ui::UiRect::from_xywh(c.right - 14 * f, c.top, 14 * f, 14 * f), kGold);
    }
}

}  // namespace hunt_window_detail

HuntWindowLayout auto_hunt_window_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    const WindowFrame frame = centred_window({kHuntWindowWidth, kHuntWindowHeight, 0.96f, 0.94f, 1.6f}, w, h, touch);
    const auto at = [&](float x, float y, float bw, float bh) { return frame.at(x, y, bw, bh); };
    HuntWindowLayout l;
    l.scale = frame.scale;
    l.window = at(0, 0, kHuntWindowWidth, kHuntWindowHeight);
    l.close = at(576, 6, 36, 30);
    l.tab_skills = at(16, 48, 140, 32);
    l.tab_buffs = at(164, 48, 140, 32);
    for (std::size_t i = 0; i < l.slots.size(); ++i)
        l.slots[i] = at(16 + 60 * static_cast<float>(i % 5), i < 5 ? 90 : 164, 52, 52);
    l.auto_make = at(16, 246, 140, 32);
    l.clear = at(164, 246, 140, 32);
    for (std::size_t i = 0; i < l.switches.size(); ++i) l.switches[i] = at(336, 52 + 40 * static_cast<float>(i), 268, 34);
    l.radius_minus = at(456, 172, 38, 34);
    l.radius_value = at(498, 172, 64, 34);
    l.radius_plus = at(566, 172, 38, 34);
    for (std::size_t i = 0; i < l.potions.size(); ++i) {
        const float y = 230 + 40 * static_cast<float>(i);
        l.potions[i] = {at(388, y, 38, 34), at(430, y, 60, 34), at(494, y, 38, 34), at(540, y, 64, 34)};
    }
    l.start = at(424, 354, 180, 44);
    l.status = at(16, 358, 390, 36);
    return l;
}

ui::UiRect HuntPickerLayout::cell(std::size_t i) const {
    const float f = scale;
    const auto col = static_cast<float>(i % columns);
    const auto row = static_cast<float>(i / columns);
    return ui::UiRect::from_xywh(panel.left + 16 * f + 60 * f * col, panel.top + 34 * f + 64 * f * row, 46 * f, 46 * f);
}

HuntPickerLayout auto_hunt_picker_layout(const HuntWindowLayout& window) {
    const float f = window.scale;
    HuntPickerLayout p;
    p.scale = f;
    p.panel = ui::UiRect::from_xywh(window.window.left + 8 * f, window.window.top + 40 * f, 312 * f,
                                    kHuntWindowHeight * f - 48 * f);
    p.empty = ui::UiRect::from_xywh(p.panel.right - 98 * f, p.panel.top + 4 * f, 90 * f, 26 * f);
    p.columns = static_cast<std::size_t>(std::max(1.0f, std::round((312 * f - 16 * f + 14 * f) / (60 * f))));
    return p;
}

RadiusPopupLayout radius_popup_layout(std::uint32_t w, std::uint32_t h) {
    using namespace hunt_window_detail;
    const float k = (static_cast<float>(w) - kPopupWidth) / 2;
    const float y0 = std::max(static_cast<float>(h) - kPopupLift, 8.0f);
    const auto cell = [&](float a, float b) { return ui::UiRect::from_xywh(k + a, y0, b - a, kPopupHeight); };
    return {cell(0, 40), cell(41, 151), cell(152, 192), cell(196, 256)};
}

std::uint8_t raise_hunt_mark(std::uint8_t mark) {
    return std::max(mark, std::min<std::uint8_t>(static_cast<std::uint8_t>(std::min(mark + kHuntMarkStep, 255)),
                                                 kHuntMarkTop));
}

void next_hunt_potion_choice(settings::AutoHuntSettings& s, std::size_t bar) {
    settings::PotionRule& rule = s.potions[bar];
    bool& automatic = s.auto_detect[bar];
    if (automatic) {
        automatic = false;
        rule.slot_valid = true;
        rule.slot = 0;
    } else if (rule.slot_valid && rule.slot + 1 < settings::kQuickSlotCount) {
        ++rule.slot;
    } else if (rule.slot_valid) {
        rule.slot_valid = false;
        rule.slot = 0;
    } else {
        automatic = true;
    }
}

bool handle_auto_hunt_window_input(game::GameState& state, const HuntWindowView& view, const ui::FrameInput& in,
                                   std::uint32_t w, std::uint32_t h) {
    using namespace hunt_window_detail;
    game::AutoHuntState& hunt = state.auto_hunt;
    if (hunt.radius_popup_open) return radius_popup_input(state, in, w, h);
    // A buff chosen into the skill list moves to the buff list at once.
    game::normalise_auto_hunt_slots(state);
    if (ui::key_pressed(in, kEscapeScanCode)) {
        if (hunt.picker_open)
            hunt.picker_open = false;
        else
            hunt.window_open = false;
        return true;
    }
    const HuntWindowLayout l = auto_hunt_window_layout(w, h, view.touch);
    const float x = static_cast<float>(in.cursor[0]);
    const float y = static_cast<float>(in.cursor[1]);
    hunt.slot_hovered = false;
    for (std::size_t i = 0; i < l.slots.size(); ++i)
        if (inside(l.slots[i], x, y)) {
            hunt.slot_hovered = true;
            hunt.hovered_slot = i;
            break;
        }
    if (!ui::button_released(in.left)) return true;
    if (hunt.picker_open)
        picker_click(state, l, x, y);
    else
        window_click(state, view, l, x, y);
    return true;
}

namespace hunt_window_detail {

// The tip in the status box, shortened to it: cut once and kept in the
// owner's scratch while the tip, its size and the box stay, so a steady
// frame makes no heap call for it.
void draw_tip(const Painter& p, const ui::UiRect& box, std::string_view tip, HuntDrawScratch* scratch) {
    if (!p.fonts) return;
    if (!scratch) {
        p.literal(box, tip, 10, kHint);
        return;
    }
    const std::uint32_t size = ui::hunt_settings_size(10, p.f);
    const std::size_t style = ui::game_text_style(*p.fonts, size);
    HuntDrawScratch& s = *scratch;
    if (s.tip_of.data() != tip.data() || s.tip_of.size() != tip.size() || s.tip_style != style ||
        s.tip_width != box.width || s.tip_fonts != p.fonts) {
        s.tip.assign(ui::ellipsize_text_in_style(*p.fonts, style, tip, box.width).view());
        s.tip_of = tip;
        s.tip_style = style;
        s.tip_width = box.width;
        s.tip_fonts = p.fonts;
    }
    ui::push_made_text(p.list, ui::DrawString::kept(s.tip), style, box.left,
                       box.top + (box.height - static_cast<float>(size) - 4) / 2, kHint);
}

}  // namespace hunt_window_detail

void draw_auto_hunt_window(const game::GameState& state, const HuntWindowView& view, ui::FontCell* fonts,
                           ui::UiDrawList& list, std::uint32_t w, std::uint32_t h) {
    using namespace hunt_window_detail;
    const game::AutoHuntState& hunt = state.auto_hunt;
    const settings::AutoHuntSettings& s = state.settings.auto_hunt.settings;
    const HuntWindowLayout l = auto_hunt_window_layout(w, h, view.touch);
    const float f = l.scale;
    const Painter p{list, fonts, f};
    const ui::UiRect& win = l.window;
    ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), 0xA0000000);
    ui::push_quad_command(list, ui::UiRect::from_xywh(win.left + 5, win.top + 7, win.width, win.height), 0x6A000000);
    ui::push_quad_command(list, win, 0xFF070708);
    ui::draw_frame_panel(list, win, 42 * f, 8);
    p.text(p.at(win, 16, 5, 300, 30), "Auto Hunt", 13, 0xFFFFFFFF);
    const float q = std::floor(0.85f * l.close.height);
    ui::push_sprite_quad(list, "@inventory-icons.png",
                         ui::UiRect::from_xywh(l.close.left + (l.close.width - q) / 2,
                                               l.close.top + (l.close.height - q) / 2, q, q),
                         ui::ltrb(0, 1.0f / 3, 0.125f, 2.0f / 3), 0xFFE0E0E0);
    const auto filled = [](const Slots& slots) {
        return std::ranges::count_if(slots, [](std::uint32_t id) { return id != settings::kNoSkill; });
    };
    ui::draw_slot_atlas_cell(list, hunt.tab == 0 ? kTabOnCell : kTabOffCell, l.tab_skills, 0xFFFFFFFF);
    ui::draw_slot_atlas_cell(list, hunt.tab == 1 ? kTabOnCell : kTabOffCell, l.tab_buffs, 0xFFFFFFFF);
    p.label(l.tab_skills, fmt::format("Skills  {}/10", filled(s.skills)), 10, kLabel);
    p.label(l.tab_buffs, fmt::format("Buffs  {}/10", filled(s.buffs)), 10, kLabel);
    ui::push_quad_command(list, ui::UiRect::from_xywh(win.left + 322 * f, win.top + 50 * f, 1, 300 * f), 0xFF3A3328);
    draw_slots(state, l, p);
    p.button(l.auto_make, "Auto Make");
    p.button(l.clear, hunt.tab == 0 ? "Clear skills" : "Clear buffs");
    p.text(p.at(win, 16, 286, 300, 16),
           hunt.tab == 0 ? "Skills run in priority order: slot 1 first."
                         : "Buffs are prepared before fighting and renewed.",
           9, kHint);
    p.text(p.at(win, 16, 306, 300, 16), "Auto Make finds tray skills, buffs and bag potions.", 9, kHint);
    const bool switches[] = {s.attack, s.loot, s.stay};
    for (std::size_t i = 0; i < l.switches.size(); ++i) {
        const ui::UiRect& r = l.switches[i];
        p.text(ui::UiRect::from_xywh(r.left, r.top, r.width - 58 * f, r.height), kSwitchLabels[i], 10, kPale);
        const ui::UiRect track = ui::UiRect::from_xywh(r.right - 50 * f, r.top + 6 * f, 46 * f, 22 * f);
        ui::push_bordered_rect(list, track, switches[i] ? 0xFF2C5A2A : 0xFF2A2E34,
                               switches[i] ? 0xFF6CD46A : 0xFF515862);
        ui::push_quad_command(list,
                              ui::UiRect::from_xywh(track.left + (switches[i] ? 26 : 2) * f, track.top + 2 * f, 18 * f,
                                                    18 * f),
                              switches[i] ? 0xFFE8FFE0 : 0xFF9AA0A8);
    }
    p.text(p.at(win, 336, 172, 120, 34), "Hunt radius", 10, s.stay ? kPale : 0xFF707478);
    p.button(l.radius_minus, "\u2212");
    p.button(l.radius_plus, "+");
    ui::draw_slot_atlas_cell(list, kButtonCell, l.radius_value, 0xFFFFFFFF);
    p.label(l.radius_value, fmt::format("{} \u2197", s.radius), 10, kGold);
    p.text(p.at(win, 336, 208, 268, 18), "POTIONS  (Auto detects your bag)", 10, kGold);
    draw_potion_rows(state, l, p);
    ui::push_bordered_rect(list, l.status, 0xFF0B0C0E, 0xFF2A2E32);
    const ui::UiRect line = ui::ltrb(l.status.left + 10 * f, l.status.top, l.status.right - 4 * f, l.status.bottom);
    if (hunt.on) {
        const auto seconds = static_cast<std::uint32_t>(hunt.running_time);
        p.text(line,
               ui::format_draw_string("{}  \u00B7  {:02}:{:02}  \u00B7  {} kills", state.settings.auto_hunt.status,
                                      seconds / 60, seconds % 60, hunt.kills)
                   .view(),
               10, kGreen);
    } else if (hunt.make_message) {
        p.text(line, *hunt.make_message, 10, kHint);
    } else {
        draw_tip(p, line,
                 view.touch ? "Stopped. Tip: hold AUTO to start / stop without this panel."
                            : "Stopped. Tip: right-click AUTO to start / stop without this panel.",
                 view.scratch);
    }
    ui::draw_slot_atlas_cell(list, kButtonCell, l.start, 0xFFFFFFFF);
    ui::push_quad_command(list, ui::ltrb(l.start.left + 3, l.start.top + 2, l.start.right - 3, l.start.top + 5),
                          hunt.on ? 0xFFC83A32 : 0xFF4CC850);
    p.label(l.start, hunt.on ? "STOP" : "START", 13, 0xFFFFFFFF);
    if (hunt.picker_open) draw_picker(state, l, p);
}

void draw_radius_popup(const game::GameState& state, ui::FontCell* fonts, ui::UiDrawList& list, std::uint32_t w,
                       std::uint32_t h) {
    using namespace hunt_window_detail;
    const RadiusPopupLayout p = radius_popup_layout(w, h);
    const std::string radius = fmt::format("Hunt radius  {}", state.settings.auto_hunt.settings.radius);
    const std::pair<const ui::UiRect*, std::string_view> cells[] = {
        {&p.minus, "\u2212"}, {&p.label, radius}, {&p.plus, "+"}, {&p.back, "Back"}};
    for (const auto& [r, t] : cells) {
        ui::push_bordered_rect(list, *r, 0xF219211D, kGold);
        if (fonts) ui::draw_potion_text(list, *fonts, 10, r->left + r->width / 2, r->top + 11 + 5, kPale, t, true);
    }
}

}  // namespace vanto::automation
