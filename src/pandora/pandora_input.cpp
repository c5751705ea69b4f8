#include "pandora/pandora_input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "net/pandora_wire.hpp"
#include "net/session.hpp"
#include "pandora/pandora_layout.hpp"
#include "platform/key_codes.hpp"

namespace vanto::pandora {

namespace pandora_input_detail {

void send_action(const PandoraState& s, const PandoraInputEnv& env, std::size_t index, std::uint32_t action) {
    if (index >= s.results.size()) return;
    const PandoraItem& r = s.results[index];
    if (action != net::kPandoraRemove) action = r.price == 0 ? net::kPandoraBuyPremium : net::kPandoraBuyGold;
    if (const auto slot = pandora_wire_slot(r.slot)) net::send_field(env.session, net::pandora_result_action(action, *slot));
}

// Pins the item's tooltip, or unpins it when it is the one shown.
void pin(PandoraState& s, std::optional<std::uint32_t> item) {
    if (!item) {
        s.tooltip_shown = 0;
        return;
    }
    s.tooltip_shown = s.tooltip_shown && s.tooltip_item == *item ? 0 : 1;
    s.tooltip_item = *item;
}

void click(PandoraState& s, const PandoraInputEnv& env, const PandoraHit& hit) {
    switch (hit.kind) {
        case kHitClose: close_pandora_window(s); return;
        case kHitOpen:
            if (s.cooldown > 0.0f || s.busy) return;
            if (s.results.size() >= kMaxResults) {
                env.notices.push_text(kFullNotice, true);
                return;
            }
            start_pandora_open(s, env.session);
            return;
        case kHitClearAll: net::send_field(env.session, net::pandora_clear_request()); return;
        case kHitGold: s.currency = 0; return;
        case kHitPremium: s.currency = 1; return;
        case kHitBuy: send_action(s, env, hit.index, net::kPandoraBuyGold); return;
        case kHitRemove: send_action(s, env, hit.index, net::kPandoraRemove); return;
        case kHitCell:
            pin(s, hit.index < s.results.size() ? std::optional(s.results[hit.index].item_id) : std::nullopt);
            return;
        case kHitRow: {
            s.selected_row = hit.index;
            const auto& items = s.settings.box_items;
            pin(s, hit.index < items.size() ? std::optional(items[hit.index].item_id) : std::nullopt);
            return;
        }
        case kHitSequence: skip_pandora_sequence(s); return;
        case kHitWindow: s.tooltip_shown = 0; return;
        default: return;
    }
}

}  // namespace pandora_input_detail

using namespace pandora_input_detail;

bool update_pandora_window(PandoraState& s, const PandoraInputEnv& env, const ui::FrameInput& in, std::uint32_t w,
                           std::uint32_t h, float dt) {
    tick_pandora(s, dt);
    if (!s.open) return false;
    const PandoraLayout l = pandora_window_layout(w, h, env.touch);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    s.pointer_x = x;
    s.pointer_y = y;
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        if (s.phase == kPhaseIdle) close_pandora_window(s);
        else skip_pandora_sequence(s);
        return true;
    }
    const float top = pandora_max_scroll(l, s.settings.box_items.size());
    const bool in_list = pandora_rect_takes(l.list_area, x, y);
    if (in.wheel != 0 && s.phase == kPhaseIdle && in_list) {
        s.list_scroll = std::clamp(s.list_scroll - (in.wheel > 0 ? l.row_height : -l.row_height), 0.0f, top);
        return true;
    }
    const PandoraHit hit = pandora_hit_test(s, env.touch, w, h, x, y);
    if (ui::button_pressed(in.left)) {
        s.pressed = hit;
        if (s.phase == kPhaseIdle && in_list) {
            s.drag_start_y = y;
            s.drag_start_scroll = s.list_scroll;
            s.drag_state = kDragArmed;
        }
    }
    if (ui::button_held(in.left) && s.drag_state != kDragIdle) {
        if (std::fabs(y - s.drag_start_y) > kDragSlack) s.drag_state = kDragging;
        if (s.drag_state == kDragging) s.list_scroll = std::clamp(s.drag_start_y + s.drag_start_scroll - y, 0.0f, top);
    }
    if (ui::button_released(in.left)) {
        // A press and release in one frame never saw the held state: the
        // release's own point still counts as its travel.
        if (s.drag_state == kDragArmed && std::fabs(y - s.drag_start_y) > kDragSlack) s.drag_state = kDragging;
        const std::uint8_t was = std::exchange(s.drag_state, kDragIdle);
        const PandoraHit pressed = std::exchange(s.pressed, PandoraHit{});
        const bool indexed = hit.kind >= kHitBuy && hit.kind <= kHitRow;
        if (was != kDragging && hit.kind != kHitNone && hit.kind == pressed.kind &&
            (!indexed || hit.index == pressed.index))
            click(s, env, hit);
    }
    if (!env.touch && s.phase == kPhaseIdle && hit.kind == kHitNone) return s.drag_state != kDragIdle;
    return true;
}

}  // namespace vanto::pandora
