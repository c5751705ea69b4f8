#include "skill/skillui/window.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "rules/skills.hpp"
#include "skill/skill_learn.hpp"
#include "skill/skill_tray.hpp"
#include "skill/skillui/layout.hpp"
#include "skill/skillui/tray.hpp"

namespace vanto::skill {

namespace {

constexpr std::uint64_t kWindowWheelDetailStep = 2;
constexpr std::uint64_t kWindowArrowDetailStep = 2;

bool in_window_rect(const ui::UiRect& r, float x, float y) { return ui::rect_takes_point(r, x, y); }

// The strip target under the point, if any.
std::optional<std::size_t> window_strip_target_at(const SkillWindowLayout& l, float x, float y) {
    for (std::size_t j = 0; j < l.slots.size(); ++j)
        if (in_window_rect(l.slots[j], x, y)) return j;
    return std::nullopt;
}

// The listed row under the point: its index among the visible rows.
std::optional<std::size_t> window_row_at(const SkillWindowLayout& l, std::uint64_t scroll, std::size_t count, float x,
                                  float y) {
    if (x < l.list.left || x > l.list.right) return std::nullopt;
    for (std::uint64_t r = 0; r < l.visible_rows && scroll + r < count; ++r) {
        const float top = l.list.top + static_cast<float>(r) * l.row_height;
        if (y >= top && y <= top + l.row_height - 4.0f) return static_cast<std::size_t>(r);
    }
    return std::nullopt;
}

std::uint64_t window_step_down(std::uint64_t v, std::uint64_t by) { return v > by ? v - by : 0; }
std::uint64_t window_step_up(std::uint64_t v, std::uint64_t by, std::uint64_t max) { return std::min(v + by, max); }

// Whole rows (or lines) nearest to the start minus the pointer's travel, in 0..max.
std::uint64_t window_dragged_scroll(std::uint64_t start, float travel, float pitch, std::uint64_t max) {
    const double v = std::round(static_cast<double>(start) - static_cast<double>(travel) / pitch);
    if (v <= 0.0) return 0;
    return std::min(static_cast<std::uint64_t>(v), max);
}

bool window_skill_learned(const game::GameState& state, std::uint32_t id) { return state.player_state.learned.contains(id); }

void choose_window_skill(SkillUiState& ui, std::uint32_t id) { ui.chosen_skill = {1, id}; }

}  // namespace

std::uint32_t skill_class_index(std::uint32_t class_flags) {
    return class_flags == 0 ? 0 : static_cast<std::uint32_t>(std::countr_zero(class_flags));
}

std::uint32_t own_class_flags(const game::GameState& state) {
    return state.own_actor.look ? state.own_actor.look->class_flags : 0;
}

std::array<std::uint16_t, 4> skill_tab_groups(std::uint32_t class_index) {
    std::uint16_t first = 56;
    switch (class_index) {
    case 0: case 6: first = 0; break;
    case 1: case 7: first = 4; break;
    case 2: case 8: first = 8; break;
    case 3: case 9: first = 12; break;
    case 4: case 5: first = 30; break;
    case 10: case 11: first = 36; break;
    case 12: case 13: first = 43; break;
    default: break;
    }
    return {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
            static_cast<std::uint16_t>(first + 3)};
}

void skill_tab_list_into(const SkillUiState& ui, const game::GameState& state, std::vector<std::uint32_t>& out) {
    out.clear();
    const std::uint16_t group =
        skill_tab_groups(skill_class_index(own_class_flags(state)))[std::min<std::uint64_t>(ui.skill_tab, 3)];
    const rules::SkillTable& table = state.player_state.skills;
    for (const rules::SkillData& s : table)
        if (s.group() == group) out.push_back(s.id);
    // Ids are unique, so (sort value, sub id) orders them fully.
    std::sort(out.begin(), out.end(), [&table](std::uint32_t a, std::uint32_t b) {
        const rules::SkillData* sa = table.find(a);
        const rules::SkillData* sb = table.find(b);
        if (sa->sort_value != sb->sort_value) return sa->sort_value < sb->sort_value;
        return (a >> 16) < (b >> 16);
    });
}

std::vector<std::uint32_t> skill_tab_list(const SkillUiState& ui, const game::GameState& state) {
    std::vector<std::uint32_t> out;
    skill_tab_list_into(ui, state, out);
    return out;
}

bool skill_can_be_slotted(const game::GameState& state, std::uint32_t skill_id) {
    if (!window_skill_learned(state, skill_id)) return false;
    const rules::SkillData* s = rules::find_skill_data(state.player_state.skills, skill_id);
    return !s || s->passive != 1;
}

std::optional<std::uint32_t> shown_skill(const SkillUiState& ui, const std::vector<std::uint32_t>& list) {
    if (ui.chosen_skill.flag) return ui.chosen_skill.skill_id;
    if (!list.empty()) return list.front();
    return std::nullopt;
}

void close_skill_window(SkillUiState& ui) {
    ui.skill_window_open = 0;
    ui.assign_mode = 0;
    ui.remove_mode = 0;
    ui.skill_press.state = kPressIdle;
    ui.close_press.flag = 0;
}

bool skill_window_input(SkillUiState& ui, game::GameState& state, SkillState& skills, net::NetSession& session,
                        const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    const SkillWindowLayout l = skill_window_layout(w, h, ui.assign_mode != 0);
    const float g = l.scale;
    const float px = static_cast<float>(input.cursor[0]), py = static_cast<float>(input.cursor[1]);
    const bool pressed = ui::button_pressed(input.left), released = ui::button_released(input.left);

    // 1, 2. A release near its press is a click.
    if (pressed) ui.close_press = {1, {px, py}};
    bool click = false;
    if (released) {
        click = ui.close_press.flag &&
                std::fabs(px - ui.close_press.point[0]) + std::fabs(py - ui.close_press.point[1]) < kClickSlop;
        ui.close_press.flag = 0;
    }
    if (click) {
        if (in_window_rect(l.close, px, py)) {
            close_skill_window(ui);
            return true;
        }
        for (std::size_t i = 0; i < l.tabs.size(); ++i) {
            if (!in_window_rect(l.tabs[i], px, py)) continue;
            ui.skill_tab = i;
            ui.chosen_skill.flag = 0;
            ui.assign_mode = 0;
            ui.remove_mode = 0;
            ui.skill_list_scroll = 0;
            ui.detail_scroll = 0;
        }
    }

    // 3.
    std::vector<std::uint32_t>& list = ui.tab_list;
    skill_tab_list_into(ui, state, list);
    const std::uint64_t largest = list.size() > l.visible_rows ? list.size() - l.visible_rows : 0;
    ui.skill_list_scroll = std::min(ui.skill_list_scroll, largest);

    // 4. The press: on a row, a skill to drag or not; in the list or the detail, a scroll.
    SkillWindowPress& press = ui.skill_press;
    if (pressed) {
        const std::optional<std::size_t> row = window_row_at(l, ui.skill_list_scroll, list.size(), px, py);
        const std::uint32_t id = row ? list[ui.skill_list_scroll + *row] : kNoSkill;
        press = {row && skill_can_be_slotted(state, id) ? 1u : 0u,
                 id,
                 {px, py},
                 ui.skill_list_scroll,
                 ui.detail_scroll,
                 0.0f,
                 in_window_rect(l.list, px, py),
                 in_window_rect(l.info, px, py),
                 0};
    }

    // 5. Held: a swipe or a still hold drags the skill, a vertical move scrolls.
    if (ui::button_down(input.left) && press.state != kPressIdle) {
        press.held += input.frame_time;
        const float dx = std::fabs(px - press.point[0]), dy = std::fabs(py - press.point[1]);
        if (press.mode == 1) {
            const float travel = py - press.point[1];
            if (press.in_list) ui.skill_list_scroll = window_dragged_scroll(press.list_scroll, travel, l.row_height, largest);
            if (press.in_detail)
                ui.detail_scroll = window_dragged_scroll(press.detail_scroll, travel, kDetailLinePitch * g, ui.detail_scroll_max);
            ui.close_press.flag = 0;
        } else if (press.mode == 0) {
            const bool swipe = dx > 1.3f * dy && dx > 26.0f;
            const bool drag = press.held > kDragHoldSeconds ? (swipe || dx + dy < 10.0f) : swipe;
            if (press.state == 1 && press.in_list && drag) {
                press.mode = 2;
                choose_window_skill(ui, press.skill_id);
                ui.assign_mode = 1;
                ui.remove_mode = 0;
                ui.close_press.flag = 0;
            } else if (dy > 10.0f && (press.in_list || press.in_detail)) {
                press.mode = 1;
                ui.close_press.flag = 0;
            }
        }
    }

    // 6. Released: a scroll ends, a dragged skill drops on the strip target under it.
    if (released && press.state != kPressIdle) {
        press.state = kPressIdle;
        if (press.mode == 1) return true;
        if (press.mode == 2) {
            const SkillWindowLayout strip = skill_window_layout(w, h, true);
            if (const std::optional<std::size_t> j = window_strip_target_at(strip, px, py)) {
                assign_skill_slot(state, session, *j + ui.page * kTraySlotsShown, press.skill_id);
                ui.assign_mode = 0;
            }
            return true;
        }
    }

    // 7.1, 7.2
    if (!ui.chosen_skill.flag && !list.empty()) choose_window_skill(ui, list.front());
    ui.detail_scroll = std::min(ui.detail_scroll, ui.detail_scroll_max);

    // 7.3 The description's arrows.
    if (click) {
        const float top = l.info.top + (l.narrow ? 61.0f : 102.0f) * g + 12.0f * g;
        const float side = 26.0f * g;
        if (in_window_rect(ui::xywh(l.info.right - 60.0f * g, top, side, side), px, py))
            ui.detail_scroll = window_step_down(ui.detail_scroll, kWindowArrowDetailStep);
        if (in_window_rect(ui::xywh(l.info.right - 30.0f * g, top, side, side), px, py))
            ui.detail_scroll = window_step_up(ui.detail_scroll, kWindowArrowDetailStep, ui.detail_scroll_max);
    }
    // 7.4 The wheel and the list's buttons.
    if (input.wheel != 0) {
        if (in_window_rect(l.info, px, py)) {
            ui.detail_scroll = input.wheel < 0 ? window_step_up(ui.detail_scroll, kWindowWheelDetailStep, ui.detail_scroll_max)
                                               : window_step_down(ui.detail_scroll, kWindowWheelDetailStep);
        } else {
            ui.skill_list_scroll =
                input.wheel < 0 ? window_step_up(ui.skill_list_scroll, 1, largest) : window_step_down(ui.skill_list_scroll, 1);
        }
    }
    if (click && in_window_rect(l.page_down, px, py)) ui.skill_list_scroll = window_step_up(ui.skill_list_scroll, 1, largest);
    if (click && in_window_rect(l.page_up, px, py)) ui.skill_list_scroll = window_step_down(ui.skill_list_scroll, 1);

    bool rows_react = true;
    if (ui.assign_mode) {
        // 7.5 The strip.
        if (click) {
            for (std::size_t k = 0; k < l.pages.size(); ++k)
                if (in_window_rect(l.pages[k], px, py)) ui.page = k;
            if (in_window_rect(l.done, px, py)) {
                ui.assign_mode = 0;
                ui.remove_mode = 0;
                return true;
            }
            if (in_window_rect(l.remove_toggle, px, py)) {
                ui.remove_mode = ui.remove_mode ? 0 : 1;
                return true;
            }
        }
        if (const std::optional<std::size_t> j = window_strip_target_at(l, px, py)) {
            rows_react = false;
            const std::uint64_t slot = *j + ui.page * kTraySlotsShown;
            if (click) {
                if (ui.remove_mode) {
                    clear_skill_slot(state, session, slot);
                } else if (ui.chosen_skill.flag) {
                    assign_skill_slot(state, session, slot, ui.chosen_skill.skill_id);
                    ui.assign_mode = 0;
                }
            }
            if (ui::button_released(input.right)) clear_skill_slot(state, session, slot);
        }
    } else if (click) {
        // 7.6 The action button and the bottom bar's two buttons.
        if (ui.chosen_skill.flag && in_window_rect(l.learn_bar, px, py)) {
            rows_react = false;
            const std::uint32_t id = ui.chosen_skill.skill_id;
            if (window_skill_learned(state, id)) {
                const float m = std::floor(kMaxPartShare * l.learn_bar.width);
                if (px >= l.learn_bar.right - m) {
                    if (skills.auto_raise.on) {
                        skills.auto_raise.on = false;
                    } else if (std::optional<std::string> refusal = learn_block_reason(skills, state, id)) {
                        game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(*refusal), true);
                    } else {
                        skills.auto_raise = {true, id};
                    }
                } else if (px <= l.learn_bar.right - m - 8.0f * g) {
                    request_learn_skill(skills, state, session, id);
                }
            } else {
                request_learn_skill(skills, state, session, id);
            }
        } else if (in_window_rect(l.assign, px, py)) {
            rows_react = false;
            if (ui.chosen_skill.flag && skill_can_be_slotted(state, ui.chosen_skill.skill_id)) {
                ui.assign_mode = 1;
                ui.remove_mode = 0;
            }
        } else if (in_window_rect(l.remove, px, py)) {
            rows_react = false;
            if (ui.chosen_skill.flag) {
                const auto& bar = state.player_state.skill_bar;
                for (std::size_t s = 0; s < bar.size(); ++s)
                    if (bar[s] == ui.chosen_skill.skill_id) clear_skill_slot(state, session, s);
            }
        }
    }

    // 7.7 The rows: the "+" raises a learned skill, a press chooses the row's skill.
    if (rows_react) {
        for (std::uint64_t r = 0; r < l.visible_rows && ui.skill_list_scroll + r < list.size(); ++r) {
            const std::uint32_t id = list[ui.skill_list_scroll + r];
            const float top = l.list.top + static_cast<float>(r) * l.row_height;
            if (click && window_skill_learned(state, id) &&
                in_window_rect(ui::xywh(l.list.right - 40.0f * g, top + 20.0f * g, 30.0f * g, 30.0f * g), px, py)) {
                choose_window_skill(ui, id);
                request_learn_skill(skills, state, session, id);
            }
            if (pressed && px >= l.list.left && px <= l.list.right && py >= top && py <= top + l.row_height - 4.0f) {
                choose_window_skill(ui, id);
                ui.detail_scroll = 0;
            }
        }
    }
    return true;
}

bool skill_window_step(SkillUiState& ui, game::GameState& state, SkillState& skills, net::NetSession& session,
                       const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    if (ui.skill_window_open) return skill_window_input(ui, state, skills, session, input, w, h);
    if (ui.assign_mode || ui.remove_mode || ui.skill_press.state != kPressIdle) close_skill_window(ui);
    return false;
}

}  // namespace vanto::skill
