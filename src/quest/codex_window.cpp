#include "quest/codex_window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/codex.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "platform/panic.hpp"
#include "rules/items.hpp"
#include "ui/font.hpp"
#include "ui/stack_text.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::quest {

namespace codex_window_detail {

using ui::UiRect;
using ui::xywh;

constexpr std::array<std::string_view, kCodexKinds> kKindNames{
    "HP Increase", "MP Increase", "SP Increase", "Attack",     "Defense",   "Shooting",
    "Melee",       "Energy",      "Resistance",  "Hit Rate",   "Avoid Rate"};
constexpr std::string_view kResultKey = "KYN_SPEC_CODEX_WINDOW_RESULT";
constexpr std::string_view kProgressKey = "KYN_SPEC_CODEX_PROGRESS_TEXT";
constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;

void check_slot(std::uint64_t slot) {
    if (slot >= game::kCodexSlots) vanto::panic(fmt::format("codex slot {} out of range", slot));
}

float slot_size(const ui::TwoPaneLayout& l) {
    return l.touch ? 46.0f * std::min(l.scale, 1.3f) : 38.0f * l.scale;
}

std::uint32_t pt(float size) { return static_cast<std::uint32_t>(size); }

std::string word(const CodexLook& look, std::string_view key, std::size_t index, std::string_view fallback) {
    return look.words ? ui::game_text_or(*look.words, key, index, fallback) : std::string(fallback);
}

// The registered flag of a slot: the completed record first, else the one in progress.
bool slot_registered(const game::CodexBook& book, std::uint32_t id, std::uint64_t slot) {
    if (auto it = book.completed.find(id); it != book.completed.end())
        return it->second.flags[slot] == game::kCodexSlotComplete;
    if (auto it = book.in_progress.find(id); it != book.in_progress.end())
        return it->second.flags[slot] == game::kCodexSlotComplete;
    return false;
}

void push_triangle(ui::UiDrawList& out, ui::UiPoint a, ui::UiPoint b, ui::UiPoint c, std::uint32_t colour) {
    out.push_back(ui::TriangleCmd{ui::DrawString(), {a, b, c}, {}, colour});
}

// A text bar: the frame and an inner fill of `fraction` (none at 0).
void push_bar(ui::UiDrawList& out, const UiRect& r, float fraction, std::uint32_t colour) {
    ui::push_bordered_rect(out, r, 0xFF0C0E10, 0xFF3A3E42);
    if (fraction > 0.0f)
        ui::push_quad_command(out, xywh(r.left + 1, r.top + 1, std::max(0.0f, fraction * (r.width - 2)), r.height - 2),
                              colour);
}

std::uint32_t with_alpha(std::uint32_t rgb, float alpha) {
    return (static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | (rgb & 0xFFFFFF);
}

}  // namespace codex_window_detail

using namespace codex_window_detail;

std::optional<CodexView> codex_view_of(const game::GameState& state) {
    const game::CodexFeature* feature = state.services.find<game::CodexFeature>();
    if (!feature || !state.logic) return std::nullopt;
    return CodexView{feature->book(), state.logic->codex, &state.logic->codex_amounts, &state.logic->items,
                     state.inventory.bag, state.settings.touch_layout};
}

std::string_view codex_kind_name(std::uint32_t kind) { return kind < kCodexKinds ? kKindNames[kind] : "Codex"; }

namespace {
bool shown_by_filter(const CodexWindowState& w, const rules::CodexRecord& r) {
    return w.type_filter == 0 || r.type == w.type_filter - 1;
}
}  // namespace

std::vector<const rules::CodexRecord*> codex_entries_of_type(const CodexWindowState& w, const rules::CodexTable& table) {
    std::vector<const rules::CodexRecord*> out;
    codex_entries_of_type(w, table, out);
    return out;
}

void codex_entries_of_type(const CodexWindowState& w, const rules::CodexTable& table,
                           std::vector<const rules::CodexRecord*>& out) {
    out.clear();
    for (const rules::CodexRecord& r : table.records)
        if (shown_by_filter(w, r)) out.push_back(&r);
}

std::size_t codex_entry_count_of_type(const CodexWindowState& w, const rules::CodexTable& table) {
    return static_cast<std::size_t>(
        std::count_if(table.records.begin(), table.records.end(), [&](const auto& r) { return shown_by_filter(w, r); }));
}

const rules::CodexRecord* codex_entry_of_type(const CodexWindowState& w, const rules::CodexTable& table,
                                              std::size_t index) {
    for (const rules::CodexRecord& r : table.records) {
        if (!shown_by_filter(w, r)) continue;
        if (index == 0) return &r;
        --index;
    }
    return nullptr;
}

bool codex_entry_completed(const game::CodexBook& book, std::uint32_t codex_id) {
    return book.completed.contains(codex_id) || book.completion_values.contains(codex_id);
}

namespace codex_window_detail {

bool matches_slot(const net::ItemRecord& it, const rules::CodexRequirement& slot) {
    return it.item_id == slot.item_id && std::max(it.attack_grade, it.defense_grade) == slot.grade &&
           it.count == slot.count;
}

}  // namespace codex_window_detail

void CodexBagIndex::build(const game::BagList& bag) {
    by_id_.clear();
    by_id_.reserve(bag.size());
    for (std::size_t i = 0; i < bag.size(); ++i) by_id_.emplace_back(bag[i].item_id, static_cast<std::uint32_t>(i));
    std::sort(by_id_.begin(), by_id_.end());
}

const net::ItemRecord* CodexBagIndex::match(const game::BagList& bag, const rules::CodexRequirement& slot) const {
    auto it = std::lower_bound(by_id_.begin(), by_id_.end(), std::pair<std::uint32_t, std::uint32_t>{slot.item_id, 0});
    for (; it != by_id_.end() && it->first == slot.item_id; ++it)
        if (it->second < bag.size() && matches_slot(bag[it->second], slot)) return &bag[it->second];
    return nullptr;
}

const net::ItemRecord* codex_bag_match(const CodexView& v, const rules::CodexRequirement& slot) {
    if (v.bag_index) return v.bag_index->match(v.bag, slot);
    for (const net::ItemRecord& it : v.bag)
        if (matches_slot(it, slot)) return &it;
    return nullptr;
}

std::uint8_t codex_entry_state(const CodexView& v, const rules::CodexRecord& record, std::uint64_t slot) {
    check_slot(slot);
    if (slot_registered(v.book, record.id, slot)) return 0;
    return codex_bag_match(v, record.requirements[slot]) ? 1 : 2;
}

bool codex_slot_valid(const CodexView& v, const rules::CodexRecord& record, std::uint64_t slot) {
    check_slot(slot);
    const std::uint32_t id = record.requirements[slot].item_id;
    return id != kNoItem && v.items && rules::find_item_data(*v.items, id) != nullptr;
}

net::ItemRecord codex_slot_item(const CodexView& v, const rules::CodexRecord& record, std::uint64_t slot) {
    check_slot(slot);
    const rules::CodexRequirement& req = record.requirements[slot];
    net::ItemRecord item = net::empty_item_record();
    item.item_id = req.item_id;
    const rules::ItemData* data = v.items ? rules::find_item_data(*v.items, req.item_id) : nullptr;
    item.count = data && data->max_stack >= 2 && data->stack_kind != 2 ? data->max_stack
                                                                       : std::max<std::uint16_t>(1, req.count);
    if (data && (data->is_equipment & 1) != 0) {
        const auto grade = static_cast<std::uint8_t>(std::min<std::uint16_t>(req.grade, 255));
        if (data->equip_kind <= 4) item.attack_grade = grade;
        else if (data->equip_kind == 5) item.defense_grade = grade;
    }
    return item;
}

std::array<std::uint64_t, kCodexKinds> codex_totals(const CodexView& v) {
    std::array<std::uint64_t, kCodexKinds> sums{};
    // The join names completed entries without their kinds: a record of the
    // table says its own kind; an entry the table lacks keeps the value the
    // server gave with it.
    for (const auto& [id, value] : v.book.completion_values) {
        const rules::CodexRecord* r = rules::find_codex_record(v.table, id);
        const std::uint32_t kind = r ? r->type : value;
        if (kind >= kCodexKinds) continue;
        std::uint64_t amount = 0;
        if (r) amount = r->amount;
        else if (v.amounts)
            if (auto it = v.amounts->find(id); it != v.amounts->end()) amount = it->second;
        sums[kind] += amount;
    }
    return sums;
}

CodexDialogRects codex_dialog_rects(const ui::TwoPaneLayout& l, std::uint32_t sw, std::uint32_t sh) {
    CodexDialogRects d;
    const float k = l.touch ? l.scale * 1.1f : l.scale;
    d.k = k;
    const float W = static_cast<float>(sw), H = static_cast<float>(sh);
    const float dw = std::min(320.0f * k, W - 16.0f), dh = 170.0f * k;
    const float left = std::floor((W - dw) / 2.0f), top = std::floor((H - dh) / 2.0f);
    d.dialog = xywh(left, top, dw, dh);
    d.title = xywh(left, top, dw, 24.0f * k);
    d.item_box = xywh(left + 16.0f * k, top + 38.0f * k, 44.0f * k, 44.0f * k);
    const float bw = 96.0f * k, bh = (l.touch ? 34.0f : 22.0f) * k;
    const float cx = left + dw / 2.0f, by = top + dh - 12.0f - bh;
    d.yes = xywh(cx - 8.0f - bw, by, bw, bh);
    d.no = xywh(cx + 8.0f, by, bw, bh);
    return d;
}

CodexRowRects codex_row_rects(const ui::TwoPaneLayout& l, std::size_t row, float scroll) {
    CodexRowRects r;
    const float s = l.scale, f = slot_size(l);
    const float x = l.list.left, w = l.list.width - 12.0f * s;
    const float y = l.list.top + static_cast<float>(row) * (l.row_height + l.row_gap) - scroll;
    r.row = xywh(x, y, w, l.row_height);
    r.slot_size = f;
    const float top = l.touch ? y + l.row_height - f - 10.0f : y + (l.row_height - 38.0f * s) / 2.0f + 6.0f * s;
    for (std::size_t k = 0; k < game::kCodexSlots; ++k)
        r.slots[k] = xywh(x + w - 10.0f * s - (5.0f * f + 24.0f * s) + static_cast<float>(k) * (f + 6.0f * s), top, f, f);
    return r;
}

UiRect codex_type_list_rect(const ui::TwoPaneLayout& l) {
    const UiRect& S = l.type_selector;
    const float ih = (l.touch ? 34.0f : 20.0f) * l.scale;
    return xywh(S.left, S.bottom + 1.0f, std::max(S.width, 190.0f * l.scale), 12.0f * ih + 4.0f);
}

namespace codex_window_detail {
float option_height(const ui::TwoPaneLayout& l) { return (l.touch ? 34.0f : 20.0f) * l.scale; }
}  // namespace codex_window_detail

CodexHit build_codex_list(const CodexWindowState& w, const CodexView& v, std::uint32_t sw, std::uint32_t sh, float x,
                          float y) {
    CodexHit hit;
    if (!w.open) return hit;
    const ui::TwoPaneLayout l = ui::compute_two_pane_layout(sw, sh, v.touch);
    if (w.pending) {
        const CodexDialogRects d = codex_dialog_rects(l, sw, sh);
        if (ui::rect_contains_inclusive(d.yes, x, y)) hit.kind = 6;
        else if (ui::rect_contains_inclusive(d.no, x, y)) hit.kind = 7;
        else hit.kind = ui::rect_contains_inclusive(d.dialog, x, y) ? 8 : 7;
        return hit;
    }
    if (ui::rect_contains_inclusive(l.close, x, y)) return CodexHit{0};
    const bool effects_tab = l.narrow && w.tab == 1;
    if (w.selector_open) {
        const UiRect panel = codex_type_list_rect(l);
        const float ih = option_height(l);
        if (x >= panel.left && x <= panel.right) {
            for (std::size_t o = 0; o < kCodexTypeOptions; ++o) {
                const float top = l.type_selector.bottom + 2.0f + static_cast<float>(o) * ih;
                if (y >= top && y <= top + ih) return CodexHit{2, 0, o, 0};
            }
        }
    }
    if (!effects_tab && ui::rect_contains_inclusive(l.type_selector, x, y)) return CodexHit{1};
    if (l.narrow) {
        for (std::uint8_t t = 0; t < 2; ++t)
            if (ui::rect_contains_inclusive(l.tabs[t], x, y)) return CodexHit{3, t};
    }
    if (!effects_tab && ui::rect_contains_inclusive(l.list, x, y)) {
        std::size_t i = 0;
        for (const rules::CodexRecord& entry : v.table.records) {
            if (!shown_by_filter(w, entry)) continue;
            const CodexRowRects r = codex_row_rects(l, i++, w.scroll);
            if (r.row.bottom < l.list.top || r.row.top > l.list.bottom) continue;
            const std::size_t row = i - 1;
            for (std::size_t k = 0; k < game::kCodexSlots; ++k)
                if (codex_slot_valid(v, entry, k) && ui::rect_contains_inclusive(r.slots[k], x, y))
                    return CodexHit{5, 0, row, k};
            if (ui::rect_contains_inclusive(r.row, x, y) && x < l.list.left + l.list.width - 12.0f * l.scale)
                return CodexHit{4, 0, row, 0};
        }
    }
    if (v.touch || ui::rect_contains_inclusive(l.window, x, y)) return CodexHit{8};
    return hit;
}

namespace codex_window_detail {

struct Painter {
    ui::UiDrawList& out;
    const CodexWindowState& w;
    game::GameState& state;
    const CodexView& v;
    const CodexLook& look;
    const ui::TwoPaneLayout& l;
    std::uint32_t sw, sh;
    CodexDrawScratch& scratch;

    float s() const { return l.scale; }
    // The item texts, labels and sentences alike, are the in-game table's.
    inven::TooltipUi tooltip_ui() const { return {look.sentences, look.sentences, look.config, &look.fonts}; }
    std::uint32_t base() const { return pt(l.text_size); }
    // The labels of the word table, made again only when the table changes.
    const CodexWords& words() const {
        CodexWords& k = scratch.words;
        if (!k.made || k.table != look.words) {
            k.list_title = word(look, kResultKey, 0, "Codex Combination");
            k.total_effects = word(look, kResultKey, 3, "Total Effects");
            k.overall_progress = word(look, kResultKey, 4, "Overall Progress");
            k.completed_count = word(look, kResultKey, 1, "Codex Completed: ");
            k.in_progress_count = word(look, kResultKey, 2, "In-Progress: ");
            k.completed_entry = word(look, kProgressKey, 1, "Completed");
            k.table = look.words;
            k.made = true;
        }
        return k;
    }

    void text(ui::UiDrawList& to, const UiRect& r, std::uint32_t size, std::uint32_t colour, std::string_view t) {
        ui::push_text_vcentered(to, look.fonts, size, r, colour, t);
    }

    void frame() {
        if (v.touch) ui::push_quad_command(out, xywh(0, 0, static_cast<float>(sw), static_cast<float>(sh)), 0xF00B0E10);
        ui::push_sprite_quad(out, "@field-npc.png", l.window, xywh(0, 0, 1, 1), 0xFFFFFFFF);
        ui::push_bordered_rect(out, l.window, 0xF0121619, 0xFF514532);
        const UiRect& t = l.title;
        ui::push_quad_command(out, xywh(t.left + 1, t.top + 1, t.width - 2, t.height - 1), 0xFF1E2327);
        const float icon = t.height - 6.0f;
        ui::push_sprite_quad(out, "@menu-codex.png", xywh(t.left + 6, t.top + 3, icon, icon), xywh(0, 0, 1, 1),
                             0xFFFFFFFF);
        text(out, xywh(t.left + icon + 14, t.top, 0.6f * t.width, t.height), base() + 2 + (v.touch ? 1 : 0),
             0xFFD5B479, "Codex");
        ui::push_bordered_rect(out, l.close, 0xFF2A2F33, 0xFF514532);
        ui::push_text_centered_in_rect(out, look.fonts, base() + 1, l.close, 0xFFE9E4D8, "X");
        if (l.narrow) {
            const std::array<std::string_view, 2> names{"Codex", "Effects"};
            for (std::uint8_t i = 0; i < 2; ++i) {
                const bool on = w.tab == i;
                ui::push_bordered_rect(out, l.tabs[i], on ? 0xF0463A22 : 0xF02A2F33, on ? 0xFFD5B479 : 0xFFB0955F);
                ui::push_text_centered_in_rect(out, look.fonts, base() + 1, l.tabs[i], 0xFFE9E4D8, names[i]);
            }
        }
    }

    void slot(ui::UiDrawList& to, const rules::CodexRecord& r, std::size_t k, const UiRect& box, bool hovered) {
        const std::uint8_t st = codex_entry_state(v, r, k);
        static constexpr std::array<std::uint32_t, 3> kFill{0xFF132414, 0xFF1B2218, 0xFF151719};
        static constexpr std::array<std::uint32_t, 3> kBorder{0xFF4E9A4A, 0xFF8CE07A, 0xFF5A3A34};
        const float f = box.width;
        ui::push_bordered_rect(to, box, kFill[st], hovered && !w.pending ? 0xFFD5B479 : kBorder[st]);
        const rules::ItemData* data = rules::find_item_data(*v.items, r.requirements[k].item_id);
        const UiRect icon = xywh(box.left + 2, box.top + 2, f - 4, f - 4);
        ui::push_item_icon(to, data->icon_sheet, rules::IconCell{data->icon_col, data->icon_row}, icon,
                           st == 2 ? 0xFF7A7A7A : 0xFFFFFFFF);
        if (st == 1) {
            const float g = 6.0f * s();
            const float a = (std::sin(w.clock * 4.0f) * 0.5f + 0.5f) * 120.0f + 110.0f;
            ui::push_sprite_quad(to, "@codex-fx.png", xywh(box.left - g, box.top - g, f + 2 * g, f + 2 * g),
                                 xywh(0.5f, 0, 0.5f, 1), with_alpha(0xFFFFFF, std::trunc(a)));
        }
        const std::uint16_t count = r.requirements[k].count;
        if (count > 1) {
            const ui::StackText<8> n("{}", count);
            const std::size_t style = ui::game_text_style(look.fonts, v.touch ? 10 : 8);
            ui::TextSize ts;
            {
                auto held = look.fonts.hold();
                ts = ui::measure_text(*held, style, n);
            }
            const float tw = static_cast<float>(ts.width), th = static_cast<float>(ts.height);
            ui::push_quad_command(to, ui::ltrb(box.right - tw - 5, box.bottom - th - 3, box.right - 1, box.bottom - 2),
                                  0xB0000000);
            to.push_back(ui::TextCmd{ui::DrawString(n.view()), style, box.right - tw - 3, box.bottom - th - 3, 0xFFFFD758});
        }
        const std::uint16_t grade = r.requirements[k].grade;
        if (grade > 0)
            ui::draw_count_badge(to, ui::game_text_style(look.fonts, v.touch ? 10 : 8), icon,
                                 static_cast<std::uint8_t>(std::min<std::uint16_t>(grade, 255)));
        if (st == 0) {
            float u = 0.82f * f;
            for (const game::CodexNotice& n : v.book.notices) {
                if (n.codex_id != r.id || n.slot != k) continue;
                const float a = n.age;
                u *= 1.0f + 0.6f * (1.0f - std::min(2.0f * a, 1.0f));
                const float t = std::min(a / game::kCodexNoticeLife, 1.0f);
                const float b = (t * 1.2f + 0.6f) * f;
                const float cx = box.left + f / 2, cy = box.top + f / 2;
                ui::push_sprite_quad(to, "@pandora-fx.png", xywh(cx - b / 2, cy - b / 2, b, b),
                                     xywh(0.5f, 0.5f, 0.25f, 0.5f), with_alpha(0x90FF90, std::trunc((1.0f - t) * 220.0f)));
                break;
            }
            ui::push_sprite_quad(to, "@codex-fx.png", xywh(box.right - 0.78f * u, box.bottom - 0.78f * u, u, u),
                                 xywh(0, 0, 0.5f, 1), 0xFFFFFFFF);
        }
        if (v.touch && w.selected && w.selected->codex_id == r.id && w.selected->slot == k) {
            const UiRect o = xywh(box.left - 2, box.top - 2, f + 4, f + 4);
            ui::push_bordered_rect(to, o, 0x00000000, 0xFFD5B479);
        }
    }

    void row(ui::UiDrawList& to, const rules::CodexRecord& r, std::size_t i) {
        const CodexRowRects rr = codex_row_rects(l, i, w.scroll);
        const UiRect& R = rr.row;
        if (R.bottom < l.list.top - 4.0f || R.top > l.list.bottom + 4.0f) return;
        const float x = R.left, y = R.top, rw = R.width, rh = R.height, sc = s(), f = rr.slot_size;
        const bool done = codex_entry_completed(v.book, r.id);
        const bool over = !v.touch && !w.pending && ui::rect_contains_inclusive(R, w.cursor_x, w.cursor_y) &&
                          ui::rect_contains_inclusive(l.list, w.cursor_x, w.cursor_y);
        if (done) ui::push_bordered_rect(to, R, 0xF0141C14, 0xFF5C8A3E);
        else ui::push_bordered_rect(to, R, 0xF0161A1D, over ? 0xFFD5B479 : 0xFF3E3A30);
        ui::push_quad_command(to, xywh(x + 1, y + 1, 3, rh - 2), done ? 0xFF6CD46A : 0xFFB08A48);
        const auto& marker = v.book.result_marker;
        if (marker.shown == 1 && marker.codex_id == r.id) {
            const float a = std::trunc((1.0f - std::clamp(marker.age / game::kCodexMarkerLife, 0.0f, 1.0f)) * 110.0f);
            ui::push_quad_command(to, xywh(x + 4, y + 1, rw - 5, rh - 2), with_alpha(0x78D060, a));
        }
        const float column = v.touch ? rw - 24.0f * sc : rw - 236.0f * sc - 8.0f;
        text(to, xywh(x + 12 * sc, y + 4 * sc, column, 20 * sc), v.touch ? base() + 2 : 12, 0xFFFFA500, r.name);
        text(to, xywh(x + 12 * sc, y + 26 * sc, column, 16 * sc), base() + 1, 0xFFFFFFFF,
             ui::StackText<48>("{} +{}", codex_kind_name(r.type), r.amount));
        std::size_t valid = 0, registered = 0;
        for (std::size_t k = 0; k < game::kCodexSlots; ++k) {
            if (!codex_slot_valid(v, r, k)) continue;
            ++valid;
            if (slot_registered(v.book, r.id, k)) ++registered;
        }
        if (done) {
            text(to, xywh(x + 12 * sc, y + 48 * sc, column, 16 * sc), base() + 1, 0xFFADFF2F,
                 words().completed_entry);
        } else {
            const float bw = v.touch ? std::min(260.0f * sc, std::max(60.0f, rw - 5 * f - 116.0f * sc - 8))
                                     : std::min(150.0f * sc, column - 56.0f * sc);
            const UiRect bar = xywh(x + 12 * sc, y + 52 * sc, bw, 8 * sc);
            ui::push_bordered_rect(to, bar, 0xFF0C0E10, 0xFF3A3E42);
            if (valid > 0 && registered > 0)
                ui::push_quad_command(to,
                                      xywh(bar.left + 1, bar.top + 1,
                                           static_cast<float>(registered) / static_cast<float>(valid) * (bw - 2),
                                           bar.height - 2),
                                      0xFFC89A4C);
            ui::push_text_vcentered(to, look.fonts, base(), xywh(bar.right + 6, bar.top - 4 * sc, 60 * sc, 16 * sc),
                                    0xFFA8ACAC, ui::StackText<24>("{} / {}", registered, valid));
        }
        for (std::size_t k = 0; k < game::kCodexSlots; ++k) {
            if (!codex_slot_valid(v, r, k)) continue;
            const bool hovered = !v.touch && ui::rect_contains_inclusive(rr.slots[k], w.cursor_x, w.cursor_y);
            slot(to, r, k, rr.slots[k], hovered);
        }
    }

    void list_pane(const std::vector<const rules::CodexRecord*>& entries) {
        const float sc = s();
        if (!v.touch) {
            ui::push_bordered_rect(out, l.list_header, 0xF0181C1F, 0xFF4A4236);
            text(out, xywh(l.list_header.left + 8, l.list_header.top, l.list_header.width - 16, l.list_header.height),
                 base() + 1, 0xFFFFA500, words().list_title);
        }
        ui::push_bordered_rect(out, ui::ltrb(l.list.left - 2, l.list.top - 2, l.list.right + 2, l.list.bottom + 2),
                               0xC00D1012, 0xFF2E3236);
        if (entries.empty())
            ui::push_text_centered_in_rect(out, look.fonts, base() + 1, l.list, 0xFFA8ACAC, "No codex of this type.");
        ui::UiDrawList& rows = scratch.rows;
        rows.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) row(rows, *entries[i], i);
        ui::clip_draw_list(rows, look.fonts, l.list);
        out.insert(out.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        const float n = static_cast<float>(entries.size());
        const float content = n * (l.row_height + l.row_gap) - l.row_gap - l.list.height;
        if (content > 0.0f) {
            const float m = std::min(sc, 1.3f);
            const UiRect track = xywh(l.list.right - 6 * m - 4 * m, l.list.top, 4 * m, l.list.height);
            ui::push_quad_command(out, track, 0x30FFFFFF);
            const float lh = l.list.height;
            const float thumb = std::max(24.0f, lh * lh / (lh + content));
            const float top = l.list.top + (lh - thumb) * std::clamp(w.scroll / content, 0.0f, 1.0f);
            ui::push_quad_command(out, xywh(track.left, top, track.width, thumb), 0xFFD5B479);
        }
    }

    void effects_pane() {
        const UiRect& P = l.detail;
        const float sc = s();
        const float hh = (v.touch ? 28.0f : 22.0f) * sc;
        ui::push_bordered_rect(out, xywh(P.left, P.top, P.width, hh), 0xF0181C1F, 0xFF4A4236);
        text(out, xywh(P.left + 8, P.top, P.width - 16, hh), base() + 1, 0xFFFFA500,
             words().total_effects);
        const float rh = std::min((v.touch ? 30.0f : 22.0f) * sc,
                                  (P.height - 2 * hh - 8 * sc - 14 - (v.touch ? 96.0f : 70.0f) * sc) / 11.0f);
        const float box_top = P.top + hh + 2;
        const UiRect box = xywh(P.left, box_top, P.width, 11 * rh + 10);
        ui::push_bordered_rect(out, box, 0xC00D1012, 0xFF2E3236);
        const auto totals = codex_totals(v);
        const float m = 6.0f * std::min(sc, 1.3f);
        for (std::size_t k = 0; k < kCodexKinds; ++k) {
            const float ry = box_top + 5 + static_cast<float>(k) * rh;
            if (k % 2 == 1) ui::push_quad_command(out, xywh(P.left + 2, ry, P.width - 4, rh), 0x18FFFFFF);
            const bool some = totals[k] > 0;
            ui::push_quad_command(out, xywh(P.left + 10, ry + (rh - m) / 2, m, m), some ? 0xFFD5B479 : 0xFF4A4E52);
            text(out, xywh(P.left + 10 + m + 8, ry, 0.65f * (P.width - 20), rh), base() + 1, 0xFFFFFFFF, kKindNames[k]);
            ui::push_text_vcentered_at(out, look.fonts, base() + 1, xywh(P.left, ry, P.width - 10, rh),
                                       some ? 0xFFADFF2F : 0xFFA8ACAC, ui::StackText<24>("+{}", totals[k]), true);
        }
        const float head2 = box.bottom + 8 * sc;
        ui::push_bordered_rect(out, xywh(P.left, head2, P.width, hh), 0xF0181C1F, 0xFF4A4236);
        text(out, xywh(P.left + 8, head2, P.width - 16, hh), base() + 1, 0xFFFFA500,
             words().overall_progress);
        const float ptop = head2 + hh + 2;
        const UiRect pbox = xywh(P.left, ptop, P.width, std::max(P.bottom - ptop, 60.0f * sc));
        ui::push_bordered_rect(out, pbox, 0xC00D1012, 0xFF2E3236);
        const float d = (pbox.height - 12) / 2;
        std::size_t completed = 0;
        for (const rules::CodexRecord& r : v.table.records)
            if (codex_entry_completed(v.book, r.id)) ++completed;
        const std::size_t total = v.table.records.size();
        const struct {
            std::string_view label;
            std::size_t count;
            std::uint32_t colour;
        } lines[2] = {{words().completed_count, completed, 0xFF6CD46A},
                      {words().in_progress_count, v.book.in_progress.size(), 0xFFC89A4C}};
        for (std::size_t i = 0; i < 2; ++i) {
            const float top = ptop + 6 + static_cast<float>(i) * d;
            text(out, xywh(P.left + 10, top, P.width - 20, 0.5f * d), base() + 1, 0xFFFFFFFF,
                 ui::StackText<160>("{} {}/{}", lines[i].label, lines[i].count, total));
            const float fraction =
                total == 0 ? 0.0f
                           : std::min(1.0f, static_cast<float>(lines[i].count) / static_cast<float>(total));
            push_bar(out, xywh(P.left + 10, top + 0.55f * d, P.width - 20, std::min(8 * sc, 0.3f * d)), fraction,
                     lines[i].colour);
        }
    }

    void selector() {
        const UiRect& S = l.type_selector;
        ui::push_bordered_rect(out, S, 0xF0151A1D, w.selector_open ? 0xFFD5B479 : 0xFF4A4236);
        const std::string_view label =
            w.type_filter == 0 ? std::string_view("All Types") : codex_kind_name(static_cast<std::uint32_t>(w.type_filter - 1));
        text(out, xywh(S.left + 8, S.top, S.width - 30, S.height), base() + 1, 0xFFE9E4D8, label);
        const float cx = S.right - 14, cy = S.top + S.height / 2, half = S.height / 4;
        push_triangle(out, {cx - half, cy - 0.125f * S.height}, {cx + half, cy - 0.125f * S.height},
                      {cx, cy + 0.15f * S.height}, 0xFFD5B479);
        if (!w.selector_open) return;
        const UiRect panel = codex_type_list_rect(l);
        ui::push_bordered_rect(out, panel, 0xFA101316, 0xFFD5B479);
        const float ih = option_height(l);
        for (std::size_t o = 0; o < kCodexTypeOptions; ++o) {
            const UiRect r = xywh(S.left, S.bottom + 2 + static_cast<float>(o) * ih, panel.width, ih);
            const bool current = w.type_filter == o;
            if (current) ui::push_quad_command(out, r, 0xFF3A3020);
            else if (ui::rect_contains_inclusive(r, w.cursor_x, w.cursor_y)) ui::push_quad_command(out, r, 0xFF222629);
            text(out, xywh(r.left + 8, r.top, panel.width - 12, ih), base() + 1, current ? 0xFFD5B479 : 0xFFFFFFFF,
                 o == 0 ? std::string_view("All Types") : kKindNames[o - 1]);
        }
    }

    // The tooltip panel at (x, y): the backdrop, then the tooltip.
    void tooltip_at(const inven::ItemTooltip& tip, const inven::TooltipUi& tui, float x, float y, float scale,
                    inven::TooltipSize size) {
        ui::push_bordered_rect(out, xywh(x, y, size.width, size.height), 0xE80C0F14, 0xFF3A4250);
        inven::draw_item_tooltip(tip, state, tui, out, x, y, scale, size.width, scratch.tooltip_layout);
    }

    void dialog() {
        const rules::CodexRecord* r = rules::find_codex_record(v.table, w.pending->codex_id);
        if (!r) return;
        const std::uint64_t j = w.pending->slot;
        check_slot(j);
        const CodexDialogRects d = codex_dialog_rects(l, sw, sh);
        const float k = d.k;
        ui::push_quad_command(out, xywh(0, 0, static_cast<float>(sw), static_cast<float>(sh)), 0x90000000);
        ui::push_sprite_quad(out, "@field-npc.png", d.dialog, xywh(0, 0, 1, 1), 0xFFFFFFFF);
        ui::push_bordered_rect(out, d.dialog, 0xF0121619, 0xFFD5B479);
        ui::push_quad_command(out, d.title, 0xFF1E2327);
        text(out, xywh(d.title.left + 10, d.title.top, d.title.width - 20, d.title.height), v.touch ? base() + 2 : 10,
             0xFFD5B479, r->name);
        ui::push_bordered_rect(out, d.item_box, 0xFF151719, 0xFF514532);
        const rules::CodexRequirement& req = r->requirements[j];
        const rules::ItemData* data = v.items ? rules::find_item_data(*v.items, req.item_id) : nullptr;
        if (data)
            ui::push_item_icon(out, data->icon_sheet, rules::IconCell{data->icon_col, data->icon_row},
                               xywh(d.item_box.left + 2, d.item_box.top + 2, d.item_box.width - 4, d.item_box.height - 4),
                               0xFFFFFFFF);
        const std::string_view name = data ? std::string_view(data->name) : std::string_view();
        const ui::StackText<160> graded = req.grade != 0 ? ui::StackText<160>("+{} {}", req.grade, name)
                                                         : ui::StackText<160>("{}", name);
        const ui::StackText<160> label = req.count > 1 ? ui::StackText<160>("{} x{}", graded.view(), req.count) : graded;
        const float lx = d.item_box.right + 10, lw = d.dialog.right - 10 - lx;
        text(out, xywh(lx, d.item_box.top, lw, 22 * k), base() + 1,
             inven::item_rank_color(state, data ? data->rank : 0), label);
        const bool in_bag = codex_bag_match(v, req) != nullptr;
        text(out, xywh(lx, d.item_box.top + 22 * k, lw, 20 * k), base() + 1, in_bag ? 0xFF6CD46A : 0xFFDC6A5A,
             in_bag ? "In your bag" : "Not in your bag");
        text(out, xywh(d.dialog.left + 8, d.item_box.bottom + 8 * k, d.dialog.width - 16, 24 * k), base() + 1,
             0xFFFFFFFF, "Are you sure you want to register this item?");
        const bool yes_pressed = w.pressed.kind == 6, no_pressed = w.pressed.kind == 7;
        for (const auto& [rect, name, on] : {std::tuple{d.yes, "Yes", yes_pressed}, std::tuple{d.no, "No", no_pressed}}) {
            ui::push_bordered_rect(out, rect, on ? 0xF0463A22 : 0xF02A2F33, on ? 0xFFD5B479 : 0xFFB0955F);
            ui::push_text_centered_in_rect(out, look.fonts, base() + 1, rect, 0xFFE9E4D8, name);
        }
        const inven::TooltipUi tui = tooltip_ui();
        scratch.tooltip.keep(state, tui, codex_slot_item(v, *r, j), false);
        const inven::ItemTooltip* tip = scratch.tooltip.tooltip();
        if (!tip) return;
        float scale = v.touch ? 1.15f : 1.0f;
        inven::TooltipSize size = inven::measure_item_tooltip(*tip, look.fonts, scale, scratch.tooltip_layout);
        const float W = static_cast<float>(sw), H = static_cast<float>(sh);
        const float right_room = W - d.dialog.right - 12, room = std::max(right_room, d.dialog.left - 12);
        if (room > 120 && room < size.width) {
            scale *= room / size.width;
            size = inven::measure_item_tooltip(*tip, look.fonts, scale, scratch.tooltip_layout);
        }
        if (size.width > room + 1) return;
        const float x = right_room >= size.width ? d.dialog.right + 8 : d.dialog.left - 8 - size.width;
        const float y = std::clamp(d.dialog.top + (d.dialog.height - size.height) / 2, 4.0f,
                                   std::max(4.0f, H - size.height - 4));
        tooltip_at(*tip, tui, x, y, scale, size);
    }

    void hover_tooltip() {
        const CodexHit hit = build_codex_list(w, v, sw, sh, w.cursor_x, w.cursor_y);
        if (hit.kind != 5) return;
        const rules::CodexRecord* entry = codex_entry_of_type(w, v.table, hit.index);
        if (!entry) return;
        const inven::TooltipUi tui = tooltip_ui();
        scratch.tooltip.keep(state, tui, codex_slot_item(v, *entry, hit.slot), false);
        const inven::ItemTooltip* tip = scratch.tooltip.tooltip();
        if (!tip) return;
        const inven::TooltipSize size = inven::measure_item_tooltip(*tip, look.fonts, 1.0f, scratch.tooltip_layout);
        const float W = static_cast<float>(sw), H = static_cast<float>(sh);
        float x = w.cursor_x + 18, y = w.cursor_y + 12;
        if (x + size.width > W - 4) x = std::max(4.0f, w.cursor_x - size.width - 12);
        if (y + size.height > H - 4) y = std::max(4.0f, H - size.height - 4);
        tooltip_at(*tip, tui, x, y, 1.0f, size);
    }
};

}  // namespace codex_window_detail

void draw_codex_window(ui::UiDrawList& out, const CodexWindowState& w, game::GameState& state, const CodexLook& look,
                       std::uint32_t sw, std::uint32_t sh) {
    if (!w.open) return;
    auto view = codex_view_of(state);
    if (!view) return;
    CodexDrawScratch own;
    CodexDrawScratch& scratch = look.scratch ? *look.scratch : own;
    scratch.bag.build(view->bag);
    view->bag_index = &scratch.bag;
    const ui::TwoPaneLayout l = ui::compute_two_pane_layout(sw, sh, view->touch);
    if (l.window.width <= 0.0f) return;
    Painter p{out, w, state, *view, look, l, sw, sh, scratch};
    p.frame();
    const bool effects_tab = l.narrow && w.tab == 1;
    if (!l.narrow || !effects_tab) {
        codex_entries_of_type(w, view->table, scratch.entries);
        p.list_pane(scratch.entries);
    }
    if (!l.narrow || effects_tab) p.effects_pane();
    if (!effects_tab) p.selector();
    if (w.pending) p.dialog();
    else if (!view->touch) p.hover_tooltip();
}

}  // namespace vanto::quest
