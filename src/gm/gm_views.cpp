#include "gm/gm_views.hpp"

#include "gm/gm_text.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/pointer_tests.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"

namespace vanto::gm {

namespace {

using namespace gm_text;

constexpr float kGap = 6.0f;
constexpr std::string_view kConfirmPrefix = "Confirm: ";
constexpr std::uint32_t kTextColour = 0xFFF2EEE4u;
constexpr std::uint32_t kCommandColour = 0xFFA8ACACu;
constexpr std::uint32_t kConfirmBorder = 0xFFE04040u;

float button_width(const GmGrid& g) {
    const auto c = static_cast<float>(g.columns);
    return (g.content.width - (c - 1.0f) * kGap) / c;
}


}  // namespace

bool gm_button_needs_confirm(std::size_t index) {
    // "Delete monsters", "Free PK off", the PK mode, the warning banner, the
    // personal stores and the megaphones.
    return index == 18 || (index >= 32 && index <= 40);
}

ui::UiRect gm_button_box(const GmGrid& g, std::size_t i, float scroll) {
    const auto columns = static_cast<std::size_t>(g.columns);
    const float w = button_width(g);
    const float x = g.content.left + static_cast<float>(i % columns) * (w + kGap);
    const float y = g.content.top + static_cast<float>(i / columns) * (g.row_height + kGap) - scroll;
    return ui::UiRect::from_xywh(x, y, w, g.row_height);
}

bool gm_box_shown(const ui::UiRect& content, float top, float height) {
    return top >= content.top - 1.0f && top + height <= content.bottom + 1.0f;
}

float gm_buttons_height(const GmGrid& g) {
    const std::size_t rows = kGmButtons.size() / static_cast<std::size_t>(g.columns);
    return static_cast<float>(rows) * (g.row_height + kGap);
}

std::optional<std::size_t> hit_gm_button_grid(std::size_t first, std::size_t last, const GmGrid& grid, float scroll,
                                              ui::UiPoint pointer, std::optional<ui::UiPoint> press, bool moved) {
    if (moved || !press) return std::nullopt;
    const ui::ClickRecord click{true, pointer, press};
    for (std::size_t i = first; i <= last && i < kGmButtons.size(); ++i) {
        const ui::UiRect box = gm_button_box(grid, i, scroll);
        if (!gm_box_shown(grid.content, box.top, box.height)) continue;
        if (ui::gm_tool_button_clicked(click, false, box)) return i;
    }
    return std::nullopt;
}

std::string gm_row_chat_text(std::size_t row) {
    if (row >= kGmCommandList.size()) return {};
    const std::string_view syntax = kGmCommandList[row].syntax;
    if (syntax.starts_with('&')) return "&";
    std::string out(syntax.substr(0, syntax.find(' ')));
    out += ' ';
    return out;
}

GmLabel gm_button_label(std::size_t index, bool confirming) {
    GmLabel l;
    const auto put = [&l](std::string_view s) {
        const std::size_t n = std::min(s.size(), l.text.size() - l.size);
        std::copy_n(s.begin(), n, l.text.begin() + static_cast<std::ptrdiff_t>(l.size));
        l.size += n;
    };
    if (confirming) put(kConfirmPrefix);
    if (index < kGmButtons.size()) put(kGmButtons[index].label);
    return l;
}

void draw_gm_buttons_view(ui::UiDrawList& list, ui::FontCell& fonts, const GmGrid& grid, float scroll, bool touch,
                          std::optional<std::size_t> confirming) {
    const std::uint32_t size = touch ? 11 : 10;
    const std::size_t label_style = ui::game_text_style(fonts, size);
    const std::size_t command_style = ui::game_text_style(fonts, size - 2);
    const float h = ui::ag_height_of(fonts, label_style);
    for (std::size_t i = 0; i < kGmButtons.size(); ++i) {
        const ui::UiRect box = gm_button_box(grid, i, scroll);
        if (!gm_box_shown(grid.content, box.top, box.height)) continue;
        const GmButton& b = kGmButtons[i];
        const bool chat_line = gm_button_is_chat_line(b);
        const bool asking = confirming == i;
        ui::push_bordered_rect(list, box, chat_line ? 0xE01A1E21u : 0xF02A3320u,
                               asking ? kConfirmBorder : chat_line ? 0xFF555A5Cu : 0xFF8CB060u);
        const GmLabel label = gm_button_label(i, asking);
        push_text(list, ui::ellipsize_text_in_style(fonts, label_style, label.view(), box.width - 12.0f), label_style,
                  box.left + 8.0f, std::floor(box.top + box.height / 2.0f - h + 1.0f), kTextColour);
        std::string_view command = b.command;
        while (!command.empty() && command.back() == ' ') command.remove_suffix(1);
        push_text(list, ui::ellipsize_text_in_style(fonts, command_style, command, box.width - 12.0f), command_style,
                  box.left + 8.0f, std::floor(box.top + box.height / 2.0f + 1.0f), kCommandColour);
    }
}

void draw_gm_command_list(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& content, float scroll,
                          bool touch) {
    const std::uint32_t size = touch ? 11 : 10;
    const std::size_t syntax_style = ui::game_text_style(fonts, size);
    const std::size_t meaning_style = ui::game_text_style(fonts, size - 1);
    for (std::size_t i = 0; i < kGmCommandList.size(); ++i) {
        const float y = content.top + ui::kGmCommandRowPitch * static_cast<float>(i) - scroll;
        if (!gm_box_shown(content, y, ui::kGmCommandRowHeight)) continue;
        ui::push_quad_command(list, ui::ltrb(content.left, y, content.right, y + ui::kGmCommandRowHeight),
                              i % 2 == 0 ? 0x90181C1Fu : 0x60181C1Fu);
        push_text(list, ui::ellipsize_text_in_style(fonts, syntax_style, kGmCommandList[i].syntax, content.width - 16.0f),
                  syntax_style, content.left + 8.0f, y + 4.0f, 0xFFFFD27Au);
        push_text(list,
                  ui::ellipsize_text_in_style(fonts, meaning_style, kGmCommandList[i].meaning, content.width - 16.0f),
                  meaning_style, content.left + 8.0f, y + 21.0f, 0xFFE0DCD0u);
    }
}

}  // namespace vanto::gm
