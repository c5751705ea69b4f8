// The detail panel of a worn item: its full tooltip in a scrolling area,
// "Unequip" and "Close".
#include <algorithm>
#include <array>

#include "character/window_parts.hpp"
#include "game/game_state.hpp"
#include "inven/tooltip_panel.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::character {

namespace {

constexpr std::array<std::string_view, kShownEquipSlots> kSlotLabels = {
    "Head",         "Upper",        "Lower",   "Gloves",   "Shoes",   "Right hand",  "Left hand",
    "Necklace",     "Bracelet",     "Ring R",  "Ring L",   "Right hand 2", "Left hand 2", "Vehicle",
    "Earring",      "Accessory L",  "Accessory R", "Ornament", "Belt", "Face",       "Miscellaneous"};
constexpr std::uint32_t kDim = 0xB0000000u;
constexpr std::uint32_t kPanelFill = 0xFF070708u;
constexpr float kTooltipDesignWidth = 300.0f;
constexpr float kTooltipMostScale = 1.5f;

}  // namespace

std::string_view equip_slot_label(std::uint64_t slot) { return slot < kSlotLabels.size() ? kSlotLabels[slot] : "?"; }

void draw_detail_panel(DrawCtx& c, const net::ItemRecord& item) {
    const DetailLayout d = detail_layout(c.L.W, c.L.H);
    ui::push_quad_command(c.out, ui::ltrb(0, 0, c.L.W, c.L.H), kDim);
    const ui::UiRect panel = ui::ltrb(d.left, d.top, d.right, d.bottom);
    ui::push_quad_command(c.out, panel, kPanelFill);
    ui::draw_frame_panel(c.out, panel, 48.0f, 8.0f);
    c.text(c.out, 12, d.left + 16, d.top + 18, kTextColour, Line("Equipment · {}", equip_slot_label(*c.cw.selected_slot)));
    c.scratch.tooltip.keep(c.state, c.env.tip, item, true);
    if (const inven::ItemTooltip* tip = c.scratch.tooltip.tooltip()) {
        ui::UiDrawList& list = c.scratch.pane;
        list.clear();
        const float t = std::min((d.PWd - 28.0f) / kTooltipDesignWidth, kTooltipMostScale);
        const float y0 = d.top + 58.0f - c.cw.scroll[kDetailScroll];
        c.cw.detail_tooltip_height =
            inven::draw_item_tooltip_panel(*tip, c.state, c.env.tip, list, d.left + 12, y0, t, c.scratch.tooltip_layout)
                .height;
        ui::clip_draw_list(list, c.env.fonts, d.area);
        c.out.insert(c.out.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    }
    ui::draw_window_button(c.out, c.env.fonts, d.unequip, "Unequip", true);
    ui::draw_window_button(c.out, c.env.fonts, d.close, "Close", true);
}

bool detail_panel_click(InputCtx& c) {
    const DetailLayout d = detail_layout(c.L.W, c.L.H);
    const bool rows = c.py >= d.bottom - 56.0f && c.py <= d.bottom - 12.0f;
    if (rows && c.px >= d.left + 12.0f && c.px <= d.left + 12.0f + d.bw) {
        inven::request_unequip_to_bag(c.state, c.session, *c.cw.selected_slot);
        return true;
    }
    if (rows && c.px >= d.left + 24.0f + d.bw && c.px <= d.left + 24.0f + 2.0f * d.bw) {
        c.cw.selected_slot.reset();
        return true;
    }
    if (inside(ui::ltrb(d.left, d.top, d.right, d.bottom), c.px, c.py)) return true;
    c.cw.selected_slot.reset();
    return true;
}

}  // namespace vanto::character
