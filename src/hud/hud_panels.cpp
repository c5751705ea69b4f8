#include "hud/hud_panels.hpp"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <string>

#include <fmt/format.h>

#include "hud/buff_ui.hpp"
#include "hud/key_input.hpp"
#include "hud/hud_panel.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_format.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::hud {

const std::array<MenuEntry, kMenuEntryCount> kMenuEntries{{
    {"Shop", MenuAction::shop, "E-Point and G-Point goods"},
    {"Pass", MenuAction::pass, "Daily rewards"},
    {"Bag", MenuAction::bag, "Your bag and money"},
    {"Skill", MenuAction::skill, "Learn skills and fill the quick slots"},
    {"Char", MenuAction::character, "Stats, equipment and appearance"},
    {"Quest", MenuAction::quest, "Objectives and auto quest"},
    {"Auto", MenuAction::auto_hunt, "Hunting skills, potions and range"},
    {"Codex", MenuAction::codex, "Register items to raise your stats"},
    {"Craft", MenuAction::craft, "Craft items from materials"},
    {"Map", MenuAction::map, "Maps, monsters and drops"},
    {"Ranking", MenuAction::ranking, "Top players, richest and clubs"},
    {"Zavidid", MenuAction::zavidid, "Open the box and win items"},
    {"Bank", MenuAction::bank, "Purchased and reward items"},
    {"Market", MenuAction::market, "Open your personal shop"},
    {"Chat", MenuAction::chat, "Talk, whisper and channels"},
    {"Macro", MenuAction::macro, "Alt + 1 to 0 quick lines"},
    {"Friends", MenuAction::friends, "Online friends, whisper, go to"},
    {"Party", MenuAction::party, "Members, loot rules and buffs"},
    {"Club", MenuAction::club, "Members, notice and badge"},
    {"Control", MenuAction::control, "Keys and mouse"},
    {"Settings", MenuAction::settings, "Graphics, sound and HUD layout"},
    {"Chars", MenuAction::chars, ""},
    {"Log Out", MenuAction::log_out, ""},
    {"Leave", MenuAction::leave, ""},
}};

namespace menu_detail {

// A press turns into a drag past this many pixels.
constexpr float kDragThreshold = 3.0f;
// The wheel scrolls this many pixels a notch.
constexpr float kWheelStep = 64.0f;
// The footer's columns of the exits and the two settings entries.
constexpr std::array<std::pair<std::size_t, float>, 5> kFooter{{{21, 0}, {19, 1}, {20, 2}, {22, 3}, {23, 4}}};

float grid_top(const MenuSizes& z) { return z.margin + z.row + 22.0f; }
float grid_height(const MenuSizes& z, float h) {
    return std::max(h - z.margin - z.row - 22.0f - grid_top(z), z.row);
}
float content_height(const MenuSizes& z) { return 3.0f * (z.row + 6.0f) - 6.0f; }

float text_width(ui::FontCell& fonts, std::size_t s, std::string_view text) {
    auto held = fonts.hold();
    return ui::measure_text(*held, s, text).width;
}

ui::UiRect icon_uv(std::size_t cell) {
    const float u = static_cast<float>(cell % 6) / 6.0f, v = static_cast<float>(cell / 6) / 5.0f;
    return {u, u + 1.0f / 6.0f, v, v + 0.2f, 1.0f / 6.0f, 0.2f};
}

}  // namespace menu_detail

MenuSizes menu_sizes(std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    MenuSizes z;
    float s0 = 54.0f;
    z.margin = 6.0f;
    if (H >= 480.0f) {
        s0 = std::floor(std::min(76.0f, std::max(60.0f, H / 11.5f)));
        z.margin = 12.0f;
    }
    const float fit = std::floor((W - 24.0f) / 5.0f);
    z.item = std::isnan(fit) ? s0 : std::min(s0, fit);
    z.row = std::round(1.14f * z.item);
    z.panel = std::min(5.0f * z.item + 24.0f, W);
    z.content = W - z.panel + 12.0f;
    return z;
}

ui::UiRect menu_panel_rect(std::uint32_t w, std::uint32_t h) {
    const MenuSizes z = menu_sizes(w, h);
    const float W = static_cast<float>(w);
    return {W - z.panel, W, 0.0f, static_cast<float>(h), z.panel, static_cast<float>(h)};
}

MenuGrid menu_grid_rect(std::uint32_t w, std::uint32_t h) {
    const MenuSizes z = menu_sizes(w, h);
    const float T = menu_detail::grid_top(z), V = menu_detail::grid_height(z, static_cast<float>(h));
    return {{z.content, z.content + z.panel - 24.0f, T, T + V, z.panel - 24.0f, V}, z.item};
}

float menu_scroll_range(std::uint32_t w, std::uint32_t h) {
    const MenuSizes z = menu_sizes(w, h);
    const float H = static_cast<float>(h);
    return std::max(0.0f, menu_detail::content_height(z) - std::max(H - 2.0f * (z.margin + z.row + 22.0f), z.row));
}

ui::UiRect menu_cell_rect(std::uint32_t w, std::uint32_t h, std::size_t cell, float scroll) {
    using namespace menu_detail;
    const MenuSizes z = menu_sizes(w, h);
    if (cell < kFirstGridCell) return ui::UiRect::from_xywh(z.content + static_cast<float>(cell) * z.item, z.margin, z.item, z.row);
    if (cell == kMenuCloseCell) return ui::UiRect::from_xywh(z.content + 4.0f * z.item, z.margin, z.item, z.row);
    if (cell <= kLastGridCell) {
        const std::size_t k = cell - kFirstGridCell;
        return ui::UiRect::from_xywh(z.content + static_cast<float>(k % 5) * z.item,
                    grid_top(z) + static_cast<float>(k / 5) * (z.row + 6.0f) - scroll, z.item, z.row);
    }
    for (const auto& [c, column] : kFooter)
        if (c == cell)
            return ui::UiRect::from_xywh(z.content + column * z.item, static_cast<float>(h) - z.margin - z.row, z.item, z.row);
    return {};
}

bool menu_cell_visible(std::uint32_t w, std::uint32_t h, std::size_t cell, float scroll) {
    if (cell < kFirstGridCell || cell > kLastGridCell) return cell <= kMenuCloseCell;
    const MenuGrid g = menu_grid_rect(w, h);
    const ui::UiRect r = menu_cell_rect(w, h, cell, scroll);
    return r.top >= g.rect.top - 0.5f && r.bottom <= g.rect.bottom + 0.5f;
}

std::size_t menu_cell_at(std::uint32_t w, std::uint32_t h, float scroll, float x, float y) {
    for (std::size_t c = 0; c < kMenuEntryCount; ++c)
        if (menu_cell_visible(w, h, c, scroll) && ui::rect_contains_inclusive(menu_cell_rect(w, h, c, scroll), x, y)) return c;
    return kMenuEntryCount;
}

std::uint32_t menu_label_points(float item) { return item >= 68.0f ? 11 : item >= 58.0f ? 10 : 9; }

// ---- Input ----

void GameMenu::flip(bool cancel) {
    state_.open = !state_.open;
    state_.pressed_action = kNoMenuAction;
    state_.press_y = 0;
    if (cancel && host_.cancel_gestures) host_.cancel_gestures();
}

void GameMenu::close_window(MenuWindow w) const {
    if (const auto& c = host_.close[static_cast<std::size_t>(w)]) c();
}

void GameMenu::run_action(const GameMenuView& view, MenuAction action, std::uint8_t& logout_request) {
    (void)view;
    state_.open = false;
    for (MenuWindow w : {MenuWindow::skill, MenuWindow::settings, MenuWindow::controls, MenuWindow::bag,
                         MenuWindow::character, MenuWindow::destiny_box})
        close_window(w);
    switch (action) {
        case MenuAction::chars: logout_request = kLogoutToCharacters; return;
        case MenuAction::log_out: logout_request = kLogoutToLogin; return;
        case MenuAction::leave: logout_request = kLogoutLeave; return;
        // The three big windows never stand on each other.
        case MenuAction::codex:
            close_window(MenuWindow::pandora);
            close_window(MenuWindow::ranking);
            break;
        case MenuAction::zavidid:
            close_window(MenuWindow::codex);
            close_window(MenuWindow::ranking);
            break;
        case MenuAction::ranking:
            close_window(MenuWindow::codex);
            close_window(MenuWindow::pandora);
            break;
        default: break;
    }
    if (const auto& open = host_.open[static_cast<std::size_t>(action)]) open();
}

bool GameMenu::handle_game_menu_input(const GameMenuView& view, const ui::FrameInput& input,
                                      std::uint8_t& logout_request) {
    using namespace menu_detail;
    using E = ui::GateEntry;
    const ui::InputGate& gate = view.gate;
    const std::uint32_t w = view.width, h = view.height;
    GameMenuState& s = state_;
    if (!s.open && (gate.is_open(E::settings) || gate.is_open(E::key_binding))) return false;
    if (game_menu_hidden(gate, view.hud.touch_layout)) {
        s.button_pressed = false;
        return false;
    }
    if (!s.open && (gate.is_open(E::npc_talk) || gate.is_open(E::npc_shop))) {
        s.button_pressed = false;
        return false;
    }
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    s.cursor = {x, y};
    if (s.swallow_until_release) {
        if (ui::button_released(input.left) || !(ui::button_pressed(input.left) || ui::button_held(input.left))) s.swallow_until_release = false;
        return true;
    }
    const ui::UiRect toggle = s.open ? menu_cell_rect(w, h, kMenuCloseCell, s.scroll) : menu_button_rect(view.hud, w, h);
    const bool on_toggle = ui::rect_contains_inclusive(toggle, x, y);
    if (ui::button_released(input.left) && !on_toggle) s.button_pressed = false;
    if (ui::key_pressed(input, platform::kKeyEscape)) {
        const bool others = gate.is_open(E::skill) || gate.is_open(E::settings) || gate.is_open(E::key_binding) ||
                            gate.is_open(E::bag) || gate.is_open(E::character) || gate.is_open(E::npc_shop) ||
                            gate.is_open(E::npc_talk) || gate.is_open(E::trade) ||
                            gate.is_open(E::incoming_request) || gate.is_open(E::outgoing_request);
        const bool target = host_.target_held && host_.target_held();
        const bool may_flip = others ? s.open : (s.open || (!gate.is_open(E::destiny_box) && !target));
        if (may_flip) {
            flip(true);
            return true;
        }
    }
    if (on_toggle) {
        if (ui::button_pressed(input.left)) s.button_pressed = true;
        if (ui::button_released(input.left) && s.button_pressed) {
            s.button_pressed = false;
            flip(true);
        }
        return true;
    }
    if (!s.open) return false;
    const float range = menu_scroll_range(w, h);
    if ((ui::button_pressed(input.left) || ui::button_released(input.left)) && !ui::rect_contains_inclusive(menu_panel_rect(w, h), x, y)) {
        s.open = false;
        s.pressed_action = kNoMenuAction;
        s.press_y = 0;
        if (ui::button_pressed(input.left)) s.swallow_until_release = true;
        return true;
    }
    if (input.wheel != 0)
        s.scroll = std::clamp(s.scroll - ui::wheel_notches(input.wheel) * kWheelStep, 0.0f, range);
    if (ui::button_pressed(input.left)) {
        s.dragged = false;
        s.drag_active = true;
        s.drag_y = y;
        const std::size_t cell = menu_cell_at(w, h, s.scroll, x, y);
        s.pressed_action = cell < kMenuEntryCount ? static_cast<std::uint8_t>(kMenuEntries[cell].action) : kNoMenuAction;
        s.press_y = cell < kMenuEntryCount ? y : 0.0f;
    } else if (ui::button_held(input.left) && s.drag_active) {
        if (std::fabs(s.drag_y - y) > kDragThreshold) {
            s.dragged = true;
            s.scroll = std::clamp(s.scroll + s.drag_y - y, 0.0f, range);
            s.drag_y = y;
        }
    }
    if (ui::button_released(input.left)) {
        const std::uint8_t action = std::exchange(s.pressed_action, kNoMenuAction);
        s.press_y = 0;
        s.drag_active = false;
        if (action != kNoMenuAction && !s.dragged) {
            const std::size_t cell = menu_cell_at(w, h, s.scroll, x, y);
            if (cell < kMenuEntryCount && static_cast<std::uint8_t>(kMenuEntries[cell].action) == action)
                run_action(view, static_cast<MenuAction>(action), logout_request);
        }
    }
    return true;
}

void GameMenu::handle_display_hotkeys(const GameMenuView& view, const ui::FrameInput& input) {
    using namespace menu_detail;
    using E = ui::GateEntry;
    if (ui::key_held(input, platform::kKeyLeftAlt)) return;
    if (ui::key_pressed(input, platform::kKeyF) && host_.toggle_friends) host_.toggle_friends();
    if (ui::key_pressed(input, platform::kKeyB)) {
        if (view.gate.is_open(E::mall_bank)) close_window(MenuWindow::item_bank);
        else if (host_.request_item_bank) host_.request_item_bank();
    }
    if (ui::key_pressed(input, platform::kKeyU)) {
        if (view.gate.is_open(E::mall_shop)) close_window(MenuWindow::item_mall);
        else if (host_.request_item_mall) host_.request_item_mall();
    }
    const auto flip_option = [&](bool settings::ClientOptions::*option, std::string_view on, std::string_view off) {
        if (!host_.options) return;
        bool& v = host_.options->*option;
        v = !v;
        if (host_.save_options) host_.save_options();
        if (host_.notice) host_.notice(v ? on : off);
    };
    if (ui::key_pressed(input, platform::kKeyF9))
        flip_option(&settings::ClientOptions::character_simple, "Simple characters: on", "Simple characters: off");
    if (ui::key_pressed(input, platform::kKeyF10))
        flip_option(&settings::ClientOptions::hide_skill_effect, "Skill effects hidden", "Skill effects shown");
}

// ---- Drawing ----

namespace menu_detail {

constexpr std::string_view kPanelImage = "@menu-panel.png";
constexpr std::string_view kIconImage = "@menu-icons.png";
constexpr std::string_view kSelectImage = "@menu-select.png";
constexpr std::string_view kDividerImage = "@menu-divider.png";
constexpr std::string_view kBadgeImage = "@menu-badge.png";
constexpr ui::UiRect kWhole{0, 1, 0, 1, 1, 1};
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kDim = 0xFFF0F0F0u;
constexpr std::uint32_t kLight = 0xFFB8BABCu;
// The icon cell of each entry: entries after the header's "Menu" (cell 4) move one on.
std::size_t icon_cell(std::size_t entry) { return entry < 4 ? entry : entry + 1; }

struct EntryLook {
    float x = 0, y = 0;
    bool touch = false;
    std::uint8_t pressed_action = kNoMenuAction;
    float item = 0;
    std::uint32_t label_points = 9;
};

// One entry; returns its icon rectangle for the badges.
ui::UiRect draw_menu_entry(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& r, std::size_t icon,
                           std::string_view label, std::uint8_t action, const EntryLook& look) {
    const bool hovered = ui::rect_contains_inclusive(r, look.x, look.y);
    const bool pressed_here = hovered && look.pressed_action == action;
    const bool lit = hovered && (!look.touch || pressed_here);
    if (lit) ui::push_sprite_quad(list, kSelectImage, r, kWhole, kWhite);
    const float k = look.touch ? (pressed_here ? 0.82f : 0.88f) : (pressed_here ? 0.74f : 0.8f);
    const float side = k * look.item;
    const ui::UiRect icon_rect =
        ui::UiRect::from_xywh(r.left + look.item / 2.0f - side / 2.0f, r.top + 0.43f * look.item - side / 2.0f, side, side);
    const std::uint32_t colour = lit ? kWhite : kDim;
    ui::push_sprite_quad(list, kIconImage, icon_rect, icon_uv(icon), colour);
    ui::push_text_shrink_to_fit(list, fonts, look.label_points, r, label, colour);
    return icon_rect;
}

}  // namespace menu_detail

void GameMenu::draw_game_menu(ui::UiDrawList& list, ui::FontCell& fonts, const GameMenuView& view) const {
    using namespace menu_detail;
    using E = ui::GateEntry;
    const GameMenuState& s = state_;
    const std::uint32_t w = view.width, h = view.height;
    if (view.gate.is_open(E::settings)) return;
    if (!s.open && view.gate.is_open(E::key_binding)) return;
    if (game_menu_hidden(view.gate, view.hud.touch_layout)) return;
    const bool touch = view.hud.touch_layout;
    const std::uint32_t unread = host_.unread_chat ? host_.unread_chat() : 0;
    const float px = s.cursor.x, py = s.cursor.y;
    if (!s.open) {
        const ui::UiRect b = menu_button_rect(view.hud, w, h);
        if (b.width <= 0 || b.height <= 0) return;
        const bool hovered = !touch && ui::rect_contains_inclusive(b, px, py);
        const bool lit = hovered || s.button_pressed;
        const float side = std::min(b.width, b.height);
        const float radius = std::round(0.2f * side);
        ui::push_rounded_rect(list, ui::UiRect::from_xywh(b.left, b.top + 2.0f, b.width, b.height), radius, 0x70000000u);
        ui::push_rounded_rect(list, b, radius, lit ? kLight : 0xC05A5C5Eu);
        const ui::UiRect inner = ui::UiRect::from_xywh(b.left + 1.0f, b.top + 1.0f, b.width - 2.0f, b.height - 2.0f);
        ui::push_rounded_rect(list, inner, std::max(radius - 1.0f, 0.0f), 0xE8080809u);
        ui::push_sprite_quad(list, kPanelImage, inner, {0.3f, 0.6f, 0.4f, 0.52f, 0.3f, 0.12f}, 0x90FFFFFFu);
        const float icon = (s.button_pressed ? 0.8f : 0.88f) * side;
        ui::push_sprite_quad(list, kIconImage,
                             ui::UiRect::from_xywh(b.left + (b.width - icon) / 2.0f, b.top + (b.height - icon) / 2.0f, icon, icon),
                             icon_uv(4), hovered ? kWhite : kDim);
        if (unread != 0) ui::push_sprite_quad(list, kBadgeImage, ui::UiRect::from_xywh(b.right - 11.0f, b.top - 3.0f, 14, 14), kWhole, kWhite);
        return;
    }
    const MenuSizes z = menu_sizes(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float X = W - z.panel, P = z.panel;
    ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, W, H), 0x55000000u);
    for (std::uint32_t i = 0; i < 12; ++i)
        ui::push_quad_command(list, ui::UiRect::from_xywh(X - 24.0f + 2.0f * static_cast<float>(i), 0, 2, H), (0x3Cu - 5u * i) << 24);
    ui::push_sprite_quad(list, kPanelImage, ui::UiRect::from_xywh(X, 0, P, H), kWhole, kWhite);
    ui::push_quad_command(list, ui::UiRect::from_xywh(X, 0, 1, H), 0xFF0A0806u);
    ui::push_quad_command(list, ui::UiRect::from_xywh(X + 1.0f, 0, 1, H), 0x3CFFFFFFu);
    const EntryLook look{px, py, touch, s.pressed_action, z.item, menu_label_points(z.item)};
    const auto entry = [&](std::size_t c) {
        return draw_menu_entry(list, fonts, menu_cell_rect(w, h, c, s.scroll), icon_cell(c), kMenuEntries[c].label,
                               static_cast<std::uint8_t>(kMenuEntries[c].action), look);
    };
    for (std::size_t c = 0; c < kFirstGridCell; ++c) entry(c);
    {
        const ui::UiRect r = menu_cell_rect(w, h, kMenuCloseCell, s.scroll);
        const bool hovered = ui::rect_contains_inclusive(r, px, py);
        if (hovered && !touch) ui::push_sprite_quad(list, kSelectImage, r, kWhole, kWhite);
        const float side = (touch ? 0.88f : 0.8f) * z.item;
        const std::uint32_t colour = hovered ? kWhite : kDim;
        ui::push_sprite_quad(list, kIconImage,
                             ui::UiRect::from_xywh(r.left + (z.item - side) / 2.0f, r.top + 0.43f * z.item - side / 2.0f, side, side),
                             icon_uv(4), colour);
        ui::push_text_shrink_to_fit(list, fonts, look.label_points, r, "Menu", colour);
    }
    const float d = std::min((P - 8.0f) * 0.0625f, 22.0f);
    ui::push_sprite_quad(list, kDividerImage, ui::UiRect::from_xywh(X + 4.0f, std::floor(z.margin + z.row + (22.0f - d) / 2.0f), P - 8.0f, d),
                         kWhole, kWhite);
    const bool hunting = host_.auto_hunt_running && host_.auto_hunt_running();
    for (std::size_t c = kFirstGridCell; c <= kLastGridCell; ++c) {
        if (!menu_cell_visible(w, h, c, s.scroll)) continue;
        const ui::UiRect icon = entry(c);
        if (kMenuEntries[c].action == MenuAction::auto_hunt && hunting) {
            const std::size_t st = ui::game_text_style(fonts, 8);
            const float U = text_width(fonts, st, "ON") + 8.0f;
            const float left = icon.right - 0.8f * U, top = icon.top - 2.0f;
            ui::push_rounded_rect(list, ui::UiRect::from_xywh(left, top, U, 13.0f), 6.0f, 0xFF6BD47Au);
            ui::push_rounded_rect(list, ui::UiRect::from_xywh(left + 1.0f, top + 1.0f, U - 2.0f, 11.0f), 5.0f, 0xFF173A1Eu);
            list.push_back(ui::TextCmd{"ON", st, std::floor(left + 4.0f), std::floor(top + 1.0f), 0xFFA4F0B0u});
        }
        if (kMenuEntries[c].action == MenuAction::chat && unread != 0) {
            const float J = std::max(0.34f * icon.width, 12.0f);
            ui::push_sprite_quad(list, kBadgeImage, ui::UiRect::from_xywh(icon.right - 0.7f * J, icon.top - 0.15f * J, J, J), kWhole,
                                 kWhite);
        }
    }
    const float range = menu_scroll_range(w, h);
    if (range > 0.0f) {
        const MenuGrid g = menu_grid_rect(w, h);
        const float V = g.rect.height, C = content_height(z);
        ui::push_quad_command(list, ui::UiRect::from_xywh(W - 5.0f, g.rect.top, 2, V), 0x30FFFFFFu);
        const float thumb = std::max(V * V / C, 24.0f);
        ui::push_quad_command(list, ui::UiRect::from_xywh(W - 5.0f, g.rect.top + (V - thumb) * s.scroll / range, 2, thumb), kLight);
    }
    ui::push_sprite_quad(list, kDividerImage,
                         ui::UiRect::from_xywh(X + 4.0f, std::floor(H - z.margin - z.row - 22.0f + (22.0f - d) / 2.0f), P - 8.0f, d),
                         kWhole, kWhite);
    for (std::size_t c : {19u, 20u, 21u, 22u, 23u}) entry(c);
    if (touch) return;
    const std::size_t hover = menu_cell_at(w, h, s.scroll, px, py);
    if (hover > 20) return;
    const std::size_t st = ui::game_text_style(fonts, 9);
    ui::DrawString text = ui::ellipsize_text(fonts, 9, kMenuEntries[hover].description, P - 24.0f);
    const float band_top = H - z.margin - z.row - 22.0f - 16.0f;
    ui::push_quad_command(list, ui::UiRect::from_xywh(X + 6.0f, band_top, P - 12.0f, 15.0f), 0xB0000000u);
    const float tw = text_width(fonts, st, text);
    list.push_back(ui::TextCmd{std::move(text), st, std::floor(X + (P - tw) / 2.0f), H - z.margin - z.row - 22.0f - 14.0f,
                               kLight});
}

// ---- Basic information ----

namespace info_detail {

constexpr const char* kWeekdays[7] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
constexpr std::array<const char*, 5> kBarKeys{"HP", "MP", "SP", "EXP", "CP"};
constexpr float kTextPoints = 8.0f;
constexpr std::uint32_t kClockPoints = 9;

const ui::ControlCfg* control(const InfoView& view, std::string_view id) {
    return view.config ? ui::find_ui_control(*view.config, id) : nullptr;
}
ui::UiRect rect_of(const ui::ControlCfg* c) { return c ? c->rect : ui::UiRect{}; }
bool textured(const ui::ControlCfg* c) { return c && !c->texture.empty(); }

// A row of the grid: col = i mod n, row = i div n.
ui::UiPoint grid_corner(const EffectIconArea& a, float s, std::size_t i) {
    const std::uint64_t n = std::max<std::uint64_t>(a.columns, 1);
    const float col = static_cast<float>(i % n), row = static_cast<float>(i / n);
    return {a.panel.left + kIconPitchX * a.scale * col,
            a.panel.top + kStatusDesignHeight * s + kIconGridGap + kIconPitchY * a.scale * row};
}
ui::UiRect square_at(const EffectIconArea& a, float s, std::size_t i) {
    const ui::UiPoint p = grid_corner(a, s, i);
    return ui::UiRect::from_xywh(p.x + 3.0f * a.scale, p.y, kIconCellHeight * a.scale, kIconCellHeight * a.scale);
}

std::int64_t unix_seconds(platform::WallClock::time_point t) {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    return static_cast<std::int64_t>(s);
}

// Days since 1970-01-01 to a proleptic Gregorian date.
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
}

void image(ui::UiDrawList& list, std::string_view name, float x, float y, float w, float h, const ui::UiRect& uv) {
    ui::push_sprite_quad(list, name, ui::UiRect::from_xywh(x, y, w, h), uv, 0xFFFFFFFFu);
}

}  // namespace info_detail

EffectIconArea effect_icon_area(const InfoView& view, std::uint32_t w, std::uint32_t h) {
    const StatusPanelFrame f = status_panel_frame(view.hud, w, h);
    EffectIconArea a;
    const float x0 = f.ox + kStatusDesignLeft * f.s;
    a.panel = ui::UiRect::from_xywh(x0, f.oy, (kStatusDesignRight - kStatusDesignLeft) * f.s,
                                    kStatusDesignHeight * f.s);
    const bool touch = view.hud.touch_layout;
    a.scale = touch ? f.s / kTouchIconShrink : f.s;
    float avail = static_cast<float>(w) - x0 - (touch ? kTouchIconMargin : kPointerIconMargin);
    const HudTopLayout t = compute_hud_top_layout(view.hud, w, h);
    float left = t.microphone.left, top = std::min(t.microphone.top, t.channel.top);
    float right = std::max(t.speaker.right, t.channel.right), bottom = std::max(t.microphone.bottom, t.channel.bottom);
    const float bw = right - left, bh = bottom - top;
    if (bw > 0.0f && bh > 0.0f) {
        const settings::ElementPlacement* row = hud_row(view.hud, kVoiceElement);
        if (row && row->custom == kPlacedRow) {
            const ui::UiRect p = layout_hud_panel(*active_layout(view.hud), kVoiceElement,
                                                  ui::UiRect{left, right, top, bottom, bw, bh}, w, h,
                                                  !view.hud.touch_layout);
            const float k = p.width / bw;
            left = p.left;
            top = p.top;
            bottom = top + bh * k;
        }
        const float first_bottom = f.oy + kStatusDesignHeight * f.s;
        if (bottom > first_bottom + 2.0f && top < first_bottom + 40.0f * a.scale)
            avail = std::min(avail, left - 6.0f - x0);
    }
    const float cols = std::floor(avail / (kIconPitchX * a.scale));
    a.columns = cols >= 1.0f ? static_cast<std::uint64_t>(cols) : 1;
    return a;
}

std::span<const std::uint16_t> effect_icon_slots(const InfoView& view, IconGridScratch& grid) {
    grid.slots.clear();
    if (!view.effects || !view.skills) return grid.slots;
    const EffectMap& effects = *view.effects;
    for (std::size_t g = 0; g < kEffectGroups; ++g) {
        grid.ids.assign(view.order[g].begin(), view.order[g].end());
        for (const auto& [slot, e] : effects) {
            if (effect_group(slot) != g) continue;
            if (std::find(grid.ids.begin(), grid.ids.end(), e.skill_id) == grid.ids.end()) grid.ids.push_back(e.skill_id);
        }
        for (const std::uint32_t id : grid.ids) {
            for (const auto& [slot, e] : effects) {
                if (effect_group(slot) != g || e.skill_id != id) continue;
                if (g == 0 && std::any_of(e.values.begin(), e.values.end(),
                                          [](std::uint64_t v) { return impact_kind(v) == kHiddenImpactKind; }))
                    continue;
                if (!rules::find_skill_data(*view.skills, id)) continue;
                grid.slots.push_back(slot);
                break;
            }
        }
    }
    return grid.slots;
}

std::span<const EffectIconCell> layout_effect_icons(const InfoView& view, std::uint32_t w, std::uint32_t h,
                                                    IconGridScratch& grid) {
    const EffectIconArea a = effect_icon_area(view, w, h);
    const float s = status_panel_frame(view.hud, w, h).s;
    effect_icon_slots(view, grid);
    grid.cells.clear();
    for (std::size_t i = 0; i < grid.slots.size(); ++i) {
        const ui::UiPoint p = info_detail::grid_corner(a, s, i);
        grid.cells.push_back({grid.slots[i], ui::UiRect::from_xywh(p.x, p.y, kIconCellWidth * a.scale,
                                                                   kIconCellHeight * a.scale)});
    }
    return grid.cells;
}

std::span<const StatusIconCell> layout_status_icons(const InfoView& view, std::uint32_t w, std::uint32_t h,
                                                    IconGridScratch& grid) {
    const EffectIconArea a = effect_icon_area(view, w, h);
    const float s = status_panel_frame(view.hud, w, h).s;
    const std::size_t first = effect_icon_slots(view, grid).size();
    const std::size_t n = view.events ? status_entry_count(*view.events) : 0;
    grid.status.clear();
    for (std::size_t k = 0; k < n; ++k) grid.status.push_back({k, info_detail::square_at(a, s, first + k)});
    return grid.status;
}

std::optional<ui::UiRect> premium_badge_rect(const InfoView& view, std::uint32_t w, std::uint32_t h,
                                             IconGridScratch& grid) {
    if (!view.events) return std::nullopt;
    const std::int64_t now = info_detail::unix_seconds(view.wall);
    if (now < 0 || view.events->premium_expiry <= now || view.events->premium == 0) return std::nullopt;
    if (view.gate && ui::is_ui_capturing_input(*view.gate, w, h)) return std::nullopt;
    const EffectIconArea a = effect_icon_area(view, w, h);
    const float s = status_panel_frame(view.hud, w, h).s;
    const std::size_t i = status_entry_count(*view.events) + effect_icon_slots(view, grid).size();
    return info_detail::square_at(a, s, i);
}

std::uint32_t buff_icon_count(const InfoView& view, std::uint32_t w, std::uint32_t h, IconGridScratch& grid) {
    const std::size_t n = effect_icon_slots(view, grid).size() + (view.events ? status_entry_count(*view.events) : 0) +
                          (premium_badge_rect(view, w, h, grid) ? 1 : 0);
    return static_cast<std::uint32_t>(n);
}

ui::DrawString format_game_clock(std::int64_t unix_secs, std::int64_t clock_offset) {
    const std::int64_t t = std::max<std::int64_t>(unix_secs, 0) + kServerZoneSeconds + clock_offset;
    const std::int64_t day = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
    const std::int64_t sec = t - day * 86400;
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    info_detail::civil_from_days(day, y, m, d);
    const std::int64_t wd = ((day % 7) + 7) % 7;
    return ui::format_draw_string("{:04}/{:02}/{:02} ({})  {:02}:{:02}:{:02}", y, m, d, info_detail::kWeekdays[wd],
                                  sec / 3600, sec / 60 % 60, sec % 60);
}

float effect_gauge_share(const InfoView& view, std::uint16_t slot, const EffectRecord& e) {
    if (slot >= kFirstGroup2Slot) return 1.0f;
    const rules::SkillData* skill = view.skills ? rules::find_skill_data(*view.skills, e.skill_id) : nullptr;
    float duration = skill ? skill->level(std::min(e.level, kTopDurationLevel)).duration : 0.0f;
    if (!(duration > 0.0f)) duration = std::max(e.time_full, 0.01f);
    const float q = e.time_left / duration;
    return std::isnan(q) ? 0.0f : std::clamp(q, 0.0f, 1.0f);
}

void draw_basic_info(ui::UiDrawList& list, const InfoView& view, ui::FontCell& fonts, std::uint32_t w,
                     std::uint32_t h, IconGridScratch& grid) {
    using namespace info_detail;
    const StatusPanelFrame f = status_panel_frame(view.hud, w, h);
    const bool touch = view.hud.touch_layout;
    const auto map_x = [&](float x) { return f.ox + f.s * x; };
    const auto map_y = [&](float y) { return f.oy + f.s * y; };
    const ui::UiRect group = rect_of(control(view, "BASIC_INFO_VIEW"));
    const float vx = group.left, vy = group.top;
    std::size_t style = 0;
    std::uint32_t points = static_cast<std::uint32_t>(std::max(0, static_cast<int>(std::lround(kTextPoints * f.s))));
    if (touch) ++points;
    auto held = fonts.hold();
    style = ui::get_text_style(*held, "GameText", points, kGameTextStyleWord);
    char id[64];
    for (std::size_t row = 0; row < kBarKeys.size(); ++row) {
        if (row == 4 && !view.display_cp) continue;
        const std::string_view key = kBarKeys[row];
        const auto named = [&](std::string_view suffix) {
            const auto r = fmt::format_to_n(id, sizeof id - 1, "BASIC_INFO_VIEW_{}{}", key, suffix);
            return control(view, std::string_view(id, r.size));
        };
        const ui::ControlCfg* bar = named("");
        const ui::UiRect b = rect_of(bar);
        if (textured(bar)) image(list, bar->texture, map_x(vx + b.left), map_y(vy + b.top), f.s * b.width,
                                 f.s * b.height, bar->texture_rect);
        double frac = 0.0;
        std::uint32_t current = 0;
        if (key == "EXP") {
            frac = view.exp_needed < 1 ? 0.0
                                       : std::clamp(static_cast<double>(view.exp) / static_cast<double>(view.exp_needed),
                                                    0.0, 1.0);
        } else {
            const std::size_t at = key == "HP" ? 0 : key == "MP" ? 2 : key == "SP" ? 4 : 6;
            current = view.points[at];
            const std::uint32_t maximum = view.points[at + 1];
            frac = maximum == 0 ? 0.0 : static_cast<double>(static_cast<float>(current) / static_cast<float>(maximum));
        }
        const ui::ControlCfg* fill = named("_OVERIMAGE");
        if (textured(fill)) {
            const float r = std::clamp(static_cast<float>(frac), 0.0f, 1.0f);
            if (r != 0.0f) {
                const ui::UiRect& t = fill->texture_rect;
                const ui::UiRect fr = fill->rect;
                image(list, fill->texture, map_x(vx + b.left + fr.left), map_y(vy + b.top + fr.top), f.s * r * fr.width,
                      f.s * fr.height, ui::UiRect{t.left, t.left + r * t.width, t.top, t.bottom, r * t.width, t.height});
            }
        }
        std::string text = key == "EXP" ? fmt::format("{:.2f}%", 100.0 * frac) : fmt::format("{}", current);
        const ui::UiRect tr = rect_of(named("_TEXT"));
        const float tw = static_cast<float>(ui::measure_ui_text(*held, style, text).width);
        list.push_back(ui::TextCmd{std::move(text), style, map_x(vx + tr.left) + f.s * tr.width - tw,
                                   map_y(vy + tr.top), 0xFFFFFFFFu});
    }
    // The level badge.
    const ui::UiRect g = rect_of(control(view, "LEFTTOP_CONTROL_GROUP"));
    const ui::ControlCfg* badge = control(view, "BASIC_LEVEL_DISPLAY");
    const ui::UiRect l = rect_of(badge);
    const float bx = g.left + l.left, by = touch ? g.top : g.top + l.top;
    if (textured(badge)) image(list, badge->texture, map_x(bx), map_y(by), f.s * l.width, f.s * l.height,
                               badge->texture_rect);
    {
        std::string text = fmt::format("{}", view.level);
        const ui::UiRect t = rect_of(control(view, "BASIC_LEVEL_DISPLAY_TEXT"));
        const float tw = static_cast<float>(ui::measure_ui_text(*held, style, text).width);
        list.push_back(ui::TextCmd{std::move(text), style, map_x(bx + t.left) + (f.s * t.width - tw) * 0.5f,
                                   map_y(by + t.top), kLevelColour});
    }
    // The own effect icons.
    const float sc = effect_icon_area(view, w, h).scale;
    if (view.effects && view.skills) {
        const ui::ControlCfg* icon = control(view, "SKILLTIME_IMAGE");
        const ui::ControlCfg* back = control(view, "SKILLTIME_BACK");
        const ui::ControlCfg* gauge_back = control(view, "MINIBAR_GAUGE_BACK");
        const ui::UiRect ir = rect_of(icon), pr = rect_of(control(view, "SKILLTIME_PROGRESS"));
        for (const EffectIconCell& cell : layout_effect_icons(view, w, h, grid)) {
            const auto it = view.effects->find(cell.slot);
            if (it == view.effects->end()) continue;
            const rules::SkillData* skill = rules::find_skill_data(*view.skills, it->second.skill_id);
            if (!skill) continue;
            const float c = skill->icon_col, r = skill->icon_row;
            image(list, skill->icon_sheet, cell.rect.left + sc * ir.left, cell.rect.top + sc * ir.top, sc * ir.width,
                  sc * ir.height,
                  ui::UiRect::from_xywh((kIconSheetCell * c + 0.25f) / kIconSheetWidth,
                                        (kIconSheetCell * r + 0.25f) / kIconSheetHeight, kIconSheetCell / kIconSheetWidth,
                                        kIconSheetCell / kIconSheetHeight));
            if (textured(back)) image(list, back->texture, cell.rect.left + sc * back->rect.left,
                                      cell.rect.top + sc * back->rect.top, sc * back->rect.width,
                                      sc * back->rect.height, back->texture_rect);
            const float px = cell.rect.left + sc * pr.left, py = cell.rect.top + sc * pr.top;
            const float q = effect_gauge_share(view, cell.slot, it->second);
            if (textured(gauge_back)) image(list, gauge_back->texture, px + sc * gauge_back->rect.left,
                                            py + sc * gauge_back->rect.top, sc * gauge_back->rect.width,
                                            sc * gauge_back->rect.height, gauge_back->texture_rect);
            const ui::ControlCfg* fill = control(view, q < 0.33f   ? "MINIBAR_GAUGE_RED"
                                                       : q < 0.66f ? "MINIBAR_GAUGE_YELLOW"
                                                                   : "MINIBAR_GAUGE_GREEN");
            if (fill) {
                const float H = sc * fill->rect.height;
                const float bottom = py + sc * fill->rect.top + H;
                const ui::UiRect& t = fill->texture_rect;
                image(list, fill->texture, px + sc * fill->rect.left, bottom - q * H, sc * fill->rect.width, q * H,
                      ui::UiRect{t.left, t.right, t.bottom - q * t.height, t.bottom, t.width, q * t.height});
            }
        }
    }
    // The clock box.
    if (touch && view.has_target) return;
    const std::uint32_t clock_points = touch ? kClockPoints + 1 : kClockPoints;
    const std::size_t clock_style = ui::get_text_style(*held, "GameText", clock_points, kGameTextStyleWord);
    ui::DrawString text = format_game_clock(unix_seconds(view.wall), view.clock_offset);
    const ui::TextSize ts = ui::measure_ui_text(*held, clock_style, text);
    const float W = static_cast<float>(ts.width) + 20.0f;
    const float bottom = kClockTop + static_cast<float>(ts.height) + 6.0f;
    float x = (static_cast<float>(w) - W) * 0.5f;
    if (!touch) {
        std::optional<RoundButton> potion;
        if (view.auto_potion_button) potion = view.auto_potion_button();
        if (potion) {
            const float low = potion->centre.x + potion->radius + kClockPotionGap;
            if (!std::isnan(low)) x = std::max(x, low);
        }
        const float high = static_cast<float>(w) - W - kClockEdgeMargin;
        if (!std::isnan(high)) x = std::min(x, high);
        // Ours: the clock also keeps clear of the game menu's button and the
        // side panel beside it in the top row; where the row has no room for
        // it right of the potion button, it is not drawn.
        float right = static_cast<float>(w);
        const ui::UiRect menu = menu_button_rect(view.hud, w, h);
        if (menu.width > 0 && menu.top < bottom) right = std::min(right, menu.left);
        const ui::SidePanelLayout side = ui::hud_side_panel_rect(side_input(view.hud), w, h);
        if (side.kind != 2 && side.panel.top < bottom) right = std::min(right, side.panel.left);
        x = std::min(x, right - W - kClockEdgeMargin);
        if (potion && x < potion->centre.x + potion->radius + kClockEdgeMargin) return;
    }
    x = std::floor(x);
    ui::push_quad_command(list, ui::UiRect{x, x + W, kClockTop, bottom, W, bottom - kClockTop}, kClockFill);
    ui::push_quad_command(list, ui::UiRect{x, x + W, bottom - 1.0f, bottom, W, 1.0f}, kClockEdge);
    list.push_back(ui::TextCmd{std::move(text), clock_style, x + 10.0f, kClockTop + 3.0f, kClockText});
}

}  // namespace vanto::hud
