#include "skill/skillui/touch_hud.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/riding.hpp"
#include "game/step.hpp"
#include "game/sinks.hpp"
#include "game/world_input.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "rules/skills.hpp"
#include "settings/key_bindings.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill.hpp"
#include "skill/skill_tray.hpp"
#include "skill/skillui/touch.hpp"
#include "ui/draw_format.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/key_names.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::skill {

namespace touch_hud_detail {

// max(lo, min(hi, v)), never std::clamp: the bounds may cross on a small screen.
float between(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }

hud::RoundButton place(const settings::HudLayout* layout, std::uint32_t panel, ui::UiPoint c, float r,
                       std::uint32_t w, std::uint32_t h) {
    const hud::RoundButton d{c, r};
    if (!layout) return d;
    return hud::round_button_in(hud::layout_hud_panel(*layout, panel, hud::round_button_box(d), w, h, false));
}

float joystick_size_factor(std::uint8_t size) {
    constexpr float kFactors[] = {0.84f, 1.0f, 1.2f};
    return kFactors[std::min<std::uint8_t>(size, 2)];
}

// The panel-0 joystick, without the floating anchor.
hud::RoundButton panel_joystick(const settings::ClientOptions& options, const settings::HudLayout* layout,
                                std::uint32_t w, std::uint32_t h) {
    const ui::CompactPanelLayout d = ui::compute_compact_panel_scale(w, h);
    hud::RoundButton j = place(layout, kJoystickPanel, {d.value, d.value_y}, d.main_radius, w, h);
    j.radius *= joystick_size_factor(options.joystick_size);
    return j;
}

bool within(float x, float y, ui::UiPoint c, float r) {
    const float dx = x - c.x, dy = y - c.y;
    return dx * dx + dy * dy <= r * r;
}

float distance_sq(float x, float y, ui::UiPoint c) {
    const float dx = x - c.x, dy = y - c.y;
    return dx * dx + dy * dy;
}

std::int32_t saturate_i32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

void stop(SkillUiState& ui, game::GameState& state, net::NetSession& session) {
    (void)ui;
    game::stop_joystick_move(state, session);
}

// Release of a button other than an aimed skill button.
void button_release(SkillUiState& ui, game::GameState& state, SkillState& skills, net::NetSession& session,
                    const TouchHit& now) {
    const PressedTouchButton was = ui.pressed_button;
    ui.pressed_button = {};
    if (now.kind == kNoTouchButton || was.kind == kNoTouchButton || now.kind != was.kind) return;
    switch (now.kind) {
        case kSkillButton:
            if (now.index == was.index) use_skill_slot(state, skills, session, ui.page * 10 + now.index);
            break;
        case kAttackButton: {
            const game::InputState::Selected& sel = state.input.selected_target;
            std::optional<game::ActorRef> current;
            if (sel.flags & 1u) current = game::ActorRef{sel.id, sel.kind};
            std::optional<game::ActorRef> target = valid_enemy_target(current, state);
            if (!target) target = target_or_nearest_enemy(std::nullopt, state);
            if (target) {
                game::set_current_target(state, target);
                game::set_attack_target(state, session, target->id, target->kind);
            }
            break;
        }
        case kTargetButton:
            change_target(state, session);
            state.attack_target.state = game::kAttackIdle;
            break;
        case kLootButton: game::loot_nearest_item(state, session); break;
        case kWalkRunButton: game::toggle_run_walk(state, session); break;
        case kRideButton: game::toggle_mount(state, session); break;
        case kPageButton:
            if (now.index == was.index) ui.page = std::min<std::uint64_t>(now.index, kSkillBarPages - 1);
            break;
        case kForcePkButton: ui.force_pk = ui.force_pk ? 0 : 1; break;
        default: break;
    }
}

// An aimed press released outside the cancel zone.
void release_aimed(game::GameState& state, SkillState& skills, net::NetSession& session, const TouchSkillPress& press,
                   std::uint32_t w, std::uint32_t h) {
    SkillAimState room;
    const std::optional<AimResult> aim = resolve_touch_aim(state, press, w, h, room);
    if (!aim) {
        use_skill_slot(state, skills, session, press.slot);
        return;
    }
    if (!skill::select_skill_slot(state, session, press.slot)) return;
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, state.player_state.selected_skill);
    if (!skill) return;
    if (skill->target_mode == 1 || skill->target_mode == 2) {
        if (!aim->found_actor) {
            game::push_notice_owned(state.player_state.notices, std::string("NOTARGET_SKILL"),
                                    skill->name + ": no target there", true);
            return;
        }
        game::set_current_target(state, aim->actor);
        game::try_use_skill(state, session, aim->actor, std::nullopt);
        return;
    }
    if (skill->target_mode == 0) {
        const game::InputState::Selected& sel = state.input.selected_target;
        game::try_use_skill(state, session, game::ActorRef{sel.id, sel.kind}, std::nullopt);
        return;
    }
    math::Vec3 point = aim->point;
    // The ground under the aimed point: the navigation mesh where it has a
    // cell there, else the land mesh, else the aimed height stays.
    std::optional<float> ground;
    if (state.map.navigation_mesh)
        if (const auto hit = land::navmesh_ground_height(*state.map.navigation_mesh, point.x, point.y, point.z))
            ground = hit->y;
    if (!ground && state.map.static_mesh) ground = land::land_mesh_height(*state.map.static_mesh, point.x, point.z);
    if (ground) point.y = *ground;
    game::try_use_skill(state, session, game::ActorRef{}, point);
}

bool over_button(const TouchHudLayout& l, const ui::FrameInput& input) {
    return touch_hud_hit_test(l, static_cast<float>(input.cursor[0]), static_cast<float>(input.cursor[1])).kind !=
           kNoTouchButton;
}

}  // namespace touch_hud_detail

using namespace touch_hud_detail;

float touch_hud_scale(std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    return 1.3f * between(std::min(W / 520.0f, H / 480.0f), 0.67f, 1.12f);
}

TouchHudLayout touch_hud_layout(const SkillUiState& ui, const settings::ClientOptions& options,
                                const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h) {
    const ui::CompactPanelLayout d = ui::compute_compact_panel_scale(w, h);
    TouchHudLayout l;
    l.scale = d.scale;
    const hud::RoundButton joy = panel_joystick(options, layout, w, h);
    l.joystick = joy.centre;
    l.joystick_radius = joy.radius;
    if (options.joystick_floating && ui.joystick_placed) l.joystick = {ui.joystick_anchor[0], ui.joystick_anchor[1]};
    const hud::RoundButton attack = place(layout, kAttackPanel, d.centre, d.second_radius, w, h);
    l.attack = attack.centre;
    l.attack_radius = attack.radius;
    const float k = layout ? layout->skill_scale : 1.0f;
    for (std::size_t i = 0; i < l.skills.size(); ++i) {
        const ui::UiPoint c{attack.centre.x + (d.skills[i].x - d.centre.x) * k,
                            attack.centre.y + (d.skills[i].y - d.centre.y) * k};
        const hud::RoundButton b = place(layout, kSkillButtonPanels[i], c, d.skill_radius * k, w, h);
        l.skills[i] = b.centre;
        l.skill_radius[i] = b.radius;
    }
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        const ui::RingButton& r = d.buttons[i];
        const hud::RoundButton b = place(layout, kRingButtonPanels[i], r.centre, r.radius, w, h);
        l.buttons[i] = {r.kind, 0, b.centre.x, b.centre.y};
        l.button_radius[i] = b.radius;
    }
    return l;
}

TouchHudLayout touch_hud_layout(const SkillUiState& ui, const game::GameState& state, std::uint32_t w, std::uint32_t h) {
    return touch_hud_layout(ui, *state.settings.options, &state.settings.hud_layout, w, h);
}

std::optional<ui::UiRect> touch_hud_element_rect(const TouchHudLayout& l, std::uint32_t element) {
    const auto square = [](ui::UiPoint c, float r) { return hud::round_button_box({c, r}); };
    if (element == kJoystickPanel) return square(l.joystick, l.joystick_radius);
    if (element == kAttackPanel) return square(l.attack, l.attack_radius);
    for (std::size_t i = 0; i < kSkillButtonPanels.size(); ++i)
        if (kSkillButtonPanels[i] == element) return square(l.skills[i], l.skill_radius[i]);
    for (std::size_t i = 0; i < kRingButtonPanels.size(); ++i) {
        if (kRingButtonPanels[i] != element) continue;
        // The list ends at its first empty entry.
        for (std::size_t j = 0; j <= i; ++j)
            if (l.buttons[j].kind == kNoTouchButton) return std::nullopt;
        const TouchButtonEntry& b = l.buttons[i];
        const float r = l.button_radius[i];
        if (element != kSkillPagePanel) return square({b.x, b.y}, r);
        // The four dots stand 2.13 r apart around the entry's centre.
        const float d = 2.13f * r;
        return ui::ltrb(b.x - 1.5f * d - r, b.y - r, b.x + 1.5f * d + r, b.y + r);
    }
    return std::nullopt;
}

TouchHit touch_hud_hit_test(const TouchHudLayout& l, float x, float y) {
    TouchHit best;
    float best_d = 0;
    const auto consider = [&](std::int64_t kind, std::uint64_t index, ui::UiPoint c, float r) {
        if (!within(x, y, c, r)) return;
        const float d = distance_sq(x, y, c);
        if (best.kind == kNoTouchButton || d < best_d) {
            best = {kind, index};
            best_d = d;
        }
    };
    consider(kAttackButton, 0, l.attack, l.attack_radius);
    for (std::size_t i = 0; i < l.skills.size(); ++i) consider(kSkillButton, i, l.skills[i], l.skill_radius[i]);
    const TouchButtonEntry* page = nullptr;
    float page_r = 0;
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        const TouchButtonEntry& b = l.buttons[i];
        if (b.kind == kNoTouchButton) break;
        if (b.kind == kPageButton) {
            page = &b;
            page_r = l.button_radius[i];
            continue;
        }
        consider(b.kind, b.index, {b.x, b.y}, l.button_radius[i]);
    }
    if (page) {
        const float d = 2.13f * page_r;
        for (std::uint64_t k = 0; k < kSkillBarPages; ++k)
            consider(kPageButton, k, {page->x + (static_cast<float>(k) - 1.5f) * d, page->y}, page_r);
    }
    return best;
}

CancelZone aim_cancel_zone(std::uint32_t w, std::uint32_t h) {
    const float s = touch_hud_scale(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    return {W - 64.0f * s, std::min(H - 301.0f * s, 0.4f * H), 36.0f * s};
}

bool floating_joystick_zone_hit(const SkillUiState&, const game::GameState& state, float x, float y, std::uint32_t w,
                                std::uint32_t h) {
    const hud::RoundButton j = panel_joystick(*state.settings.options, &state.settings.hud_layout, w, h);
    if (within(x, y, j.centre, kFloatingZoneReach * j.radius)) return true;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const ui::WidePanelLayout row = ui::compute_wide_panel_scale(w, h);
    float m = std::numeric_limits<float>::max();
    for (const ui::UiPoint& p : row.buttons) m = std::min(m, p.x);
    const float limit = std::max(std::min(m - row.radius - 10.0f, 0.38f * W), 0.2f * W);
    return y > 0.35f * H && x < limit;
}

void place_floating_joystick(SkillUiState& ui, const game::GameState& state, float x, float y, std::uint32_t w,
                             std::uint32_t h) {
    const float r = panel_joystick(*state.settings.options, &state.settings.hud_layout, w, h).radius;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // Too small a screen has no place where the whole joystick shows.
    if (W < 2.0f * (r + 6.0f) || H < 2.0f * (r + 6.0f)) return;
    ui.joystick_anchor = {between(x, 6.0f + r, W - r - 6.0f), between(y, 6.0f + r, H - r - 6.0f)};
    ui.joystick_placed = 1;
    ui.joystick_moved = 0;
}

hud::RoundButton touch_joystick(const SkillUiState& ui, const game::GameState& state, std::uint32_t w, std::uint32_t h) {
    const TouchHudLayout l = touch_hud_layout(ui, state, w, h);
    return {l.joystick, l.joystick_radius};
}

hud::RoundButton change_target_button(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h) {
    const ui::CompactPanelLayout ring = ui::compute_compact_panel_scale(w, h);
    const auto entry = std::find_if(ring.buttons.begin(), ring.buttons.end(),
                                    [](const ui::RingButton& b) { return b.kind == kChangeTargetButton; });
    if (entry == ring.buttons.end()) return {};
    return place(layout, kChangeTargetPanel, entry->centre, entry->radius, w, h);
}

AimInput touch_aim_input(const game::GameState& state, const TouchSkillPress& press, std::uint32_t w, std::uint32_t h) {
    const SkillUiState none;
    const TouchHudLayout l = touch_hud_layout(none, state, w, h);
    const float s = touch_hud_scale(w, h);
    const float radius = l.skill_radius[std::min<std::uint64_t>(press.button, 9)];
    AimInput in;
    in.slot = press.slot;
    // Back from the aim vector to the finger's offset: the dead half radius
    // plus the pad's 78 s, in button radii.
    const float len = std::sqrt(press.aim[0] * press.aim[0] + press.aim[1] * press.aim[1]);
    if (len > 0.0f && radius > 0.0f) {
        const float px = press.aim[0] * 78.0f * s + press.aim[0] / len * 0.5f * radius;
        const float py = press.aim[1] * 78.0f * s + press.aim[1] / len * 0.5f * radius;
        in.drag_x = px / radius;
        in.drag_y = py / radius;
    }
    in.clock = press.held;
    const game::InputState::Selected& sel = state.input.selected_target;
    if (sel.flags & 1u) in.preferred_target = game::ActorRef{sel.id, sel.kind};
    in.cancel = press.in_cancel_zone;
    return in;
}

std::optional<AimResult> resolve_touch_aim(const game::GameState& state, const TouchSkillPress& press,
                                           std::uint32_t w, std::uint32_t h, SkillAimState& room) {
    if (!compute_skill_aim(state, touch_aim_input(state, press, w, h), room)) return std::nullopt;
    AimResult r;
    r.found_actor = room.locked.has_value();
    if (room.locked) r.actor = *room.locked;
    r.skill_id = room.skill_id;
    r.reach = room.reach;
    r.distance = room.distance;
    r.area_holds_enemy = room.usable;
    r.must_move_in = room.out_of_range;
    r.point = room.focus;
    return r;
}

bool touch_hud_input(SkillUiState& ui, game::GameState& state, SkillState& skills, net::NetSession& session,
                     const ui::FrameInput& input, std::uint32_t w, std::uint32_t h, SkillAimState* room) {
    SkillAimState own_room;
    SkillAimState& aim_room = room ? *room : own_room;
    const TouchHudLayout l = touch_hud_layout(ui, state, w, h);
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    const bool pressed = ui::button_pressed(input.left), released = ui::button_released(input.left);
    const bool down = ui::button_down(input.left);
    const bool floating = state.settings.options->joystick_floating;
    // 1. The joystick's press.
    if (pressed && !ui.joystick_held) {
        if (!floating) {
            if (within(x, y, l.joystick, kPointerJoystickReach * l.joystick_radius)) {
                ui.joystick_held = 1;
                ui.joystick_moved = 0;
            }
        } else if (floating_joystick_zone_hit(ui, state, x, y, w, h) &&
                   touch_hud_hit_test(l, x, y).kind == kNoTouchButton) {
            place_floating_joystick(ui, state, x, y, w, h);
            if (ui.joystick_placed) {
                ui.joystick_held = 1;
                return true;
            }
        }
    }
    // 2. and 3. The joystick's drive and release.
    if (ui.joystick_held) {
        const TouchHudLayout now = touch_hud_layout(ui, state, w, h);
        if (down && !released) {
            float vx = (x - now.joystick.x) / now.joystick_radius, vy = (y - now.joystick.y) / now.joystick_radius;
            const float len = std::sqrt(vx * vx + vy * vy);
            if (len > 1.0f) {
                vx /= len;
                vy /= len;
            }
            ui.joystick_vector = {vx, vy};
            if (len > kPointerDeadZone) {
                ui.joystick_moved = 1;
                if (!state.key_move.active) state.key_move.countdown = 0;
                state.key_move.active = 1;
                // The drive's direction: x right, z forward (up the screen).
                state.key_move.direction = {vx, -vy};
            } else {
                stop(ui, state, session);
            }
            return true;
        }
        if (floating && !ui.joystick_moved && ui.joystick_placed)
            handle_world_tap(state, session, saturate_i32(x), saturate_i32(y), static_cast<std::int32_t>(w),
                             static_cast<std::int32_t>(h));
        ui.joystick_held = 0;
        ui.joystick_vector = {0, 0};
        ui.joystick_placed = 0;
        stop(ui, state, session);
        return true;
    }
    // 3. The press on a button.
    TouchSkillPress& press = ui.touch_press;
    if (pressed) {
        const TouchHit hit = touch_hud_hit_test(l, x, y);
        ui.pressed_button = {hit.kind, hit.index};
        const std::uint64_t slot = ui.page * 10 + hit.index;
        if (hit.kind == kSkillButton && slot < state.player_state.skill_bar.size() &&
            state.player_state.skill_bar[slot] != game::kEmptySkillSlot) {
            press = TouchSkillPress{};
            press.button = hit.index;
            press.slot = slot;
            press.origin = {l.skills[hit.index].x, l.skills[hit.index].y};
            press.preview.state = 0;
        }
    }
    // 4. A skill button's press.
    if (press.preview.state != kPressIdle) {
        const float s = touch_hud_scale(w, h);
        if (released) {
            press.preview.state = kPressIdle;
            if (!press.aiming) {
                button_release(ui, state, skills, session, touch_hud_hit_test(l, x, y));
                return true;
            }
            ui.pressed_button = {};
            if (aim_cancel_zone(w, h).contains(x, y)) return true;
            release_aimed(state, skills, session, press, w, h);
            return true;
        }
        if (down) {
            press.held += input.frame_time;
            const float dx = x - press.origin[0], dy = y - press.origin[1];
            const float len = std::sqrt(dx * dx + dy * dy);
            if (press.held >= 0.16f || len > 12.0f * s) press.aiming = true;
            const float r = 0.5f * l.skill_radius[std::min<std::uint64_t>(press.button, 9)];
            if (len <= r) {
                press.aim = {0, 0};
            } else {
                const float f = std::min((len - r) / (78.0f * s), 1.0f);
                press.aim = {dx / len * f, dy / len * f};
            }
            if (press.aiming) press.in_cancel_zone = aim_cancel_zone(w, h).contains(x, y);
            if (const std::optional<AimResult> r = resolve_touch_aim(state, press, w, h, aim_room); r && r->found_actor)
                press.preview = {1, r->actor.id, r->actor.kind};
            else
                press.preview = {0, 0, 0};
            return true;
        }
        press.preview.state = kPressIdle;
        return over_button(l, input);
    }
    // 5.
    if (released) button_release(ui, state, skills, session, touch_hud_hit_test(l, x, y));
    return over_button(l, input);
}

// ---- Drawing ----

void draw_flat_hud_button(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t icon, float x, float y, float size,
                          std::string_view label, std::uint32_t icon_colour, std::uint32_t label_colour, bool pressed) {
    const float side = 1.95f * size * (pressed ? 0.88f : 1.0f);
    const float cy = label.empty() ? y : y - 0.26f * size;
    const float u = static_cast<float>(icon) / 10.0f;
    ui::push_sprite_quad(list, kFlatButtonImage, ui::UiRect::from_xywh(x - side / 2, cy - side / 2, side, side),
                         ui::UiRect{u, u + 0.1f, 0.0f, 1.0f, 0.1f, 1.0f}, icon_colour);
    if (label.empty()) return;
    const auto points = static_cast<std::uint32_t>(std::clamp(std::round(0.42f * size), 8.0f, 12.0f));
    ui::push_text_centered_x(list, fonts, points, x, cy + 0.36f * side, label_colour, label);
}

namespace touch_hud_detail {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

void disc(ui::UiDrawList& list, float x, float y, float r, std::uint32_t colour) {
    ui::push_circle_segments(list, {}, x, y, r, std::nullopt, colour);
}

void sprite(ui::UiDrawList& list, std::string_view name, float x, float y, float side, std::uint32_t colour) {
    ui::push_sprite_quad(list, name, ui::UiRect::from_xywh(x - side / 2, y - side / 2, side, side),
                         ui::UiRect{0, 1, 0, 1, 1, 1}, colour);
}

ui::UiRect icon_uv(const rules::SkillData& skill) {
    const float u = (35.0f * skill.icon_col + 0.25f) / 512.0f, v = (35.0f * skill.icon_row + 0.25f) / 256.0f;
    return ui::UiRect{u, u + 35.0f / 512.0f, v, v + 35.0f / 256.0f, 35.0f / 512.0f, 35.0f / 256.0f};
}

void line(ui::UiDrawList& list, float x0, float y0, float x1, float y1, float thickness, std::uint32_t colour) {
    const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0f)) return;
    const float nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
    list.emplace_back(ui::ImageCmd{
        ui::DrawString{},
        {ui::UiPoint{x0 + nx, y0 + ny}, ui::UiPoint{x1 + nx, y1 + ny}, ui::UiPoint{x1 - nx, y1 - ny}, ui::UiPoint{x0 - nx, y0 - ny}},
        {ui::UiPoint{0, 0}, ui::UiPoint{1, 0}, ui::UiPoint{1, 1}, ui::UiPoint{0, 1}},
        colour});
}

std::uint32_t with_alpha_byte(std::uint32_t colour, std::uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

std::size_t utf8_chars(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The cooldown sweep: a fan from straight up, clockwise, over the part left.
void cooldown_sweep(ui::UiDrawList& list, float x, float y, float r, float f) {
    const int n = std::max(static_cast<int>(std::ceil(28.0f * f)), 1);
    const float start = -std::numbers::pi_v<float> / 2, span = f * 2.0f * std::numbers::pi_v<float>;
    const ui::UiPoint none{0, 0};
    for (int i = 0; i < n; ++i) {
        const float a0 = start + span * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = start + span * static_cast<float>(i + 1) / static_cast<float>(n);
        list.emplace_back(ui::TriangleCmd{
            ui::DrawString{},
            {ui::UiPoint{x, y}, ui::UiPoint{x + r * std::cos(a0), y + r * std::sin(a0)},
             ui::UiPoint{x + r * std::cos(a1), y + r * std::sin(a1)}},
            {none, none, none},
            0xA8000000u});
    }
}

const settings::KeyBinding* slot_binding(const game::GameState& state, std::uint32_t position) {
    for (const settings::KeyBinding& b : state.settings.key_bindings)
        if (b.kind == settings::KeyBindingKind::skill_slot && b.index == position) return &b;
    return nullptr;
}

// The message is built in place: the pad redraws it every frame.
struct AimMessage {
    ui::DrawString text;
    std::uint32_t colour = 0;
};

// What the release would do, in the first row that applies.
AimMessage aim_message(const game::GameState& state, const TouchSkillPress& press,
                       const std::optional<AimResult>& preview, const rules::SkillData* skill) {
    if (!preview) return {{}, press.in_cancel_zone ? 0xFFB0B0B0u : kWhite};
    if (press.in_cancel_zone) return {"Release to cancel", 0xFFB0B0B0u};
    const AimResult& a = *preview;
    if (a.found_actor) {
        if (a.actor.kind == game::kKindPlayer && a.actor.id == state.own_id) return {"Cast on yourself", 0xFF9CF08Cu};
        return {ui::format_draw_string("{}: {}", a.must_move_in ? "Move in & hit" : "Hit",
                                       game::entity_display_name(state, a.actor.id, a.actor.kind)),
                a.must_move_in ? 0xFFFFD060u : 0xFFFFE890u};
    }
    const std::uint32_t mode = skill ? skill->target_mode : 0;
    if (mode == 1 || mode == 2) return {"No target in range", 0xFFFF7A6Au};
    if (!a.area_holds_enemy) return {"No enemy inside the area", 0xFFFF7A6Au};
    if (mode == 0) return {"Cast around you", 0xFFFFE890u};
    if (a.must_move_in) return {ui::format_draw_string("Move in & cast  {:.0f}/{:.0f}", a.distance, a.reach), 0xFFFFD060u};
    return {ui::format_draw_string("Cast here  {:.0f}/{:.0f}", a.distance, a.reach), 0xFFFFE890u};
}

}  // namespace touch_hud_detail

void draw_touch_hud(ui::UiDrawList& list, ui::FontCell& fonts, const SkillUiState& ui, const game::GameState& state,
                    const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h, const RoutedStick* routed,
                    SkillAimState* room) {
    if (!state.settings.touch_layout || w == 0 || h == 0) return;
    draw_touch_hud(list, fonts, ui, state, touch_hud_layout(ui, *state.settings.options, layout, w, h), w, h, routed,
                   room);
}

void draw_touch_hud(ui::UiDrawList& list, ui::FontCell& fonts, const SkillUiState& ui, const game::GameState& state,
                    const TouchHudLayout& l, std::uint32_t w, std::uint32_t h, const RoutedStick* routed,
                    SkillAimState* room) {
    if (!state.settings.touch_layout || w == 0 || h == 0) return;
    const settings::ClientOptions& options = *state.settings.options;
    const float s = l.scale;
    const std::size_t style_a = ui::game_text_style(fonts, 8), style_b = ui::game_text_style(fonts, 10);
    const game::PlayerState& ps = state.player_state;
    // 1. Joystick.
    const float R = l.joystick_radius;
    ui::UiPoint stick = l.joystick;
    bool held = ui.joystick_held != 0, placed = ui.joystick_placed != 0;
    std::array<float, 2> push = ui.joystick_vector;
    if (routed && routed->held) {
        held = true;
        push = routed->vector;
        if (options.joystick_floating && routed->centre) {
            stick = {(*routed->centre)[0], (*routed->centre)[1]};
            placed = true;
        }
    }
    if (!options.joystick_floating || placed || held) {
        disc(list, stick.x, stick.y, R, 0x50202020u);
        ui::push_ring(list, stick.x, stick.y, R, 3 * s, 0x90FFFFFFu);
        disc(list, stick.x + push[0] * 0.7f * R, stick.y + push[1] * 0.7f * R, 0.42f * R,
             held ? 0xD0E0E0E0u : 0x90C0C0C0u);
    } else {
        ui::push_ring(list, l.joystick.x, l.joystick.y, 0.55f * R, 1.5f * s, 0x30FFFFFFu);
        disc(list, l.joystick.x, l.joystick.y, 0.16f * R, 0x30FFFFFFu);
    }
    // 2. Skill slots.
    const std::uint64_t page = std::min<std::uint64_t>(ui.page, kSkillBarPages - 1);
    for (std::size_t i = 0; i < l.skills.size(); ++i) {
        const ui::UiPoint p = l.skills[i];
        const bool pressed = ui.pressed_button.kind == kSkillButton && ui.pressed_button.index == i;
        const float r = l.skill_radius[i] * (pressed ? 0.92f : 1.0f);
        const std::uint64_t index = page * 10 + i;
        const std::uint32_t id = index < ps.skill_bar.size() ? ps.skill_bar[index] : game::kEmptySkillSlot;
        sprite(list, "@hud-ring.png", p.x, p.y, 2.06f * r, kWhite);
        const rules::SkillData* skill = id == game::kEmptySkillSlot ? nullptr : rules::find_skill_data(ps.skills, id);
        if (skill) {
            ui::push_circle_segments(list, skill->icon_sheet, p.x, p.y, 0.84f * r, icon_uv(*skill), kWhite);
            if (const std::optional<Cooldown> cd = cooldown_of(state, id)) {
                const float f = std::clamp(cd->remaining / std::max(cd->total, 0.01f), 0.0f, 1.0f);
                cooldown_sweep(list, p.x, p.y, 0.84f * r, f);
                char text[16];
                const auto n = fmt::format_to_n(text, sizeof text, "{:.0f}", std::ceil(cd->remaining));
                ui::push_text_centered_on(list, fonts, style_b, p.x, p.y - 7, kWhite, std::string_view(text, n.size));
            }
        } else {
            ui::push_text_centered_on(list, fonts, style_a, p.x, p.y - 6, 0x80FFFFFFu, "+");
        }
        const bool selected = id != game::kEmptySkillSlot && id == ps.selected_skill;
        sprite(list, "@hud-ring-edge.png", p.x, p.y, 2.06f * r, selected ? 0xFFFFC850u : kWhite);
        if (const settings::KeyBinding* b = slot_binding(state, static_cast<std::uint32_t>(i))) {
            const std::string label = ui::key_display_name(b->device == settings::kDeviceMouse, b->code);
            float width = 0;
            {
                auto held = fonts.hold();
                const ui::SharedText t = ui::translate_ui_text(*held, label);
                width = static_cast<float>(ui::measure_text(*held, style_a, t ? *t : label).width);
            }
            const float x = p.x + 0.62f * r - width, y = p.y + 0.3f * r;
            list.emplace_back(ui::TextCmd{ui::DrawString(label), style_a, std::floor(x + 1), std::floor(y + 1), 0xC0000000u});
            list.emplace_back(ui::TextCmd{ui::DrawString(label), style_a, std::floor(x), std::floor(y), kWhite});
        }
    }
    // 3. Attack.
    {
        const bool pressed = ui.pressed_button.kind == kAttackButton;
        const float ar = l.attack_radius;
        sprite(list, "@hud-attack-round.png", l.attack.x, l.attack.y, 2.18f * ar * (pressed ? 0.93f : 1.0f),
               pressed ? 0xFFFFE0A0u : kWhite);
        const auto points = static_cast<std::uint32_t>(std::clamp(std::round(0.24f * ar), 8.0f, 12.0f));
        ui::push_text_centered_x(list, fonts, points, l.attack.x, l.attack.y + 0.4f * ar, 0xFFF4E6C8u, "ATTACK");
    }
    // 4. Buttons.
    const bool running = (game::own_move_flags(state) & 1u) != 0;
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        const TouchButtonEntry& b = l.buttons[i];
        if (b.kind == kNoTouchButton) break;
        const float r = l.button_radius[i];
        const bool pressed = ui.pressed_button.kind == b.kind;
        switch (b.kind) {
            case kTargetButton:
                draw_flat_hud_button(list, fonts, 8, b.x, b.y, r, {}, kFlatIconColour, kFlatLabelColour, pressed);
                break;
            case kLootButton:
                draw_flat_hud_button(list, fonts, 0, b.x, b.y, r, "Loot", kFlatIconColour, kFlatLabelColour, pressed);
                break;
            case kWalkRunButton:
                if (running)
                    draw_flat_hud_button(list, fonts, 3, b.x, b.y, r, "Run", 0xFFFFE7A8u, 0xFFD5B479u, pressed);
                else
                    draw_flat_hud_button(list, fonts, 2, b.x, b.y, r, "Walk", kFlatIconColour, kFlatLabelColour, pressed);
                break;
            case kRideButton: {
                const bool mounted = state.own_actor.mounted != 0;
                const float side = 2.05f * r * (pressed ? 0.88f : 1.0f);
                const float cy = b.y - 0.26f * r;
                ui::push_sprite_quad(list, "@hud-mini.png", ui::UiRect::from_xywh(b.x - side / 2, cy - side / 2, side, side),
                                     ui::UiRect{0.8f, 1.0f, 0.0f, 1.0f, 0.2f, 1.0f},
                                     mounted ? 0xFFFFE7A8u : kFlatIconColour);
                const auto points = static_cast<std::uint32_t>(std::clamp(std::round(0.42f * r), 8.0f, 12.0f));
                ui::push_text_centered_x(list, fonts, points, b.x, cy + 0.36f * side,
                                         mounted ? 0xFFD5B479u : kFlatLabelColour, mounted ? "ON" : "Ride");
                break;
            }
            case kPageButton: {
                const float d = 2.13f * r;
                const auto t = static_cast<std::uint32_t>(std::clamp(std::round(0.62f * r), 8.0f, 13.0f));
                for (std::uint64_t k = 0; k < kSkillBarPages; ++k) {
                    const float x = b.x + (static_cast<float>(k) - 1.5f) * d;
                    const bool down = ui.pressed_button.kind == kPageButton && ui.pressed_button.index == k;
                    const bool current = page == k;
                    sprite(list, "@hud-ring.png", x, b.y, 2.06f * r * (down ? 0.9f : 1.0f),
                           current ? 0xFFFFE0A0u : 0xB0FFFFFFu);
                    char label[4] = {'F', static_cast<char>('1' + k), 0, 0};
                    ui::push_text_centered_x(list, fonts, t, x, b.y - 0.55f * static_cast<float>(t),
                                             current ? 0xFFD5B479u : 0xFFD8D8D8u, std::string_view(label, 2));
                }
                break;
            }
            case kForcePkButton:
                if (ui.force_pk)
                    draw_flat_hud_button(list, fonts, 4, b.x, b.y, r, "PK ON", 0xFFFF8A80u, 0xFFFF746Au, pressed);
                else
                    draw_flat_hud_button(list, fonts, 4, b.x, b.y, r, "PK", kFlatIconColour, kFlatLabelColour, pressed);
                break;
            default: break;
        }
    }
    // 5. The aim pad while a press aims.
    const TouchSkillPress& press = ui.touch_press;
    if (press.preview.state == kPressIdle || !press.aiming) return;
    const float r = l.skill_radius[std::min<std::uint64_t>(press.button, 9)];
    const float s2 = touch_hud_scale(w, h);
    const float P = 0.5f * r + 78.0f * s2;
    const float cx = press.origin[0], cy = press.origin[1];
    const float vx = press.aim[0], vy = press.aim[1];
    const std::uint32_t id = press.slot < ps.skill_bar.size() ? ps.skill_bar[press.slot] : game::kEmptySkillSlot;
    const rules::SkillData* skill = id == game::kEmptySkillSlot ? nullptr : rules::find_skill_data(ps.skills, id);
    SkillAimState own_room;
    const std::optional<AimResult> preview = resolve_touch_aim(state, press, w, h, room ? *room : own_room);
    const AimMessage m = aim_message(state, press, preview, skill);
    const std::string_view message = m.text.view();
    const std::uint32_t C = m.colour;
    disc(list, cx, cy, P + 4 * s, 0x5A080A0Eu);
    ui::push_ring(list, cx, cy, P, 3 * s, 0x90000000u);
    ui::push_ring(list, cx, cy, P, 1.5f * s, with_alpha_byte(C, 0xBF));
    if (std::sqrt(vx * vx + vy * vy) > 0.05f) {
        const float a = std::atan2(vy, vx);
        for (int k = 0; k < 10; ++k) {
            const float a0 = a - 0.5f + 0.1f * static_cast<float>(k), a1 = a0 + 0.1f;
            const float x0 = cx + P * std::cos(a0), y0 = cy + P * std::sin(a0);
            const float x1 = cx + P * std::cos(a1), y1 = cy + P * std::sin(a1);
            if (std::hypot(x1 - x0, y1 - y0) >= 0.01f) line(list, x0, y0, x1, y1, 5 * s, C);
        }
    }
    const float kx = cx + vx * 78.0f * s2, ky = cy + vy * 78.0f * s2;
    if (std::hypot(kx - cx, ky - cy) >= 0.01f) {
        line(list, cx, cy, kx, ky, 4 * s, 0x70000000u);
        line(list, cx, cy, kx, ky, 2 * s, with_alpha_byte(C, 0xCC));
    }
    disc(list, kx, ky, 0.72f * r + 3 * s, 0xE0101216u);
    if (skill)
        ui::push_circle_segments(list, skill->icon_sheet, kx, ky, 0.72f * r, icon_uv(*skill),
                                 press.in_cancel_zone ? 0x80FFFFFFu : kWhite);
    else
        disc(list, kx, ky, 0.72f * r, C);
    ui::push_ring(list, kx, ky, 0.72f * r + 2 * s, 2.5f * s, C);
    // The feedback box.
    const std::string_view name = skill ? std::string_view(skill->name) : std::string_view();
    const float W = std::max({6.4f * static_cast<float>(utf8_chars(name)), 6.4f * static_cast<float>(utf8_chars(message)),
                              90.0f}) + 24.0f;
    const float sw = static_cast<float>(w), sh = static_cast<float>(h);
    const float left = std::max(std::min(cx - W / 2, sw - W - 6), 6.0f);
    const float top = cy - P - 50.0f * std::max(s, 0.85f);
    ui::push_bordered_rect(list, ui::UiRect::from_xywh(left, top, W, 40), 0xE00C0E12u, C);
    ui::push_quad_command(list, ui::UiRect::from_xywh(left, top, 3, 40), C);
    ui::push_text_centered_on(list, fonts, style_b, left + W / 2, top + 4, kWhite, name);
    ui::push_text_centered_on(list, fonts, style_b, left + W / 2, top + 21, C, message);
    // The cancel target.
    const CancelZone z = aim_cancel_zone(w, h);
    const float Rc = 30.0f * s2 * (press.in_cancel_zone ? 1.12f : 1.0f);
    disc(list, z.x, z.y, Rc + 3 * s, 0x90000000u);
    disc(list, z.x, z.y, Rc, press.in_cancel_zone ? 0xF0C82A2Au : 0xD01C1F24u);
    ui::push_ring(list, z.x, z.y, Rc, 2.5f * s, press.in_cancel_zone ? 0xFFFF9A90u : 0xD0FF8070u);
    const float q = 0.36f * Rc;
    line(list, z.x - q, z.y - q, z.x + q, z.y + q, 4 * s, kWhite);
    line(list, z.x + q, z.y - q, z.x - q, z.y + q, 4 * s, kWhite);
    ui::push_text_centered_on(list, fonts, style_a, z.x, z.y + Rc + 4, press.in_cancel_zone ? 0xFFFF9A90u : kWhite,
                              "CANCEL");
    (void)sh;
}

}  // namespace vanto::skill
