#include "skill/skillui/window_draw.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "rules/icon_fields.hpp"
#include "rules/skills.hpp"
#include "settings/key_bindings.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill_info.hpp"
#include "skill/skill_learn.hpp"
#include "skill/skillui/layout.hpp"
#include "skill/skillui/window.hpp"
#include "ui/font.hpp"
#include "ui/key_names.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"

namespace vanto::skill {

namespace {

constexpr std::array<std::string_view, 4> kBuiltInTabNames{"Dex", "Pow", "Int", "Basic"};
constexpr std::string_view kCloseMark = "\xC3\x97";  // ×
constexpr std::uint32_t kDividerColour = 0xFF353731u;

// A short text formatted in place: no heap call.
class WindowFormatted {
public:
    template <class... Args>
    WindowFormatted(fmt::format_string<Args...> f, Args&&... args) {
        const auto r = fmt::format_to_n(buf_.data(), buf_.size(), f, std::forward<Args>(args)...);
        size_ = std::min<std::size_t>(r.size, buf_.size());
    }
    operator std::string_view() const { return {buf_.data(), size_}; }

private:
    std::array<char, 160> buf_{};
    std::size_t size_ = 0;
};

std::string_view window_tab_title_key(std::uint32_t class_index) {
    switch (class_index) {
    case 0: case 6: return "SKILL_TAB_TITLE_FIGHTER";
    case 1: case 7: return "SKILL_TAB_TITLE_ARMS";
    case 2: case 8: return "SKILL_TAB_TITLE_ARCHER";
    case 3: case 9: return "SKILL_TAB_TITLE_SPIRIT";
    case 4: case 5: return "SKILL_TAB_TITLE_EXTREME";
    case 10: case 11: return "SKILL_TAB_TITLE_SCIENCE";
    case 12: case 13: return "SKILL_TAB_TITLE_ASSASSIN";
    default: return "SKILL_TAB_TITLE_TRICKER";
    }
}

bool window_equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string_view trim_entry(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::size_t window_style(ui::FontCell& fonts, float points, std::uint32_t least) {
    return ui::game_text_style(fonts, std::max(static_cast<std::uint32_t>(std::lround(points)), least));
}

void window_text(ui::UiDrawList& list, std::size_t style, float x, float y, std::uint32_t colour, std::string_view t) {
    ui::push_styled_text(list, t, style, x, y, colour);
}

// The skill's icon from its sheet; a plain quad when it names none.
void push_window_icon(ui::UiDrawList& list, const rules::SkillData& skill, const ui::UiRect& dest) {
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

const settings::KeyBinding* first_window_binding(const game::GameState& state, settings::KeyBindingKind kind,
                                          std::uint32_t index) {
    for (const settings::KeyBinding& b : state.settings.key_bindings)
        if (b.kind == kind && b.index == index) return &b;
    return nullptr;
}

bool window_on_skill_bar(const game::GameState& state, std::uint32_t skill_id) {
    const auto& bar = state.player_state.skill_bar;
    return std::find(bar.begin(), bar.end(), skill_id) != bar.end();
}

// The most bytes a draw command keeps in its own room.
constexpr std::size_t kInPlaceText = ui::DrawString::kInlineSize;

// Cuts a line longer than a draw command holds in place into pieces that fit,
// each ending before a blank where one is near (else on a character's edge),
// and measures where each piece starts.
void cut_window_line(SkillWindowLine& line, ui::FontCell& fonts, std::size_t style) {
    line.pieces.clear();
    const std::string_view t = line.text;
    if (t.size() <= kInPlaceText) return;
    std::size_t begin = 0;
    while (begin < t.size()) {
        std::size_t end = t.size();
        if (end - begin > kInPlaceText) {
            end = begin + kInPlaceText;
            while (end > begin && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80) --end;  // a character's edge
            const std::size_t blank = t.rfind(' ', end);
            if (blank != std::string_view::npos && blank > begin) end = blank;
        }
        const float x = begin == 0 ? 0.0f : ui::measure_window_text(fonts, style, t.substr(0, begin)).width;
        line.pieces.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), x});
        begin = end;
    }
}

// The description's display lines: headings alone (after an empty line),
// every other entry wrapped with a bullet on its first line.
void build_window_lines(SkillWindowRoom& room, ui::FontCell& fonts, const game::GameState& state,
                        const rules::SkillData& skill, std::uint16_t level, bool learned, std::size_t style,
                        std::size_t heading_style, float width) {
    room.lines.clear();
    for (const SkillInfoLine& entry : skill_info_lines(state, skill, level, learned)) {
        if (entry.header) {
            if (!room.lines.empty()) room.lines.push_back({{}, entry.colour, false, {}});
            room.lines.push_back({letter_spaced_upper(entry.text), entry.colour, true, {}});
            cut_window_line(room.lines.back(), fonts, heading_style);
            continue;
        }
        const bool indented = entry.text.starts_with("   ");
        bool first = true;
        for (std::string& piece : ui::wrap_text_to_width(fonts, style, trim_entry(entry.text), width)) {
            std::string shown = first && !indented ? "\xE2\x80\xA2  " : "    ";
            shown += piece;
            room.lines.push_back({std::move(shown), entry.colour, false, {}});
            cut_window_line(room.lines.back(), fonts, style);
            first = false;
        }
    }
}

void draw_window_line(ui::UiDrawList& list, const SkillWindowLine& line, std::size_t style, float x, float y) {
    if (line.pieces.empty()) {
        window_text(list, style, x, y, line.colour, line.text);
        return;
    }
    const std::string_view t = line.text;
    for (const SkillWindowLinePiece& p : line.pieces)
        window_text(list, style, x + p.x, y, line.colour, t.substr(p.begin, p.end - p.begin));
}

}  // namespace

std::string letter_spaced_upper(std::string_view t) {
    std::string out;
    out.reserve(t.size() * 2);
    std::size_t pos = 0;
    while (pos < t.size()) {
        const std::size_t start = pos;
        data::next_code_point(t, pos);
        if (start > 0) out.push_back(' ');
        for (std::size_t i = start; i < pos; ++i) {
            const char c = t[i];
            out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        }
    }
    return out;
}

std::array<std::string, 4> skill_tab_names(const data::GameTextTable* texts, std::uint32_t class_index) {
    std::array<std::string, 4> names;
    const std::vector<std::string>* titles = nullptr;
    if (texts) {
        const auto it = texts->entries.find(window_tab_title_key(class_index));
        if (it != texts->entries.end()) titles = &it->second;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string_view t = titles && i < titles->size() ? std::string_view((*titles)[i]) : std::string_view();
        if (t.empty() || t.starts_with('?')) t = kBuiltInTabNames[i];
        if (window_equals_ignoring_case(t, "etc")) t = "Basic";
        names[i] = std::string(t);
    }
    return names;
}

void draw_skill_window(SkillUiState& ui, const game::GameState& state, const SkillState& skills,
                       ui::UiDrawList& list, const SkillWindowFrame& frame, SkillWindowRoom& room) {
    ui::FontCell& fonts = frame.fonts;
    const SkillWindowLayout l = skill_window_layout(frame.width, frame.height, ui.assign_mode != 0);
    const float g = l.scale, W = l.width, H = l.height;
    const std::size_t t20 = window_style(fonts, 20 * g, 16), t18 = window_style(fonts, 18 * g, 14),
                      t11 = window_style(fonts, 11 * g, 10), t9 = window_style(fonts, 9 * g, 8), th = window_style(fonts, 10 * g, 9);
    const rules::SkillTable& table = state.player_state.skills;
    const auto& learned = state.player_state.learned;

    // 1. Backdrop and header.
    ui::push_quad_command(list, ui::xywh(0, 0, W, H), 0xFE101213u);
    ui::push_quad_command(list, ui::xywh(0, 0, W, 70 * g), 0xFF171A17u);
    window_text(list, t20, 0.07f * W, 21 * g, kWindowLight, "SKILLS");
    const ui::UiRect points_box = ui::xywh(W - 360 * g, 14 * g, 240 * g, 34 * g);
    ui::push_bordered_rect(list, points_box, 0xFF101310u, 0xFF575441u);
    window_text(list, t11, points_box.left + 20 * g, points_box.top + 9 * g, kWindowLight,
         WindowFormatted("Skill Points  {}", std::max(state.skill_points, 0)));
    window_text(list, ui::game_text_style(fonts, static_cast<std::uint32_t>(30 * g)), l.close.left + 4, l.close.top - 1,
         kWindowLight, kCloseMark);

    // 2. Tab names, kept while the class and the texts stay.
    const std::uint32_t class_index = skill_class_index(own_class_flags(state));
    if (!room.tabs_ready || room.tab_class != class_index || room.tab_texts != frame.texts) {
        const std::array<std::string, 4> names = skill_tab_names(frame.texts, class_index);
        for (std::size_t i = 0; i < names.size(); ++i) room.tab_labels[i] = letter_spaced_upper(names[i]);
        room.tab_class = class_index;
        room.tab_texts = frame.texts;
        room.tabs_ready = true;
    }

    // 3. Tab strip.
    ui::push_quad_command(list, ui::xywh(0, 72 * g, W, 54 * g), 0xFF171918u);
    const std::uint64_t tab = std::min<std::uint64_t>(ui.skill_tab, 3);
    for (std::size_t i = 0; i < l.tabs.size(); ++i) {
        const ui::UiRect& r = l.tabs[i];
        if (i == tab) {
            ui::push_quad_command(list, r, 0xFF24261Fu);
            ui::push_quad_command(list, ui::xywh(r.left, r.bottom - 1, r.width, 1), kWindowGold);
        }
        const ui::TextExtent e = ui::measure_window_text(fonts, t11, room.tab_labels[i]);
        window_text(list, t11, r.left + (r.width - e.width) / 2, r.top + (r.height - e.height) / 2,
             i == tab ? 0xFFF0E6AEu : 0xFFB7B7B9u, room.tab_labels[i]);
    }

    // 4. List divider.
    ui::push_quad_command(list, ui::xywh(l.list.right + 12, 140 * g, 1, std::max(l.list.height - 8, 1.0f)),
                          kDividerColour);

    // 5. The shown skill.
    skill_tab_list_into(ui, state, room.list);
    const std::optional<std::uint32_t> shown = shown_skill(ui, room.list);
    const rules::SkillData* shown_data = shown ? rules::find_skill_data(table, *shown) : nullptr;
    const auto shown_level = shown ? learned.find(*shown) : learned.end();
    const bool shown_learned = shown_level != learned.end();

    // 6. Skill list.
    const std::size_t count = room.list.size();
    const std::uint64_t r0 = std::min<std::uint64_t>(ui.skill_list_scroll, count > l.visible_rows ? count - l.visible_rows : 0);
    if (count == 0) window_text(list, t11, l.list.left, l.list.top + 30, kWindowGrey, "No skills in this category");
    for (std::uint64_t k = 0; k < l.visible_rows && r0 + k < count; ++k) {
        const std::uint32_t id = room.list[r0 + k];
        const rules::SkillData* s = rules::find_skill_data(table, id);
        if (!s) continue;
        const float x = l.list.left, xr = l.list.left + l.list.width;
        const float y = l.list.top + static_cast<float>(k) * l.row_height;
        const auto lv = learned.find(id);
        const bool is_learned = lv != learned.end();
        if (shown && *shown == id) ui::push_quad_command(list, ui::ltrb(x, y, xr, y + l.row_height - 4), 0xFF20231Du);
        const ui::UiRect icon = ui::xywh(x + 4, y + 16 * g, 52 * g, 52 * g);
        push_window_icon(list, *s, icon);
        ui::draw_corner_brackets(list, icon, is_learned ? 0xFFC0C3BCu : 0xFF60635Eu);
        const float name_x = icon.right + 16 * g;
        window_text(list, t18, name_x, y + 14 * g, is_learned ? kWindowLight : 0xFF6C706Bu,
             ui::truncate_text_in_place(fonts, t18, s->name, std::max(xr - name_x - 128 * g, 30.0f)));
        if (!is_learned) {
            const float c = xr - 26 * g;
            ui::push_ring(list, c, y + 26 * g, 7 * g, 2 * g, 0xFFD1D3C9u);
            ui::push_bordered_rect(list, ui::xywh(c - 9 * g, y + 32 * g, 18 * g, 19 * g), 0xFFD1D3C9u, 0xFF212520u);
            ui::push_quad_command(list, ui::ltrb(c - g, y + 37 * g, c + 2 * g, y + 45 * g), 0xFF1C211Cu);
            continue;
        }
        const std::uint32_t shown_lv = std::uint32_t{lv->second} + 1;
        window_text(list, t11, name_x, y + 45 * g, kWindowLight, WindowFormatted("Lv. {}", shown_lv));
        window_text(list, t9, xr - 122 * g, y + 23 * g, kWindowLight, WindowFormatted("({}/{}Lv)", shown_lv, s->max_level));
        ui::draw_skill_button(list, fonts, t11, ui::xywh(xr - 40 * g, y + 20 * g, 30 * g, 30 * g), "+",
                              !learn_block(skills, state, id));
    }

    // 7. Detail panel.
    const ui::UiRect& A = l.learn_bar;
    const float x_d = l.info.left, y_d = l.info.top;
    if (shown_data) {
        const std::uint16_t stored = shown_learned ? shown_level->second : 0;
        window_text(list, t18, x_d, y_d, shown_learned ? kWindowLight : kWindowGrey, shown_data->name);
        if (shown_learned)
            window_text(list, t11, x_d, y_d + 32 * g, kWindowGrey, WindowFormatted("Level {} / {}", stored + 1, shown_data->max_level));
        else
            window_text(list, t11, x_d, y_d + 32 * g, kWindowGrey, "Not learned");
        const float divider = y_d + (l.narrow ? 61 : 102) * g;
        ui::push_quad_command(list, ui::xywh(x_d, divider, l.info.width, 1), kDividerColour);
        const float wrap = l.info.width - 28 * g;
        if (!room.lines_ready || room.lines_skill != *shown || room.lines_level != stored ||
            room.lines_learned != shown_learned || room.lines_width != wrap || room.lines_style != t11 ||
            room.lines_heading_style != th) {
            build_window_lines(room, fonts, state, *shown_data, stored, shown_learned, t11, th, wrap);
            room.lines_skill = *shown;
            room.lines_level = stored;
            room.lines_learned = shown_learned;
            room.lines_width = wrap;
            room.lines_style = t11;
            room.lines_heading_style = th;
            room.lines_ready = true;
        }
        const float y_t = divider + 16 * g, pitch = kDetailLinePitch * g;
        const std::uint64_t visible =
            static_cast<std::uint64_t>(std::max(std::floor((A.top - 30 * g - y_t) / pitch), 1.0f));
        const std::uint64_t total = room.lines.size();
        ui.detail_scroll_max = total > visible ? total - visible : 0;
        const std::uint64_t first = std::min(ui.detail_scroll, ui.detail_scroll_max);
        for (std::uint64_t k = 0; k < visible && first + k < total; ++k) {
            const SkillWindowLine& line = room.lines[first + k];
            const float ly = y_t + static_cast<float>(k) * pitch;
            if (line.text.empty()) continue;
            if (line.heading) draw_window_line(list, line, th, x_d, ly + 3 * g);
            else draw_window_line(list, line, t11, x_d + 4 * g, ly);
        }
        if (total > visible) {
            ui::draw_skill_button(list, fonts, t9, ui::xywh(l.info.right - 60 * g, divider + 12 * g, 26 * g, 26 * g),
                                  "\xE2\x86\x91", true);
            ui::draw_skill_button(list, fonts, t9, ui::xywh(l.info.right - 30 * g, divider + 12 * g, 26 * g, 26 * g),
                                  "\xE2\x86\x93", true);
            window_text(list, t9, l.info.right - 130 * g, A.top - 22 * g, kWindowGrey, WindowFormatted("Scroll {}/{}", first + 1, total));
        }
    } else {
        ui.detail_scroll_max = 0;
    }

    // 8. The latest notice.
    const auto& notices = state.player_state.notices.on_screen;
    if (!notices.empty() && notices.back().age < kWindowNoticeLife) {
        const game::NoticeEntry& n = notices.back();
        window_text(list, t9, x_d, A.top - 20 * g, n.alert ? kWindowAlertNotice : kWindowPlainNotice,
             ui::truncate_text_in_place(fonts, t9, n.text, l.info.width));
    }

    if (shown_data) {
        // 9. Action buttons.
        const std::optional<LearnBlock> refusal = learn_block(skills, state, *shown);
        const bool can = !refusal;
        if (refusal != room.refusal) {
            room.refusal = refusal;
            room.refusal_text = refusal ? learn_block_text(state, *refusal) : std::string();
        }
        if (!shown_learned) {
            ui::draw_skill_button(list, fonts, t11, A, "L E A R N  S K I L L", can);
        } else {
            const float m = std::floor(kMaxPartShare * A.width);
            ui::draw_skill_button(list, fonts, t11, ui::xywh(A.left, A.top, A.width - m - 8 * g, A.height),
                                  "+  A D D  S K I L L  P O I N T", can);
            const bool raising = skills.auto_raise.on && skills.auto_raise.skill_id == *shown;
            ui::draw_skill_button(list, fonts, t11, ui::xywh(A.right - m, A.top, m, A.height), raising ? "STOP" : "M A X",
                                  raising || can);
        }
        // 10. Cost line.
        if (can) {
            const std::size_t next = shown_learned ? std::min<std::size_t>(shown_level->second, 7) + 1 : 0;
            window_text(list, t9, x_d, A.bottom + 3, kWindowGrey,
                 WindowFormatted("Cost: {} skill point(s)   {} gold", shown_data->learn[next].skill_points,
                           shown_learned ? 0 : skill_learn_price(state, *shown)));
        } else {
            window_text(list, t9, x_d, A.bottom + 3, kWindowGrey,
                 ui::truncate_text_in_place(fonts, t9, room.refusal_text, l.info.width));
        }
    }

    // 11. Bottom bar.
    const float bar_h = ui.assign_mode ? (l.narrow ? 180.0f : 136.0f) : 78 * g;
    ui::push_quad_command(list, ui::xywh(0, H - bar_h, W, bar_h), 0xFF141718u);
    ui::push_quad_command(list, ui::xywh(0, H - bar_h, W, 1), kDividerColour);
    if (!ui.assign_mode) {
        if (!l.narrow)
            window_text(list, t9, 24, H - 35 * g, kWindowGrey, "Add: select a learned skill, then Assign to Slot.");
        const bool assignable = shown && skill_can_be_slotted(state, *shown);
        ui::draw_skill_button(list, fonts, t9, l.assign, l.narrow ? "ASSIGN TO SLOT" : "A S S I G N  T O  S L O T",
                              assignable);
        ui::draw_skill_button(list, fonts, t9, l.remove,
                              l.narrow ? "REMOVE FROM HOTBAR" : "R E M O V E  F R O M  H O T B A R",
                              shown && window_on_skill_bar(state, *shown));
        return;
    }
    for (std::size_t i = 0; i < l.pages.size(); ++i) {
        const settings::KeyBinding* b = first_window_binding(state, settings::KeyBindingKind::skill_page, static_cast<std::uint32_t>(i));
        ui::draw_skill_button(list, fonts, t9, l.pages[i],
                              b ? ui::key_display_name(b->device == settings::kDeviceMouse, b->code) : std::string(),
                              ui.page == i);
    }
    ui::draw_skill_button(list, fonts, t9, l.remove_toggle, ui.remove_mode ? "TAP A SLOT" : "REMOVE", true);
    ui::draw_skill_button(list, fonts, t9, l.done, "OK", true);
    for (std::size_t i = 0; i < l.slots.size(); ++i) {
        const ui::UiRect& r = l.slots[i];
        ui::push_bordered_rect(list, r, 0xFF0B0F0Eu, 0xFF6C6755u);
        const std::uint64_t slot = ui.page * 10 + i;
        const std::uint32_t id = slot < state.player_state.skill_bar.size() ? state.player_state.skill_bar[slot]
                                                                            : game::kEmptySkillSlot;
        if (id != game::kEmptySkillSlot) {
            const ui::UiRect inset = ui::ltrb(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
            if (const rules::SkillData* s = rules::find_skill_data(table, id)) push_window_icon(list, *s, inset);
            if (ui.remove_mode) {
                ui::push_quad_command(list, inset, 0x80A01E1Eu);
                window_text(list, ui::game_text_style(fonts, static_cast<std::uint32_t>(r.height / 2)), r.left + 0.34f * r.width,
                     r.top + 0.18f * r.height, kWindowLight, kCloseMark);
            }
        }
        if (const settings::KeyBinding* b =
                first_window_binding(state, settings::KeyBindingKind::skill_slot, static_cast<std::uint32_t>(i)))
            window_text(list, t9, r.left + 3, r.top + 2, kWindowGold,
                 ui::key_display_name(b->device == settings::kDeviceMouse, b->code));
    }
}

}  // namespace vanto::skill
