#include "worldmap/map_draw_util.hpp"
#include "worldmap/wear_preview.hpp"

#include <algorithm>
#include <cmath>

#include "platform/key_codes.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/field_art.hpp"

namespace vanto::worldmap {

using detail::ltrb;
using detail::text_width;
using detail::xywh;

const std::array<WearSlotRow, kWearSlotRows> kWearSlotRowsList = {{
    {0, "Head"}, {1, "Upper"}, {2, "Lower"}, {3, "Hand"}, {4, "Foot"}, {5, "Weapon"},
    {18, "Waist"}, {8, "Wrist"}, {7, "Neck"}, {19, "Face"}, {20, "Misc"},
}};

namespace {

using ui::UiRect;

bool qualifies(const WearPreviewView& view, const rules::ItemData& item) {
    return item.item_type == 0 && (item.is_equipment & 1u) != 0 && (item.class_mask & view.own_class_bit) != 0 &&
           item.equip_kind < kWearPartLimit && wear_part_slot(item.equip_kind).has_value();
}

float translated_width(ui::FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

}  // namespace

std::optional<std::uint64_t> wear_part_slot(std::uint32_t part) {
    switch (part) {
        case 0: case 1: case 2: case 3: case 4: case 5: return part;
        case 6: return 7;
        case 7: return 8;
        case 19: return 18;
        case 23: return 19;
        case 24: return 20;
        default: return std::nullopt;
    }
}

namespace {
// Calls `put(slot, wear item id)` for every piece the item puts on.
template <class Put>
void visit_wear_slots(const WearPreviewView& view, std::uint32_t item_id, Put&& put) {
    if (!view.items) return;
    const rules::ItemData* item = rules::find_item_data(*view.items, item_id);
    if (!item) return;
    if (item->item_type == kSetItemType) {
        for (const rules::ItemBoxEntry& member : item->box_items)
            if (const rules::ItemData* m = rules::find_item_data(*view.items, member.item_id); m && qualifies(view, *m))
                put(*wear_part_slot(m->equip_kind), m->wear_item_id);
        return;
    }
    if (qualifies(view, *item)) put(*wear_part_slot(item->equip_kind), item->wear_item_id);
}
}  // namespace

std::vector<std::pair<std::uint64_t, std::uint32_t>> item_wear_slots(const WearPreviewView& view,
                                                                     std::uint32_t item_id) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> out;
    visit_wear_slots(view, item_id, [&](std::uint64_t slot, std::uint32_t wear) { out.emplace_back(slot, wear); });
    return out;
}

std::uint64_t item_wear_slot_mask(const WearPreviewView& view, std::uint32_t item_id) {
    std::uint64_t mask = 0;
    visit_wear_slots(view, item_id, [&](std::uint64_t slot, std::uint32_t) {
        if (slot < 64) mask |= std::uint64_t{1} << slot;
    });
    return mask;
}

WearPreviewLayout wear_preview_layout(float sw, float sh, bool touch) {
    const float s = touch ? 1.2f : 1.0f;
    WearPreviewLayout o;
    const float pw = std::min(sw - 16, 640 * s), ph = std::min(sh - 16, 520 * s);
    o.panel = xywh(std::floor((sw - pw) / 2), std::floor((sh - ph) / 2), pw, ph);
    o.close_button = xywh(o.panel.right - 44 * s, o.panel.top + 5 * s, 38 * s, 36 * s);
    const float y0 = o.panel.top + 46 * s + 6;
    const float ch = o.panel.bottom - 10 - y0;
    const float p = std::min(ch / 11, 46 * s);
    const float slot_w = std::min(280 * s, std::max(170.0f, 0.42f * pw));
    const float pv = pw - slot_w - 30;
    o.preview = xywh(o.panel.left + 10, y0, pv, ch - 52 * s);
    const float mid = o.preview.left + pv / 2;
    const float b = 44 * s;
    o.turn_left = xywh(mid - 30 - b, o.preview.bottom + 6, b, b);
    o.turn_right = xywh(mid + 30, o.preview.bottom + 6, b, b);
    for (std::size_t i = 0; i < kWearSlotRows; ++i)
        o.slots[i] = xywh(o.panel.right - slot_w - 10, y0 + static_cast<float>(i) * p, slot_w, p - 4);
    o.text_size = touch ? 12 : 10;
    return o;
}

void close_wear_preview(WearPreviewState& state, WearPreviewInput& input) {
    state.open = false;
    state.item_id = 0;
    state.look.reset();
    input = WearPreviewInput{};
}

bool update_wear_preview_input(WearPreviewState& state, WearPreviewInput& input, const ui::FrameInput& frame,
                               float sw, float sh, bool touch) {
    if (!state.open) return false;
    const WearPreviewLayout l = wear_preview_layout(sw, sh, touch);
    const auto in = [](const UiRect& r, const ui::UiPoint& p) {
        return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    };
    const auto on_screen = [sw, sh](const ui::UiPoint& p) { return p.x >= 0 && p.x <= sw && p.y >= 0 && p.y <= sh; };
    const ui::UiPoint p{static_cast<float>(frame.cursor[0]), static_cast<float>(frame.cursor[1])};
    input.pointer = p;
    const bool pressed = (frame.left & ui::kButtonPressed) != 0;
    const bool released = (frame.left & ui::kButtonReleased) != 0;
    const bool held = (frame.left & (ui::kButtonPressed | ui::kButtonHeld | ui::kButtonMoved)) != 0;
    if (pressed) input.press = p;
    if (ui::key_pressed(frame, platform::kKeyEscape) ||
        (released && input.press && in(l.close_button, p) && in(l.close_button, *input.press))) {
        close_wear_preview(state, input);
        return true;
    }
    if (held && input.press) {
        const float turn = kWearTurnSpeed * std::max(frame.frame_time, 0.001f);
        if (in(l.turn_left, *input.press)) input.angle -= turn;
        if (in(l.turn_right, *input.press)) input.angle += turn;
    }
    if (pressed && in(l.preview, p)) {
        input.dragging = true;
        input.last_x = p.x;
    }
    if (input.dragging && held) {
        input.angle += (p.x - input.last_x) * kWearDragTurn;
        input.last_x = p.x;
    }
    if (!held) input.dragging = false;
    if (released && on_screen(p) && input.press && on_screen(*input.press) && !in(l.panel, p)) {
        close_wear_preview(state, input);
        return true;
    }
    if (released) input.press.reset();
    return true;
}

ui::UiDrawList draw_wear_preview(const WearPreviewState& state, const WearPreviewView& view, ui::FontCell& fonts,
                                 float sw, float sh) {
    ui::UiDrawList list;
    append_wear_preview(list, state, view, fonts, sw, sh);
    return list;
}

void append_wear_preview(ui::UiDrawList& list, const WearPreviewState& state, const WearPreviewView& view,
                         ui::FontCell& fonts, float sw, float sh) {
    if (!state.open) return;
    const WearPreviewLayout l = wear_preview_layout(sw, sh, view.touch_layout);
    const UiRect& P = l.panel;
    const std::uint32_t ts = l.text_size;
    const float s = view.touch_layout ? 1.2f : 1.0f;
    const float y0 = P.top + 46 * s + 6;
    ui::push_quad_command(list, xywh(0, 0, sw, sh), 0x90050607);
    ui::push_sprite_quad(list, "@field-npc.png", P, UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFF);
    ui::push_quad_command(list, P, 0xC80A0E11);
    ui::push_bordered_rect(list, P, 0, 0xFFD5B479);
    ui::push_quad_command(list, UiRect{P.left + 1, P.right - 1, P.top + 1, y0 - 7, P.width - 2, y0 - 8 - P.top},
                          0xFF161D21);
    ui::push_quad_command(list, UiRect{P.left + 1, P.right - 1, y0 - 8, y0 - 7, P.width - 2, 1}, 0xC0D5B479);
    const std::size_t title_style = ui::game_text_style(fonts, ts + 4);
    ui::push_text_at_styled(list, fonts, ts + 4, P.left + 16, P.top + 10, 0xFFD5B479, "ITEM PREVIEW");
    const float T = translated_width(fonts, title_style, "ITEM PREVIEW");
    const rules::ItemData* item = view.items ? rules::find_item_data(*view.items, state.item_id) : nullptr;
    const float nx = P.left + 30 + T;
    ui::draw_text_in_box(list, fonts, ui::game_text_style(fonts, ts + 1), nx, P.top + 14,
                         l.close_button.left - nx - 10, 0xFFE9E4D8, item ? std::string_view(item->name) : "",
                         view.elapsed_seconds);
    ui::push_bordered_rect(list, l.close_button, 0xFF221B14, 0xFF514532);
    ui::draw_field_icon(list, ui::kFieldIconClose, l.close_button, 0.55f * l.close_button.height, 0xFFD5B479);

    ui::push_quad_command(list, l.preview, 0xFF0B0F12);
    if (state.render_state == kWearPreviewLoading) {
        const std::size_t style = ui::game_text_style(fonts, ts);
        ui::TextSize size;
        {
            auto held = fonts.hold();
            size = ui::measure_ui_text(*held, style, "Loading\xE2\x80\xA6");
        }
        ui::push_text_at_styled(list, fonts, ts, l.preview.left + (l.preview.width - static_cast<float>(size.width)) / 2,
                                l.preview.top + (l.preview.height - static_cast<float>(size.height)) / 2, 0xFFA8ACAC,
                                "Loading\xE2\x80\xA6");
    } else {
        ui::push_sprite_quad(list, kWearPreviewSprite, l.preview, UiRect{0, 1, 0, 1, 1, 1}, 0xFFFFFFFF);
    }
    ui::push_bordered_rect(list, l.preview, 0, 0xFF39434A);

    auto turn = [&](const UiRect& r, std::uint32_t icon) {
        const ui::UiPoint p = view.pointer;
        const bool hover = p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
        ui::push_bordered_rect(list, r, hover ? 0xFF2A2F33 : 0xD0171C21, 0xFFD5B479);
        ui::draw_field_icon(list, icon, r, r.height / 2, 0xFFE9E4D8);
    };
    turn(l.turn_left, ui::kFieldIconTurnLeft);
    turn(l.turn_right, ui::kFieldIconTurnRight);

    const std::uint64_t marked = item_wear_slot_mask(view, state.item_id);
    const std::uint32_t label_size = std::max<std::uint32_t>(ts - 1, 8);
    const std::size_t value_style = ui::game_text_style(fonts, ts);
    for (std::size_t i = 0; i < kWearSlotRows; ++i) {
        const UiRect& R = l.slots[i];
        const std::uint64_t slot = kWearSlotRowsList[i].slot;
        const bool on = slot < 64 && (marked >> slot & 1) != 0;
        ui::push_bordered_rect(list, R, on ? 0xF0463A22 : 0xC0121518, on ? 0xFFD5B479 : 0xFF2F3739);
        const float side = R.height - 6;
        const UiRect B = xywh(R.left + 3, R.top + 3, side, side);
        ui::push_quad_command(list, B, 0xFF0D1113);
        std::string_view value = "\xE2\x80\x94";
        std::uint32_t value_colour = 0xFFA8ACAC;
        if (state.look && slot < state.look->equipment.size() && state.look->equipment[slot] != kEmptySlotItem &&
            view.items)
            if (const rules::ItemData* worn = rules::find_item_data(*view.items, state.look->equipment[slot])) {
                ui::push_item_icon(list, worn->icon_sheet, rules::IconCell{worn->icon_col, worn->icon_row}, B,
                                   0xFFFFFFFF);
                value = worn->name;
                value_colour = 0xFFE9E4D8;
            }
        ui::push_text_at_styled(list, fonts, label_size, B.right + 8, R.top + 2, on ? 0xFFD5B479 : 0xFFCDB37E,
                                kWearSlotRowsList[i].label);
        const float vx = B.right + 8;
        ui::draw_text_in_box(list, fonts, value_style, vx, R.top + 0.45f * R.height, R.right - vx - 6, value_colour,
                             value, view.elapsed_seconds);
    }
}

}  // namespace vanto::worldmap
