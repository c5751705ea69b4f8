#include "commerce/private_market/store_text.hpp"

#include <cmath>

#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::commerce {

void draw_store_panel_frame(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t text_size,
                            const ui::UiRect& panel, std::string_view title, const ui::UiRect& close_box,
                            float scale) {
    ui::push_sprite_quad(list, kStorePanelImage, panel, ui::ltrb(0, 0, 1, 1), 0xFFFFFFFF);
    ui::push_bordered_rect(list, panel, kStorePanelFill, kStorePanelBorder);
    ui::push_quad_command(list,
                          ui::ltrb(panel.left + scale, panel.top + scale, panel.right - scale, panel.top + 20 * scale),
                          kStoreTitleBar);
    ui::push_text_at_rounded(list, fonts, text_size, std::floor(panel.left + 8 * scale),
                             std::floor(panel.top + 4 * scale), kStoreGold, title);
    ui::push_bordered_rect(list, close_box, kStoreButtonFill, kStorePanelBorder);
    draw_store_label(list, fonts, text_size, close_box, kStoreButtonText, "X");
}

void draw_store_label(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t text_size, const ui::UiRect& rect,
                      std::uint32_t colour, std::string_view text) {
    const std::size_t style = ui::game_text_style(fonts, text_size);
    ui::TextSize size;
    {
        auto held = fonts.hold();
        size = ui::measure_text(*held, style, text);
    }
    const float x = std::floor(rect.left + (rect.width - static_cast<float>(size.width)) / 2);
    const float y = std::floor(rect.top + (rect.height - static_cast<float>(size.height)) / 2);
    ui::push_text_at_rounded(list, fonts, text_size, x, y, colour, text);
}

void draw_text_entry_box(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t text_size, const ui::UiRect& rect,
                         std::string_view text, bool focused, bool caret_on) {
    ui::push_bordered_rect(list, rect, kStoreEntryFill, focused ? kStoreGold : kStoreEntryBorder);
    std::string shown(text);
    if (focused && caret_on) shown += '|';
    const std::size_t style = ui::game_text_style(fonts, text_size);
    std::uint32_t line = 0;
    {
        auto held = fonts.hold();
        line = ui::measure_text(*held, style, shown).height;
    }
    const ui::DrawString fitted = ui::ellipsize_text(fonts, text_size, shown, rect.width - 8);
    ui::push_text_at_rounded(list, fonts, text_size, rect.left + 4,
                             std::floor(rect.top + (rect.height - static_cast<float>(line)) / 2), 0xFFFFFFFF,
                             std::string_view(fitted));
}

bool store_caret_on(std::chrono::system_clock::time_point wall) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count();
    if (ms < 0) return true;
    return (ms / kStoreCaretHalfMs) % 2 == 0;
}

std::string keep_ascii_digits(std::string_view text) {
    // Bytes of multi-byte UTF-8 characters are never ASCII digits.
    std::string out;
    for (char ch : text)
        if (ch >= '0' && ch <= '9') out.push_back(ch);
    return out;
}

std::string group_digit_text(std::string_view text) {
    const std::string digits = keep_ascii_digits(text);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return text.empty() ? std::string() : std::string("0");
    const std::string_view d = std::string_view(digits).substr(first);
    std::string out;
    out.reserve(d.size() + d.size() / 3);
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (i > 0 && (d.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(d[i]);
    }
    return out;
}

}  // namespace vanto::commerce
