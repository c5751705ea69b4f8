// The party finder's layout and drawing: the HUD button with its badge, the
// window with its area list, result slots and page row, and the join prompt.
// The input uses the same layout, so clicks and pictures always agree.
#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "land/maps_list.hpp"
#include "social/party_finder.hpp"
#include "social/party_rects.hpp"
#include "social/social_text.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::social {

namespace {

constexpr std::uint32_t kButtonFill = 0xF02A2F33, kButtonBorder = 0xFFB0955F;
constexpr std::uint32_t kPressedFill = 0xF0463A22, kPressedBorder = 0xFFD5B479;
constexpr std::uint32_t kDisabledFill = 0xE0161819, kDisabledBorder = 0xFF45494B;
constexpr std::uint32_t kButtonText = 0xFFE9E4D8, kDisabledText = 0xFFA8ACAC;
constexpr std::uint32_t kGold = 0xFFD5B479, kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kFinderFill = 0xF0121619, kWindowBorder = 0xFF514532;
constexpr std::uint32_t kTitleFill = 0xFF1E2327;
constexpr std::uint32_t kHeaderFill = 0xFF1A1E22, kHeaderBorder = 0xFF5A5040;
constexpr std::uint32_t kFrameFill = 0xC00A0C0E, kFrameBorder = 0xFF3A3F44;
constexpr std::string_view kFinderImage = "@party-finder.png";
constexpr std::string_view kPanelImage = "@field-npc.png";

enum class Look { normal, pressed, disabled };

void draw_button(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& r, Look look, std::uint32_t size,
                 std::string_view text, std::uint32_t text_colour) {
    switch (look) {
        case Look::normal: ui::push_bordered_rect(list, r, kButtonFill, kButtonBorder); break;
        case Look::pressed: ui::push_bordered_rect(list, r, kPressedFill, kPressedBorder); break;
        case Look::disabled: ui::push_bordered_rect(list, r, kDisabledFill, kDisabledBorder); break;
    }
    ui::push_text_in_rect(list, fonts, size, r, text_colour, text);
}

std::string text_or(const data::GameTextTable* texts, std::string_view key, std::size_t index,
                    std::string_view fallback) {
    return texts ? ui::game_text_or_default(*texts, key, index, fallback) : std::string(fallback);
}

std::string_view option_name(std::uint32_t option, bool money) {
    static constexpr std::array<std::string_view, 4> kItem = {"Killer", "Free", "Leader", "Alternate"};
    static constexpr std::array<std::string_view, 4> kMoney = {"Killer", "Free", "Leader", "Even Share"};
    if (option >= 4) return "?";
    return money ? kMoney[option] : kItem[option];
}

std::string option_text(const data::GameTextTable* texts, std::uint32_t option, bool money) {
    if (option >= 4) return "?";
    return text_or(texts, money ? "PARTY_MODAL_MONEY_OPTION" : "PARTY_MODAL_ITEM_OPTION", option,
                   option_name(option, money));
}

std::string_view map_name(const game::GameState& state, std::uint32_t map_id) {
    const land::MapEntry* e = land::find_map_entry(state.map_list, land::MapId{map_id});
    if (!e) e = land::find_map_entry(state.map_list, land::MapId::from_parts(static_cast<std::uint16_t>(map_id), 0));
    return e ? std::string_view(e->map_name) : std::string_view();
}

std::string area_name(const game::GameState& state, const data::GameTextTable* texts, std::size_t k) {
    const FinderArea& a = kFinderAreaTable[k];
    std::string builtin;
    if (!a.name.empty()) builtin = a.name;
    else {
        builtin = std::string(map_name(state, *a.map));
        if (builtin.empty()) builtin = fmt::format("Map {}", *a.map);
    }
    return text_or(texts, "PARTYFINDER_AREAS", k, builtin);
}

std::string_view as_view(const fmt::memory_buffer& b) { return {b.data(), b.size()}; }

// The texts drawn from the game's files, looked up again only when the text
// table, the game state or what names the areas changed; the shown people
// are composed again then too (their school name is such a text).
const FinderDrawnTexts::Words& finder_words(const PartyFinderState& f, const game::GameState& state,
                                            const data::GameTextTable* texts) {
    FinderDrawnTexts& d = f.drawn;
    FinderDrawnTexts::Words& w = d.words;
    if (w.made && w.texts == texts && w.state == &state && w.logic == state.logic.get() &&
        w.maps == state.map_list.size())
        return w;
    w.made = true;
    w.texts = texts;
    w.state = &state;
    w.logic = state.logic.get();
    w.maps = state.map_list.size();
    w.leader_label = text_or(texts, "PARTYFINDER_SLOT", 0, "Leader") + ": ";
    w.map_label = text_or(texts, "PARTYFINDER_SLOT", 1, "Party Map") + ": ";
    w.item_label = text_or(texts, "PARTYFINDER_SLOT", 2, "Item") + ":";
    w.money_label = "/" + text_or(texts, "PARTYFINDER_SLOT", 3, "Money") + ":";
    w.members_label = text_or(texts, "PARTYFINDER_SLOT", 4, "Members");
    w.join = text_or(texts, "PARTYFINDER_SLOT", 5, "Join");
    w.search_party = text_or(texts, "PARTYFINDER_WINDOW", 0, "Search Party");
    w.search_result = text_or(texts, "PARTYFINDER_WINDOW", 1, "Search Result");
    w.prompt_line = text_or(texts, "PARTYREQUEST_MODAL", 2, "Player wants to join your party");
    w.name_label = text_or(texts, "PARTYREQUEST_MODAL", 0, "Name") + ": ";
    w.level_label = text_or(texts, "PARTYREQUEST_MODAL", 1, "Level") + ": ";
    w.ok = text_or(texts, "PARTYFINDER_SLOT", 6, "OK");
    w.cancel = text_or(texts, "PARTYFINDER_SLOT", 7, "Cancel");
    for (std::size_t k = 0; k < kFinderAreas; ++k) w.areas[k] = area_name(state, texts, k);
    for (std::uint32_t o = 0; o < 4; ++o) {
        w.item_options[o] = option_text(texts, o, false);
        w.money_options[o] = option_text(texts, o, true);
    }
    for (FinderDrawnTexts::Person& p : d.slots) p.made = false;
    d.prompt.made = false;
    return w;
}

// A shown person's marked name and "classes / school" line, composed again
// only when the person shown there changed.
const FinderDrawnTexts::Person& finder_person(FinderDrawnTexts::Person& p, const game::GameState& state,
                                              const data::GameTextTable* texts, std::string_view name,
                                              std::uint32_t class_mask, std::uint16_t school) {
    if (p.made && p.name == name && p.class_mask == class_mask && p.school == school) return p;
    p.made = true;
    p.name.assign(name);
    p.class_mask = class_mask;
    p.school = school;
    p.marked_name.assign(ui::kUntranslatedMark).append(name);
    p.classes_and_school = format_class_mask(class_mask) + " / " + finder_school_name(state, texts, school);
    return p;
}

std::string_view option_shown(const std::array<std::string, 4>& options, std::uint32_t option) {
    return option < options.size() ? std::string_view(options[option]) : std::string_view("?");
}

float text_width(ui::FontCell& fonts, std::uint32_t size, std::string_view text) {
    const std::size_t style = ui::game_text_style(fonts, size);
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

std::string_view school_letters(std::uint16_t school) {
    static constexpr std::array<std::string_view, 3> kLetters = {"SG", "MP", "PH"};
    return school < kLetters.size() ? kLetters[school] : std::string_view("?");
}

// The cfg control's picture over the rectangle; false when the control is missing.
bool draw_control(ui::UiDrawList& list, const ui::UiConfig* config, std::string_view id, const ui::UiRect& r) {
    if (!config) return false;
    const ui::ControlCfg* c = ui::find_ui_control(*config, id);
    if (!c) return false;
    ui::push_sprite_quad(list, c->texture, r, c->texture_rect, kWhite);
    return true;
}

void draw_page_button(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiConfig* config, const ui::UiRect& r,
                      bool enabled, bool pressed, bool next, std::uint32_t size) {
    if (enabled) {
        const std::string_view id = next ? (pressed ? "PARTYFINDER_NEXT_PAGE_BUTTON_F" : "PARTYFINDER_NEXT_PAGE_BUTTON")
                                         : (pressed ? "PARTYFINDER_PRE_PAGE_BUTTON_F" : "PARTYFINDER_PRE_PAGE_BUTTON");
        if (draw_control(list, config, id, r)) return;
    }
    const Look look = !enabled ? Look::disabled : pressed ? Look::pressed : Look::normal;
    draw_button(list, fonts, r, look, size, next ? ">" : "<", enabled ? kButtonText : kDisabledText);
}

void draw_slot(ui::UiDrawList& list, const PartyFinderState& f, const game::GameState& state, const FinderLook& look,
               const PartyFinderLayout& l, const FinderOwn& own, std::size_t i, const PartyListing& p) {
    ui::FontCell& fonts = *look.fonts;
    const ui::UiRect& r = l.slots[i];
    const FinderDrawnTexts::Words& words = finder_words(f, state, look.texts);
    const FinderDrawnTexts::Person& person =
        finder_person(f.drawn.slots[i], state, look.texts, p.leader_name, p.class_mask, p.school);
    const bool selected = f.selected_slot == i;
    ui::push_bordered_rect(list, r, selected ? 0xF02A2416 : 0xF014181B, selected ? 0xFFD5B479 : 0xFF4A4236);
    const std::uint32_t t = l.text_size;
    const float k = r.width / 267.0f;
    const float lh = l.touch ? (r.height - 8.0f) / 5.0f : r.width * 18.0f / 267.0f;
    const auto line = [&](int n) {
        float right = r.left + 184.0f * k;
        if (l.touch) right = n < 2 ? r.right - 60.0f * l.s - 16.0f : r.right - 74.0f * l.s - 12.0f;
        const float x = r.left + 6.0f;
        return ui::xywh(x, r.top + 4.0f + static_cast<float>(n) * lh, std::max(10.0f, right - x), lh);
    };
    draw_label_value_text(list, fonts, t, line(0), words.leader_label, person.marked_name, 0xFFADFF2F);
    ui::push_text_vcentered(list, fonts, t, line(1), kWhite, person.classes_and_school);
    draw_label_value_text(list, fonts, t, line(2), words.map_label, map_name(state, p.map_id), 0xFFFF4500);
    {
        ui::UiRect row = line(3);
        const std::string_view pieces[4] = {words.item_label, option_shown(words.item_options, p.item_option),
                                            words.money_label, option_shown(words.money_options, p.money_option)};
        for (int n = 0; n < 4; ++n) {
            ui::push_text_vcentered(list, fonts, t, row, n % 2 ? 0xFFFFD700 : kWhite, pieces[n]);
            const float w = text_width(fonts, t, pieces[n]);
            row = label_value_rect(row, w);
        }
    }
    fmt::memory_buffer members;
    fmt::format_to(std::back_inserter(members), "{}: {}/{}", words.members_label, p.member_count, kFinderMaxMembers);
    ui::push_text_vcentered(list, fonts, t, line(4), kWhite, as_view(members));
    ui::UiRect logo, cls;
    if (l.touch) {
        logo = ui::xywh(r.right - 60.0f * l.s - 10.0f, r.top + 6.0f, 30.0f * l.s, 30.0f * l.s);
        cls = ui::xywh(r.right - 30.0f * l.s - 6.0f, r.top + 6.0f, 30.0f * l.s, 30.0f * l.s);
    } else {
        logo = ui::xywh(r.right - 37.0f * k, r.top + 5.0f * k, 30.0f * k, 30.0f * k);
        cls = ui::xywh(r.right - 37.0f * k, r.top + 37.0f * k, 30.0f * k, 30.0f * k);
    }
    draw_school_and_class_icons(list, look.config, "PARTYFINDER", p.school, p.class_mask, logo, cls, fonts);
    if (own.in_party || p.leader_id == own.id) return;
    const ui::UiRect join = finder_join_rect(l, r);
    if (party_asked(f, p.party_id)) {
        ui::push_text_in_rect(list, fonts, t, join, kDisabledText, "Asked");
        return;
    }
    const bool pressed = f.pressed.target == FinderTarget::join && f.pressed.index == i;
    draw_button(list, fonts, join, pressed ? Look::pressed : Look::normal, t, words.join, kButtonText);
}

void draw_window(ui::UiDrawList& list, const PartyFinderState& f, const game::GameState& state,
                 const FinderLook& look, std::uint32_t w, std::uint32_t h, bool touch) {
    ui::FontCell& fonts = *look.fonts;
    const PartyFinderLayout l = party_finder_layout(w, h, touch);
    const std::uint32_t t = l.text_size;
    const FinderOwn own = finder_own(state);
    const FinderDrawnTexts::Words& words = finder_words(f, state, look.texts);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (touch) ui::push_quad_command(list, ui::xywh(0, 0, fw, fh), 0xB0000000);
    ui::push_sprite_quad(list, kPanelImage, l.window, ui::xywh(0, 0, 1, 1), kWhite);
    ui::push_bordered_rect(list, l.window, kFinderFill, kWindowBorder);
    // Title bar.
    ui::push_quad_command(list, ui::ltrb(l.title.left + 1, l.title.top + 1, l.title.right - 1, l.title.bottom),
                          kTitleFill);
    const float icon = l.title.height - 6.0f;
    ui::push_sprite_quad(list, kFinderImage, ui::xywh(l.title.left + 6, l.title.top + 3, icon, icon),
                         ui::xywh(0, 0, 1, 1), kWhite);
    ui::push_text_vcentered(list, fonts, t + 2,
                            ui::xywh(l.title.left + 6 + icon + 8, l.title.top, l.title.width - 120, l.title.height),
                            kGold, kFinderTitle);
    ui::push_bordered_rect(list, l.close_box, 0xFF2A2F33, kWindowBorder);
    ui::push_text_in_rect(list, fonts, t + 1, l.close_box, kButtonText, "X");
    // Area column.
    ui::push_bordered_rect(list, l.area_header, kHeaderFill, kHeaderBorder);
    ui::push_text_in_rect(list, fonts, t, l.area_header, kWhite, words.search_party);
    ui::push_bordered_rect(list, ui::ltrb(l.area_header.left, l.area_header.bottom, l.area_header.right, l.search.top - 4),
                           kFrameFill, kFrameBorder);
    {
        ui::UiDrawList& rows = f.drawn.area_rows;
        rows.clear();
        const float rw = finder_area_row_width(l);
        for (std::size_t k = 0; k < kFinderAreas; ++k) {
            const ui::UiRect row = ui::xywh(l.area_list.left,
                                            l.area_list.top + static_cast<float>(k) * l.row_height - f.area_scroll, rw,
                                            l.row_height);
            if (row.bottom < l.area_list.top || row.top > l.area_list.bottom) continue;
            const bool selected = f.selected_area == k;
            const bool hovered = !touch && !selected && ui::rect_contains_inclusive(row, f.pointer[0], f.pointer[1]);
            if (selected) {
                ui::push_quad_command(rows, row, 0x606A4A1A);
                ui::push_quad_command(rows, ui::xywh(row.left, row.top, 3, row.height), kGold);
            } else if (hovered) {
                ui::push_quad_command(rows, row, 0x30FFFFFF);
            }
            ui::push_text_vcentered(rows, fonts, t, ui::xywh(l.area_list.left + 8, row.top, rw - 10, row.height),
                                    selected || hovered ? 0xFFFFA500 : kWhite, words.areas[k]);
            if (touch)
                ui::push_quad_command(rows, ui::xywh(l.area_list.left + 4, row.bottom - 1, rw - 8, 1), 0x40FFFFFF);
        }
        ui::clip_draw_list(rows, fonts, l.area_list);
        list.insert(list.end(), rows.begin(), rows.end());
    }
    const float hlist = l.area_list.height;
    const float over = static_cast<float>(kFinderAreas) * l.row_height - hlist;
    if (over > 0) {
        const float m = std::min(l.s, 1.2f);
        ui::push_quad_command(list, ui::xywh(l.area_list.right - 8 * m, l.area_list.top, 6 * m, hlist), 0x60000000);
        const float thumb = std::max(16.0f, hlist * hlist / (hlist + over));
        const float y = l.area_list.top + (f.area_scroll / over) * (hlist - thumb);
        ui::push_quad_command(list, ui::xywh(l.area_list.right - 8 * m, y, 6 * m, thumb), 0xC08A7650);
    }
    // Search.
    const bool search_pressed = f.pressed.target == FinderTarget::search;
    const Look search_look = search_pressed ? Look::pressed : f.search_state == 1 ? Look::disabled : Look::normal;
    draw_button(list, fonts, l.search, search_look, t + 1, "Search",
                f.search_state == 1 ? kDisabledText : kButtonText);
    // Results.
    ui::push_bordered_rect(list, l.results_header, kHeaderFill, kHeaderBorder);
    ui::push_text_in_rect(list, fonts, t, l.results_header, kWhite, words.search_result);
    const ui::UiRect results_frame =
        ui::ltrb(l.results_header.left, l.results_header.bottom, l.results_header.right, l.search.top - 4);
    ui::push_bordered_rect(list, results_frame, kFrameFill, kFrameBorder);
    const auto [first, count] = finder_page_span(f, l.slot_count);
    std::string_view status;
    if (f.search_state == 1) status = kFinderSearchingText;
    else if (f.error_text) status = *f.error_text;
    else if (count == 0) status = kFinderNoPartyText;
    if (!status.empty()) ui::push_text_in_rect(list, fonts, t + 1, results_frame, kDisabledText, status);
    for (std::size_t i = 0; i < count; ++i) draw_slot(list, f, state, look, l, own, i, f.results[first + i]);
    // Page row.
    const std::size_t pages = finder_pages(f.results.size(), l.slot_count);
    const std::uint64_t page = std::max<std::uint64_t>(f.page, 1);
    draw_page_button(list, fonts, look.config, l.previous_page, page > 1,
                     f.pressed.target == FinderTarget::previous_page, false, t + 1);
    fmt::memory_buffer page_text;
    fmt::format_to(std::back_inserter(page_text), "{}/{}", page, pages);
    ui::push_text_in_rect(list, fonts, t + 1, l.page_label, kWhite, as_view(page_text));
    draw_page_button(list, fonts, look.config, l.next_page, page < pages, f.pressed.target == FinderTarget::next_page,
                     true, t + 1);
    if (own.in_party)
        ui::push_text_vcentered(list, fonts, t,
                                ui::ltrb(l.results_header.left, l.previous_page.top, l.previous_page.left - 8,
                                         l.previous_page.bottom),
                                kDisabledText, kFinderInPartyText);
}

void draw_prompt(ui::UiDrawList& list, const PartyFinderState& f, const game::GameState& state,
                 const FinderLook& look, std::uint32_t w, std::uint32_t h, bool touch) {
    ui::FontCell& fonts = *look.fonts;
    const JoinPromptLayout pl = join_prompt_layout(w, h, touch);
    const JoinRequestPrompt& q = *f.pending_request;
    const FinderDrawnTexts::Words& words = finder_words(f, state, look.texts);
    const FinderDrawnTexts::Person& person =
        finder_person(f.drawn.prompt, state, look.texts, q.name, q.class_mask, q.school);
    const float p = pl.p;
    const ui::UiRect& r = pl.prompt;
    ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), 0x80000000);
    ui::push_sprite_quad(list, kPanelImage, r, ui::xywh(0, 0, 1, 1), kWhite);
    ui::push_bordered_rect(list, r, kFinderFill, kGold);
    ui::push_quad_command(list, ui::ltrb(r.left + 1, r.top + 1, r.right - 1, r.top + 24 * p), kTitleFill);
    ui::push_text_vcentered(list, fonts, touch ? 12 : 10, ui::xywh(r.left + 8, r.top, r.width - 16, 24 * p), kGold,
                            kFinderTitle);
    const std::uint32_t body = touch ? 11 : 9;
    ui::push_text_in_rect(list, fonts, body, ui::xywh(r.left + 3 * p, r.top + 30 * p, 261 * p, 24 * p), kWhite,
                          words.prompt_line);
    const auto row = [&](float y) { return ui::xywh(r.left + 13 * p, r.top + y * p, 186 * p, 20 * p); };
    draw_label_value_text(list, fonts, body, row(66), words.name_label, person.marked_name, 0xFFADFF2F);
    fmt::memory_buffer level;
    fmt::format_to(std::back_inserter(level), "{}", q.level);
    draw_label_value_text(list, fonts, body, row(86), words.level_label, as_view(level), 0xFFFFD700);
    ui::push_text_vcentered(list, fonts, body, row(106), kWhite, person.classes_and_school);
    draw_school_and_class_icons(list, look.config, "PARTYREQUEST", q.school, q.class_mask,
                                ui::xywh(r.left + 226 * p, r.top + 66 * p, 30 * p, 30 * p),
                                ui::xywh(r.left + 226 * p, r.top + 100 * p, 30 * p, 30 * p), fonts);
    const bool ok_pressed = f.pressed.target == FinderTarget::prompt_ok;
    const bool cancel_pressed = f.pressed.target == FinderTarget::prompt_cancel;
    draw_button(list, fonts, pl.ok, ok_pressed ? Look::pressed : Look::normal, body, words.ok, kButtonText);
    draw_button(list, fonts, pl.cancel, cancel_pressed ? Look::pressed : Look::normal, body, words.cancel,
                kButtonText);
}

}  // namespace

PartyFinderLayout party_finder_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    PartyFinderLayout l;
    l.touch = touch;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    if (!touch) {
        const float s = std::max(0.6f, std::min(std::clamp(H / 620.0f, 1.0f, 1.4f), (W - 20.0f) / 770.0f));
        l.s = s;
        const float L = std::floor((W - 770 * s) / 2), T = std::floor((H - 512 * s) / 2);
        l.window = ui::xywh(L, T, 770 * s, 512 * s);
        l.title = ui::xywh(L, T, 770 * s, 26 * s);
        l.close_box = ui::xywh(l.window.right - 30 * s, T + 3 * s, 24 * s, 20 * s);
        l.area_header = ui::xywh(L + 5 * s, T + 44 * s, 210 * s, 20 * s);
        l.area_list = ui::xywh(L + 10 * s, T + 66 * s, 202 * s, 390 * s);
        l.search = ui::xywh(L + 5 * s, T + 463 * s, 210 * s, 42 * s);
        l.results_header = ui::xywh(L + 220 * s, T + 44 * s, 545 * s, 20 * s);
        static constexpr float kRows[4] = {68, 166, 264, 362};
        for (std::size_t i = 0; i < 8; ++i)
            l.slots[i] = ui::xywh(L + (i % 2 ? 494 : 225) * s, T + kRows[i / 2] * s, 267 * s, 95 * s);
        l.slot_count = 8;
        l.previous_page = ui::xywh(L + 436 * s, T + 472 * s, 26 * s, 22 * s);
        l.page_label = ui::xywh(L + 466 * s, T + 472 * s, 56 * s, 22 * s);
        l.next_page = ui::xywh(L + 526 * s, T + 472 * s, 26 * s, 22 * s);
        l.text_size = s > 1.15f ? 10 : 9;
        l.row_height = 19 * s;
        return l;
    }
    const float s = std::clamp(H / 420.0f, 1.0f, 1.5f);
    l.s = s;
    l.window = ui::xywh(8, 8, W - 16, H - 16);
    l.title = ui::xywh(8, 8, W - 16, 40 * s);
    l.close_box = ui::xywh(W - 8 - 46 * s, 8 + 3 * s, 42 * s, 34 * s);
    const float a = std::clamp(0.27f * (W - 16), 150.0f, 260.0f);
    l.area_header = ui::xywh(16, l.title.bottom + 6, a, 24 * s);
    const float B = H - 8 - 44 * s - 2;
    l.area_list = ui::xywh(16, l.area_header.bottom + 4, a, std::max(0.0f, B - l.area_header.bottom - 10));
    l.search = ui::xywh(16, B, a, 44 * s - 6);
    const float x0 = a + 26, rw = W - 16 - x0;
    l.results_header = ui::xywh(x0, l.area_header.top, rw, 24 * s);
    const float top = l.area_header.bottom + 6;
    const float pitch = 92 * s + 6;
    const std::size_t rows = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(1.0f, std::floor((B - top + 6) / pitch))), 1, kFinderMaxSlots / 2);
    const float sw = (rw - 6) / 2;
    for (std::size_t i = 0; i < rows * 2; ++i)
        l.slots[i] = ui::xywh(i % 2 ? x0 + sw + 6 : x0, top + static_cast<float>(i / 2) * pitch, sw, 92 * s);
    l.slot_count = rows * 2;
    const float fz = 38 * s, c = x0 + rw / 2, yp = B + (44 * s - 6 - fz) / 2;
    l.previous_page = ui::xywh(c - 1.5f * fz - 8, yp, fz, fz);
    l.page_label = ui::xywh(c - 0.5f * fz, yp, fz, fz);
    l.next_page = ui::xywh(c + 0.5f * fz + 8, yp, fz, fz);
    l.text_size = 11;
    l.row_height = 34 * s;
    return l;
}

ui::UiRect finder_join_rect(const PartyFinderLayout& l, const ui::UiRect& slot) {
    if (l.touch) return ui::xywh(slot.right - 74 * l.s - 6, slot.bottom - 30 * l.s - 6, 74 * l.s, 30 * l.s);
    const float k = slot.width / 267.0f;
    return ui::xywh(slot.left + 206 * k, slot.top + 72 * k, 57 * k, 19 * k);
}

float finder_area_row_width(const PartyFinderLayout& l) { return l.area_list.width - 12 * std::min(l.s, 1.2f); }

JoinPromptLayout join_prompt_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    JoinPromptLayout pl;
    const float p = touch ? std::clamp(H / 420.0f, 1.25f, 1.8f) : std::clamp(H / 620.0f, 1.0f, 1.4f);
    pl.p = p;
    const float ph = 180 * p, pw = std::min(267 * p, W - 16);
    pl.prompt = ui::xywh(std::floor((W - pw) / 2), std::floor((H - ph) / 2), pw, ph);
    const float bw = touch ? 90 : 64, bh = touch ? 26 : 18;
    const float top = pl.prompt.top + (180 - bh - 10) * p;
    pl.ok = ui::xywh(pl.prompt.left + (133.5f - bw - 6) * p, top, bw * p, bh * p);
    pl.cancel = ui::xywh(pl.prompt.left + 139.5f * p, top, bw * p, bh * p);
    return pl;
}

std::string finder_school_name(const game::GameState& state, const data::GameTextTable* texts, std::uint16_t school) {
    std::string builtin = "Campus";
    if (state.logic && school < state.logic->constants.school_names.size())
        builtin = state.logic->constants.school_names[school];
    return text_or(texts, "ACADEMY_NAME", school, builtin);
}

void draw_school_and_class_icons(ui::UiDrawList& list, const ui::UiConfig* config, std::string_view prefix,
                                 std::uint16_t school, std::uint32_t class_mask, const ui::UiRect& logo,
                                 const ui::UiRect& class_rect, ui::FontCell& fonts) {
    // The control names are made in place: the icons are looked up every frame.
    fmt::memory_buffer id;
    fmt::format_to(std::back_inserter(id), "{}_SCHOOL_LOGO_{}", prefix, school);
    if (!draw_control(list, config, as_view(id), logo)) {
        ui::push_bordered_rect(list, logo, 0xFF20252A, kWindowBorder);
        ui::push_text_in_rect(list, fonts, 8, logo, kGold, school_letters(school));
    }
    const int bit = class_mask == 0 ? 0 : std::countr_zero(class_mask);
    id.clear();
    fmt::format_to(std::back_inserter(id), "{}_CLASS_IMAGE{}", prefix, bit);
    if (!draw_control(list, config, as_view(id), class_rect))
        ui::push_bordered_rect(list, class_rect, 0xFF20252A, kWindowBorder);
}

void draw_party_finder_window(ui::UiDrawList& list, const PartyFinderState& f, const game::GameState& state,
                              const FinderLook& look, std::uint32_t w, std::uint32_t h, bool touch) {
    if (!look.fonts) return;
    if (f.open) draw_window(list, f, state, look, w, h, touch);
    if (f.pending_request) draw_prompt(list, f, state, look, w, h, touch);
}

void draw_party_finder_button(ui::UiDrawList& list, const PartyFinderState& f, const ui::UiRect& button) {
    ui::push_sprite_quad(list, kFinderImage, button, ui::xywh(0, 0, 1, 1),
                         f.open || f.button_held ? 0xFFFFF0C8 : kWhite);
    if (f.pending_request)
        ui::push_bordered_rect(list, ui::xywh(button.right - 14, button.top - 6, 18, 18), 0xFFB23A1E, 0xFFFFD27A);
}

}  // namespace vanto::social
