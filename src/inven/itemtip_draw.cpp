// The item tooltip's layout, measuring and drawing. Measuring and drawing
// build the same flattened list from the record, so the panel the caller
// sized is the panel that is drawn.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data/text.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "inven/tooltip_panel.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::inven {

namespace {

constexpr std::uint32_t kPriceColour = 0xFFFFD24A;
constexpr std::uint32_t kPriceShortColour = 0xFFFF5050;
constexpr std::uint32_t kHeaderBand = 0x10FFFFFF;
constexpr std::uint32_t kIconFill = 0xFF050608;
constexpr std::uint32_t kContentsIconBorder = 0x609098A8;
constexpr std::uint32_t kSubtitleColour = 0xFFA8B0C0;
constexpr std::uint32_t kSeparatorColour = 0x60A0A8B8;
constexpr std::uint32_t kBonusColour = 0xFF00FF00;
constexpr std::uint32_t kCompareBack = 0x5A1A2A3C;
constexpr std::uint32_t kCompareAccent = 0xFF4A7FA8;
constexpr std::uint32_t kCompareHeading = 0xFFFFD24A;
constexpr std::uint32_t kCompareCaption = 0xFFA8B0C0;
constexpr std::uint32_t kDeltaUp = 0xFF3CE65A;
constexpr std::uint32_t kDeltaDown = 0xFFFF4A4A;
constexpr std::uint32_t kContentsCount = 0xFFFFA500;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr float kPlainCap = 420.0f;
constexpr float kBaseWidth = 300.0f;
constexpr float kContentsRow = 38.0f;
constexpr std::size_t kOneColumnEntries = 8;
constexpr float kSheetWidth = 512.0f;
constexpr float kSheetHeight = 256.0f;
constexpr float kIconCell = 35.0f;
constexpr std::uint32_t kStyleWord = 0x2029;
constexpr std::array<std::string_view, 5> kElementControls{
    "ITEM_INFOR_TOOLTIP_REGIST_SPIRIT_KN", "ITEM_INFOR_TOOLTIP_REGIST_FIRE_KN", "ITEM_INFOR_TOOLTIP_REGIST_ICE_KN",
    "ITEM_INFOR_TOOLTIP_REGIST_ELECTRIC_KN", "ITEM_INFOR_TOOLTIP_REGIST_POISON_KN"};

bool blank(const TooltipLine& line) {
    return std::all_of(line.begin(), line.end(),
                       [](const TooltipRun& r) { return data::trim_white_space(r.text).empty(); });
}

std::uint32_t points_at(float size, float scale, std::uint32_t least) {
    return std::max(least, static_cast<std::uint32_t>(std::max(0.0f, std::round(size * scale))));
}

// The two styles of a scale and the small line height.
struct Styles {
    std::size_t small = 0;
    std::size_t title = 0;
    float h = 0;
    float title_h = 0;
};

Styles intern_styles(ui::FontSystem& fs, float s) {
    Styles st;
    st.small = ui::get_text_style(fs, "GameText", points_at(9.0f, s, 7), kStyleWord);
    st.title = ui::get_text_style(fs, "GameText", points_at(11.0f, s, 8), kStyleWord);
    st.h = static_cast<float>(ui::measure_text(fs, st.small, "Ag").height);
    st.title_h = static_cast<float>(ui::measure_text(fs, st.title, "Ag").height);
    return st;
}

float width_of(ui::FontSystem& fs, std::size_t style, std::string_view text) {
    return static_cast<float>(ui::measure_ui_text(fs, style, text).width);
}

float run_width(ui::FontSystem& fs, std::size_t style, const TooltipLayoutRun& r) {
    return width_of(fs, style, r.text) + (r.space_before ? width_of(fs, style, " ") : 0.0f);
}

float runs_width(ui::FontSystem& fs, std::size_t style, const TooltipLayout& layout, const TooltipLayoutEntry& e) {
    float w = 0;
    for (std::uint32_t i = 0; i < e.count; ++i) w += run_width(fs, style, layout.runs[e.first + i]);
    return w;
}

TooltipLayoutEntry entry_of(TooltipEntryKind kind) {
    TooltipLayoutEntry e;
    e.kind = kind;
    return e;
}

std::size_t contents_rows(std::size_t n) { return n <= kOneColumnEntries ? n : (n + 1) / 2; }

float entry_height(const TooltipLayoutEntry& e, const ItemTooltip& tip, float s, float h) {
    switch (e.kind) {
    case TooltipEntryKind::separator: return 12 * s + 1;
    case TooltipEntryKind::labeled_row:
    case TooltipEntryKind::plain_line: return 3 * s + h;
    case TooltipEntryKind::elements: return 19 * s;
    case TooltipEntryKind::comparison_header: return 2 * h + 12 * s;
    case TooltipEntryKind::comparison_row: return 6 * s + h;
    case TooltipEntryKind::contents_block: {
        float height = h + 3 * s;
        if (!tip.contents_note.empty()) height += 3 * s + h;
        return height + static_cast<float>(contents_rows(tip.box_contents.size())) * kContentsRow * s;
    }
    }
    return 0;
}

void push_text(ui::UiDrawList& cmds, std::string_view text, std::size_t style, float x, float y, std::uint32_t colour) {
    cmds.push_back(ui::TextCmd{ui::DrawString(text), style, x, y, colour});
}

void push_triangle(ui::UiDrawList& cmds, ui::UiPoint a, ui::UiPoint b, ui::UiPoint c, std::uint32_t colour) {
    cmds.push_back(ui::TriangleCmd{ui::DrawString(), {a, b, c}, {}, colour});
}

void push_icon(ui::UiDrawList& cmds, const rules::ItemData& item, float x, float y, float side) {
    if (item.icon_sheet.empty()) return;
    const ui::UiRect uv = ui::UiRect::from_xywh((kIconCell * item.icon_col + 0.25f) / kSheetWidth,
                                                (kIconCell * item.icon_row + 0.25f) / kSheetHeight,
                                                kIconCell / kSheetWidth, kIconCell / kSheetHeight);
    ui::push_sprite_quad(cmds, item.icon_sheet, ui::UiRect::from_xywh(x, y, side, side), uv, kWhite);
}

}  // namespace

void append_tooltip_section(TooltipLayout& layout, std::span<const TooltipLine> lines, bool split_labels) {
    if (std::all_of(lines.begin(), lines.end(), blank)) return;
    if (!layout.entries.empty() && layout.entries.back().kind != TooltipEntryKind::separator)
        layout.entries.push_back(entry_of(TooltipEntryKind::separator));
    for (const TooltipLine& line : lines) {
        if (blank(line)) continue;
        const auto first = static_cast<std::uint32_t>(layout.runs.size());
        if (split_labels) {
            const std::string_view head = line.front().text;
            if (const std::size_t colon = head.find(':'); colon != std::string_view::npos) {
                const std::string_view label = data::trim_white_space(head.substr(0, colon));
                const std::string_view value = data::trim_white_space(head.substr(colon + 1));
                if (!value.empty()) layout.runs.push_back({value, line.front().color, false});
                for (std::size_t i = 1; i < line.size(); ++i)
                    layout.runs.push_back({line[i].text, line[i].color, line[i].text.starts_with('(')});
                const auto count = static_cast<std::uint32_t>(layout.runs.size()) - first;
                if (!label.empty() && count > 0) {
                    layout.entries.push_back({TooltipEntryKind::labeled_row, label, line.front().color, first, count});
                    continue;
                }
                layout.runs.resize(first);
            }
        }
        for (const TooltipRun& r : line) layout.runs.push_back({r.text, r.color, false});
        layout.entries.push_back({TooltipEntryKind::plain_line, {}, kWhite, first,
                                  static_cast<std::uint32_t>(layout.runs.size()) - first});
    }
}

void build_tooltip_layout(const ItemTooltip& tip, TooltipLayout& out) {
    out.entries.clear();
    out.runs.clear();
    out.price.clear();
    if (tip.element_row) out.entries.push_back(entry_of(TooltipEntryKind::elements));
    const auto price_row = [&](std::string_view label, std::uint64_t value, std::uint32_t colour) {
        if (!out.entries.empty()) out.entries.push_back(entry_of(TooltipEntryKind::separator));
        out.price = ui::format_grouped_number(static_cast<std::int64_t>(std::min<std::uint64_t>(value, INT64_MAX)));
        const auto first = static_cast<std::uint32_t>(out.runs.size());
        out.runs.push_back({{}, colour, false});  // the price text, pointed at below
        out.entries.push_back({TooltipEntryKind::labeled_row, label, kWhite, first, 1});
    };
    if (tip.unit_price) {
        price_row("Price per piece", *tip.unit_price, kPriceColour);
    } else if (tip.purchase_price != 0) {
        price_row("Purchase price", tip.purchase_price, tip.purchase_affordable ? kPriceColour : kPriceShortColour);
    }
    // The basic section's first line is the subtitle, drawn in the header.
    if (!tip.basic_lines.empty()) append_tooltip_section(out, std::span(tip.basic_lines).subspan(1), true);
    append_tooltip_section(out, tip.addon_lines, true);
    append_tooltip_section(out, tip.random_option_lines, true);
    append_tooltip_section(out, tip.abnormal_lines, true);
    append_tooltip_section(out, tip.requirement_lines, false);
    append_tooltip_section(out, tip.note_lines, false);
    append_tooltip_section(out, tip.reform_lines, false);
    if (!tip.box_contents.empty()) {
        if (!out.entries.empty()) out.entries.push_back(entry_of(TooltipEntryKind::separator));
        out.entries.push_back(entry_of(TooltipEntryKind::contents_block));
    }
    if (tip.comparison) {
        if (!out.entries.empty() && out.entries.back().kind != TooltipEntryKind::separator)
            out.entries.push_back(entry_of(TooltipEntryKind::separator));
        out.entries.push_back(entry_of(TooltipEntryKind::comparison_header));
        const std::size_t n = tip.comparison->deltas.size();
        if (n == 0) out.entries.push_back({TooltipEntryKind::comparison_row, {}, kWhite, 0, 0});
        for (std::size_t i = 0; i < n; i += 2)
            out.entries.push_back({TooltipEntryKind::comparison_row, {}, kWhite, static_cast<std::uint32_t>(i),
                                   static_cast<std::uint32_t>(std::min<std::size_t>(2, n - i))});
    }
    // The price run points into the layout's own text now that it is final.
    for (const TooltipLayoutEntry& e : out.entries)
        if (e.kind == TooltipEntryKind::labeled_row && out.runs[e.first].text.data() == nullptr)
            out.runs[e.first].text = out.price;
}

TooltipLayout build_tooltip_layout(const ItemTooltip& tooltip) {
    TooltipLayout layout;
    build_tooltip_layout(tooltip, layout);
    return layout;
}

TooltipSize measure_item_tooltip(const ItemTooltip& tip, ui::FontCell& fonts, float s, TooltipLayout& layout) {
    build_tooltip_layout(tip, layout);
    auto hold = fonts.hold();
    ui::FontSystem& fs = *hold;
    const Styles st = intern_styles(fs, s);
    float width = std::max(kBaseWidth * s, width_of(fs, st.title, tip.title) + 60 * s);
    float total = 52 * s;
    for (const TooltipLayoutEntry& e : layout.entries) {
        float demand = 0;
        switch (e.kind) {
        case TooltipEntryKind::labeled_row:
            demand = width_of(fs, st.small, e.label) + runs_width(fs, st.small, layout, e) + 36 * s;
            break;
        case TooltipEntryKind::plain_line:
            demand = std::min(runs_width(fs, st.small, layout, e) + 20 * s, kPlainCap * s);
            break;
        case TooltipEntryKind::comparison_header:
            demand = std::min(width_of(fs, st.small, tip.comparison->caption) + 32 * s, kPlainCap * s);
            break;
        case TooltipEntryKind::comparison_row: {
            float widest = 0;
            for (std::uint32_t i = 0; i < e.count; ++i) {
                const StatDelta& d = tip.comparison->deltas[e.first + i];
                fmt::basic_memory_buffer<char, 64> text;
                fmt::format_to(std::back_inserter(text), "{:+} {}", d.delta, d.name);
                widest = std::max(widest, width_of(fs, st.small, std::string_view(text.data(), text.size())) + 24 * s);
            }
            demand = e.count == 0 ? 28 * s : 2 * widest + 28 * s;
            break;
        }
        case TooltipEntryKind::contents_block:
            demand = (tip.box_contents.size() <= kOneColumnEntries ? kBaseWidth : kPlainCap) * s;
            break;
        default: break;
        }
        width = std::max(width, demand);
        total += entry_height(e, tip, s, st.h);
    }
    return {width, total + 10 * s};
}

TooltipSize measure_item_tooltip(const ItemTooltip& tooltip, ui::FontCell& fonts, float scale) {
    TooltipLayout layout;
    return measure_item_tooltip(tooltip, fonts, scale, layout);
}

void draw_item_tooltip(const ItemTooltip& tip, const game::GameState& state, const TooltipUi& ui,
                       ui::UiDrawList& cmds, float x, float y, float s, float w, TooltipLayout& layout) {
    if (!ui.fonts) return;
    ui::FontCell& fonts = *ui.fonts;
    build_tooltip_layout(tip, layout);
    Styles st;
    {
        auto hold = fonts.hold();
        st = intern_styles(*hold, s);
    }
    const float h = st.h;
    const float x0 = x + 10 * s, xr = x + w - 10 * s, W = w - 20 * s;
    const auto width = [&](std::size_t style, std::string_view text) {
        auto hold = fonts.hold();
        return width_of(*hold, style, text);
    };

    // Header: band, icon frame and icon, title, subtitle.
    ui::push_quad_command(cmds, ui::ltrb(x + 1, y + 1, x + w - 1, y + 1 + 44 * s), kHeaderBand);
    ui::push_bordered_rect(cmds, ui::UiRect::from_xywh(x0 - 1, y + 10 * s - 1, 34 * s + 2, 34 * s + 2), kIconFill,
                           tip.title_color & 0x90FFFFFF);
    if (const rules::ItemData* item = game::item_data_of(state, tip.item_id)) push_icon(cmds, *item, x0, y + 10 * s, 34 * s);
    push_text(cmds, tip.title, st.title, x0 + 42 * s, y + 10 * s, tip.title_color);
    if (!tip.basic_lines.empty()) {
        float sx = x0 + 42 * s;
        const float sy = y + 10 * s + st.title_h + 3 * s;
        for (const TooltipRun& r : tip.basic_lines.front()) {
            push_text(cmds, r.text, st.small, sx, sy, r.color == kWhite ? kSubtitleColour : r.color);
            sx += width(st.small, r.text);
        }
    }

    const auto push_run = [&](const TooltipLayoutRun& r, float rx, float ry) {
        ui::DrawString text;
        if (r.space_before) text.append(" ");
        text.append(r.text);
        cmds.push_back(ui::TextCmd{std::move(text), st.small, rx, ry, r.color});
        auto hold = fonts.hold();
        return run_width(*hold, st.small, r);
    };

    float cy = y + 52 * s;
    for (const TooltipLayoutEntry& e : layout.entries) {
        switch (e.kind) {
        case TooltipEntryKind::separator:
            ui::push_quad_command(cmds, ui::ltrb(x0, cy + 6 * s, xr, cy + 6 * s + 1), kSeparatorColour);
            break;
        case TooltipEntryKind::labeled_row: {
            push_text(cmds, e.label, st.small, x0, cy, e.label_color);
            float total = 0;
            {
                auto hold = fonts.hold();
                total = runs_width(*hold, st.small, layout, e);
            }
            float rx = xr - total;
            for (std::uint32_t i = 0; i < e.count; ++i) rx += push_run(layout.runs[e.first + i], rx, cy);
            break;
        }
        case TooltipEntryKind::plain_line: {
            float rx = x0;
            for (std::uint32_t i = 0; i < e.count; ++i) rx += push_run(layout.runs[e.first + i], rx, cy);
            break;
        }
        case TooltipEntryKind::elements: {
            for (std::size_t k = 0; k < kElementControls.size(); ++k) {
                const float cx = x0 + static_cast<float>(k) * W / 5;
                if (ui.config)
                    if (const ui::ControlCfg* c = ui::find_ui_control(*ui.config, kElementControls[k]);
                        c && !c->texture.empty())
                        ui::push_sprite_quad(cmds, c->texture, ui::UiRect::from_xywh(cx, cy + s, 14 * s, 14 * s),
                                             c->texture_rect, kWhite);
                const ElementPair& p = tip.element_row->pairs[k];
                const fmt::format_int value(p.base);
                const std::string_view vt(value.data(), value.size());
                push_text(cmds, vt, st.small, cx + 17 * s, cy + s, kWhite);
                if (p.bonus != 0) {
                    const fmt::basic_memory_buffer<char, 32> bonus = [&] {
                        fmt::basic_memory_buffer<char, 32> b;
                        fmt::format_to(std::back_inserter(b), "(+{})", p.bonus);
                        return b;
                    }();
                    push_text(cmds, std::string_view(bonus.data(), bonus.size()), st.small,
                              cx + 17 * s + width(st.small, vt) + 2 * s, cy + s, kBonusColour);
                }
            }
            break;
        }
        case TooltipEntryKind::comparison_header: {
            const float bottom = cy + 2 * h + 12 * s;
            ui::push_quad_command(cmds, ui::ltrb(x0 - 4 * s, cy, xr + 4 * s, bottom), kCompareBack);
            ui::push_quad_command(cmds, ui::ltrb(x0 - 4 * s, cy, x0 - 2 * s, bottom), kCompareAccent);
            push_text(cmds, "IF YOU EQUIP THIS", st.small, x0 + 4 * s, cy + 3 * s, kCompareHeading);
            const ui::DrawString caption = ui::ellipsize_text(fonts, 9, tip.comparison->caption, W - 8 * s);
            cmds.push_back(ui::TextCmd{caption, st.small, x0 + 4 * s, cy + 3 * s + h + 3 * s, kCompareCaption});
            break;
        }
        case TooltipEntryKind::comparison_row: {
            const float bottom = cy + 6 * s + h;
            ui::push_quad_command(cmds, ui::ltrb(x0 - 4 * s, cy, xr + 4 * s, bottom), kCompareBack);
            ui::push_quad_command(cmds, ui::ltrb(x0 - 4 * s, cy, x0 - 2 * s, bottom), kCompareAccent);
            const float ty = cy + 3 * s;
            if (e.count == 0) push_text(cmds, "No stat change", st.small, x0 + 4 * s, ty, kCompareCaption);
            for (std::uint32_t j = 0; j < e.count; ++j) {
                const StatDelta& d = tip.comparison->deltas[e.first + j];
                const float cx = x0 + 4 * s + static_cast<float>(j) * (W - 4 * s) / 2;
                const float m = std::min(10 * s, 0.6f * h);
                const float t = ty + (h - m) / 2;
                const bool up = d.delta > 0;
                const std::uint32_t colour = up ? kDeltaUp : kDeltaDown;
                if (up) {
                    push_triangle(cmds, {cx + m / 2, t}, {cx + m, t + m}, {cx, t + m}, colour);
                } else {
                    push_triangle(cmds, {cx, t}, {cx + m, t}, {cx + m / 2, t + m}, colour);
                }
                fmt::basic_memory_buffer<char, 32> text;
                fmt::format_to(std::back_inserter(text), "{:+}", d.delta);
                const std::string_view dt(text.data(), text.size());
                push_text(cmds, dt, st.small, cx + m + 5 * s, ty, colour);
                push_text(cmds, d.name, st.small, cx + m + 5 * s + width(st.small, dt) + 5 * s, ty, kWhite);
            }
            break;
        }
        case TooltipEntryKind::contents_block: {
            const std::size_t n = tip.box_contents.size();
            fmt::basic_memory_buffer<char, 32> heading;
            fmt::format_to(std::back_inserter(heading), "Contents ({})", n);
            push_text(cmds, std::string_view(heading.data(), heading.size()), st.small, x0, cy, kCompareHeading);
            float yc = cy + h + 3 * s;
            if (!tip.contents_note.empty()) {
                push_text(cmds, tip.contents_note, st.small, x0, yc, kWhite);
                yc += 3 * s + h;
            }
            const std::size_t columns = n > kOneColumnEntries ? 2 : 1;
            const std::size_t rows = contents_rows(n);
            const float cw = W / static_cast<float>(columns);
            for (std::size_t i = 0; i < n; ++i) {
                const BoxContentEntry& entry = tip.box_contents[i];
                const rules::ItemData* item = game::item_data_of(state, entry.item_id);
                if (!item) continue;
                const float cx = x0 + static_cast<float>(i / rows) * cw;
                const float ry = yc + static_cast<float>(i % rows) * kContentsRow * s;
                ui::push_bordered_rect(cmds, ui::UiRect::from_xywh(cx - 1, ry + 2 * s - 1, 32 * s + 2, 32 * s + 2),
                                       kIconFill, kContentsIconBorder);
                push_icon(cmds, *item, cx, ry + 2 * s, 32 * s);
                push_text(cmds, entry.text, st.small, cx + 32 * s - width(st.small, entry.text) - 1,
                          ry + 2 * s + 32 * s - h, kContentsCount);
                const std::string name =
                    ui::truncate_text_to_width(fonts, st.small, item->name, cx + cw - (cx + 38 * s) - 4 * s);
                push_text(cmds, name, st.small, cx + 38 * s, ry + (kContentsRow * s - h) / 2,
                          item_rank_color(state, item->rank));
            }
            break;
        }
        }
        cy += entry_height(e, tip, s, h);
    }
}

void draw_item_tooltip(const ItemTooltip& tooltip, const game::GameState& state, const TooltipUi& ui,
                       ui::UiDrawList& cmds, float x, float y, float scale, float width) {
    TooltipLayout layout;
    draw_item_tooltip(tooltip, state, ui, cmds, x, y, scale, width, layout);
}

ui::UiPoint place_item_tooltip(ui::UiPoint pointer, TooltipSize size, float screen_width, float screen_height) {
    ui::UiPoint at{pointer.x + 18, pointer.y + 12};
    if (pointer.x + 18 + size.width > screen_width - 4) at.x = std::max(pointer.x - size.width - 12, 4.0f);
    if (pointer.y + 12 + size.height > screen_height - 4) at.y = std::max(screen_height - size.height - 4, 4.0f);
    return at;
}

ui::UiRect draw_item_tooltip_panel(const ItemTooltip& tooltip, const game::GameState& state, const TooltipUi& ui,
                                   ui::UiDrawList& cmds, float x, float y, float scale, TooltipLayout& scratch) {
    if (!ui.fonts) return ui::UiRect::from_xywh(x, y, 0, 0);
    const TooltipSize size = measure_item_tooltip(tooltip, *ui.fonts, scale, scratch);
    const ui::UiRect rect = ui::UiRect::from_xywh(x, y, size.width, size.height);
    ui::push_bordered_rect(cmds, rect, kTooltipFill, kTooltipBorder);
    draw_item_tooltip(tooltip, state, ui, cmds, x, y, scale, size.width, scratch);
    return rect;
}

ui::UiRect show_item_tooltip(const ItemTooltip& tooltip, const game::GameState& state, const TooltipUi& ui,
                             ui::UiDrawList& cmds, ui::UiPoint at, float scale) {
    TooltipLayout scratch;
    return draw_item_tooltip_panel(tooltip, state, ui, cmds, at.x, at.y, scale, scratch);
}

}  // namespace vanto::inven
