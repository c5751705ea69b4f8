#include "battle/competition_builder.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "battle/competition_pages.hpp"
#include "battle/competition_texts.hpp"
#include "ui/cfg_widgets.hpp"
#include "ui/kept_paragraph.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::battle {

namespace competition_builder_detail {

constexpr std::uint32_t kFrameFill = 0xF0121619;
constexpr std::uint32_t kFrameBorder = 0xFF514532;
constexpr std::uint32_t kTitleBand = 0xFF1E2327;
constexpr std::uint32_t kTitleColour = 0xFFD5B479;
constexpr std::uint32_t kCloseFill = 0xFF2A2F33;
constexpr std::uint32_t kCloseMark = 0xFFE9E4D8;
constexpr std::uint32_t kTabFill = 0xFF2A2F33;
constexpr std::uint32_t kTabBorder = 0xFF8E8E8E;
constexpr std::uint32_t kTabSelectedFill = 0xFFE8E4DA;
constexpr std::uint32_t kLineBoxFill = 0xB0101418;
constexpr std::uint32_t kLineBoxBorder = 0xFF8E8E8E;
// The close icon's cell on the built-in action sheet.
constexpr ui::UiRect kCloseIconCell{0.7982456f, 0.9641148f, 0.0350877f, 0.2009569f, 0.1658692f, 0.1658692f};

bool has_texture(const ui::ControlCfg* c) { return c && !c->texture.empty(); }

}  // namespace competition_builder_detail

ControlId::ControlId(std::string_view base, std::uint32_t n) {
    const auto r = fmt::format_to_n(bytes_.data(), bytes_.size(), "{}{}", base, n);
    size_ = std::min<std::size_t>(static_cast<std::size_t>(r.size), bytes_.size());
}

ControlId ControlId::joined(std::string_view a, std::string_view b, std::string_view c) {
    ControlId id;
    const auto r = fmt::format_to_n(id.bytes_.data(), id.bytes_.size(), "{}{}{}", a, b, c);
    id.size_ = std::min<std::size_t>(static_cast<std::size_t>(r.size), id.bytes_.size());
    return id;
}

ui::UiRect page_control_rect(const CompetitionLayout& l, const ui::UiConfig& config, std::string_view id,
                             ui::UiPoint origin, float x, float y, float w, float h) {
    if (const ui::ControlCfg* c = ui::find_ui_control(config, id))
        return l.design(origin.x + c->rect.left, origin.y + c->rect.top, c->rect.width, c->rect.height);
    return l.design(origin.x + x, origin.y + y, w, h);
}

ui::UiPoint section_origin(const ui::UiConfig& config, std::string_view group, float gx, float gy) {
    if (const ui::ControlCfg* c = ui::find_ui_control(config, group)) {
        gx = c->rect.left;
        gy = c->rect.top;
    }
    return {kPageOrigin.x + gx, kPageOrigin.y + gy};
}

void draw_page_line_box(ui::UiDrawList& list, const ui::UiRect& rect) {
    namespace d = competition_builder_detail;
    ui::push_bordered_rect(list, rect, d::kLineBoxFill, d::kLineBoxBorder);
}

void draw_image_control(ui::UiDrawList& list, const ui::UiConfig& config, std::string_view id, const ui::UiRect& rect,
                        std::uint32_t fallback) {
    const ui::ControlCfg* c = ui::find_ui_control(config, id);
    if (competition_builder_detail::has_texture(c)) ui::push_sprite_quad(list, c->texture, rect, c->texture_rect, 0xFFFFFFFF);
    else ui::push_quad_command(list, rect, fallback);
}

void draw_school_emblem(ui::UiDrawList& list, const ui::UiConfig& config, std::optional<std::string_view> id,
                        const ui::UiRect& rect, std::uint32_t school) {
    namespace d = competition_builder_detail;
    const std::uint32_t s = std::min<std::uint32_t>(school, 3);
    const ui::ControlCfg* own = id ? ui::find_ui_control(config, *id) : nullptr;
    if (!d::has_texture(own)) own = ui::find_ui_control(config, school_emblem_controls[s]);
    if (d::has_texture(own)) ui::push_sprite_quad(list, own->texture, rect, own->texture_rect, 0xFFFFFFFF);
    else ui::push_bordered_rect(list, rect, school_colours[s], 0xFF000000);
}

void PageCanvas::left(const ui::UiRect& r, std::uint32_t colour, std::string_view text) const {
    ui::push_text_vcentered_pair(list, look.fonts, layout.font_size, r, colour, text);
}
void PageCanvas::right(const ui::UiRect& r, std::uint32_t colour, std::string_view text) const {
    ui::push_text_right_in_rect(list, look.fonts, layout.font_size, r, colour, text);
}
void PageCanvas::centre(const ui::UiRect& r, std::uint32_t colour, std::string_view text) const {
    ui::push_text_centered_in_rect(list, look.fonts, layout.font_size, r, colour, text);
}
void PageCanvas::runs(const ui::UiRect& r, const ui::RichLine& line) const {
    // The page's lines are the window's kept texts (CompetitionTexts), made
    // again only when a text they read changes, between frames.
    ui::push_kept_text_runs(list, look.fonts, layout.font_size, r, line);
}
void PageCanvas::paragraph(const ui::UiRect& r, const ui::RichText& lines, std::size_t slot) const {
    WrappedLines& w = texts.wrapped.at(slot);
    if (w.fonts != &look.fonts || w.size != layout.font_size || w.width != r.width) {
        w.fonts = &look.fonts;
        w.size = layout.font_size;
        w.width = r.width;
        w.lines = ui::wrap_text_runs(look.fonts, layout.font_size, r.width, lines);
    }
    // The window keeps its wrapped lines until a text they read changes, which
    // happens between frames, never while a frame's list is read.
    ui::push_kept_wrapped_paragraph(list, look.fonts, layout.font_size, r, line_height(), w.lines);
}
void PageCanvas::button(const ui::UiRect& r, std::string_view label, bool selected) const {
    ui::draw_themed_button(list, look.fonts, layout.font_size, r, label, selected);
}
float PageCanvas::line_height() const { return std::floor(15.0f * layout.scale); }

void build_competition_window(const game::GameState& state, const BattleState& battle, const CompetitionLook& look,
                              const CompetitionLayout& l, ui::UiDrawList& list) {
    namespace d = competition_builder_detail;
    const CompetitionTexts& texts = competition_texts(state, battle, look.texts);
    const ui::UiRect& w = l.window_rect;
    ui::push_sprite_quad(list, "@field-npc.png", w, ui::UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFF);
    ui::push_bordered_rect(list, w, d::kFrameFill, d::kFrameBorder);
    const ui::UiRect& t = l.title_rect;
    ui::push_quad_command(list, ui::ltrb(t.left + 1, t.top + 1, t.left + t.width - 1, t.top + t.height), d::kTitleBand);
    ui::push_text_vcentered_pair(list, look.fonts, l.touch ? l.font_size + 1 : l.font_size,
                                 ui::xywh(t.left + 10, t.top, 0.4f * t.width, t.height), d::kTitleColour,
                                 texts.title);
    const ui::UiRect& c = l.close_rect;
    ui::push_bordered_rect(list, c, d::kCloseFill, d::kFrameBorder);
    if (l.touch) {
        const float side = 0.95f * c.height;
        ui::push_sprite_quad(list, "@field-actions.png",
                             ui::xywh(c.left + (c.width - side) / 2, c.top + (c.height - side) / 2, side, side),
                             d::kCloseIconCell, d::kCloseMark);
    } else {
        ui::push_text_centered_in_rect(list, look.fonts, l.font_size, c, d::kCloseMark, "X");
    }
    for (std::uint32_t j = 0; j < 3; ++j) {
        const bool selected = battle.window.tab == j;
        ui::push_bordered_rect(list, l.tab_rects[j], selected ? d::kTabSelectedFill : d::kTabFill,
                               selected ? 0xFFFFFFFF : d::kTabBorder);
        ui::push_text_centered_in_rect(list, look.fonts, l.font_size, l.tab_rects[j], selected ? 0xFF000000 : 0xFFFFFFFF,
                                       texts.tabs[j]);
    }
    draw_page_line_box(list, l.design(3, 41, 523, 405));
    const PageCanvas canvas{list, look, l, texts};
    if (battle.window.tab == 0) draw_zurodiv_page(state, battle, canvas);
    else if (battle.window.tab == 1) draw_schoolwars_page(battle, canvas);
    else draw_ctf_page(battle, canvas);
    ui::draw_themed_button(list, look.fonts, l.font_size, l.bottom_button_rect,
                           texts.close, true);
}

}  // namespace vanto::battle
