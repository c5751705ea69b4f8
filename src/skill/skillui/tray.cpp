#include "skill/skillui/tray.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/game_state.hpp"
#include "rules/icon_fields.hpp"
#include "rules/skills.hpp"
#include "settings/key_bindings.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill.hpp"
#include "ui/key_names.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::skill {

namespace tray_detail {

struct Placed {
    float left = 0, top = 0, width = 0, height = 0;
};

// A control's configured left, top and size, or the default.
Placed placed(const ui::UiConfig& config, std::string_view id, Placed fallback, TrayImage* image = nullptr) {
    const ui::ControlCfg* c = ui::find_ui_control(config, id);
    if (!c) return fallback;
    if (image) *image = TrayImage{c->texture, c->texture_rect};
    return {c->rect.left, c->rect.top, c->rect.width, c->rect.height};
}

ui::UiRect configured_or(const ui::UiConfig& config, std::string_view id, ui::UiRect fallback,
                         TrayImage* image = nullptr) {
    const ui::ControlCfg* c = ui::find_ui_control(config, id);
    if (!c) return fallback;
    if (image) *image = TrayImage{c->texture, c->texture_rect};
    return c->rect;
}

ui::UiRect at(float x, float y, const Placed& p) { return ui::UiRect::from_xywh(x + p.left, y + p.top, p.width, p.height); }

// The first binding of `kind` for `index`: its key's display name, empty when none.
std::string binding_name(const game::GameState& state, settings::KeyBindingKind kind, std::uint32_t index) {
    for (const settings::KeyBinding& b : state.settings.key_bindings) {
        if (b.kind == kind && b.index == index) return ui::key_display_name(b.device == settings::kDeviceMouse, b.code);
    }
    return {};
}

// A control's image over the rectangle; a control the configuration lacks
// shows as a plain dark panel, so the tray is still seen and used.
void push_image(ui::UiDrawList& list, const TrayImage& image, const ui::UiRect& rect) {
    if (image.texture.empty()) {
        ui::push_bordered_rect(list, rect, 0x80101018u, 0xFF505060u);
        return;
    }
    ui::push_sprite_quad(list, image.texture, rect, image.uv, 0xFFFFFFFFu);
}

void push_icon(ui::UiDrawList& list, const rules::SkillData& skill, const ui::UiRect& dest) {
    if (skill.icon_sheet.empty()) {
        ui::push_quad_command(list, dest, 0xFF404048u);
        return;
    }
    using rules::kIconCellSize;
    // A quarter pixel into the cell keeps the neighbour's edge out of the sample.
    const float u = (kIconCellSize * skill.icon_col + 0.25f) / rules::kIconSheetWidth;
    const float v = (kIconCellSize * skill.icon_row + 0.25f) / rules::kIconSheetHeight;
    const float du = kIconCellSize / rules::kIconSheetWidth, dv = kIconCellSize / rules::kIconSheetHeight;
    ui::push_sprite_quad(list, skill.icon_sheet, dest, ui::UiRect{u, u + du, v, v + dv, du, dv}, 0xFFFFFFFFu);
}

void push_text(ui::UiDrawList& list, std::size_t style, float x, float y, std::uint32_t colour, std::string_view text) {
    list.push_back(ui::TextCmd{ui::DrawString(text), style, x, y, colour});
}

}  // namespace tray_detail

using namespace tray_detail;

QuickSkillTrayLayout quick_skill_tray_layout(const ui::UiConfig& config) {
    QuickSkillTrayLayout l;
    const Placed window = placed(config, "QUICK_SKILL_TRAY_TAB_WINDOW", {0, 41, 41, 415});
    l.window = ui::UiRect::from_xywh(window.left, window.top, window.width, window.height);
    const Placed tray = placed(config, "BASIC_QUICK_SKILL_TRAY", {0, 0, 0, 0});
    const float ox = l.window.left + tray.left, oy = l.window.top + tray.top;
    char id[40];
    for (std::size_t p = 0; p < kTraySlotsShown; ++p) {
        const auto n = fmt::format_to_n(id, sizeof id, "BASIC_QUICK_SKILL_TRAY_SLOT{}", p);
        const Placed s = placed(config, std::string_view(id, n.size), {0, 38.0f * static_cast<float>(p), 41, 38},
                                p == 0 ? &l.slot_image : nullptr);
        l.slots[p] = at(ox, oy, s);
    }
    l.slot_end = at(ox, oy, placed(config, "BASIC_QUICK_SKILL_TRAY_SLOT_END", {0, 380, 41, 19}, &l.slot_end_image));
    l.image = configured_or(config, "QUICK_SKILL_IMAGE", {3, 38, 3, 38, 35, 35});
    l.mouse_over = configured_or(config, "QUICK_SKILL_MOUSE_OVER", {4, 37, 4, 37, 33, 33}, &l.mouse_over_image);
    l.slot_number = configured_or(config, "QUICK_SKILL_SLOT_NUMBER", {27, 43, 24, 39, 16, 15});
    l.tab_button = at(l.window.left, l.window.top, placed(config, "QUICK_SKILL_TRAY_TAB_BUTTON", {3, 382, 35, 16}));
    l.close_button = at(l.window.left, l.window.top,
                        placed(config, "QUICK_SKILL_TRAY_CLOSE_BUTTON", {0, 399, 41, 16}, &l.close_image));
    l.basic_slot = configured_or(config, "BASIC_QUICK_SKILL_SLOT", {0, 41, 0, 41, 41, 41}, &l.basic_slot_image);
    l.skill_window_button = ui::UiRect{l.window.left, l.window.left + 41, l.window.bottom + 4, l.window.bottom + 22, 41, 18};
    return l;
}

const QuickSkillTrayLayout& TrayLayoutCache::get(const ui::UiConfig* config) {
    if (!built_ || config != config_) {
        static const ui::UiConfig kNone;
        layout_ = quick_skill_tray_layout(config ? *config : kNone);
        config_ = config;
        built_ = true;
    }
    return layout_;
}

std::string_view skill_target_text(std::uint32_t target_mode, std::uint32_t target_side) {
    const std::size_t side = std::min<std::uint32_t>(target_side, 2);
    static constexpr std::string_view kAround[] = {"self / party around", "enemies around you", "everyone around you"};
    static constexpr std::string_view kActor[] = {"ally / self", "enemy", "anyone"};
    switch (target_mode) {
        case 0: return kAround[side];
        case 1:
        case 2: return kActor[side];
        case 3:
        case 4: return "ground";
        default: return "?";
    }
}

std::array<TrayInfoLine, 5> tray_info_lines(const game::GameState& state, const rules::SkillData& skill) {
    const auto learned = state.player_state.learned.find(skill.id);
    const std::uint16_t d = learned == state.player_state.learned.end() ? 0 : learned->second;
    const std::uint16_t entry = std::min<std::uint16_t>(d, rules::kSkillLevels - 1);
    const rules::SkillLevelData& level = skill.levels[entry];
    const SkillEquipment* worn = state.services.find<SkillEquipment>();
    const EquipmentSums sums = worn ? worn->equipment_sums(state) : EquipmentSums{};
    const std::int64_t range =
        std::max<std::int64_t>(1, std::max<std::int64_t>(skill.base_range, 20) +
                                      (skill.target_side == 1 ? trunc_i32(sums.enemy_range_bonus) : 0) +
                                      (skill.reach_from_weapon == 1 ? trunc_i32(sums.ranged_range_bonus) + 5 : 0));
    const SkillSpCosts* costs = state.services.find<SkillSpCosts>();
    const std::uint32_t sp = costs ? costs->sp_cost(state, skill, entry) : level.sp_cost;
    // No cooldown divisor is kept yet: it counts as 1.
    const float cooldown = (level.cooldown + static_cast<float>(d) * static_cast<float>(skill.cooldown_per_level)) *
                           sums.cooldown_multiplier;
    return {TrayInfoLine{fmt::format("{}  Lv.{}", skill.name, d + 1), kTrayNameColour},
            TrayInfoLine{fmt::format("target: {}  range {}", skill_target_text(skill.target_mode, skill.target_side),
                                     static_cast<std::uint16_t>(range)),
                         kTrayLineColour},
            TrayInfoLine{fmt::format("HP {}  MP {}  SP {}  CP {}", level.hp_cost, level.mp_cost, sp, level.cp_cost),
                         kTrayLineColour},
            TrayInfoLine{skill_weapon_text(skill), kTrayWeaponColour},
            TrayInfoLine{fmt::format("Cooldown {:.1f}s \xC2\xB7 Duration {:.1f}s", cooldown, level.duration),
                         kTrayLineColour}};
}

void draw_quick_skill_tray(ui::UiDrawList& list, const TrayDrawContext& context, const SkillUiState& ui,
                           const game::GameState& state, const QuickSkillTrayLayout& l) {
    const game::PlayerState& ps = state.player_state;
    const rules::SkillTable& skills = ps.skills;
    // 1. The tray's panel first.
    push_image(list, l.basic_slot_image, l.basic_slot);
    // 2.
    if (ps.selected_skill != game::kEmptySkillSlot) {
        if (const rules::SkillData* s = rules::find_skill_data(skills, ps.selected_skill))
            push_icon(list, *s, ui::UiRect::from_xywh(l.window.left + 3, l.window.top + 3, 35, 35));
    }
    // 3.
    const float cx = ui.cursor[0], cy = ui.cursor[1];
    const rules::SkillData* hovered = nullptr;
    const ui::UiRect* hovered_slot = nullptr;
    const std::uint64_t page = std::min<std::uint64_t>(ui.page, kSkillBarPages - 1);
    for (std::size_t p = 0; p < kTraySlotsShown; ++p) {
        const ui::UiRect& slot = l.slots[p];
        push_image(list, l.slot_image, slot);
        const std::uint64_t index = page * kTraySlotsShown + p;
        const std::uint32_t id = index < ps.skill_bar.size() ? ps.skill_bar[index] : game::kEmptySkillSlot;
        const rules::SkillData* skill = id == game::kEmptySkillSlot ? nullptr : rules::find_skill_data(skills, id);
        if (skill) {
            const ui::UiRect icon = ui::UiRect::from_xywh(slot.left + l.image.left, slot.top + l.image.top,
                                                          l.image.width, l.image.height);
            push_icon(list, *skill, icon);
            if (ps.active_slot && *ps.active_slot == index) {
                const ui::UiRect frame = ui::UiRect::from_xywh(icon.left - 1, icon.top - 1, icon.width + 2, icon.height + 2);
                // Border only: four one-pixel edges.
                ui::push_quad_command(list, ui::UiRect::from_xywh(frame.left, frame.top, frame.width, 1), kTraySelectedFrame);
                ui::push_quad_command(list, ui::UiRect::from_xywh(frame.left, frame.bottom - 1, frame.width, 1),
                                      kTraySelectedFrame);
                ui::push_quad_command(list, ui::UiRect::from_xywh(frame.left, frame.top, 1, frame.height), kTraySelectedFrame);
                ui::push_quad_command(list, ui::UiRect::from_xywh(frame.right - 1, frame.top, 1, frame.height),
                                      kTraySelectedFrame);
            }
        }
        if (ui::rect_contains_inclusive(slot, cx, cy)) {
            push_image(list, l.mouse_over_image,
                       ui::UiRect::from_xywh(slot.left + l.mouse_over.left, slot.top + l.mouse_over.top,
                                             l.mouse_over.width, l.mouse_over.height));
            hovered = skill;
            hovered_slot = &slot;
        }
        const std::string key = binding_name(state, settings::KeyBindingKind::skill_slot, static_cast<std::uint32_t>(p));
        if (!key.empty())
            push_text(list, context.label_style, slot.left + l.slot_number.left, slot.top + l.slot_number.top,
                      0xFFFFFFFFu, key);
    }
    // 4. Slot end, page tab, close button.
    push_image(list, l.slot_end_image, l.slot_end);
    // The page's own text when the game texts have one; a missing one falls
    // back to the key name quietly, since the tray asks every frame.
    std::string tab;
    if (context.texts) {
        const auto it = context.texts->entries.find(std::string_view("SKILL_TAB_INFO"));
        if (it != context.texts->entries.end() && page < it->second.size()) tab = it->second[page];
    }
    if (tab.empty()) tab = binding_name(state, settings::KeyBindingKind::skill_page, static_cast<std::uint32_t>(page));
    if (!tab.empty()) {
        float w = 0;
        {
            auto held = context.fonts.hold();
            const ui::SharedText translated = ui::translate_ui_text(*held, tab);
            w = static_cast<float>(ui::measure_text(*held, context.info_style, translated ? *translated : tab).width);
        }
        push_text(list, context.info_style, l.tab_button.left + (l.tab_button.width - w) / 2, l.tab_button.top + 1,
                  0xFFFFFFFFu, tab);
    }
    push_image(list, l.close_image, l.close_button);
    // 5. The skill-window button.
    ui::push_bordered_rect(list, l.skill_window_button, kTrayButtonFill, kTrayButtonBorder);
    push_text(list, context.label_style, l.skill_window_button.left + 4, l.skill_window_button.top + 3, kTrayButtonText,
              fmt::format("Skills {}", binding_name(state, settings::KeyBindingKind::window_action, 2)));
    // 6. The information box.
    if (!hovered || !hovered_slot) return;
    const float sw = context.width, sh = context.height;
    const float box_w = std::min(sw - 12.0f, 340.0f);
    struct Piece {
        std::string text;
        std::uint32_t colour;
    };
    std::vector<Piece> pieces;
    for (const TrayInfoLine& line : tray_info_lines(state, *hovered)) {
        for (std::string& piece : ui::wrap_text_to_width(context.fonts, context.info_style, line.text, box_w - 12.0f))
            pieces.push_back({std::move(piece), line.colour});
    }
    const float box_h = 16.0f * static_cast<float>(pieces.size()) + 8.0f;
    const float left = std::max(0.0f, std::min(hovered_slot->right + 4.0f, sw - box_w - 6.0f));
    const float top = std::max(0.0f, std::min(hovered_slot->top, sh - box_h - 6.0f));
    ui::push_bordered_rect(list, ui::UiRect::from_xywh(left, top, box_w, box_h), kTrayBoxFill, kTrayBoxBorder);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        push_text(list, context.info_style, left + 6.0f, top + 4.0f + 16.0f * static_cast<float>(i), pieces[i].colour,
                  pieces[i].text);
}

}  // namespace vanto::skill
