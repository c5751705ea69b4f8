#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "game/game_state.hpp"
#include "land/maps_list.hpp"
#include "platform/key_codes.hpp"
#include "social/friends.hpp"
#include "ui/draw_list.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/window_buttons.hpp"
#include "worldmap/minimap.hpp"

namespace vanto::social {

namespace {

constexpr float kRowPitch = 50;
constexpr float kRowHeight = 46;
constexpr float kDragSlop = 8;
constexpr float kWhisperZone = 52;
constexpr std::uint8_t kKeyEscape = 1;
constexpr std::uint8_t kKeyReturn = 28;
constexpr std::uint8_t kKeyPadEnter = 156;

constexpr std::string_view kSlots = "@inventory-slots.png";
constexpr std::string_view kIcons = "@inventory-icons.png";
constexpr std::string_view kFieldActions = "@field-actions.png";

bool inside(const ui::UiRect& r, float x, float y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

ui::UiRect slot_cell(int n) {
    const float u = static_cast<float>(n % 4) / 4.0f, v = static_cast<float>(n / 4) / 4.0f;
    return ui::ltrb(u, v, u + 0.25f, v + 0.25f);
}

const ui::UiRect kWholeTexture = ui::ltrb(0, 0, 1, 1);

std::int64_t max_scroll(std::size_t n, std::size_t v) { return n > v ? static_cast<std::int64_t>(n - v) : 0; }

std::int64_t clamp_scroll(std::int64_t s, std::size_t n, std::size_t v) { return std::clamp<std::int64_t>(s, 0, max_scroll(n, v)); }

void list_handling(FriendsContext& c, const FriendsLayout& l, const ui::FrameInput& in, float x, float y) {
    FriendsState& f = c.friends;
    const std::vector<std::string>& names = cached_names_for_tab(f);
    const std::size_t n = names.size(), v = l.visible_rows;
    f.scroll = clamp_scroll(f.scroll, n, v);
    const bool in_list = inside(l.list, x, y);
    if (in_list && in.wheel != 0) f.scroll = clamp_scroll(f.scroll + (in.wheel > 0 ? -1 : 1), n, v);
    if ((in.left & ui::kButtonPressed) && in_list) f.drag = ListDrag{1, y, f.scroll};
    if (f.drag.active && (in.left & ui::kButtonHeld) && std::fabs(y - f.drag.start_y) > kDragSlop)
        f.scroll = clamp_scroll(f.drag.start_scroll - static_cast<std::int64_t>(std::trunc((y - f.drag.start_y) / kRowPitch)),
                                n, v);
    if (!(in.left & ui::kButtonReleased)) return;
    const bool dragged = f.drag.active && std::fabs(y - f.drag.start_y) > kDragSlop;
    f.drag.active = 0;
    if (!dragged && x >= l.list.left && x <= l.list.right) {
        for (std::size_t k = 0; k < v; ++k) {
            const std::size_t index = static_cast<std::size_t>(f.scroll) + k;
            if (index >= n) break;
            const float top = l.list.top + kRowPitch * static_cast<float>(k);
            if (y < top || y > top + kRowHeight) continue;
            const std::string name = names[index];
            if (x > l.list.right - kWhisperZone && f.tab == 0)
                perform_friend_action(c, kWhisper, name);
            else
                f.selected_name = name;
            return;
        }
    }
    if (!f.selected_name) return;
    for (std::size_t i = 0; i < l.actions.size(); ++i)
        if (inside(l.actions[i], x, y)) {
            const std::string name = *f.selected_name;
            perform_friend_action(c, i, name);
            return;
        }
}

}  // namespace

FriendsLayout friends_layout(std::uint32_t width, std::uint32_t height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float pw = std::min(W - 20, 560.0f), ph = std::min(H - 20, 600.0f);
    const float px = std::floor((W - pw) / 2), py = std::floor((H - ph) / 2);
    FriendsLayout l;
    l.panel = ui::xywh(px, py, pw, ph);
    l.close = ui::xywh(px + pw - 50, py + 6, 44, 44);
    const float tw = (pw - 32) / 2;
    for (int i = 0; i < 2; ++i) l.tabs[i] = ui::xywh(px + 14 + static_cast<float>(i) * (tw + 4), py + 62, tw, 38);
    l.add_box = ui::xywh(px + 14, py + 108, pw - 124, 40);
    l.add_button = ui::xywh(px + pw - 104, py + 108, 90, 40);
    l.list = ui::xywh(px + 14, py + 158, pw - 28, ph - 224);
    const float bw = (pw - 48) / 5;
    for (int i = 0; i < 5; ++i) l.actions[i] = ui::xywh(px + 14 + static_cast<float>(i) * (bw + 5), py + ph - 56, bw, 44);
    const float rows = std::floor((ph - 224) / kRowPitch);
    l.visible_rows = std::max<std::size_t>(rows > 0 ? static_cast<std::size_t>(rows) : 0, 1);
    return l;
}

bool update_friends_window(FriendsContext& c, const ui::FrameInput& in, std::uint32_t width, std::uint32_t height) {
    FriendsState& f = c.friends;
    if (!f.window_shown) return false;
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    f.pointer = {x, y};
    const FriendsLayout l = friends_layout(width, height);
    if (ui::key_pressed(in, kKeyEscape)) {
        if (f.add_focus)
            unfocus_friend_add_box(c);
        else
            f.window_shown = false;
        return true;
    }
    // The window takes the frame's input before the display hot keys see it,
    // so F, which opened it, closes it here; while the add box types, F is text.
    if (!f.add_focus && ui::key_pressed(in, platform::kKeyF)) {
        close_friends_window(c);
        return true;
    }
    if (f.add_focus && (ui::key_pressed(in, kKeyReturn) || ui::key_pressed(in, kKeyPadEnter) ||
                        (c.entry && std::exchange(c.entry->submitted, false)))) {
        submit_friend_add(c);
        return true;
    }
    if (in.left & ui::kButtonReleased) {
        if (inside(l.add_button, x, y)) {
            if (f.add_focus)
                submit_friend_add(c);
            else
                focus_friend_add_box(c);
        } else if (inside(l.close, x, y) || !inside(l.panel, x, y)) {
            f.drag.active = 0;
            close_friends_window(c);
        } else if (inside(l.add_box, x, y)) {
            focus_friend_add_box(c);
        } else if (inside(l.tabs[0], x, y) || inside(l.tabs[1], x, y)) {
            f.tab = inside(l.tabs[0], x, y) ? 0 : 1;
            f.scroll = 0;
            f.selected_name.reset();
        } else {
            list_handling(c, l, in, x, y);
        }
        return true;
    }
    if ((in.left & (ui::kButtonPressed | ui::kButtonHeld)) || in.wheel != 0) list_handling(c, l, in, x, y);
    else f.scroll = clamp_scroll(f.scroll, cached_names_for_tab(f).size(), l.visible_rows);
    return true;
}

namespace {

// The second line written into `out`; the window writes it into a buffer
// of its own each frame, so a steady frame makes no heap call for it.
void write_second_line(fmt::memory_buffer& out, const game::GameState& state, std::string_view name,
                       const FriendInfo& info) {
    const auto put = [&out](std::string_view text) { out.append(text); };
    if (info.relation == kRelationRemovedYou) return put("removed you");
    if (info.relation == kRelationBlocked) return put("blocked: whispers are refused");
    if (info.online == 0) {
        fmt::format_to(std::back_inserter(out), "offline  ·  Lv. {}", info.level);
        return;
    }
    const std::uint32_t channel = info.channel + 1;
    const auto plain = [&] { fmt::format_to(std::back_inserter(out), "Lv. {}  ·  channel {}", info.level, channel); };
    const auto placed = [&](const land::MapEntry& entry, bool here, std::optional<math::Vec3> at) {
        if (at && here && state.minimap.minimap) {
            const worldmap::MapCell cell = worldmap::map_cell_of(*state.minimap.minimap, at->x, at->z);
            fmt::format_to(std::back_inserter(out), "{} {}/{}", entry.map_name, cell.x, cell.z);
        } else {
            fmt::format_to(std::back_inserter(out), "Lv. {}  ·  ch {}  ·  {}", info.level, channel, entry.map_name);
        }
    };
    if (const PartyRoster* roster = state.services.find<PartyRoster>()) {
        for (const PartyMemberView& m : roster->party_members(state)) {
            if (m.name != name) continue;
            const land::MapEntry* entry = land::find_map_entry(state.map_list, land::MapId{m.map_id});
            if (!entry) return plain();
            std::optional<math::Vec3> at;
            if (const auto it = state.player_map.find(m.character_id); it != state.player_map.end())
                at = it->second.position;
            else if (m.position_valid == 1)
                at = m.position;
            return placed(*entry, m.map_id == state.map_id && at.has_value(), at);
        }
    }
    for (const auto& [id, player] : state.player_map) {
        if (player.label != name) continue;
        const land::MapEntry* entry = land::find_map_entry(state.map_list, land::MapId{state.map_id});
        if (!entry) return plain();
        return placed(*entry, true, player.position);
    }
    plain();
}

// A text from the network (a name, a line that holds one), marked so it is
// never translated, held in place while it fits a draw command's text.
template <class... A>
ui::DrawString untranslated(fmt::format_string<A...> format, A&&... args) {
    fmt::memory_buffer b;
    fmt::format_to(std::back_inserter(b), format, std::forward<A>(args)...);
    return ui::marked_draw_text(std::string_view(b.data(), b.size()));
}

}  // namespace

std::string friend_second_line(const game::GameState& state, const FriendsState& friends, std::string_view name,
                               const FriendInfo& info) {
    (void)friends;
    fmt::memory_buffer out;
    write_second_line(out, state, name, info);
    return fmt::to_string(out);
}

void draw_friends_window(FriendsContext& c, ui::FontCell& fonts, std::uint32_t width, std::uint32_t height,
                         ui::UiDrawList& list) {
    FriendsState& f = c.friends;
    if (!f.window_shown) return;
    const FriendsLayout l = friends_layout(width, height);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float px = l.panel.left, py = l.panel.top, pw = l.panel.width, ph = l.panel.height;
    const float mx = f.pointer[0], my = f.pointer[1];
    const std::vector<std::string>& names = cached_names_for_tab(f);
    f.scroll = clamp_scroll(f.scroll, names.size(), l.visible_rows);

    ui::push_quad_command(list, ui::ltrb(0, 0, W, H), 0x8A050607);
    ui::push_quad_command(list, ui::xywh(px + 5, py + 7, pw, ph), 0x6A000000);
    ui::push_quad_command(list, l.panel, 0xFF070708);
    ui::draw_frame_panel(list, l.panel, 56, 8);

    std::size_t online = 0, friend_count = 0, blocked_count = 0;
    for (const auto& [name, info] : f.friends) {
        if (info.relation == kRelationBlocked) {
            ++blocked_count;
        } else {
            ++friend_count;
            if (info.online) ++online;
        }
    }
    {
        ui::TextSize t;
        std::array<ui::TextSize, 2> tab_sizes;
        const std::string tab_labels[2] = {fmt::format("Friends ({})", friend_count),
                                           fmt::format("Blocked ({})", blocked_count)};
        std::uint32_t caret_width = 0;
        const std::string typed = c.entry && f.add_focus ? ui::to_utf8(c.entry->characters) : std::string{};
        {
            auto held = fonts.hold();
            t = ui::measure_ui_text(*held, ui::get_text_style(*held, "GameText", 16, 0x2029), "Friends");
            const std::size_t s11 = ui::get_text_style(*held, "GameText", 11, 0x2029);
            for (int i = 0; i < 2; ++i) tab_sizes[i] = ui::measure_ui_text(*held, s11, tab_labels[i]);
            if (!typed.empty()) caret_width = ui::measure_ui_text(*held, s11, ui::mark_untranslated(typed)).width;
        }
        ui::push_text_at(list, fonts, 16, std::floor(px + (pw - static_cast<float>(t.width)) / 2),
                         std::floor(py + (52 - static_cast<float>(t.height)) / 2), 0xFFFFFFFF, "Friends");
        ui::push_text_at(list, fonts, 9, std::floor(px + 16), std::floor(py + 21), 0xFF9CE89A,
                         fmt::format("{} online", online));
        ui::push_sprite_quad(list, kIcons, ui::xywh(l.close.left + 4.5f, l.close.top + 2.5f, 35, 35),
                             ui::ltrb(0, 1.0f / 3, 0.125f, 2.0f / 3),
                             inside(l.close, mx, my) ? 0xFFFFFFFF : 0xFFE0E0E0);
        for (int i = 0; i < 2; ++i) {
            const ui::UiRect& r = l.tabs[i];
            const bool current = f.tab == static_cast<std::uint64_t>(i) || (i == 0 && f.tab != 1);
            ui::push_sprite_quad(list, kSlots, r, slot_cell(current ? 10 : inside(r, mx, my) ? 12 : 11), 0xFFFFFFFF);
            ui::push_text_at(list, fonts, 11, std::floor(r.left + (r.width - static_cast<float>(tab_sizes[i].width)) / 2),
                             std::floor(r.top + (38.0f - 15.0f) / 2), current ? 0xFFFFFFFF : 0xFFB8BCC0, tab_labels[i]);
        }
        const ui::UiRect& box = l.add_box;
        ui::push_sprite_quad(list, kSlots, box, slot_cell(15), 0xFFFFFFFF);
        if (f.add_focus)
            ui::push_quad_command(list, ui::ltrb(box.left + 2, box.bottom - 3, box.right - 2, box.bottom - 2), 0xFFC83A32);
        if (f.add_focus && !typed.empty())
            ui::push_text_at(list, fonts, 11, std::floor(box.left + 10), std::floor(box.top + 11), 0xFFF0F0F0,
                             ui::mark_untranslated(typed));
        else
            ui::push_text_at(list, fonts, 11, std::floor(box.left + 10), std::floor(box.top + 11), 0xFF80868A,
                             "Add a friend by name…");
        if (f.add_focus)
            ui::push_quad_command(list,
                                  ui::xywh(box.left + 10 + static_cast<float>(caret_width) + 1, box.top + 11, 1, 17),
                                  0xFFF0F0F0);
    }
    ui::draw_slot_button(list, fonts, l.add_button, "Add", true);
    ui::push_quad_command(list, l.list, 0xFF0B0C0E);
    if (names.empty())
        ui::push_text_at(list, fonts, 9, std::floor(l.list.left + 8), std::floor(l.list.top + 12), 0xFF80868A,
                         f.tab == 1 ? "Nobody is blocked." : "No friends yet. Add someone by name, or tap a name in chat.");
    fmt::memory_buffer second;
    for (std::size_t k = 0; k < l.visible_rows; ++k) {
        const std::size_t index = static_cast<std::size_t>(f.scroll) + k;
        if (index >= names.size()) break;
        const std::string& name = names[index];
        const auto it = f.friends.find(name);
        if (it == f.friends.end()) continue;
        const FriendInfo& info = it->second;
        const float y = l.list.top + kRowPitch * static_cast<float>(k);
        const ui::UiRect row = ui::ltrb(l.list.left, y, l.list.right, y + kRowHeight);
        const bool selected = f.selected_name == name;
        ui::push_quad_command(list, row, selected ? 0xFF221C1A : inside(row, mx, my) ? 0xFF171B1E : 0xFF101214);
        ui::push_quad_command(list, ui::ltrb(l.list.left, y + 46, l.list.right, y + 47), 0xFF24282C);
        if (selected) ui::push_quad_command(list, ui::ltrb(l.list.left, y, l.list.left + 3, y + 46), 0xFFC83A32);
        const std::uint32_t dot = info.relation == kRelationBlocked ? 0xFFD86A5A : info.online ? 0xFF6CD46A : 0xFF5A6064;
        ui::push_circle_segments(list, "", l.list.left + 18, y + 23, 6, std::nullopt, dot);
        ui::push_text_at(list, fonts, 11, std::floor(l.list.left + 34), std::floor(y + 7),
                         info.online ? 0xFFF1EEE6 : 0xFF9AA0A4, ui::marked_draw_text(name));
        second.clear();
        write_second_line(second, c.state, name, info);
        ui::push_text_at(list, fonts, 9, std::floor(l.list.left + 34), std::floor(y + 27), 0xFF80868A,
                         ui::marked_draw_text(std::string_view(second.data(), second.size())));
        if (info.relation == kRelationFriend && f.tab != 1) {
            const ui::UiRect b = ui::xywh(l.list.right - 48, y + 5, 42, 36);
            ui::push_sprite_quad(list, kSlots, b, slot_cell(inside(b, mx, my) ? 12 : 11), 0xFFFFFFFF);
            ui::push_sprite_quad(list, kFieldActions, ui::xywh(l.list.right - 38, y + 12, 22, 22),
                                 ui::ltrb(0.6069f, 0.2273f, 0.7727f, 0.3931f), info.online ? 0xFFF0F0F0 : 0xFF70767A);
        }
    }
    if (names.size() > l.visible_rows) {
        const float n = static_cast<float>(names.size()), v = static_cast<float>(l.visible_rows);
        const float t = v * l.list.height / n;
        const float o = (l.list.height - t) * static_cast<float>(f.scroll) / (n - v);
        ui::push_quad_command(list, ui::ltrb(l.list.right + 3, l.list.top + o, l.list.right + 5, l.list.top + o + t),
                              0xFFC83A32);
    }
    const std::optional<FriendCards> cards = find_friend_cards(c.state);
    const FriendInfo* selected = nullptr;
    if (f.selected_name)
        if (const auto it = f.friends.find(*f.selected_name); it != f.friends.end()) selected = &it->second;
    const bool blocked = selected && selected->relation == kRelationBlocked;
    const std::string go_to = cards ? fmt::format("Go to ({})", cards->count) : std::string("Go to");
    const std::string_view labels[5] = {"Whisper", "Party", go_to, blocked ? "Unblock" : "Block", "Remove"};
    for (std::size_t i = 0; i < 5; ++i) {
        bool enabled = false;
        if (selected && blocked) {
            enabled = i == kBlockToggle;
        } else if (selected) {
            const auto near = [&] {
                for (const auto& [id, p] : c.state.player_map)
                    if (p.label == *f.selected_name) return true;
                return false;
            };
            enabled = i == kWhisper || i == kBlockToggle || i == kRemove || (i == kPartyInvite && near()) ||
                      (i == kMoveTo && cards && selected->online);
        }
        ui::draw_slot_button(list, fonts, l.actions[i], labels[i], enabled);
        if (enabled && (i == kBlockToggle || i == kRemove)) {
            const ui::UiRect& b = l.actions[i];
            ui::push_quad_command(list, ui::ltrb(b.left + 3, b.top + 2, b.right - 3, b.top + 4), 0xFFC83A32);
        }
    }
    if (selected)
        ui::push_text_at(list, fonts, 9, std::floor(px + 16), std::floor(py + ph - 73), 0xFFE8D9A8,
                         untranslated("Selected: {}", *f.selected_name));
    if (!cards)
        ui::push_text_at(list, fonts, 9, std::floor(px + pw - 220), std::floor(py + ph - 73), 0xFF80868A,
                         "Go to needs a Friend Card");
}

}  // namespace vanto::social
