#include "quest/codex_input.hpp"

#include <algorithm>
#include <cmath>

#include "game/codex.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "net/feedback_wire.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "ui/text_templates.hpp"

namespace vanto::quest {

namespace codex_input_detail {

float max_scroll(const ui::TwoPaneLayout& l, std::size_t count) {
    return std::max(0.0f, static_cast<float>(count) * (l.row_height + l.row_gap) - l.row_gap - l.list.height);
}

bool list_shown(const ui::TwoPaneLayout& l, const CodexWindowState& w) { return !(l.narrow && w.tab != 0); }

// "Yes": the bag must hold the slot's item and the entry must be in progress;
// the server decides the rest.
void confirm(CodexWindowState& w, const CodexView& v, const CodexNotices& notices, net::NetSession& session) {
    const std::optional<CodexSlotRef> p = std::exchange(w.pending, std::nullopt);
    if (!p) return;
    const rules::CodexRecord* r = rules::find_codex_record(v.table, p->codex_id);
    if (!r) return;
    (void)codex_slot_valid(v, *r, p->slot);  // an index past the five slots ends the program
    const rules::CodexRequirement& req = r->requirements[p->slot];
    const net::ItemRecord* item = codex_bag_match(v, req);
    if (!item || !v.items || !rules::find_item_data(*v.items, req.item_id)) {
        notices.push(kCodexResultKeys[1], true);
        return;
    }
    if (!v.book.in_progress.contains(p->codex_id)) {
        notices.push(kCodexResultKeys[5], true);
        return;
    }
    net::send_field(session, net::codex_register_request(req.item_id, p->codex_id, req.grade, req.count));
}

void click(CodexWindowState& w, const CodexView& v, const CodexNotices& notices, net::NetSession& session,
           const CodexHit& hit, const CodexHit& p) {
    switch (hit.kind) {
        case 0: close_codex_window(w); return;
        case 1: w.selector_open = !w.selector_open; return;
        case 2:
            if (p.index != hit.index) return;
            w.type_filter = hit.index;
            w.selector_open = false;
            w.scroll = 0.0f;
            return;
        case 3:
            if (p.tab != hit.tab) return;
            w.tab = hit.tab;
            w.selector_open = false;
            return;
        case 4:
            if (p.index == hit.index) w.selector_open = false;
            return;
        case 5: {
            if (p.index != hit.index || p.slot != hit.slot) return;
            w.selector_open = false;
            const auto entries = codex_entries_of_type(w, v.table);
            if (hit.index >= entries.size()) return;
            const rules::CodexRecord& r = *entries[hit.index];
            w.selected = CodexSlotRef{r.id, hit.slot};
            if (codex_entry_state(v, r, hit.slot) == 0) notices.push(kCodexResultKeys[5], true);
            else w.pending = CodexSlotRef{r.id, hit.slot};
            return;
        }
        case 6: confirm(w, v, notices, session); return;
        case 7: w.pending.reset(); return;
        case 8: w.selector_open = false; return;
        default: return;
    }
}

}  // namespace codex_input_detail

using namespace codex_input_detail;

void open_codex_window(CodexWindowState& w) {
    w.open = true;
    w.type_filter = 0;
    w.scroll = 0.0f;
    w.tab = 0;
    w.selected.reset();
    w.selector_open = false;
    w.pending.reset();
}

void close_codex_window(CodexWindowState& w) {
    w.open = false;
    w.pressed = CodexHit{};
    w.drag.phase = ui::ListDragPhase::idle;
    w.selector_open = false;
    w.pending.reset();
}

void CodexNotices::push(std::string_view key, bool alert) const {
    std::string text = sentences ? ui::ui_text_or(sentences, key, 0, key) : std::string(key);
    game::push_notice_owned(state.player_state.notices, key, std::move(text), alert);
}

bool handle_codex_input(CodexWindowState& w, const CodexView& v, const CodexNotices& notices, net::NetSession& session,
                        const ui::FrameInput& in, std::uint32_t sw, std::uint32_t sh) {
    if (!w.open) return false;
    // A registration whose entry left the table would be a modal without a
    // dialog: it goes, and the window is usable at once.
    if (w.pending && !rules::find_codex_record(v.table, w.pending->codex_id)) w.pending.reset();
    const ui::TwoPaneLayout l = ui::compute_two_pane_layout(sw, sh, v.touch);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    w.cursor_x = x;
    w.cursor_y = y;
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        if (w.pending) w.pending.reset();
        else if (w.selector_open) w.selector_open = false;
        else close_codex_window(w);
        return true;
    }
    const float top = max_scroll(l, codex_entries_of_type(w, v.table).size());
    const bool list_free = !w.pending && !w.selector_open && l.list.width > 0.0f;
    if (in.wheel != 0 && list_free && ui::rect_contains_inclusive(l.list, x, y)) {
        const float step = l.row_height + l.row_gap;
        w.scroll = std::clamp(w.scroll - (in.wheel > 0 ? step : -step), 0.0f, top);
        return true;
    }
    const CodexHit hit = build_codex_list(w, v, sw, sh, x, y);
    if (ui::button_pressed(in.left)) {
        w.pressed = hit;
        if (list_free && ui::rect_contains_inclusive(l.list, x, y) && list_shown(l, w)) {
            ui::arm_list_drag(w.drag, y, w.scroll);
        }
    }
    if (ui::button_held(in.left)) ui::follow_list_drag(w.drag, y, w.scroll, top);
    if (ui::button_released(in.left)) {
        const ui::ListDragPhase was = ui::end_list_drag(w.drag);
        const CodexHit p = std::exchange(w.pressed, CodexHit{});
        if (was != ui::ListDragPhase::dragging) {
            if (hit.kind != kCodexNoHit && hit.kind == p.kind) click(w, v, notices, session, hit, p);
            else if (p.kind == kCodexNoHit && w.selector_open) w.selector_open = false;
        }
    }
    // The filter may have changed the list, the window may have closed.
    const float top_now = max_scroll(l, codex_entries_of_type(w, v.table).size());
    w.scroll = std::clamp(w.scroll, 0.0f, top_now);
    if (!v.touch && !w.pending && hit.kind == kCodexNoHit) return w.drag.phase != ui::ListDragPhase::idle;
    return true;
}

void apply_codex_result(const CodexNotices& notices, net::ByteView m) {
    const std::uint32_t result = net::get_u32(m, 8);
    const std::size_t at = result >= 1 && result <= 6 ? result - 1 : 6;
    notices.push(kCodexResultKeys[at], result != 1);
}

void apply_codex_progress(game::CodexBook& book, net::ByteView m) {
    const auto record = game::codex_record_of_feedback(m);
    if (!record) return;
    auto it = book.in_progress.find(record->codex_id);
    if (it == book.in_progress.end()) return;
    for (std::size_t k = 0; k < game::kCodexSlots; ++k)
        if (record->flags[k] == game::kCodexSlotComplete && it->second.flags[k] != game::kCodexSlotComplete)
            book.notices.push_back(game::CodexNotice{k, record->codex_id, 0.0f});
    it->second = *record;
}

void apply_codex_completed(game::GameState& state, game::CodexBook& book, net::ByteView m) {
    if (const auto record = game::codex_record_of_feedback(m)) game::complete_codex_entry(state, book, *record);
}

}  // namespace vanto::quest
