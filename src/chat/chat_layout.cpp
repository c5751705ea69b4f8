#include "chat/chat_layout.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "hud/hud_panel.hpp"
#include "social/social.hpp"
#include "ui/font.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::chat {

namespace {

using ui::xywh;

constexpr std::uint32_t kQuickSlotFirst = 15;
constexpr std::uint32_t kQuickSlotLast = 20;
constexpr std::uint32_t kJoystickElement = 0;

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

const settings::HudLayout& layout_of(const game::GameState& state, const ChatScreen& screen) {
    return screen.layout ? *screen.layout : state.settings.hud_layout;
}

std::uint8_t chat_lines_option(const game::GameState& state) {
    return state.settings.options ? state.settings.options->chat_lines : 6;
}

}  // namespace

ChatWindowLayout chat_window_layout(const game::GameState& state, const ChatScreen& screen) {
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    ChatWindowLayout l;
    if (!state.settings.touch_layout) {
        const float h = std::min(clampf(0.5f * H, 250, 470) + 28, H - 65);
        const float T = std::max(H - 60 - h, 5.0f);
        const float w = std::min(clampf(0.42f * W, 380, 640), W - 16);
        const float B = T + h;
        const float I = B - 41, M = I - 28;
        l.window = xywh(12, T, w, h);
        l.title_bar = xywh(12, T, w, 30);
        l.tab_row = xywh(19, T + 33, w - 14, 28);
        l.message_list = xywh(23, T + 66, w - 22, std::max(h - 140, 1.0f));
        l.macro_bar = xywh(19, M, w - 14, 24);
        l.channel_button = xywh(19, I, 80, 34);
        l.input_box = xywh(103, I, w - 160, 34);
        l.send_button = xywh(w - 53, I, 58, 34);
        l.close_button = xywh(w - 28, T, 40, 30);
        l.tab_column = xywh(12, T, 0, 0);
        l.header_button = xywh(12, T, 0, 0);
        l.row_height = kPointerRowHeight;
        l.text_size = 12;
        l.touch = false;
        return l;
    }
    float h = H;
    if (state.chat.editing) {
        const float k = screen.keyboard_share.value_or(0);
        const float a = k > 0.12f ? 1 - k : kDefaultKeyboardShare;
        h = std::floor(std::max(a * H - 4, std::min(H, 150.0f)));
    }
    const float L = std::floor(std::min(clampf(0.48f * W, 360, 900), W));
    const bool small = h < 300;
    const float P = small ? 40 : 62, O = small ? 40 : 50, g = small ? 50 : 68, m = small ? 5 : 9;
    const float D = clampf(0.24f * L, 118, 230);
    const float K = clampf(0.16f * L, 96, 150);
    const float S = L - 14 - 1.25f * O;
    const float u = std::floor(1.25f * O);
    const float F = std::max(S - 10 - (14 + K), 40.0f);
    const float I = h - O - m;
    l.window = xywh(0, 0, L, h);
    l.title_bar = xywh(0, 0, L, P);
    l.tab_column = xywh(0, 1 + P, D, std::max(h - g - P - 1, 0.0f));
    l.message_list = xywh(16 + D, 7 + P, std::max(L - D - 34, 0.0f), std::max(h - g - P - 11, 0.0f));
    l.channel_button = xywh(14, I, K, O);
    l.input_box = xywh(14 + K, I, F, O);
    l.send_button = xywh(S, I, u, O);
    l.close_button = xywh(L - P - 4, 0, P, P);
    l.header_button = xywh(L - 2 * P - 4, 0, P, P);
    l.tab_row = xywh(0, P, 0, 0);
    l.macro_bar = xywh(0, P, 0, 0);
    l.row_height = kTouchRowHeight;
    l.text_size = 13;
    l.touch = true;
    return l;
}

std::optional<ui::UiRect> chat_input_rect(const game::GameState& state, const ChatScreen& screen) {
    if (!state.settings.touch_layout) return std::nullopt;
    const ui::WidePanelLayout bar = ui::compute_wide_panel_scale(screen.width, screen.height);
    if (bar.kind != 1) return std::nullopt;
    const float c = bar.bar.height, s = bar.slot_size, d = bar.pitch;
    const float x0 = bar.first_slot.x, y0 = bar.first_slot.y;
    const settings::HudLayout& layout = layout_of(state, screen);
    const ui::UiRect a = hud::layout_hud_panel(layout, kQuickSlotFirst, xywh(x0 - s / 2, y0 - s / 2, s, s),
                                               screen.width, screen.height, false);
    const ui::UiRect b = hud::layout_hud_panel(layout, kQuickSlotLast, xywh(x0 + 5 * d - s / 2, y0 - s / 2, s, s),
                                               screen.width, screen.height, false);
    if (std::abs(a.top - b.top) < 2 && b.left > a.left) return ui::ltrb(a.left, a.top - 1.2f * c, b.right, a.top - 0.2f * c);
    return xywh(bar.bar.left, bar.bar.top, bar.bar.width, c);
}

hud::RoundButton chat_button_anchor(const game::GameState& state, const ChatScreen& screen) {
    if (const auto bar = chat_input_rect(state, screen))
        return {{bar->left + bar->width / 2, bar->top + bar->height / 2}, bar->height / 2};
    const float H = static_cast<float>(screen.height);
    if (!state.settings.touch_layout) return {{33, H - 33}, 21};
    const ui::CompactPanelLayout stick = ui::compute_compact_panel_scale(screen.width, screen.height);
    const float r0 = stick.main_radius;
    const ui::UiRect J = hud::layout_hud_panel(layout_of(state, screen), kJoystickElement,
                                               xywh(stick.value - r0, stick.value_y - r0, 2 * r0, 2 * r0),
                                               screen.width, screen.height, false);
    const std::uint8_t size = state.settings.options ? state.settings.options->joystick_size : 1;
    const float f = size == 0 ? 0.84f : size == 1 ? 1.0f : 1.2f;
    const float c = clampf(H / 480, 0.85f, 1.4f);
    const float r = 26 * c * 1.3f;
    const float j = f * J.width / 2;
    const float x = std::max(J.left + J.width / 2 - 0.55f * j, 10 + r);
    const float y = J.top + J.height / 2 - j - 18 * c - r;
    return {{x, y}, r};
}

ui::UiRect chat_button_hit_rect(const hud::RoundButton& b) {
    const float half = 1.15f * b.radius;
    return ui::ltrb(b.centre.x - half, b.centre.y - half, b.centre.x + half, b.centre.y + half);
}

ui::UiRect chat_area_rect(const game::GameState& state, const ChatScreen& screen) {
    const float n = chat_lines_option(state);
    if (const auto bar = chat_input_rect(state, screen)) {
        const float b0 = bar->top - 4;
        const float top = std::max(b0 - n * 1.6f * 17, 0.3f * static_cast<float>(screen.height));
        return xywh(bar->left + 8, top, bar->width - 16, std::max(b0 - top, 1.0f));
    }
    const hud::RoundButton b = chat_button_anchor(state, screen);
    const bool touch = state.settings.touch_layout;
    const float e = touch ? clampf(0.36f * static_cast<float>(screen.width), 240, 540) : 470;
    const float f = touch ? 19 : 17;
    const float b0 = b.centre.y - b.radius - 8;
    const float top = std::max(b0 - n * 1.6f * f, 130.0f);
    return xywh(12, top, e, std::max(b0 - top, 1.0f));
}

std::optional<ui::UiRect> chat_panel_rect(const game::GameState& state, const ChatScreen& screen,
                                          const hud::HudView& view) {
    if (!state.chat.editing) return std::nullopt;
    ui::UiRect r = chat_window_layout(state, screen).input_box;
    const bool touch = state.settings.touch_layout;
    if (touch && state.chat.open) return r;
    const auto d = hud::default_hud_element_rect(view, hud::kChatElement, screen.width, screen.height);
    if (!d || d->width <= 0 || d->height <= 0) return r;
    const settings::HudLayout& layout = layout_of(state, screen);
    const settings::ElementPlacement& row =
        touch ? layout.elements[hud::kChatElement] : layout.pc_panels[hud::kChatElement - hud::kFirstHudPanel];
    if (row.custom != 1) return r;
    const ui::UiRect p = hud::layout_hud_panel(layout, hud::kChatElement, *d, screen.width, screen.height, !touch);
    const float f = p.width / d->width;
    return xywh((r.left - d->left) * f + p.left, (r.top - d->top) * f + p.top, r.width * f, r.height * f);
}

// ---- Rows ----

void wrap_chat_text(ui::FontCell& fonts, std::size_t style, std::string_view text, float width,
                    const std::function<void(std::string_view)>& line) {
    // Greedy at single spaces, the line breaks of a received text kept; a
    // word wider than the width stands alone. Every line is a view of the
    // text: the words keep the spaces between them as they were.
    const auto paragraph = [&](std::string_view p) {
        std::size_t start = 0, end = 0, pos = 0;  // the current line is p[start, end)
        bool empty = true;
        while (true) {
            const std::size_t cut = p.find(' ', pos);
            const std::size_t word_end = cut == std::string_view::npos ? p.size() : cut;
            if (empty) {
                start = pos;
                end = word_end;
                empty = end == start;
            } else {
                float w = 0;
                {
                    auto held = fonts.hold();
                    w = static_cast<float>(ui::measure_text(*held, style, p.substr(start, word_end - start)).width);
                }
                if (w > width) {
                    line(p.substr(start, end - start));
                    start = pos;
                    end = word_end;
                    empty = end == start;
                } else {
                    end = word_end;
                }
            }
            if (cut == std::string_view::npos) break;
            pos = cut + 1;
        }
        if (!empty) line(p.substr(start, end - start));
    };
    const auto split = [](std::string_view t, std::string_view sep, const auto& fn) {
        std::size_t pos = 0;
        while (true) {
            const std::size_t cut = t.find(sep, pos);
            fn(t.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos));
            if (cut == std::string_view::npos) return;
            pos = cut + sep.size();
        }
    };
    split(text, "\\n", [&](std::string_view piece) { split(piece, "\n", paragraph); });
}

void layout_chat_rows(const game::GameState& state, ui::FontCell& fonts, const ui::UiRect& area, float row_height,
                      std::uint32_t text_size, bool overlay, std::vector<ChatRow>& out) {
    out.clear();
    const game::ChatLog& log = state.chat;
    const std::size_t style = ui::game_text_style(fonts, text_size);
    std::uint64_t skip = overlay ? log.overlay_scroll : log.window_scroll;
    const std::size_t most = overlay ? chat_lines_option(state) : log.lines.size();
    std::size_t taken = 0;
    float top = area.bottom - row_height;
    for (std::size_t k = log.lines.size(); k-- > 0;) {
        const game::ChatLine& line = log.lines[k];
        if (!overlay && !game::tab_shows(log.selected_tab, line.kind)) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (taken >= most) break;
        ++taken;
        if (top < area.top) break;
        // The wrapped lines arrive first to last; the rows go bottom up.
        const std::size_t first = out.size();
        wrap_chat_text(fonts, style, line.text, area.width,
                       [&](std::string_view piece) { out.push_back(ChatRow{k, {}, piece}); });
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        for (std::size_t i = first; i < out.size(); ++i) {
            if (top < area.top) {
                out.resize(i);
                return;
            }
            out[i].rect = xywh(area.left, top, area.width, row_height);
            top -= row_height;
        }
    }
}

std::vector<ChatRow> layout_chat_rows(const game::GameState& state, ui::FontCell& fonts, const ui::UiRect& area,
                                      float row_height, std::uint32_t text_size, bool overlay) {
    std::vector<ChatRow> out;
    layout_chat_rows(state, fonts, area, row_height, text_size, overlay, out);
    return out;
}

std::pair<std::optional<std::string_view>, std::string_view> split_touch_head(std::string_view text) {
    if (!text.starts_with('[')) return {std::nullopt, text};
    const std::size_t gap = text.find("  ");
    if (gap != std::string_view::npos && text.substr(0, gap).find(']') != std::string_view::npos) {
        std::string_view head = text.substr(0, gap);
        while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.remove_suffix(1);
        return {head, data::trim_white_space(text.substr(gap))};
    }
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return {std::nullopt, text};
    std::string_view rest = text.substr(close + 1);
    while (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
    return {text.substr(0, close + 1), data::trim_white_space(rest)};
}

void layout_touch_chat_rows(const game::GameState& state, ui::FontCell& fonts, const ui::UiRect& area,
                            TouchChatRows& out) {
    out.rows.clear();
    out.messages.clear();
    const game::ChatLog& log = state.chat;
    const std::size_t style = ui::game_text_style(fonts, 13);
    std::uint64_t skip = log.window_scroll;
    float bottom = area.bottom;
    for (std::size_t k = log.lines.size(); k-- > 0;) {
        const game::ChatLine& line = log.lines[k];
        if (!game::tab_shows(log.selected_tab, line.kind)) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        const auto [head, message] = split_touch_head(line.text);
        const std::size_t first = out.messages.size();
        wrap_chat_text(fonts, style, message, std::max(area.width - 8, 40.0f),
                       [&](std::string_view piece) { out.messages.push_back(piece); });
        if (out.messages.size() == first) out.messages.emplace_back();
        const std::size_t n = out.messages.size() - first;
        const float h = 20 * static_cast<float>(n) + (head ? 31 : 9) + 11;
        const float top = bottom - h;
        out.rows.push_back(
            TouchChatRow{first, n, head, k, ui::ltrb(area.left, std::max(top, area.top), area.right, bottom), top});
        if (top <= area.top) break;
        bottom = top;
    }
}

TouchChatRows layout_touch_chat_rows(const game::GameState& state, ui::FontCell& fonts, const ui::UiRect& area) {
    TouchChatRows out;
    layout_touch_chat_rows(state, fonts, area, out);
    return out;
}

// ---- Menus, pickers and macro areas ----

NameMenuLayout name_menu_layout(const ChatWindowLayout& l) {
    const ui::UiRect& list = l.message_list;
    NameMenuLayout m;
    m.menu = xywh(list.left - 2, list.bottom - 76, list.width + 4, 76);
    const float p = (list.width - 8) / 6;
    for (std::size_t k = 0; k < kNameMenuButtons; ++k)
        m.buttons[k] = xywh(list.left + 4 + static_cast<float>(k) * p, list.bottom - 46, p - 4, 40);
    return m;
}

namespace {
ui::UiRect touch_picker_entry(const ChatWindowLayout& l, std::size_t k) {
    const float v = (l.window.width - 20) / 4;
    return xywh(l.window.left + 10 + static_cast<float>(k % 4) * v,
                l.message_list.top + 38 * static_cast<float>(k / 4), v - 4, 34);
}
}  // namespace

std::array<ui::UiRect, kChannelEntries> channel_picker_layout(const ChatWindowLayout& l) {
    std::array<ui::UiRect, kChannelEntries> out{};
    for (std::size_t k = 0; k < kChannelEntries; ++k)
        out[k] = l.touch ? touch_picker_entry(l, k)
                         : xywh(l.channel_button.left, l.channel_button.top - 4 - 28 * static_cast<float>(k + 1), 132, 26);
    return out;
}

std::vector<ui::UiRect> whisper_picker_layout(const ChatWindowLayout& l, std::size_t n) {
    std::vector<ui::UiRect> out;
    out.reserve(n);
    const ui::UiRect& list = l.message_list;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(l.touch ? touch_picker_entry(l, i)
                              : xywh(list.left, l.input_box.top - 6 - 38 * static_cast<float>(i + 1),
                                     std::max(0.6f * list.width, 200.0f), 34));
    return out;
}

MacroAreaLayout macro_bar_layout(const ChatWindowLayout& l) {
    const ui::UiRect& bar = l.macro_bar;
    const float f = l.touch ? 62 : 52;
    const float d = std::floor((bar.width - f - 4) / 10);
    MacroAreaLayout m;
    for (std::size_t i = 0; i < kMacroSlots; ++i)
        m.slots[i] = xywh(bar.left + static_cast<float>(i) * d, bar.top, d - 3, bar.height);
    m.button = xywh(bar.right - f, bar.top, f, bar.height);
    return m;
}

MacroAreaLayout touch_macro_grid_layout(const ChatWindowLayout& l) {
    const ui::UiRect& list = l.message_list;
    const float e = (list.width - 8) / 2;
    const float b = clampf(0.22f * list.height, 0, 36);
    const float h = clampf((list.bottom - b - 6 - list.top) / 5, 0, 52);
    const float cell = std::max(0.8f * h, h - 6);
    MacroAreaLayout m;
    for (std::size_t i = 0; i < kMacroSlots; ++i)
        m.slots[i] = xywh(list.left + static_cast<float>(i % 2) * (e + 8), list.top + static_cast<float>(i / 2) * h, e,
                          cell);
    const float bw = std::min(list.width, 150.0f);
    m.button = xywh(list.right - bw, list.bottom - b, bw, b);
    return m;
}

WhisperTargetBox whisper_target_box(const ChatWindowLayout& l) {
    const ui::UiRect& in = l.input_box;
    const float c = clampf(0.34f * in.width, 110, 190);
    return {xywh(in.left, in.top, c, in.height), xywh(in.left + c + 4, in.top, in.width - c - 4, in.height)};
}

// ---- Lookups ----

std::vector<std::string> whisper_target_candidates(const game::GameState& state) {
    std::vector<std::string> out;
    for (const std::string& name : state.chat.recent_whisper_names) {
        if (out.size() >= kWhisperCandidates) return out;
        out.push_back(name);
    }
    const auto* social = state.services.find<social::SocialFeature>();
    if (!social) return out;
    for (const auto& [name, info] : social->friends().friends) {
        if (out.size() >= kWhisperCandidates) break;
        if (info.online == 0 || info.relation == social::kRelationBlocked) continue;
        if (std::ranges::find(out, name) != out.end()) continue;
        out.push_back(name);
    }
    return out;
}

std::optional<std::uint32_t> find_nearby_player_by_name(const game::GameState& state, std::string_view name) {
    for (const auto& [id, player] : state.player_map)
        if (player.hidden == 0 && player.label == name) return id;
    return std::nullopt;
}

}  // namespace vanto::chat
