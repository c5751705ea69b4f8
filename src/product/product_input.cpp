#include "product/product_input.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "net/product_wire.hpp"
#include "platform/key_codes.hpp"
#include "product/product_window.hpp"

namespace vanto::product {

namespace product_input_detail {

struct Region {
    ProductRegion kind;
    std::uint64_t payload = 0;
    ui::UiRect box;
};

struct Area {
    bool enabled = false;
    ui::UiRect box;
    float step = 0;
    bool x_axis = false;
};

bool inside(const ui::UiRect& r, float x, float y) { return ui::rect_contains_inclusive(r, x, y); }

// The regions in hit order, each handed to `out`; no list is kept.
template <class Out>
void each_region(Out&& out, const ProductLayout& l, const ProductWindowState& w, const game::GameState& state) {
    if (w.confirm_open) {
        const ConfirmBoxes c = confirm_button_boxes(l.width, l.height);
        out(Region{ProductRegion::yes, 0, c.yes});
        out(Region{ProductRegion::no, 0, c.no});
        return;
    }
    out(Region{ProductRegion::close, 0, l.close_box});
    if (l.detail_page) out(Region{ProductRegion::back, 0, l.back_box});
    for (std::size_t i = 0; i < kProductTabs; ++i) {
        const ui::UiRect t = category_tile(l, i, w);
        if (!l.side_column && (t.right < l.category_box.left || t.left > l.category_box.right)) continue;
        out(Region{ProductRegion::tab, i, t});
    }
    if (l.list_shown && w.recipes) {
        std::size_t k = 0;
        for (const ItemMixRecipe& r : *w.recipes) {
            if (!(w.category == 0 || w.category == static_cast<std::uint64_t>(r.category) + 1) ||
                !result_known(state, r))
                continue;
            const ui::UiRect row = recipe_row(l, k++, w);
            if (row.bottom >= l.list_view.top && row.top <= l.list_view.bottom)
                out(Region{ProductRegion::row, r.recipe_id, row});
        }
    }
    const ItemMixRecipe* r = selected_recipe(w);
    if (!l.detail_shown || !r) return;
    const DetailBoxes d = detail_boxes(l, w);
    out(Region{ProductRegion::minus, 0, d.minus});
    out(Region{ProductRegion::plus, 0, d.plus});
    out(Region{ProductRegion::max, 0, d.max});
    out(Region{ProductRegion::produce, 0, d.produce});
    if (inside(l.detail_view, d.result_icon.left + 1, d.result_icon.top + 1))
        out(Region{ProductRegion::icon, kResultSlot, d.result_icon});
    std::size_t k = 0;
    for (std::size_t s = 0; s < kMixMaterials; ++s) {
        const MixMaterial& m = r->materials[s];
        if (m.item.is_none() || !game::item_data_of(state, m.item.value)) continue;
        const ui::UiRect cell = d.material(k++);
        if (cell.top >= l.detail_view.top && cell.bottom <= l.detail_view.bottom)
            out(Region{ProductRegion::icon, s, cell});
    }
}

std::optional<Region> hit(const ProductLayout& l, const ProductWindowState& w, const game::GameState& state, float x,
                          float y) {
    std::optional<Region> found;
    each_region([&](const Region& r) {
        if (!found && inside(r.box, x, y)) found = r;
    }, l, w, state);
    return found;
}

std::array<Area, 3> scroll_areas(const ProductLayout& l) {
    return {Area{!l.side_column, l.category_box, kStripWheelStep, true},
            Area{l.list_shown, l.list_view, kListWheelStep, false},
            Area{l.detail_shown, l.detail_view, kListWheelStep, false}};
}

void act(const Region& region, ProductWindowState& w, game::GameState& state, net::NetSession& session,
         const ProductLayout& l) {
    switch (region.kind) {
        case ProductRegion::close: close_product_window(w); break;
        case ProductRegion::back: w.detail_open = false; break;
        case ProductRegion::tab:
            if (region.payload == w.pressed_payload && region.payload != w.category)
                select_product_category(w, state, region.payload);
            break;
        case ProductRegion::row:
            if (region.payload != w.pressed_payload) break;
            if (w.selected_recipe != region.payload) {
                w.selected_recipe = static_cast<std::uint32_t>(region.payload);
                w.amount = 1;
                w.scroll[kDetailArea] = 0;
                w.material_popup.reset();
            }
            if (l.body_box.width < 700) w.detail_open = true;
            break;
        case ProductRegion::icon:
            if (region.payload == w.pressed_payload) w.material_popup = region.payload;
            break;
        case ProductRegion::minus: w.amount = std::max<std::uint32_t>(1, std::min(w.amount, kMaxAmount) - (w.amount ? 1 : 0)); break;
        case ProductRegion::plus: w.amount = std::min<std::uint32_t>(w.amount, kMaxAmount - 1) + 1 + (w.amount ? 0 : 1); break;
        case ProductRegion::max:
            if (const ItemMixRecipe* r = selected_recipe(w)) w.amount = product_max_amount(state, *r);
            break;
        case ProductRegion::produce:
            if (w.task_running)
                net::send_product_cancel(session);
            else if (selected_recipe(w))
                w.confirm_open = true;
            break;
        case ProductRegion::yes:
            w.confirm_open = false;
            request_product(w, state, session);
            break;
        case ProductRegion::no: w.confirm_open = false; break;
    }
}

}  // namespace product_input_detail

using namespace product_input_detail;

std::uint32_t product_max_amount(const game::GameState& state, const ItemMixRecipe& r) {
    const std::int64_t gold = static_cast<std::int64_t>(std::min<std::uint64_t>(state.inventory.money, INT64_MAX));
    const std::uint64_t g = r.cost == 0 ? 0xFFFFFFFFu
                                        : std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(gold, 0)) / r.cost,
                                                                  0xFFFFFFFFu);
    const std::uint64_t n = std::min<std::uint64_t>(g, craftable_count(state, r));
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(n, 1, kMaxAmount));
}

bool update_product_window(ProductWindowState& w, game::GameState& state, net::NetSession& session,
                           const ui::FrameInput& in, std::uint32_t width, std::uint32_t height) {
    if (!w.open) return false;
    const float px = static_cast<float>(in.cursor[0]), py = static_cast<float>(in.cursor[1]);
    w.last_pointer = {px, py};
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    ProductLayout l = product_layout(W, H, w);
    const auto limit = [&](std::size_t area) { return product_scroll_limit(l, w, state, area); };
    const auto clamp_all = [&] {
        for (std::size_t a = 0; a < w.scroll.size(); ++a) w.scroll[a] = std::clamp(w.scroll[a], 0.0f, limit(a));
    };
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        if (w.material_popup)
            w.material_popup.reset();
        else if (w.confirm_open)
            w.confirm_open = false;
        else if (l.detail_page)
            w.detail_open = false;
        else
            close_product_window(w);
        return true;
    }
    if (w.confirm_open && ui::key_pressed(in, platform::kKeyReturn)) {
        w.confirm_open = false;
        request_product(w, state, session);
        return true;
    }
    const bool pressed = (in.left & ui::kButtonPressed) != 0;
    const bool released = (in.left & ui::kButtonReleased) != 0;
    const bool held = (in.left & ui::kButtonHeld) != 0;
    if (w.material_popup) {
        if (released) {
            w.material_popup.reset();
            w.press_state = kPressIdle;
            w.pressed_region = kNoRegion;
        }
        return true;
    }
    const std::array<Area, 3> areas = scroll_areas(l);
    if (in.wheel != 0 && !w.confirm_open) {
        const float sign = in.wheel > 0 ? 1.0f : -1.0f;
        for (std::size_t a = 0; a < areas.size(); ++a)
            if (areas[a].enabled && inside(areas[a].box, px, py))
                w.scroll[a] = std::clamp(w.scroll[a] - areas[a].step * sign, 0.0f, limit(a));
    }
    if (pressed) {
        const std::optional<Region> r = hit(l, w, state, px, py);
        w.pressed_region = r ? static_cast<std::int32_t>(r->kind) : kNoRegion;
        w.pressed_payload = r ? r->payload : 0;
        w.press_state = kPressIdle;
        if (!w.confirm_open) {
            for (std::size_t a = 0; a < areas.size(); ++a) {
                if (!areas[a].enabled || !inside(areas[a].box, px, py)) continue;
                w.drag_area = a;
                w.drag_start = areas[a].x_axis ? px : py;
                w.drag_scroll_start = w.scroll[a];
                w.press_state = kPressPressed;
                break;
            }
        }
    } else if (held && w.press_state != kPressIdle) {
        const std::size_t a = std::min<std::size_t>(w.drag_area, areas.size() - 1);
        const float d = (areas[a].x_axis ? px : py) - w.drag_start;
        if (std::fabs(d) > kDragThreshold) {
            w.press_state = kPressDragging;
            w.pressed_region = kNoRegion;
        }
        if (w.press_state == kPressDragging) w.scroll[a] = std::clamp(w.drag_scroll_start - d, 0.0f, limit(a));
    }
    if (released) {
        const std::uint8_t was = w.press_state;
        const std::int32_t kind = w.pressed_region;
        w.press_state = kPressIdle;
        w.pressed_region = kNoRegion;
        const std::optional<Region> r = hit(l, w, state, px, py);
        if (r && static_cast<std::int32_t>(r->kind) == kind && was != kPressDragging) {
            act(*r, w, state, session, l);
        } else if (!r && w.confirm_open && was != kPressDragging) {
            const ConfirmBoxes c = confirm_button_boxes(W, H);
            if (!inside(c.box, px, py) && !inside(c.yes, px, py) && !inside(c.no, px, py)) w.confirm_open = false;
        }
    }
    l = product_layout(W, H, w);
    clamp_all();
    return true;
}

}  // namespace vanto::product
