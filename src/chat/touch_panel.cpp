#include "chat/touch_panel.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "data/text.hpp"
#include "game/game_state.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::chat {

namespace {

using ui::ltrb;
using ui::xywh;

constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kCream = 0xFFE9E4D8;
constexpr std::uint32_t kGrey = 0xFFA8ACAC;
constexpr float kShortList = 20;

struct TouchTab {
    std::uint8_t tab;
    std::string_view label;
};
constexpr std::array<TouchTab, 7> kTouchTabRows{{{0, "All"},
                                                 {2, "Party"},
                                                 {3, "Whisper"},
                                                 {4, "Club"},
                                                 {6, "Alliance"},
                                                 {5, "System"},
                                                 {7, "Macro"}}};

// The channel button's own names and colours, channels 1 .. 8.
constexpr std::array<std::string_view, 8> kPanelChannelLabels{"System", "General", "Party",    "Whisper",
                                                              "Club",   "Mega",    "Alliance", "Region"};
constexpr std::array<std::uint32_t, 8> kPanelChannelColours{0xFFB6C8D4, 0xFFE9E4D8, 0xFF91E5CB, 0xFFF6AFDE,
                                                            0xFFC9B4F7, 0xFFFFC07B, 0xFFF8A8BD, 0xFF8EE1F3};

std::string_view empty_list_text(std::uint8_t tab) {
    switch (tab) {
        case 2: return "No party messages yet.";
        case 3: return "No whispers yet.";
        case 4: return "No club messages yet.";
        case 5: return "No system messages yet.";
        case 6: return "No alliance messages yet.";
        default: return "No messages yet.";
    }
}

struct Panel {
    const ChatContext& c;
    ui::FontCell& fonts;
    ui::UiDrawList& out;

    std::size_t style(std::uint32_t size) const { return ui::game_text_style(fonts, size); }
    ui::TextSize measure(std::uint32_t size, std::string_view t) const {
        const std::size_t s = style(size);
        auto held = fonts.hold();
        return ui::measure_ui_text(*held, s, t);
    }
    float width(std::uint32_t size, std::string_view t) const { return static_cast<float>(measure(size, t).width); }
    float line_height(std::uint32_t size) const {
        const std::size_t s = style(size);
        auto held = fonts.hold();
        return static_cast<float>(ui::measure_text(*held, s, "Ag").height);
    }
    void text(std::uint32_t size, float x, float y, std::uint32_t colour, std::string_view t) const {
        out.push_back(ui::TextCmd{ui::DrawString(t), style(size), x, y, colour});
    }
    void top_left(const ui::UiRect& r, std::string_view t, std::uint32_t size, std::uint32_t colour) const {
        ui::push_text_top_left(out, fonts, r, t, size, colour);
    }
    void quad(const ui::UiRect& r, std::uint32_t colour) const { ui::push_quad_command(out, r, colour); }
};

void draw_header(const Panel& p, const ChatWindowLayout& l) {
    const ui::UiRect& w = l.window;
    const ui::UiRect& t = l.title_bar;
    for (int k = 0; k < 10; ++k) {
        const float x = w.right + 1.5f * static_cast<float>(k);
        p.quad(ltrb(x, w.top, x + 1.5f, w.bottom), static_cast<std::uint32_t>(0x50 - 8 * k) << 24);
    }
    p.quad(w, 0xF60B0E12);
    p.quad(ltrb(w.right - 1, w.top, w.right, w.bottom), 0x80D5B479);
    p.quad(t, 0xF0121619);
    p.quad(xywh(w.left, t.bottom, w.width, 1), 0x5CD5B479);
    const bool tall = t.height >= 50;
    const float s = std::floor((tall ? 0.78f : 0.70f) * t.height);
    const float icon_left = w.left + (tall ? 22.0f : 12.0f);
    ui::push_sprite_quad(p.out, "@chat-ui.png", xywh(icon_left, t.top + (t.height - s) / 2, s, s), ltrb(0.5f, 0, 1, 1),
                         0xFFFFFFFF);
    if (!tall) {
        ui::push_text_per_char(p.out, p.fonts, icon_left + s + 10, t.top + (t.height - 18) / 2, "Chat", 14, kGold, 1);
    } else {
        const float x = icon_left + s + 16;
        ui::push_text_per_char(p.out, p.fonts, x, t.top + 6, "Chat", 20, kGold, 2);
        p.top_left(ltrb(x, t.top + 36, x + 240, t.top + 54), "Communication", 11, kCream);
    }
    const auto centred_square = [](const ui::UiRect& r) {
        const float side = std::min(0.5f * r.height, 30.0f);
        return xywh(r.left + (r.width - side) / 2, r.top + (r.height - side) / 2, side, side);
    };
    ui::push_sprite_quad(p.out, "@chat-ui.png", centred_square(l.header_button), ltrb(0, 0, 0.5f, 1), 0xFFFFFFFF);
    ui::push_sprite_quad(p.out, "@field-actions.png", centred_square(l.close_button),
                         ltrb(0.7982456f, 0.0350877f, 0.9641148f, 0.2009569f), kGold);
}

void draw_tabs(const Panel& p, const ChatWindowLayout& l) {
    const game::ChatLog& log = p.c.state.chat;
    const ui::UiRect& col = l.tab_column;
    p.quad(col, 0xC0080A0D);
    p.quad(ltrb(col.right - 1, col.top, col.right, col.bottom), 0x40D5B479);
    const float rh = std::floor(col.height / 7);
    const std::uint32_t size = rh >= 44 ? 14 : rh >= 32 ? 12 : 10;
    const float lh = p.line_height(size);
    for (std::size_t i = 0; i < kTouchTabRows.size(); ++i) {
        const TouchTab& tab = kTouchTabRows[i];
        const float top = col.top + static_cast<float>(i) * rh;
        const bool selected = log.selected_tab == tab.tab;
        if (selected) {
            p.quad(ltrb(col.left, top, col.right, top + rh), 0xFF2A2318);
            p.quad(ltrb(col.right - 3, top + 2, col.right, top + rh - 2), kGold);
        }
        if (i < 6) p.quad(ltrb(col.left + 12, top + rh - 1, col.right - 12, top + rh), 0x24FFFFFF);
        ui::push_text_per_char(p.out, p.fonts, col.left + std::min(0.16f * col.width, 30.0f),
                               std::floor(top + (rh - lh) / 2), tab.label, size, selected ? kGold : kCream,
                               0.32f * static_cast<float>(size));
        if (!selected && log.tab_new_lines[tab.tab])
            ui::push_circle_segments(p.out, "", col.right - 14, top + rh / 2, 4, std::nullopt,
                                     tab.tab == 3 ? 0xFFE05AB4 : 0xFFD83A32);
    }
}

void draw_macro_grid(const Panel& p, const ChatWindowLayout& l) {
    const game::ChatMacroState& macros = p.c.state.settings.chat_macros;
    const MacroAreaLayout grid = touch_macro_grid_layout(l);
    const std::size_t style = p.style(12);
    const float number_height = p.line_height(12);
    for (std::size_t i = 0; i < kMacroSlots; ++i) {
        const ui::UiRect& cell = grid.slots[i];
        const std::string_view macro = data::trim_white_space(macros.live[i]);
        const bool set = !macro.empty();
        ui::push_bordered_rect(p.out, cell, set ? 0xFF1E1A13 : 0xC00E1114, set ? 0xFF8E7145 : 0xFF2B3335);
        const char digit[2] = {static_cast<char>('0' + (i + 1) % 10), 0};
        const float y = std::floor(cell.top + (cell.height - number_height) / 2);
        p.text(12, cell.left + 10, y, kGold, ui::mark_untranslated(digit));
        const std::string_view shown = set ? macro : std::string_view("Empty · tap to set");
        std::size_t cut = 0;
        {
            auto held = p.fonts.hold();
            cut = glyph_prefix_fitting(*held, style, shown, cell.width - 34);
        }
        if (cut > 0) p.text(12, cell.left + 28, y, set ? kCream : 0xFF6A7074, ui::marked_draw_text(shown.substr(0, cut)));
    }
    const ui::UiRect& b = grid.button;
    ui::push_bordered_rect(p.out, b, 0xFF2E2717, kGold);
    const ui::TextSize size = p.measure(12, "Edit macros");
    p.text(12, std::floor(b.left + (b.width - static_cast<float>(size.width)) / 2),
           std::floor(b.top + (b.height - static_cast<float>(size.height)) / 2), kGold, "Edit macros");
}

void draw_messages(const Panel& p, const ChatWindowLayout& l) {
    const game::ChatLog& log = p.c.state.chat;
    const ui::UiRect& L = l.message_list;
    if (L.height <= kShortList) return;
    TouchChatRows& touch = p.c.view.touch_rows;
    layout_touch_chat_rows(p.c.state, p.fonts, L, touch);
    const std::vector<TouchChatRow>& rows = touch.rows;
    if (rows.empty())
        p.top_left(ltrb(L.left, L.top + 10, L.left + L.width, L.top + 30), empty_list_text(log.selected_tab), 12, kGrey);
    const float vis = L.top - 2;
    const HistoryDrag& drag = p.c.view.history_drag;
    for (const TouchChatRow& row : rows) {
        const game::ChatLine& line = log.lines[row.line];
        if (drag.state == kDragOnLine && drag.line == chat_line_number(log, row.line) && (line.sender || line.link))
            p.quad(row.rect, 0x1EFFFFFF);
        p.quad(ltrb(row.rect.left, row.rect.bottom - 1, row.rect.right, row.rect.bottom), 0x2CFFFFFF);
        float y = row.top + 9;
        if (row.head) {
            if (y >= vis) {
                const std::uint32_t colour =
                    line.kind == game::kSystemChannel && line.colour == 0xFFB6C8D4u ? 0xFF8FB2F0u : line.colour;
                p.top_left(xywh(row.rect.left + 4, y, row.rect.width - 8, 22), ui::marked_draw_text(*row.head), 12,
                           colour);
            }
            y += 22;
        }
        std::uint32_t colour = kCream;
        if (line.kind == game::kSystemChannel) colour = line.colour == 0xFFB6C8D4u ? kCream : line.colour;
        for (const std::string_view text : touch.message(row)) {
            if (y >= vis) draw_chat_line(p.out, p.fonts, xywh(row.rect.left + 4, y, row.rect.width - 8, 20), text, 13, colour);
            y += 20;
        }
    }
    p.quad(ltrb(L.right + 8, L.top, L.right + 11, L.top + L.height), 0x22FFFFFF);
    const float n = static_cast<float>(std::max<std::uint64_t>(game::count_tab_lines(log), 1));
    const float share = std::min(1.0f, std::max(0.08f, static_cast<float>(rows.size()) / n));
    const float t = std::min(L.height, std::max(24.0f, share * L.height));
    const float bottom = L.top + L.height - (L.height - t) * std::min(1.0f, static_cast<float>(log.window_scroll) / n);
    p.quad(ltrb(L.right + 8, bottom - t, L.right + 11, bottom), kGold);
    if (log.window_scroll > 0) {
        const std::string note = fmt::format("\xE2\x96\xBC {} newer", log.window_scroll);
        const float w = p.width(10, note);
        p.quad(ltrb(L.right - w - 14, L.bottom - 20, L.right - 4, L.bottom - 2), 0xE0202428);
        p.text(10, L.right - w - 9, L.bottom - 18, kGold, note);
    }
}

void draw_input_bar(const Panel& p, const ChatWindowLayout& l) {
    const game::ChatLog& log = p.c.state.chat;
    const ui::UiRect& ch = l.channel_button;
    const ui::UiRect& in = l.input_box;
    ui::push_bordered_rect(p.out, ltrb(ch.left, ch.top, in.right, ch.top + in.height), 0xFF0A0D10,
                           log.editing ? kGold : 0xFF3A3428);
    const std::size_t channel = log.channel >= 1 && log.channel <= 8 ? log.channel - 1 : 1;
    const std::string label = fmt::format("{} \xE2\x96\xB4", kPanelChannelLabels[channel]);
    const ui::TextSize ls = p.measure(13, label);
    p.text(13, std::floor(ch.left + (ch.width - static_cast<float>(ls.width)) / 2),
           std::floor(ch.top + (ch.height - static_cast<float>(ls.height)) / 2), kPanelChannelColours[channel], label);
    p.quad(ltrb(ch.right, ch.top + 8, ch.right + 1, ch.top + ch.height - 8), 0x40FFFFFF);
    float part_left = in.left, part_width = in.width;
    if (log.channel == game::kWhisperChannel) {
        const float ww = std::clamp(0.34f * in.width, 110.0f, 190.0f);
        const std::string to = log.whisper_target ? ui::mark_untranslated(fmt::format("To: {}", *log.whisper_target))
                                                  : std::string("To: pick…");
        p.top_left(xywh(in.left + 10, in.top + (in.height - 16) / 2, ww - 14, 18), to, 12, 0xFFF6AFDE);
        p.quad(ltrb(in.left + ww, in.top + 8, in.left + ww + 1, in.bottom - 8), 0x40FFFFFF);
        part_left = in.left + ww + 4;
        part_width = in.width - ww - 4;
    }
    const bool typing = log.editing && p.c.edit;
    const std::size_t bytes =
        typing ? ui::to_utf8(p.c.edit->characters).size() : log.unsent_text.size();
    const std::string counter = ui::mark_untranslated(fmt::format("{}/99", bytes));
    const ui::TextSize cs = p.measure(11, counter);
    p.text(11, std::floor(in.right - static_cast<float>(cs.width) - 12),
           std::floor(in.top + (in.height - static_cast<float>(cs.height)) / 2), bytes < 100 ? kGrey : 0xFFFF8F7A,
           counter);
    const float x0 = part_left + 14;
    const float aw = part_width - static_cast<float>(cs.width) - 40;
    const float lh = p.line_height(14);
    const float y0 = std::floor(in.top + (in.height - lh) / 2);
    const ui::UiRect box = xywh(x0, y0, aw, lh + 2);
    const std::string shown = typing ? ui::edit_box_display_text(*p.c.edit) : log.unsent_text;
    if (shown.empty()) {
        // The fixed texts stay views: a steady frame makes no string of them.
        std::string formed;
        std::string_view placeholder = "Enter message...";
        if (log.attached_link)
            placeholder = formed = ui::mark_untranslated(fmt::format("<{}>", log.attached_link->text));
        else if (log.channel == game::kWhisperChannel && !log.whisper_target)
            placeholder = "Tap To: to pick a name";
        else if (log.channel == game::kRegionChannel && p.c.state.settings.regional_chat_cost != 0)
            placeholder = formed =
                fmt::format("Message · {} gold", ui::format_grouped_number(p.c.state.settings.regional_chat_cost));
        p.top_left(box, placeholder, 14, 0xFF7E8286);
        if (log.editing) p.quad(xywh(x0, y0 + 1, 2, lh), kGold);
        return;
    }
    const std::vector<char32_t> chars = ui::to_chars(shown);
    const std::size_t caret = typing ? std::min(p.c.edit->caret, chars.size()) : chars.size();
    std::size_t first = 0;
    float before = p.width(14, ui::mark_untranslated(ui::to_utf8(chars, 0, caret)));
    while (first < caret && before > aw - 8) {
        ++first;
        before = p.width(14, ui::mark_untranslated(ui::to_utf8(chars, first, caret)));
    }
    p.top_left(box, ui::mark_untranslated(ui::to_utf8(chars, first, chars.size())), 14, kCream);
    if (log.editing) p.quad(xywh(x0 + (first < caret ? before : 0.0f), y0 + 1, 2, lh), kGold);
}

}  // namespace

float glyph_text_width(ui::FontSystem& fonts, std::size_t style, std::string_view text) {
    if (text.starts_with(ui::kUntranslatedMark)) text.remove_prefix(ui::kUntranslatedMark.size());
    std::int64_t width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::uint32_t c = data::next_code_point(text, pos);
        if (c == '\r' || c == '\n') continue;
        if (c == '\t') c = ' ';
        width += ui::glyph_advance(fonts, style, c);
    }
    return static_cast<float>(width);
}

std::size_t glyph_prefix_fitting(ui::FontSystem& fonts, std::size_t style, std::string_view text, float width) {
    std::size_t pos = text.starts_with(ui::kUntranslatedMark) ? ui::kUntranslatedMark.size() : 0;
    std::size_t fits = 0;
    std::int64_t sum = 0;
    while (pos < text.size()) {
        std::uint32_t c = data::next_code_point(text, pos);
        if (c == '\t') c = ' ';
        if (c != '\r' && c != '\n') sum += ui::glyph_advance(fonts, style, c);
        if (static_cast<float>(sum) > width) break;
        fits = pos;
    }
    return fits;
}

void draw_touch_communication_panel(const ChatContext& c, const ChatWindowLayout& l, ui::UiDrawList& out) {
    if (!c.fonts) return;
    const Panel p{c, *c.fonts, out};
    draw_header(p, l);
    draw_tabs(p, l);
    if (c.state.chat.selected_tab == kMacroTab)
        draw_macro_grid(p, l);
    else
        draw_messages(p, l);
    draw_input_bar(p, l);
    const ui::UiRect& s = l.send_button;
    ui::push_bordered_rect(out, s, 0xFF16130E, kGold);
    const float side = 0.62f * s.height;
    ui::push_sprite_quad(out, "@hud-flat.png", xywh(s.left + (s.width - side) / 2, s.top + (s.height - side) / 2, side, side),
                         ltrb(0.9f, 0, 1, 1), kGold);
}

}  // namespace vanto::chat
