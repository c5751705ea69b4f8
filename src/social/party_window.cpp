#include "social/party_window.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "land/maps_list.hpp"
#include "ui/cfg_widgets.hpp"
#include "ui/draw_format.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"
#include "ui/text_lookups.hpp"
#include "ui/ui_text_fit.hpp"
#include "worldmap/minimap.hpp"

namespace vanto::social {

namespace {

constexpr std::uint32_t kTitleColour = 0xFFF5F5F5;
constexpr std::uint32_t kTabColour = 0xFF000000;
constexpr std::uint32_t kLabelColour = 0xFFD3D3D3;
constexpr std::uint32_t kPartyWhite = 0xFFFFFFFF;
constexpr std::uint32_t kSelectedColour = 0xFFFFD700;
constexpr std::uint32_t kDeadColour = 0xFFFF0000;

constexpr std::array<std::string_view, 16> kClassNames = {
    "FIGHTER_M", "ARMS_M",    "ARCHER_W",  "SPIRIT_W",  "EXTREME_M", "EXTREME_W", "FIGHTER_W", "ARMS_W",
    "ARCHER_M",  "SPIRIT_M",  "SCIENCE_M", "SCIENCE_W", "ASSASIN_M", "ASSASIN_W", "TESTING_M", "TESTING_W"};

bool on_window_rect(const ui::UiRect& r, float x, float y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool blank_game_text(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

std::string text_unless_blank(const data::GameTextTable* texts, std::string_view key, std::string_view fallback) {
    if (!texts) return std::string(fallback);
    std::string t = data::get_game_text(*texts, key, 0);
    return blank_game_text(t) ? std::string(fallback) : t;
}

// What one call draws with: the frame, the two text styles and the pointer.
struct Pen {
    const PartyDrawContext& c;
    ui::UiDrawList& list;
    PartyWindowFrame f;
    std::size_t small = 0, large = 0;
    float px = 0, py = 0;

    ui::UiRect at(const DesignRect& r) const { return place_design(r, f.x, f.y, f.scale); }
    ui::UiRect at(float x, float y, float w, float h) const { return at(DesignRect{x, y, w, h}); }
    ui::UiRect in_row(const DesignRect& row, std::string_view id) const {
        const DesignRect r = party_control_rect(c.config, id);
        return at(row.x + r.x, row.y + r.y, r.w, r.h);
    }
    DesignRect rect(std::string_view id) const { return party_control_rect(c.config, id); }
    void image(std::string_view id, const ui::UiRect& r, std::uint32_t colour = kPartyWhite) const {
        draw_cfg_image(list, c.config, id, r, colour);
    }
    float width_of(std::size_t style, std::string_view text) const {
        auto held = c.fonts.hold();
        return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
    }
    float height_of(std::size_t style, std::string_view text) const {
        auto held = c.fonts.hold();
        return static_cast<float>(ui::measure_ui_text(*held, style, text).height);
    }
    void text(std::size_t style, float x, float y, std::uint32_t colour, std::string_view t) const {
        list.push_back(ui::TextCmd{ui::DrawString(t), style, std::floor(x), std::floor(y), colour});
    }
    void centred(std::size_t style, const ui::UiRect& r, std::uint32_t colour, std::string_view t) const {
        text(style, r.left + (r.width - width_of(style, t)) / 2, r.top + (r.height - height_of(style, t)) / 2, colour,
             t);
    }
    void centred_x(std::size_t style, const ui::UiRect& r, std::uint32_t colour, std::string_view t) const {
        text(style, r.left + (r.width - width_of(style, t)) / 2, r.top, colour, t);
    }
    void right(std::size_t style, const ui::UiRect& r, std::uint32_t colour, std::string_view t) const {
        text(style, r.right - width_of(style, t), r.top, colour, t);
    }
};

void draw_frame(const Pen& p) {
    const float H = kPartyWindowHead + kPartyRowHeight * static_cast<float>(p.f.rows);
    p.image("BASIC_WINDOW_TITLE_LEFT", p.at(0, 0, 7, 18));
    p.image("BASIC_WINDOW_TITLE_MID", p.at(7, 0, 349, 18));
    p.image("BASIC_WINDOW_TITLE_RIGHT", p.at(356, 0, 24, 18));
    const ui::UiRect close = p.at(361, 0, 14, 18);
    p.image(on_window_rect(close, p.px, p.py) ? "BASIC_WINDOW_CLOSE_OVER" : "BASIC_WINDOW_CLOSE", close);
    p.image("BASIC_WINDOW_BODY_LEFT", p.at(0, 18, 2, H - 18));
    p.image("BASIC_WINDOW_BODY_UP", p.at(2, 18, 376, 1));
    p.image("BASIC_WINDOW_BODY_MAIN_BLACK", p.at(2, 19, 376, H - 21));
    p.image("BASIC_WINDOW_BODY_DOWN", p.at(0, H - 2, 380, 2));
    p.image("BASIC_WINDOW_BODY_RIGHT", p.at(378, 18, 2, H - 18));
}

void draw_bottom_button(const Pen& p, std::string_view id, std::size_t text_index) {
    const ui::UiRect r = party_bottom_control_rect(p.c.config, p.f, id);
    const auto* bg = ui::find_ui_control(p.c.config,
                                         on_window_rect(r, p.px, p.py) ? "KNBUTTON_OVER_TEXTURE" : "KNBUTTON_DEFAULT_TEXTURE");
    if (bg && !bg->texture.empty()) {
        // Nine pieces: the control's rectangle gives the border sizes in texels.
        const float s = p.f.scale;
        const float bl = bg->rect.left, bt = bg->rect.top, br = bg->rect.width, bb = bg->rect.height;
        const float tw = std::max(bg->texture_width, 1.0f), th = std::max(bg->texture_height, 1.0f);
        const ui::UiRect& uv = bg->texture_rect;
        const std::array<float, 4> xs = {r.left, r.left + bl * s, r.right - br * s, r.right};
        const std::array<float, 4> ys = {r.top, r.top + bt * s, r.bottom - bb * s, r.bottom};
        const std::array<float, 4> us = {uv.left, uv.left + bl / tw, uv.right - br / tw, uv.right};
        const std::array<float, 4> vs = {uv.top, uv.top + bt / th, uv.bottom - bb / th, uv.bottom};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
                if (!(w > 0) || !(h > 0)) continue;
                ui::push_sprite_quad(p.list, bg->texture, ui::ltrb(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                                     ui::ltrb(us[col], vs[row], us[col + 1], vs[row + 1]), kPartyWhite);
            }
    }
    p.centred(p.small, r, kPartyWhite, party_window_text(p.c.texts, text_index));
}

void draw_member_row(const Pen& p, std::size_t i, std::uint64_t first) {
    const game::GameState& st = p.c.state;
    const PartyState& party = p.c.party;
    const PartyMember& m = party.members[i];
    const bool own = m.character_id == st.own_id;
    const bool on_my_map = own || m.map_id == st.map_id;
    const bool dead = own ? st.own_actor.dead != 0 : (m.hp_max != 0 && m.hp == 0);
    const bool selected = party.selected && *party.selected == i;
    const std::uint32_t colour = dead && on_my_map ? kDeadColour : (selected && !dead ? kSelectedColour : kPartyWhite);
    const DesignRect row = p.rect(ui::format_draw_string("PARTY_INFO_SLOT{}", i - first).view());

    draw_line_box(p.list, p.c.config, "QUEST_LIST", p.in_row(row, "PARTY_INFO_SLOT_REGION"), p.f.scale, true);
    p.centred(p.small, p.in_row(row, "PARTY_INFO_SLOT_TEXT"), kPartyWhite, ui::format_draw_string("{}", i % 10).view());
    if (i == 0) p.image("PARTY_INFO_SLOT_MASTER", p.in_row(row, "PARTY_INFO_SLOT_MASTER"));
    const std::string_view cls = party_class_name(m.class_flags);
    const ui::DrawString class_id = on_my_map && !dead ? ui::format_draw_string("PARTY_SLOT_CLASS_{}", cls)
                                                       : ui::format_draw_string("PARTY_SLOT_CLASS_{}_DIE", cls);
    p.image(class_id.view(), p.in_row(row, class_id.view()));
    if (dead && on_my_map) {
        DesignRect die;
        if (const auto* cfg = ui::find_ui_control(p.c.config, "PARTY_INFO_DIE");
            cfg && (cfg->rect.width > 0 || cfg->rect.height > 0))
            die = {cfg->rect.left, cfg->rect.top, cfg->rect.width, cfg->rect.height};
        p.image("PARTY_INFO_DIE", p.at(row.x + die.x, row.y + die.y, die.w, die.h));
    }
    static constexpr std::array<std::string_view, 3> kSchools = {"PARTY_INFO_OV", "PARTY_INFO_VL", "PARTY_INFO_TS"};
    const std::string_view school = kSchools[std::min<std::size_t>(m.school, 2)];
    p.image(school, p.in_row(row, school));

    const auto seen = st.player_map.find(m.character_id);
    const bool in_view = !own && seen != st.player_map.end();
    if (own || in_view) {
        const std::uint16_t level = own ? st.own_actor.level : (seen->second.level != 0 ? seen->second.level : m.level);
        const ui::UiRect r = p.in_row(row, "PARTY_INFO_LEVEL_TEXT");
        p.text(p.small, r.left, r.top, colour, ui::format_draw_string("Lv. {}", level).view());
    }
    const std::uint32_t map = own ? st.map_id : m.map_id;
    if (const land::MapEntry* e = land::find_map_entry(st.map_list, data::NativeId{map}); e && !e->map_name.empty()) {
        const ui::UiRect r = p.in_row(row, "PARTY_INFO_MAP_TEXT");
        p.text(p.small, r.left, r.top, colour, e->map_name);
    }
    p.right(p.small, p.in_row(row, "PARTY_INFO_NAME_TEXT"), colour, m.name);
    if (on_my_map && st.minimap.minimap) {
        std::optional<math::Vec3> at;
        if (own) at = st.own_actor.position;
        else if (in_view) at = seen->second.position;
        else if (m.position_flags & kPartyPositionKnown) at = m.position;
        if (at) {
            const worldmap::MapCell cell = worldmap::map_cell_of(*st.minimap.minimap, at->x, at->z);
            p.right(p.small, p.in_row(row, "PARTY_INFO_POS_TEXT"), colour,
                    ui::format_draw_string("{}/{}", cell.x, cell.z).view());
        }
    }
    if (selected) p.image("PARTY_INFO_SELECT", p.in_row(row, "PARTY_INFO_SELECT"));
    const auto button = [&](std::string_view id, std::string_view over) {
        const ui::UiRect r = p.in_row(row, id);
        p.image(on_window_rect(r, p.px, p.py) ? over : id, r);
    };
    if (party_member_addable(st, party, i)) button("PARTY_INFO_ADD_BUTTON", "PARTY_INFO_ADD_BUTTON_OVER");
    button("PARTY_INFO_VIEW_BUTTON", "PARTY_INFO_VIEW_BUTTON_OVER");
}

void draw_scroll_bar(const Pen& p, std::uint64_t first, std::size_t n) {
    const float R = static_cast<float>(p.f.rows);
    draw_line_box(p.list, p.c.config, "COMBO", p.at(371, 130, 9, 55 * R), p.f.scale, true);
    p.image("BASIC_SCROLLBAR_BUTTONUP", p.at(371, 130, 9, 19));
    p.image("BASIC_SCROLLBAR_BUTTONDN", p.at(371, 130 + 55 * R - 19, 9, 19));
    const float t = 55 * R - 38;
    float L = std::min(t, std::max(R * t / static_cast<float>(n), 20.0f));
    if (std::isnan(L)) L = 20;
    const float T = 149 + static_cast<float>(first) * (t - L) / (static_cast<float>(n) - R);
    p.image("BASIC_SCROLLBAR_THUMB_UP", p.at(371, T, 9, 9));
    p.image("BASIC_SCROLLBAR_THUMB_BODY", p.at(371, T + 9, 9, std::max(L - 18, 0.0f)));
    p.image("BASIC_SCROLLBAR_THUMB_DOWN", p.at(371, T + L - 9, 9, 9));
}

}  // namespace

float party_window_scale(bool touch, std::uint32_t w, std::uint32_t h) {
    return ui::party_gate_layout({}, w, h, touch).scale;
}

std::uint32_t party_window_rows(float scale, std::uint32_t h) {
    const float r = std::floor(((static_cast<float>(h) - 16.0f) / scale - kPartyWindowHead) / kPartyRowHeight);
    return static_cast<std::uint32_t>(std::clamp(std::isnan(r) ? 1.0f : r, 1.0f, 8.0f));
}

PartyWindowFrame party_window_frame(const PartyState& party, bool touch, std::uint32_t w, std::uint32_t h) {
    const ui::PartyGateLayout l = ui::party_gate_layout(party.gate, w, h, touch);
    return {l.panel.left, l.panel.top, l.scale, static_cast<std::uint32_t>(l.rows), l.panel, l.close};
}

std::pair<std::uint64_t, std::uint64_t> party_visible_rows(const PartyState& party, std::uint32_t rows) {
    const std::uint64_t count = party.members.size();
    const std::uint64_t n = std::min<std::uint64_t>(count, kPartyShownMembers);
    const std::uint64_t first = std::min(n > rows ? n - rows : 0, party.first_visible);
    const std::uint64_t end = std::min({count, first + rows, std::uint64_t{kPartyShownMembers}});
    return {first, end};
}

ui::UiRect party_bottom_control_rect(const ui::UiConfig& config, const PartyWindowFrame& f, std::string_view id) {
    const DesignRect r = party_control_rect(config, id);
    const float shift = kPartyRowHeight * static_cast<float>(f.rows) + kPartyWindowHead - kPartyFullHeight;
    return ui::xywh(f.x + r.x * f.scale, f.y + (r.y + shift) * f.scale, r.w * f.scale, r.h * f.scale);
}

ui::UiRect party_combo_list_rect(const ui::UiConfig& config, const PartyWindowFrame& f, bool money) {
    const DesignRect r =
        party_control_rect(config, money ? "PARTY_INFO_MONEY_COMBO_ROLLOVER" : "PARTY_INFO_ITEM_FILTER_COMBO_ROLLOVER");
    return ui::xywh(f.x + r.x * f.scale, f.y + r.y * f.scale, r.w * f.scale, kComboListHeight * f.scale);
}

std::string party_rule_text(const data::GameTextTable* texts, bool money, std::uint32_t code) {
    const ui::OptionDefaults& d = money ? ui::kPartyMoneyOptionDefaults : ui::kPartyItemOptionDefaults;
    if (!texts) return std::string(d[std::min<std::uint32_t>(code, 3)]);
    return ui::party_option_text(*texts, money ? ui::kPartyMoneyOptionKey : ui::kPartyItemOptionKey, code, d);
}

std::string party_window_text(const data::GameTextTable* texts, std::size_t index) {
    static constexpr std::array<std::string_view, 13> kBuiltIn = {
        "Item", "", "Kyn gold", "Disband party", "Buff", "Kick", "Delegate", "", "Leave", "", "", "", "Member"};
    const std::string_view fallback = index < kBuiltIn.size() ? kBuiltIn[index] : std::string_view{};
    if (!texts) return std::string(fallback);
    return ui::party_renewal_text(*texts, index, fallback);
}

std::string party_no_party_text(const data::GameTextTable* texts) {
    constexpr std::string_view kBuiltIn = "No party";
    if (!texts) return std::string(kBuiltIn);
    std::string t = data::get_game_text(*texts, "MAP_HAVE_NO_PARTY", 0);
    const bool ascii = std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return blank_game_text(t) || !ascii ? std::string(kBuiltIn) : t;
}

std::string_view party_class_name(std::uint32_t class_flags) {
    if (class_flags == 0) return kClassNames[0];
    return kClassNames[static_cast<std::size_t>(std::countr_zero(class_flags | 0x8000u))];
}

void draw_party_window(const PartyDrawContext& c, ui::UiDrawList& list) {
    const PartyState& party = c.party;
    Pen p{c, list, party_window_frame(party, c.touch, c.width, c.height)};
    p.small = ui::game_text_style(c.fonts, static_cast<std::uint32_t>(std::lround(9 * p.f.scale)));
    p.large = ui::game_text_style(c.fonts, static_cast<std::uint32_t>(std::lround(10 * p.f.scale)));
    p.px = party.cursor[0];
    p.py = party.cursor[1];
    const float H = kPartyWindowHead + kPartyRowHeight * static_cast<float>(p.f.rows);

    draw_frame(p);
    const std::string title = text_unless_blank(c.texts, "PARTY_NAME_STATIC", "Party");
    p.text(p.small, p.f.x + 11 * p.f.scale, p.f.y + 4 * p.f.scale, kTitleColour, title);

    const DesignRect tab = p.rect("PARTY_RENEWAL_INFO_TAP");
    p.image("BASIC_TEXT_BUTTON_IMAGE_LEFT_F23", p.at(tab.x, tab.y, 5, tab.h));
    p.image("BASIC_TEXT_BUTTON_IMAGE_CENTER_F23", p.at(tab.x + 5, tab.y, tab.w - 10, tab.h));
    p.image("BASIC_TEXT_BUTTON_IMAGE_RIGHT_F23", p.at(tab.x + tab.w - 5, tab.y, 5, tab.h));
    p.centred(p.small, p.at(tab.x, tab.y + 2, tab.w, 15), kTabColour, title);

    const DesignRect region = p.rect("PARTY_WINDOW_RENEWAL_REGION");
    p.image("PARTY_WINDOW_RENEWAL_REGION", p.at(region.x, region.y, region.w, H - region.y - 18));
    draw_line_box(list, c.config, "QUEST_LIST", p.at(p.rect("PARTY_INFO_OPTION_REGION")), p.f.scale, true);
    const DesignRect members = p.rect("PARTY_INFO_MEMBER_REGION");
    draw_line_box(list, c.config, "QUEST_LIST", p.at(members.x, members.y, members.w, H - members.y - 41), p.f.scale,
                  true);

    const ui::UiRect item_label = p.at(p.rect("PARTY_INFO_ITEM_STATIC"));
    const ui::UiRect money_label = p.at(p.rect("PARTY_INFO_MONEY_STATIC"));
    p.text(p.small, item_label.left, item_label.top, kLabelColour, party_window_text(c.texts, 0));
    p.text(p.small, money_label.left, money_label.top, kLabelColour, party_window_text(c.texts, 2));

    const PartyRules shown = party.in_party() ? party.rules : party.preferred;
    ui::draw_combo_box(list, c.config, c.fonts, p.at(p.rect("PARTY_INFO_ITEM_COMBO_OPEN")), p.f.scale, p.small,
                       party_rule_text(c.texts, false, shown.item), party.open_drop_down == 0u);
    ui::draw_combo_box(list, c.config, c.fonts, p.at(p.rect("PARTY_INFO_MONEY_COMBO_OPEN")), p.f.scale, p.small,
                       party_rule_text(c.texts, true, shown.money), party.open_drop_down == 1u);

    const DesignRect label_at = p.rect("PARTY_WINDOW_MAIN_CHECK_TEXT_TITLE_POS");
    const auto check = [&](std::string_view id, bool hidden, std::size_t text) {
        const DesignRect box = p.rect(id);
        p.image(hidden ? "PARTY_WINDOW_CHECKBOX_OFF" : "PARTY_WINDOW_CHECKBOX_ON", p.at(box.x, box.y, 14, 14));
        const ui::UiRect l = p.at(box.x + label_at.x, box.y + label_at.y, 0, 0);
        p.text(p.large, l.left, l.top, kPartyWhite, party_window_text(c.texts, text));
    };
    check("PARTY_INFO_CHECK_BOX", party.hide_display, 12);
    check("PARTY_INFO_BUFF_CHECK_BOX", party.hide_buffs, 4);

    const auto [first, end] = party_visible_rows(party, p.f.rows);
    if (party.members.empty()) {
        const DesignRect none = p.rect("PARTY_NONPARTY_TEXT");
        p.centred(p.small, p.at(none.x, none.y, none.w, H - none.y - 48), kLabelColour, party_no_party_text(c.texts));
    } else {
        for (std::uint64_t i = first; i < end; ++i) draw_member_row(p, static_cast<std::size_t>(i), first);
    }
    const std::size_t n = std::min(party.members.size(), kPartyShownMembers);
    if (n > p.f.rows) draw_scroll_bar(p, first, n);
    if (party.in_party()) {
        if (party.leader_id == c.state.own_id) {
            draw_bottom_button(p, "PARTY_INFO_BAN_BUTTON", 5);
            draw_bottom_button(p, "PARTY_INFO_DELEGATE_BUTTON", 6);
            draw_bottom_button(p, "PARTY_INFO_RELEASE_PARTY_BUTTON", 3);
        } else {
            draw_bottom_button(p, "PARTY_INFO_WITHDRAW_BUTTON", 8);
        }
    }
    if (party.open_drop_down) {
        const bool money = *party.open_drop_down == 1;
        const ui::UiRect r = party_combo_list_rect(c.config, p.f, money);
        ui::push_sprite_quad(list, "", r, ui::ltrb(0, 0, 1, 1), 0xFF000000u);
        std::array<std::string, kComboRows> items;
        for (std::uint32_t k = 0; k < kComboRows; ++k) items[k] = party_rule_text(c.texts, money, k);
        ui::draw_combo_list(list, c.config, c.fonts, r, p.f.scale, p.small, items, 0, kComboRows, p.px, p.py);
    }
}

}  // namespace vanto::social
