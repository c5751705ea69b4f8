#include "gm/gm_summon.hpp"

#include "gm/gm_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "data/text.hpp"
#include "data/text_case.hpp"
#include "game/reply_records.hpp"
#include "platform/secret.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/window_text.hpp"

namespace vanto::gm {

namespace {

using namespace gm_text;

constexpr float kRowPitch = 40.0f;
constexpr float kRowHeight = 38.0f;
constexpr std::uint32_t kGrey = 0xFFA8ACACu;
constexpr std::string_view kSearchPlaceholder = "Search items by name, or \"mid sid\"  (e.g. potion, 25 3)";

bool is_separator(char c) { return c == ' ' || c == '_' || c == '-' || c == '/' || c == ','; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_ascii(std::string_view s) {
    return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}



void wipe_chars(std::vector<char32_t>& chars) {
    platform::wipe(std::span(reinterpret_cast<std::uint8_t*>(chars.data()), chars.capacity() * sizeof(char32_t)));
    chars.clear();
}

// The field's text from the entry's characters through its filter, into
// storage that is reused (the password's is kept large enough never to move).
void store_field(std::string& out, std::size_t field, const std::vector<char32_t>& chars) {
    out.clear();
    std::size_t n = 0;
    for (char32_t c : chars) {
        if (field == kGmSearchField) {
            if (n == kGmQueryMax) break;
        } else if (field == kGmQuantityField) {
            if (c < U'0' || c > U'9') continue;
            if (n == kGmQuantityMax) break;
        } else {
            if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) continue;
            if (n == kGmPasswordMax) break;
        }
        ui::append_utf8(out, c);
        ++n;
    }
}

// The entry's characters as UTF-8, for the field's live text: the password's
// first 40 at most, so its storage, reserved for 40, never moves.
void live_text(std::string& out, std::size_t field, const std::vector<char32_t>& chars) {
    out.clear();
    std::size_t n = 0;
    for (char32_t c : chars) {
        if (field == kGmPasswordField && n == kGmPasswordMax) break;
        ui::append_utf8(out, c);
        ++n;
    }
}

// The entry takes the field's text; for the password its storage is reserved
// at the limit and typing stops there, so the characters never move.
void load_entry(ui::EditState& entry, std::size_t field, std::string_view text) {
    const bool password = field == kGmPasswordField;
    if (password && entry.characters.capacity() < kGmPasswordMax) {
        wipe_chars(entry.characters);
        entry.characters.reserve(kGmPasswordMax);
    }
    entry.limit = password ? kGmPasswordMax : SIZE_MAX;
    entry.characters.clear();
    for (std::size_t pos = 0; pos < text.size();)
        entry.characters.push_back(static_cast<char32_t>(data::next_code_point(text, pos)));
    entry.caret = entry.characters.size();
    entry.composition.clear();
}

void end_entry(GmSummonState& s, ui::EditState* entry) {
    // The entry is the chat's and the other windows' too: it is touched only
    // while one of these fields holds it.
    if (!s.fields.editing) return;
    const bool password = s.fields.focused == kGmPasswordField;
    s.fields.editing = false;
    if (password) platform::wipe(s.edit_text);
    s.edit_text.clear();
    s.fields.edit_buffer = {};
    if (!entry) return;
    // The buffer held the password: nothing of it stays in its storage.
    if (password) wipe_chars(entry->characters);
    entry->limit = SIZE_MAX;
    entry->active = false;
    entry->composition.clear();
    entry->submitted = false;
}

// Main id, then sub id.
std::uint32_t order_key(std::uint32_t id) { return (id & 0xFFFFu) << 16 | id >> 16; }

// Every word inside the lower-case name.
bool name_matches(std::string_view name, std::span<const std::string_view> words, std::string& lowered) {
    std::string_view hay = name;
    if (!is_ascii(name)) {
        lowered = data::to_lower_full(name);
        hay = lowered;
    }
    for (std::string_view w : words) {
        const auto it = std::search(hay.begin(), hay.end(), w.begin(), w.end(),
                                    [](char a, char b) { return ascii_lower(a) == b; });
        if (it == hay.end()) return false;
    }
    return true;
}

std::uint32_t read_count(std::string_view quantity) {
    std::uint32_t v = 0;
    const auto r = std::from_chars(quantity.data(), quantity.data() + quantity.size(), v);
    if (r.ec != std::errc{} || r.ptr != quantity.data() + quantity.size() || v < 1) return 1;
    return v;
}

}  // namespace

GmSummonState::GmSummonState() {
    // The password never moves to a larger buffer, so no copy of it is left behind.
    fields.stored[kGmPasswordField].reserve(kGmPasswordMax * 4);
    edit_text.reserve(kGmPasswordMax * 4);
}

GmSummonLayout gm_summon_layout(const ui::UiRect& c) {
    GmSummonLayout l;
    l.search = ui::ltrb(c.left, c.top, c.right, c.top + 34);
    l.list = ui::ltrb(c.left, c.top + 40, c.right, c.bottom - 46);
    const float bt = c.bottom - 40;
    l.bar = ui::ltrb(c.left, bt, c.right, bt + 38);
    l.selection = ui::ltrb(c.left, bt, c.right - 330, bt + 38);
    l.quantity = ui::ltrb(c.right - 322, bt, c.right - 242, bt + 38);
    l.password = ui::ltrb(c.right - 236, bt, c.right - 126, bt + 38);
    l.summon = ui::ltrb(c.right - 120, bt, c.right, bt + 38);
    return l;
}

void gm_search_box_input(GmSummonState& s, const std::vector<char32_t>& characters) {
    if (!s.fields.editing || s.fields.focused >= ui::kGmFieldCount) return;
    store_field(s.fields.stored[s.fields.focused], s.fields.focused, characters);
}

void focus_gm_field(GmSummonState& s, ui::EditState& entry, std::size_t field) {
    if (s.fields.editing) {
        gm_search_box_input(s, entry.characters);
        // Leaving the password: its characters go from the entry's storage.
        if (s.fields.focused == kGmPasswordField && field != kGmPasswordField) {
            wipe_chars(entry.characters);
            platform::wipe(s.edit_text);
        }
    }
    s.fields.editing = true;
    s.fields.focused = field;
    load_entry(entry, field, s.fields.stored[field]);
    entry.active = true;
    entry.submitted = false;
    live_text(s.edit_text, field, entry.characters);
    s.fields.edit_buffer = s.edit_text;
}

void end_gm_field(GmSummonState& s, ui::EditState* entry) {
    if (s.fields.editing && entry) gm_search_box_input(s, entry->characters);
    end_entry(s, entry);
}

void wipe_gm_password(GmSummonState& s, ui::EditState* entry) {
    platform::wipe(s.fields.stored[kGmPasswordField]);
    s.fields.stored[kGmPasswordField].reserve(kGmPasswordMax * 4);
    if (s.fields.editing && s.fields.focused == kGmPasswordField) {
        platform::wipe(s.edit_text);
        s.fields.edit_buffer = s.edit_text;
        if (entry) {
            wipe_chars(entry->characters);
            entry->caret = 0;
        }
    }
}

void refresh_gm_search(GmSummonState& s, const GmItemTable& items) {
    const std::string_view typed = s.query();
    if (s.cached_query && *s.cached_query == typed) return;
    ++s.searches;
    s.results.clear();
    std::string q(data::trim_white_space(typed));
    q = is_ascii(q) ? std::string(q) : data::to_lower_full(q);
    std::ranges::transform(q, q.begin(), ascii_lower);
    std::array<std::uint16_t, 2> numbers{};
    std::size_t count = 0;
    bool numeric = !q.empty();
    for (char c : q) numeric = numeric && (is_digit(c) || is_separator(c));
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < q.size();) {
        if (is_digit(q[i])) {
            std::size_t j = i;
            while (j < q.size() && is_digit(q[j])) ++j;
            std::uint32_t v = 0;
            const auto r = std::from_chars(q.data() + i, q.data() + j, v);
            if (r.ec == std::errc{} && v <= 0xFFFF && count < numbers.size()) numbers[count++] = static_cast<std::uint16_t>(v);
            i = j;
        } else {
            ++i;
        }
    }
    if (!numeric) {
        const std::string_view v = q;
        for (std::size_t i = 0; i < v.size();) {
            while (i < v.size() && is_separator(v[i])) ++i;
            const std::size_t start = i;
            while (i < v.size() && !is_separator(v[i])) ++i;
            if (i > start) words.push_back(v.substr(start, i - start));
        }
    }
    if (!q.empty() && (!numeric || count > 0)) {
        std::string lowered;
        const std::vector<std::uint32_t>& ids = items.ids();
        const auto& records = items.records();
        for (std::size_t k = 0; k < records.size(); ++k) {
            const std::uint32_t id = ids[k];
            bool hit = false;
            if (numeric)
                hit = (id & 0xFFFFu) == numbers[0] && (count < 2 || (id >> 16) == numbers[1]);
            else
                hit = name_matches(records[k].name, words, lowered);
            if (hit) s.results.push_back(id);
        }
        std::ranges::sort(s.results, {}, order_key);
    }
    s.shown = std::min(s.results.size(), kGmShownMax);
    s.cached_query = std::string(typed);
    s.list_scroll = 0;
}

std::uint32_t gm_stack_limit(const rules::ItemData& item) { return std::max<std::uint32_t>(item.max_stack, 1); }

std::size_t send_gm_item_summon(GmSummonState& s, const GmItemTable* items, game::GmToolState& status,
                                GmSender sender) {
    const auto say = [&status](std::string text, bool ok) {
        status.status_text = std::move(text);
        status.summon_succeeded = ok;
    };
    if (!s.selected) {
        say("Pick an item first.", false);
        return 0;
    }
    const rules::ItemData* item = items ? items->find(*s.selected) : nullptr;
    if (!item) return 0;
    std::string& password = s.fields.stored[kGmPasswordField];
    if (password.empty()) {
        say("Enter the item password.", false);
        return 0;
    }
    const std::uint32_t count = read_count(s.quantity());
    const std::uint32_t limit = gm_stack_limit(*item);
    std::size_t sent = 0;
    const auto send = [&](std::uint16_t amount) {
        GmBytes request = build_item_summon(*s.selected, amount, password);
        if (sender.send) sender.send(sender.owner, request);
        platform::wipe(std::span(request.data(), request.size()));
        ++sent;
    };
    std::string& quantity = s.fields.stored[kGmQuantityField];
    if (limit < 2) {
        const std::uint32_t n = std::min(count, kGmSingleMax);
        quantity = std::to_string(n);
        for (std::uint32_t i = 0; i < n; ++i) send(1);
        say(fmt::format("Summoning {} x {}\u2026", n, item->name), true);
    } else {
        const std::uint32_t amount = std::min(count, limit);
        quantity = std::to_string(amount);
        send(static_cast<std::uint16_t>(amount));
        say(fmt::format("Summoning {} x{}\u2026", item->name, amount), true);
    }
    return sent;
}

std::size_t search_gm_items(GmSummonState& s, ui::EditState* entry, const GmItemTable* items,
                            game::GmToolState& status, const GmSummonInput& in, GmSender sender) {
    std::size_t sent = 0;
    const auto summon = [&] {
        sent += send_gm_item_summon(s, items, status, sender);
        if (sent > 0) wipe_gm_password(s, entry);
    };
    if (s.fields.editing && entry) {
        gm_search_box_input(s, entry->characters);
        live_text(s.edit_text, s.fields.focused, entry->characters);
        s.fields.edit_buffer = s.edit_text;
        if (ui::enter_pressed(in.input) || in.submitted || entry->submitted) {
            const std::size_t field = s.fields.focused;
            end_gm_field(s, entry);
            if (field != kGmSearchField) summon();
        }
    }
    if (items) refresh_gm_search(s, *items);
    const GmSummonLayout l = gm_summon_layout(in.content);
    const float max_scroll = std::max(kRowPitch * static_cast<float>(s.shown) - l.list.height, 0.0f);
    const float px = static_cast<float>(in.input.cursor[0]), py = static_cast<float>(in.input.cursor[1]);
    if (in.input.wheel != 0 && ui::rect_contains_inclusive(l.list, px, py))
        s.list_scroll = std::clamp(s.list_scroll - 0.4f * static_cast<float>(in.input.wheel), 0.0f, max_scroll);
    if (ui::button_down(in.input.left) && in.moved && in.drag_active && in.drag_start_y >= l.list.top &&
        in.drag_start_y <= l.list.bottom && px >= l.list.left && px <= l.list.right)
        s.list_scroll = std::clamp(in.drag_start_y + in.scroll_at_drag - py, 0.0f, max_scroll);
    if (!in.released || in.moved) return sent;
    const auto inside_x = [px](const ui::UiRect& r) { return px >= r.left && px <= r.right; };
    const bool in_bar = py >= l.bar.top && py <= l.bar.top + 38;
    if (ui::rect_contains_inclusive(l.search, px, py)) {
        if (entry) focus_gm_field(s, *entry, kGmSearchField);
    } else if (in_bar && inside_x(l.quantity)) {
        if (entry) focus_gm_field(s, *entry, kGmQuantityField);
    } else if (in_bar && inside_x(l.password)) {
        if (entry) focus_gm_field(s, *entry, kGmPasswordField);
    } else if (in_bar && inside_x(l.summon)) {
        end_gm_field(s, entry);
        summon();
    } else {
        end_gm_field(s, entry);
        if (ui::rect_contains_inclusive(l.list, px, py)) {
            const auto row = static_cast<std::size_t>(std::floor((py - l.list.top + s.list_scroll) / kRowPitch));
            if (row < s.shown) {
                s.selected = s.results[row];
                if (s.quantity().empty()) s.fields.stored[kGmQuantityField] = "1";
            }
        }
    }
    return sent;
}

void draw_gm_summon_tab(ui::UiDrawList& list, ui::FontCell& fonts, const GmSummonState& s, const GmItemTable* items,
                        const game::GmToolState& status, const ui::UiRect& content) {
    const GmSummonLayout l = gm_summon_layout(content);
    const std::size_t s9 = ui::game_text_style(fonts, 9), s11 = ui::game_text_style(fonts, 11);
    const std::size_t s12 = ui::game_text_style(fonts, 12);
    ui::draw_gm_text_field(s.fields, list, fonts, l.search, kGmSearchField, kSearchPlaceholder, false);
    ui::push_quad_command(list, l.list, 0xA0080A0Cu);
    const auto find = [items](std::uint32_t id) { return items ? items->find(id) : nullptr; };
    if (s.shown == 0) {
        const bool blank = data::trim_white_space(s.query()).empty();
        push_text(list, ui::DrawString::kept(blank ? "Type to search the item list." : "No item matches."), s11,
                  content.left + 10, l.list.top + 10, kGrey);
    } else {
        // Only the rows in view are visited: a long list costs what it shows.
        const auto first = static_cast<std::size_t>(std::max(std::ceil(s.list_scroll / kRowPitch), 0.0f));
        for (std::size_t i = first; i < s.shown; ++i) {
            const float y = l.list.top + kRowPitch * static_cast<float>(i) - s.list_scroll;
            if (y + kRowHeight > l.list.bottom) break;
            if (y < l.list.top) continue;
            const std::uint32_t id = s.results[i];
            const rules::ItemData* item = find(id);
            if (!item) continue;
            const bool selected = s.selected == id;
            ui::push_quad_command(list, ui::ltrb(content.left, y, content.right, y + kRowHeight),
                                  selected ? 0xC0463A22u : i % 2 == 0 ? 0x70181C1Fu : 0x40181C1Fu);
            ui::push_item_icon(list, item->icon_sheet, rules::IconCell{item->icon_col, item->icon_row},
                               ui::ltrb(content.left + 4, y + 3, content.left + 36, y + 35), 0xFFFFFFFFu);
            push_text(list, ui::ellipsize_text_in_style(fonts, s11, item->name, content.width - 150), s11,
                      content.left + 44, y + 4, selected ? 0xFFD5B479u : 0xFFF2EEE4u);
            const std::uint32_t limit = gm_stack_limit(*item);
            const ui::DrawString pile = limit > 1 ? ui::format_draw_string("stack up to {}", limit) : ui::format_draw_string("single item");
            push_text(list, ui::DrawString(pile.view()), s9, content.left + 44, y + 22, kGrey);
            const ui::DrawString ids = ui::format_draw_string("{} {}", id & 0xFFFFu, id >> 16);
            const float w = ui::measure_window_text(fonts, s9, ids.view()).width;
            push_text(list, ui::DrawString(ids.view()), s9, content.right - w - 10, y + 13, 0xFF9CB8D0u);
        }
    }
    if (s.shown >= kGmShownMax) {
        const ui::DrawString note = ui::format_draw_string("first {} matches, type more to narrow", kGmShownMax);
        push_text(list, ui::DrawString(note.view()), s9, content.left + 6, l.list.bottom + 1, kGrey);
    }
    const float bt = l.bar.top, iw = l.selection.width;
    ui::push_bordered_rect(list, l.selection, 0xE01A1E21u, 0xFF514532u);
    if (const rules::ItemData* picked = s.selected ? find(*s.selected) : nullptr) {
        ui::push_item_icon(list, picked->icon_sheet, rules::IconCell{picked->icon_col, picked->icon_row},
                           ui::ltrb(content.left + 4, bt + 3, content.left + 36, bt + 35), 0xFFFFFFFFu);
        push_text(list, ui::ellipsize_text_in_style(fonts, s11, picked->name, iw - 48), s11, content.left + 42, bt + 4,
                  0xFFD5B479u);
    } else {
        push_text(list, ui::DrawString::kept("No item picked"), s11, content.left + 8, bt + 4, kGrey);
    }
    if (!status.status_text.empty())
        push_text(list, ui::ellipsize_text_in_style(fonts, s9, status.status_text, iw - 48), s9, content.left + 42,
                  bt + 22, status.summon_succeeded ? 0xFF8CD070u : 0xFFE06050u);
    ui::draw_gm_text_field(s.fields, list, fonts, l.quantity, kGmQuantityField, "Qty", false);
    ui::draw_gm_text_field(s.fields, list, fonts, l.password, kGmPasswordField, "Password", true);
    ui::push_bordered_rect(list, l.summon, 0xFF634C2Cu, 0xFFD5B479u);
    push_centred(list, fonts, s12, l.summon, "Summon", 0xFFE9E4D8u);
}

}  // namespace vanto::gm
