#include "character/inspect.hpp"

#include <algorithm>
#include <cmath>

#include "game/game_state.hpp"
#include "platform/key_codes.hpp"

namespace vanto::character {

namespace {

constexpr float kInspectFullMost = 780.0f, kInspectFullTallest = 640.0f;
constexpr float kInspectSmallMost = 620.0f, kInspectSmallTallest = 224.0f;
constexpr float kInspectPcLeast = 640.0f;

bool inspect_inside(const ui::UiRect& r, float x, float y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

float wheel_sign(std::int32_t v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

}  // namespace

const net::CharacterInfoRecord* shown_profile(const game::InspectPreview& in) {
    return in.record && in.record->private_flag == 0 ? in.record.get() : nullptr;
}

void follow_inspect_state(InspectView& view, const game::InspectPreview& in) {
    // Every opening is a new request (game::open_inspect), whose view starts afresh.
    if (in.open != 0 && !view.was_open) view = InspectView{};
    view.was_open = in.open != 0;
    if (view.profile != in.record.get()) {
        view.profile = in.record.get();
        view.selected_slot.reset();
    }
    if (in.open == 0) {
        view.selected_slot.reset();
        view.drag_state = kInspectNoDrag;
    }
}

InspectLayout inspect_layout(float W, float H, bool full, std::uint64_t tab) {
    InspectLayout L;
    L.full = full;
    L.w = std::min(W - (full ? 16.0f : 24.0f), full ? kInspectFullMost : kInspectSmallMost);
    L.h = std::min(H - (full ? 16.0f : 24.0f), full ? kInspectFullTallest : kInspectSmallTallest);
    L.x = std::floor((W - L.w) / 2);
    L.y = std::floor((H - L.h) / 2);
    L.panel = ui::xywh(L.x, L.y, L.w, L.h);
    L.close = full ? ui::xywh(L.x + L.w - 46, L.y + 4, 42, 42) : ui::xywh(L.x + L.w - 52, L.y + 6, 44, 44);
    if (!full) return L;
    L.compact = L.w < kInspectPcLeast;
    const float bottom = L.y + L.h - 10;
    if (L.compact) {
        L.mw = L.w - 20;
        L.equipment_column = ui::ltrb(L.x + 10, L.y + 52, L.x + L.w - 10, bottom);
        L.stats_column = L.equipment_column;
        L.equipment_tab = ui::xywh(L.x + L.w - 300, L.y + 8, 120, 36);
        L.stats_tab = ui::xywh(L.x + L.w - 176, L.y + 8, 120, 36);
        L.equipment_shown = tab == 0;
        L.stats_shown = tab == 1;
    } else {
        L.mw = std::min(0.56f * (L.w - 20), 440.0f);
        L.equipment_column = ui::ltrb(L.x + 10, L.y + 52, L.x + 10 + L.mw, bottom);
        L.stats_column = ui::ltrb(L.x + 10 + L.mw + 10, L.y + 52, L.x + L.w - 10, bottom);
        L.equipment_shown = L.stats_shown = true;
    }
    return L;
}

ui::UiRect scrolled_equipment_column(const InspectLayout& L, float scroll) {
    return ui::xywh(L.x + 10, L.y + 52 - scroll, L.mw, std::max(L.h - 62, kInspectEquipmentHeight));
}

ui::UiRect inspect_preview_box(const InspectLayout& L, float scroll) {
    const ui::UiRect c = scrolled_equipment_column(L, scroll);
    return ui::xywh(L.x + 18, c.top + 80, L.mw - 16, std::max(280.0f * slot_scale(c) - 4, 40.0f));
}

float equipment_scroll_limit(const InspectLayout& L) { return std::max(kInspectEquipmentHeight - (L.h - 62), 0.0f); }
float stats_scroll_limit(const InspectLayout& L) { return std::max(kInspectStatsHeight - (L.h - 62), 0.0f); }

void layout_inspect_slots(const game::GameState& state, const InspectLayout& L, float scroll, SlotPlaces& out) {
    layout_equipment_slots(scrolled_equipment_column(L, scroll), own_slot_switches(state), out);
}

const net::ItemRecord* inspect_item(const net::CharacterInfoRecord& profile, std::uint64_t slot) {
    return slot < profile.equipment.size() && profile.equipment[slot].item_id != net::kNoItem
               ? &profile.equipment[slot]
               : nullptr;
}

bool handle_inspect_window_input(game::GameState& state, InspectView& view, const ui::FrameInput& in,
                                 std::uint32_t width, std::uint32_t height, SlotPlaces& scratch) {
    game::InspectPreview& inspect = state.status.inspect;
    follow_inspect_state(view, inspect);
    if (inspect.open == 0) return false;
    const float px = static_cast<float>(in.cursor[0]), py = static_cast<float>(in.cursor[1]);
    view.pointer_x = px;
    view.pointer_y = py;
    const auto close = [&] {
        inspect.open = 0;
        view.selected_slot.reset();
        view.drag_state = kInspectNoDrag;
    };
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        if (view.selected_slot) view.selected_slot.reset();
        else close();
        return true;
    }
    const net::CharacterInfoRecord* profile = shown_profile(inspect);
    const InspectLayout L =
        inspect_layout(static_cast<float>(width), static_cast<float>(height), profile != nullptr, view.tab);
    const bool released = ui::button_released(in.left);
    if (released) {
        // An open tooltip takes the next click whole; a drag ends as a drag.
        if (view.selected_slot && view.drag_state != kInspectDragging) {
            view.selected_slot.reset();
            view.drag_state = kInspectNoDrag;
            return true;
        }
        if ((inspect_inside(L.close, px, py) || !inspect_inside(L.panel, px, py)) && view.drag_state == kInspectNoDrag) {
            close();
            return true;
        }
    }
    if (!profile) {
        view.selected_slot.reset();
        view.drag_state = kInspectNoDrag;
        return true;
    }
    if (L.compact && released) {
        if (inspect_inside(L.equipment_tab, px, py)) {
            view.tab = 0;
            return true;
        }
        if (inspect_inside(L.stats_tab, px, py)) {
            view.tab = 1;
            return true;
        }
    }
    const bool in_equipment = L.equipment_shown && inspect_inside(L.equipment_column, px, py);
    const bool in_stats = L.stats_shown && inspect_inside(L.stats_column, px, py);
    if (in.wheel != 0) {
        const float delta = wheel_sign(in.wheel) * kInspectWheelStep;
        if (in_equipment) view.equipment_scroll = std::max(view.equipment_scroll - delta, 0.0f);
        if (in_stats) view.stats_scroll = std::max(view.stats_scroll - delta, 0.0f);
    }
    if (ui::button_pressed(in.left) && (in_equipment || in_stats)) {
        if (in_equipment) {
            const bool turn = inspect_inside(inspect_preview_box(L, view.equipment_scroll), px, py);
            view.drag_target = turn ? kInspectDragTurn : kInspectDragEquipment;
            view.drag_start = turn ? view.yaw : view.equipment_scroll;
        } else {
            view.drag_target = kInspectDragStats;
            view.drag_start = view.stats_scroll;
        }
        view.press_x = px;
        view.press_y = py;
        view.drag_state = kInspectPressed;
    }
    if (ui::button_held(in.left) && view.drag_state != kInspectNoDrag) {
        const float dx = px - view.press_x, dy = py - view.press_y;
        if (std::abs(dx) + std::abs(dy) > kInspectDragThreshold) view.drag_state = kInspectDragging;
        if (view.drag_state == kInspectDragging) {
            if (view.drag_target == kInspectDragTurn) view.yaw = view.drag_start - 0.012f * dx;
            else if (view.drag_target == kInspectDragStats) view.stats_scroll = std::max(view.drag_start - dy, 0.0f);
            else view.equipment_scroll = std::max(view.drag_start - dy, 0.0f);
        }
    }
    if (released) {
        const std::uint8_t was = view.drag_state;
        view.drag_state = kInspectNoDrag;
        if (was != kInspectDragging && in_equipment) {
            layout_inspect_slots(state, L, view.equipment_scroll, scratch);
            const auto hit = std::ranges::find_if(
                scratch, [&](const SlotPlace& p) { return p.rect.width > 0 && inspect_inside(p.rect, px, py); });
            if (hit != scratch.end())
                view.selected_slot = inspect_item(*profile, hit->slot) ? std::optional(hit->slot) : std::nullopt;
        }
    }
    if (L.equipment_shown) view.equipment_scroll = std::min(view.equipment_scroll, equipment_scroll_limit(L));
    if (L.stats_shown) view.stats_scroll = std::min(view.stats_scroll, stats_scroll_limit(L));
    return true;
}

}  // namespace vanto::character
