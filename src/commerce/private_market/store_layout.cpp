#include "commerce/private_market/store_layout.hpp"

#include <algorithm>
#include <cmath>

#include "game/game_state.hpp"

namespace vanto::commerce {

namespace {

float store_scale(float W, float H, bool touch) {
    if (!touch) return std::min(1.6f, std::max(1.0f, H / 620.0f));
    const float a = (W - 16) / 486.0f, b = (H - 12) / 249.0f;
    return std::max(std::isnan(b) ? a : std::min(a, b), 1.0f);
}

// Button height of the dialogs and of the two store buttons, in units.
float button_units(bool touch) { return touch ? 18.0f : 14.0f; }

}  // namespace

PersonalStoreLayout personal_store_ui_scale(std::uint32_t width, std::uint32_t height, bool touch) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float s = store_scale(W, H, touch);
    const float T = touch ? 22.0f : 14.0f, F = button_units(touch);
    const float x0 = std::floor(W / 2 - 243 * s), x1 = std::floor(W / 2 + 4 * s), y0 = std::floor((H - 249 * s) / 2);
    PersonalStoreLayout l;
    l.scale = s;
    l.touch = touch;
    l.cell_pitch = 36 * s;
    l.store_panel = ui::xywh(x0, y0, 239 * s, 249 * s);
    l.bag_panel = ui::xywh(x1, y0, 239 * s, 249 * s);
    l.store_close = ui::xywh(x0 + (235 - T) * s, y0 + 3 * s, T * s, T * s);
    l.bag_close = ui::xywh(x1 + (235 - T) * s, y0 + 3 * s, T * s, T * s);
    l.store_header = ui::xywh(x0 + 7 * s, y0 + 24 * s, 225 * s, 52 * s);
    l.store_grid = ui::xywh(x0 + 7 * s, y0 + 81 * s, 216 * s, 143 * s);
    l.begin_button = ui::xywh(x0 + 120 * s, y0 + (245 - F) * s, 50 * s, F * s);
    l.end_button = ui::xywh(x0 + 182 * s, y0 + (245 - F) * s, 50 * s, F * s);
    l.bag_grid = ui::xywh(x1 + 7 * s, y0 + 23 * s, 216 * s, 179 * s);
    l.scroll_up = ui::xywh(x1 + 224 * s, y0 + 23 * s, 9 * s, 89 * s);
    l.scroll_down = ui::xywh(x1 + 224 * s, y0 + 113 * s, 9 * s, 89 * s);
    l.gold_bar = ui::xywh(x1 + 6 * s, y0 + 207 * s, 227 * s, 15 * s);
    return l;
}

PersonalStoreKeypadLayout personal_store_keypad_layout(std::uint32_t width, std::uint32_t height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float w = std::min(W - 24, 880.0f), h = std::min(H - 20, 520.0f);
    const float X = std::floor((W - w) / 2), Y = std::floor((H - h) / 2), L = std::floor(0.48f * w);
    PersonalStoreKeypadLayout k;
    k.info_width = L;
    k.window = ui::xywh(X, Y, w, h);
    k.icon = ui::xywh(X + 16, Y + 16, 56, 56);
    const float C = std::clamp((h - 230) / 2, 50.0f, 66.0f);
    k.price_field = ui::xywh(X + 16, Y + 86, L - 24, C);
    k.quantity_field = ui::xywh(X + 16, Y + 96 + C, L - 24, C);
    const float kx = X + L + 4, cw = (X + w - 14 - kx) / 4, rh = (h - 28) / 4;
    for (std::size_t i = 0; i < kKeypadKeys; ++i) {
        float column = static_cast<float>(i % 4), row = static_cast<float>(i / 4), span = 1;
        if (i >= 12) {
            row = 3;
            column = i == 12 ? 0.0f : static_cast<float>(i - 11);
            span = i == 12 ? 2.0f : 1.0f;
        }
        k.keypad_keys[i] = ui::xywh(kx + column * cw + 3, Y + 14 + row * rh + 3, span * cw - 6, rh - 6);
    }
    const float B = (L - 34) / 2;
    k.cancel_button = ui::xywh(X + 16, Y + h - 66, B, 52);
    k.confirm_button = ui::xywh(X + 26 + B, Y + h - 66, B, 52);
    return k;
}

StoreDialogRects store_title_dialog_rects(const PersonalStoreLayout& l, std::uint32_t width, std::uint32_t height) {
    const float s = l.scale, W = static_cast<float>(width), H = static_cast<float>(height);
    const float left = std::floor((W - 295 * s) / 2), top = l.touch ? 8.0f : std::floor((H - 90 * s) / 2);
    const float tb = button_units(l.touch), bottom = top + 90 * s, bt = bottom - (tb + 8) * s;
    return {ui::xywh(left, top, 295 * s, 90 * s), ui::xywh(left + 10 * s, top + 38 * s, 272 * s, 18 * s), {},
            ui::xywh(left + 146 * s, bt, 60 * s, tb * s), ui::xywh(left + 222 * s, bt, 60 * s, tb * s)};
}

StoreDialogRects store_register_dialog_rects(const PersonalStoreLayout& l, std::uint32_t width,
                                             std::uint32_t height) {
    const float s = l.scale, W = static_cast<float>(width), H = static_cast<float>(height);
    const float left = std::floor((W - 252 * s) / 2), top = std::floor((H - 150 * s) / 2);
    const float tb = button_units(l.touch), bottom = top + 150 * s, bt = bottom - (tb + 8) * s;
    return {ui::xywh(left, top, 252 * s, 150 * s), ui::xywh(left + 99 * s, top + 59 * s, 142 * s, 18 * s),
            ui::xywh(left + 99 * s, top + 84 * s, 142 * s, 18 * s), ui::xywh(left + 120 * s, bt, 60 * s, tb * s),
            ui::xywh(left + 181 * s, bt, 60 * s, tb * s)};
}

StoreDialogRects store_confirm_dialog_rects(const PersonalStoreLayout& l, std::uint32_t width,
                                            std::uint32_t height) {
    const float s = l.scale, W = static_cast<float>(width), H = static_cast<float>(height);
    const float left = std::floor((W - 280 * s) / 2), top = std::floor((H - 120 * s) / 2);
    const float tb = button_units(l.touch), bottom = top + 120 * s, bt = bottom - (tb + 10) * s;
    return {ui::xywh(left, top, 280 * s, 120 * s), ui::xywh(left + 20 * s, top + 56 * s, 240 * s, 18 * s), {},
            ui::xywh(left + 70 * s, bt, 64 * s, tb * s), ui::xywh(left + 146 * s, bt, 64 * s, tb * s)};
}

ui::UiRect store_confirm_line_rect(const PersonalStoreLayout& l, const StoreDialogRects& d, int line) {
    const float s = l.scale;
    return ui::xywh(d.frame.left + 12 * s, d.frame.top + (14 + 14 * static_cast<float>(line)) * s, 256 * s, 13 * s);
}

ui::UiRect store_grid_cell(const PersonalStoreLayout& l, const ui::UiRect& grid, int column, int row) {
    return ui::xywh(grid.left + static_cast<float>(column) * l.cell_pitch,
                    grid.top + static_cast<float>(row) * l.cell_pitch, 35 * l.scale, 35 * l.scale);
}

std::uint16_t store_bag_visible_rows(const PersonalStoreLayout& l) {
    const float rows = std::floor(l.bag_grid.height / l.cell_pitch);
    return static_cast<std::uint16_t>(std::clamp(rows, 1.0f, 65535.0f));
}

std::optional<ui::UiRect> personal_store_focused_field_rect(const game::GameState& state, const PersonalStore& store,
                                                            std::uint32_t width, std::uint32_t height) {
    const PersonalStoreLayout l = personal_store_ui_scale(width, height, state.settings.touch_layout);
    switch (store.focused_field) {
        case kTitleField: return store_title_dialog_rects(l, width, height).field;
        case kPriceField: return store_register_dialog_rects(l, width, height).field;
        case kQuantityField: return store_register_dialog_rects(l, width, height).second_field;
        case kBuyAmountField: return store_confirm_dialog_rects(l, width, height).field;
        default: return std::nullopt;
    }
}

}  // namespace vanto::commerce
