#include "character/inspect_window.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "character/window_parts.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "inven/tooltip_panel.hpp"
#include "game/name_plates.hpp"
#include "hud/client.hpp"
#include "social/social_text.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/stat_section.hpp"
#include "ui/window_text.hpp"

namespace vanto::character {

// Named, not anonymous: the folder's files are built together, and the
// character window's own helpers share some of these names.
namespace inspect_view {

constexpr std::uint32_t kBackdrop = 0x8A050607u;
constexpr std::uint32_t kPanelFill = 0xFF070708u;
constexpr std::uint32_t kBoxFill = 0xFF0B0B0Cu;
constexpr std::uint32_t kBoxBorder = 0xFF3E4042u;
constexpr std::uint32_t kTitle = 0xFFFFFFFFu;
constexpr std::uint32_t kBody = 0xFFE9E4D8u;
constexpr std::uint32_t kMuted = 0xFFA8ACACu;
constexpr std::uint32_t kClubLine = 0xFF96B8D0u;
constexpr std::uint32_t kBadgeLine = 0xFFC9B79Bu;
constexpr std::uint32_t kEmptyPreviewFill = 0xFF101011u;
constexpr std::uint32_t kEmptyPreviewBorder = 0xFF2A2C2Eu;
constexpr std::uint32_t kOtherTab = 0xFFB0B2B4u;
constexpr std::uint32_t kCloseIdle = 0xFFC8C8C8u;
constexpr std::uint32_t kValue = 0xFFF1F1EDu;
constexpr std::uint32_t kHpValue = 0xFFFF8A80u, kMpValue = 0xFF8AB4FFu, kSpValue = 0xFF9DE4A6u;
constexpr std::uint32_t kSelectedTabCell = 10, kOtherTabCell = 11;  // row 2 of "@inventory-slots.png"
constexpr std::string_view kPreviewImage = "@inspect-preview";
constexpr std::string_view kIcons = "@inventory-icons.png";
constexpr std::string_view kTooFar = "Too far away to show the model";
constexpr std::string_view kHint = "Tap an item for details  ·  drag the model to turn it";
constexpr std::string_view kNone = "None";
constexpr float kTooltipDesignWidth = 300.0f;
constexpr float kTooltipMostScale = 1.2f;

bool inside(const ui::UiRect& r, float x, float y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

float measure(ui::FontCell& fonts, std::uint32_t size, std::string_view text) {
    return ui::measure_window_text(fonts, ui::game_text_style(fonts, size), text).width;
}

void text(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, float x, float y, std::uint32_t colour,
          std::string_view t) {
    if (!t.empty()) ui::push_text_at(list, fonts, size, x, y, colour, t);
}

const game::FieldPlayer* player_in_view(const game::GameState& state, std::uint32_t id) {
    const auto it = state.player_map.find(id);
    return it == state.player_map.end() ? nullptr : &it->second;
}

// The profile's name, else the one of the player in view, else "None".
std::string_view name_or_none(std::string_view profile, std::string_view in_view) {
    if (!profile.empty()) return profile;
    return in_view.empty() ? kNone : in_view;
}

struct Ctx {
    ui::UiDrawList& out;
    const game::GameState& state;
    const game::InspectPreview& in;
    InspectView& view;
    const InspectDrawEnv& env;
    InspectScratch& scratch;
    const InspectLayout& L;
    float W, H;
};

void draw_frame(Ctx& c) {
    const InspectLayout& L = c.L;
    ui::FontCell& fonts = c.env.fonts;
    ui::push_quad_command(c.out, ui::ltrb(0, 0, c.W, c.H), kBackdrop);
    ui::push_quad_command(c.out, L.panel, kPanelFill);
    ui::draw_frame_panel(c.out, L.panel, 50.0f, 8.0f);
    const Line title("{}{}", ui::kUntranslatedMark, c.in.name);
    text(c.out, fonts, 15, std::floor(L.x + 16), std::floor(L.y + 14), kTitle, title);
    std::uint32_t level = 0;
    if (c.in.record) level = c.in.record->level;
    else if (const game::FieldPlayer* p = player_in_view(c.state, c.in.id)) level = p->level;
    text(c.out, fonts, 11, std::floor(L.x + 26 + measure(fonts, 15, title)), std::floor(L.y + 18), kGold,
         Line("Lv.{}", level));
    const float side = std::min(L.close.width, 28.0f);
    const ui::UiRect icon = ui::xywh(L.close.left + (L.close.width - side) / 2, L.close.top + (L.close.height - side) / 2,
                                     side, side);
    ui::push_sprite_quad(c.out, kIcons, icon, ui::ltrb(0, 1.0f / 3, 0.125f, 2.0f / 3),
                         inside(L.close, c.view.pointer_x, c.view.pointer_y) ? kTitle : kCloseIdle);
}

void draw_notice(Ctx& c) {
    const InspectLayout& L = c.L;
    ui::FontCell& fonts = c.env.fonts;
    ui::push_bordered_rect(c.out, ui::xywh(L.x + 18, L.y + 68, L.w - 36, L.h - 88), kBoxFill, kBoxBorder);
    const InspectNotice notice = inspect_notice(c.in);
    text(c.out, fonts, 11, std::floor(L.x + 36), std::floor(L.y + 88), kGold, notice.title);
    const float width = L.w - 72;
    if (c.scratch.notice_text.data() != notice.message.data() || c.scratch.notice_width != width) {
        c.scratch.notice_lines = ui::wrap_text_lines(fonts, ui::game_text_style(fonts, 11), notice.message, width);
        c.scratch.notice_text = notice.message;
        c.scratch.notice_width = width;
    }
    for (std::size_t i = 0; i < c.scratch.notice_lines.size(); ++i)
        text(c.out, fonts, 11, std::floor(L.x + 36), std::floor(L.y + 124 + 24.0f * static_cast<float>(i)), kBody,
             c.scratch.notice_lines[i]);
}

void draw_tabs(Ctx& c) {
    constexpr std::array<std::string_view, 2> kLabels{"Equipment", "Stats"};
    const std::array<ui::UiRect, 2> buttons{c.L.equipment_tab, c.L.stats_tab};
    for (std::size_t k = 0; k < 2; ++k) {
        const bool current = c.view.tab == k;
        ui::draw_slot_atlas_cell(c.out, current ? kSelectedTabCell : kOtherTabCell, buttons[k], kWhite);
        const float lw = measure(c.env.fonts, 11, kLabels[k]);
        text(c.out, c.env.fonts, 11, buttons[k].left + (buttons[k].width - lw) / 2, buttons[k].top + 10,
             current ? kTitle : kOtherTab, kLabels[k]);
    }
}

void draw_equipment_column(Ctx& c, const net::CharacterInfoRecord& profile) {
    const InspectLayout& L = c.L;
    ui::FontCell& fonts = c.env.fonts;
    ui::push_bordered_rect(c.out, L.equipment_column, kBoxFill, kBoxBorder);
    const std::size_t from = c.out.size();
    const ui::UiRect column = scrolled_equipment_column(L, c.view.equipment_scroll);
    const float t = column.top;
    const ui::UiRect box = inspect_preview_box(L, c.view.equipment_scroll);
    if (c.in.figure.model) {
        ui::push_sprite_quad(c.out, kPreviewImage, box, ui::xywh(0, 0, 1, 1), kWhite);
    } else {
        ui::push_bordered_rect(c.out, box, kEmptyPreviewFill, kEmptyPreviewBorder);
        const float tw = measure(fonts, 9, kTooFar);
        text(c.out, fonts, 9, box.left + (box.width - tw) / 2, box.top + box.height / 2 - 7, kMuted, kTooFar);
    }
    const std::pair<std::uint32_t, std::uint16_t> key{profile.class_bits, profile.school};
    if (c.scratch.class_key != key) {
        c.scratch.class_line = inspect_class_line(c.state, profile.class_bits, profile.school);
        c.scratch.class_key = key;
    }
    text(c.out, fonts, 11, std::floor(L.x + 22), std::floor(t + 10), kBody, c.scratch.class_line);
    const game::FieldPlayer* in_view = player_in_view(c.state, c.in.id);
    const std::string_view club = name_or_none(
        profile.club_name, in_view && c.env.clubs ? c.env.clubs->club_name(c.state, c.in.id) : std::string_view());
    const std::string_view badge = name_or_none(
        profile.badge_name, in_view && c.env.titles ? c.env.titles->title(c.state, c.in.id) : std::string_view());
    text(c.out, fonts, 9, L.x + 22, std::floor(t + 30), kClubLine, Line("{}Club: {}", ui::kUntranslatedMark, club));
    text(c.out, fonts, 9, L.x + 22, std::floor(t + 48), kBadgeLine, Line("{}Badge: {}", ui::kUntranslatedMark, badge));
    layout_inspect_slots(c.state, L, c.view.equipment_scroll, c.scratch.slots);
    draw_worn_slots(c.out, fonts, c.state, c.scratch.slots, profile.equipment,
                    {.config = c.env.tip.config,
                     .selected = c.view.selected_slot,
                     .pointer = ui::UiPoint{c.view.pointer_x, c.view.pointer_y},
                     .costume_first = true});
    text(c.out, fonts, 9, L.x + 22, std::floor(column.bottom - 24), kMuted, kHint);
    ui::clip_draw_list(c.out, fonts, L.equipment_column, from);
}

void draw_stats_column(Ctx& c, const net::CharacterInfoRecord& p) {
    const InspectLayout& L = c.L;
    ui::FontCell& fonts = c.env.fonts;
    const ui::UiRect col = L.stats_column;
    ui::push_bordered_rect(c.out, col, kBoxFill, kBoxBorder);
    const std::size_t from = c.out.size();
    const float left = col.left + 14, right = col.right - 14;
    float y = L.y + 52 + 12 - c.view.stats_scroll;
    const std::size_t style = ui::game_text_style(fonts, 11);
    const auto row = [&](std::string_view label, std::string_view value, std::uint32_t colour) {
        ui::draw_inspect_stat_row(c.out, fonts, style, left, right, y, label, std::string(value), colour);
    };
    ui::draw_stat_section_header(c.out, fonts, left, right, y, "Status");
    row("HP", Line("{}", p.hp), kHpValue);
    row("MP", Line("{}", p.mp), kMpValue);
    row("SP", Line("{}", p.sp), kSpValue);
    row("Attack", Line("{} ~ {}", p.attack_min, p.attack_max), kValue);
    row("Defense", Line("{}", p.defense), kValue);
    row("Hit rate", Line("{}", p.hit_rate), kValue);
    row("Avoid rate", Line("{}", p.avoid_rate), kValue);
    ui::draw_stat_section_header(c.out, fonts, left, right, y, "Attributes");
    // The attributes as the game orders them (Pow, Vit, Int, Dex, -, Stm) shown Pow, Dex, Int, Vit, Stm.
    constexpr std::array<std::pair<std::string_view, std::size_t>, 5> kAttributes{
        {{"Pow", 0}, {"Dex", 3}, {"Int", 2}, {"Vit", 1}, {"Stm", 5}}};
    for (const auto& [label, index] : kAttributes) row(label, Line("{}", p.attributes[index]), kValue);
    ui::draw_stat_section_header(c.out, fonts, left, right, y, "Skill power");
    constexpr std::array<std::string_view, 3> kSkills{"Melee", "Shooting", "Energy"};
    for (std::size_t i = 0; i < kSkills.size(); ++i) row(kSkills[i], Line("{}", p.skill_power[i]), kValue);
    ui::draw_stat_section_header(c.out, fonts, left, right, y, "Resistance");
    constexpr std::array<std::string_view, 5> kResistances{"Fire", "Ice", "Electric", "Poison", "Spirit"};
    for (std::size_t i = 0; i < kResistances.size(); ++i) row(kResistances[i], Line("{}", p.resistances[i]), kValue);
    ui::clip_draw_list(c.out, fonts, col, from);
}

void draw_tooltip(Ctx& c, const net::CharacterInfoRecord& profile) {
    if (!c.view.selected_slot || !c.L.equipment_shown) return;
    const net::ItemRecord* item = inspect_item(profile, *c.view.selected_slot);
    if (!item) return;
    c.scratch.tooltip.keep(c.state, c.env.tip, *item, true);
    const inven::ItemTooltip* tip = c.scratch.tooltip.tooltip();
    if (!tip) return;
    const float s = inspect_tooltip_scale(c.W);
    const inven::TooltipSize size = inven::measure_item_tooltip(*tip, c.env.fonts, s, c.scratch.tooltip_layout);
    layout_inspect_slots(c.state, c.L, c.view.equipment_scroll, c.scratch.slots);
    const auto slot = std::ranges::find_if(c.scratch.slots,
                                           [&](const SlotPlace& p) { return p.slot == *c.view.selected_slot; });
    const ui::UiRect anchor = slot != c.scratch.slots.end() ? slot->rect : c.L.equipment_column;
    const ui::UiPoint at = place_inspect_tooltip(anchor, size, c.W, c.H);
    inven::draw_item_tooltip_panel(*tip, c.state, c.env.tip, c.out, at.x, at.y, s, c.scratch.tooltip_layout);
}

}  // namespace inspect_view

InspectNotice inspect_notice(const game::InspectPreview& in) {
    if (in.record && in.record->private_flag != 0)
        return {"Private profile", "This user has set their equipment and stats to Private."};
    if (in.status == game::kInspectGivenUp)
        return {"Equipment unavailable",
                "The server could not provide this player's equipment. Please try again shortly."};
    return {"Loading equipment…", "Waiting for the server to confirm this player's equipment and stats."};
}

std::string inspect_class_line(const game::GameState& state, std::uint32_t class_bits, std::uint16_t school) {
    std::string line = social::format_class_mask(class_bits);
    if (state.logic && school < state.logic->constants.school_names.size())
        line = fmt::format("{}  ·  {}", line, state.logic->constants.school_names[school]);
    return line;
}

float inspect_tooltip_scale(float W) {
    return std::min((W - 24) / inspect_view::kTooltipDesignWidth, inspect_view::kTooltipMostScale);
}

ui::UiPoint place_inspect_tooltip(const ui::UiRect& anchor, inven::TooltipSize size, float W, float H) {
    const bool left_half = anchor.left + anchor.width / 2 < W / 2;
    float x = left_half ? anchor.right + 8 : anchor.left - 8 - size.width;
    x = std::clamp(x, 8.0f, std::max(W - size.width - 8, 8.0f));
    const float y = std::clamp(anchor.top, 8.0f, std::max(H - size.height - 8, 8.0f));
    return {x, y};
}

void draw_inspect_window(ui::UiDrawList& out, const game::GameState& state, InspectView& view,
                         const InspectDrawEnv& env, InspectScratch& scratch, std::uint32_t width,
                         std::uint32_t height) {
    const game::InspectPreview& in = state.status.inspect;
    follow_inspect_state(view, in);
    if (in.open == 0) return;
    const net::CharacterInfoRecord* profile = shown_profile(in);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const InspectLayout L = inspect_layout(W, H, profile != nullptr, view.tab);
    inspect_view::Ctx c{out, state, in, view, env, scratch, L, W, H};
    inspect_view::draw_frame(c);
    if (!profile) {
        inspect_view::draw_notice(c);
        return;
    }
    if (L.compact) inspect_view::draw_tabs(c);
    if (L.equipment_shown) inspect_view::draw_equipment_column(c, *profile);
    if (L.stats_shown) inspect_view::draw_stats_column(c, *profile);
    inspect_view::draw_tooltip(c, *profile);
}

// -- The feature -----------------------------------------------------------------------

InspectWindowFeature::InspectWindowFeature(ui::FontCell* fonts, const data::GameTextTable* texts,
                                           const ui::UiConfig* config)
    : fonts_(fonts), tip_{texts, texts, config, fonts} {}

bool InspectWindowFeature::is_open() const { return state_ && state_->status.inspect.open != 0; }

void InspectWindowFeature::attach(game::StageHost& host) {
    host.services().join<game::GameWindows>(this, name());
    host.services().offer<game::InspectPreviewView>(this, name());
    game::GameState& state = host.state();
    state_ = &state;
    host.input_slot(hud::InputSlot::inspect, [this, &state](hud::FramePass& pass, const ui::FrameInput& in) {
        return handle_inspect_window_input(state, view_, in, pass.width, pass.height, scratch_.slots);
    });
    host.draw_slot(hud::DrawSlot::inspect, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts_ || !is_open()) return;
        tip_.fonts = fonts_;
        const InspectDrawEnv env{*fonts_, tip_, clubs_, titles_};
        draw_inspect_window(list, state, view_, env, scratch_, pass.width, pass.height);
    });
    // The open window covers the screen.
    host.frame().gate().register_entry(
        ui::GateEntry::inspect,
        ui::GateHook{+[](const void* p) { return static_cast<const InspectWindowFeature*>(p)->is_open(); },
                     +[](const void*, float, float, std::uint32_t, std::uint32_t, bool) { return true; }, this});
}

void InspectWindowFeature::link(game::StageHost& host) {
    clubs_ = host.services().find<game::ClubNames>();
    titles_ = host.services().find<game::PlayerTitles>();
}

void InspectWindowFeature::close_game_windows(game::GameState& state) {
    state.status.inspect.open = 0;
    view_.selected_slot.reset();
    view_.drag_state = kInspectNoDrag;
}

std::optional<float> InspectWindowFeature::inspect_preview_yaw(const game::GameState& state) const {
    if (state.status.inspect.open == 0) return std::nullopt;
    return view_.yaw;
}

std::optional<game::InspectPreviewView::Page> InspectWindowFeature::inspect_preview_page(
    const game::GameState& state) const {
    if (state.status.inspect.open == 0) return std::nullopt;
    // The compact layout's second tab is the stats column.
    return Page{view_.equipment_scroll, view_.tab == 1};
}

}  // namespace vanto::character
