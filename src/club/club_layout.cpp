#include "club/club_layout.hpp"

#include <cmath>

#include "game/game_state.hpp"

namespace vanto::club {

namespace club_layout_detail {

using ui::layout_clamp;
using ui::layout_max;
using ui::layout_min;

// A coordinate the player dragged, kept on the screen: a value that is not a
// number counts as 0.
float keep_on_screen(float v, float most) {
    if (std::isnan(v)) v = 0.0f;
    return layout_min(layout_max(v, 0.0f), layout_max(most, 0.0f));
}

ClubWindowLayout pointer_layout(const ClubLayoutInput& in, float W, float H) {
    ClubWindowLayout l;
    const float s = layout_clamp(H / 620.0f, 1.0f, 1.6f);
    const float ww = kClubWindowWidth * s, wh = kClubWindowHeight * s;
    float x = (W - ww) / 2.0f, y = layout_max((H - wh) / 2.0f, 0.0f);
    if (in.window_moved) {
        x = in.window_pos.x;
        y = in.window_pos.y;
    }
    const float x0 = std::floor(keep_on_screen(x, W - ww)), y0 = std::floor(keep_on_screen(y, H - wh));
    const auto at = [&](float left, float top, float width, float height) {
        return ui::xywh(x0 + left * s, y0 + top * s, width * s, height * s);
    };
    l.window = at(0, 0, kClubWindowWidth, kClubWindowHeight);
    l.title_bar = at(0, 0, kClubWindowWidth, 20);
    l.close_button = at(271, 3, 14, 14);
    // Top and widths of each row, in the layout's record order.
    constexpr float kTop[kInfoRows] = {30, 87, 49, 68, 106, 125, 144};
    constexpr float kLabelWidth[kInfoRows] = {60, 60, 60, 64, 60, 64, 64};
    constexpr float kValueWidth[kInfoRows] = {130, 40, 130, 130, 130, 200, 200};
    for (std::size_t r = 0; r < kInfoRows; ++r) {
        l.info_label[r] = at(10, kTop[r], kLabelWidth[r], 14);
        l.info_value[r] = at(75, kTop[r], kValueWidth[r], 14);
    }
    l.badge = at(160, 87, 16, 11);
    l.dismiss_button = at(196, 29, 84, 14);
    l.modification_button = at(196, 86, 84, 14);
    l.amend_button = at(196, 105, 84, 14);
    if (in.four_tabs) {
        constexpr float kLeft[4] = {5, 76, 147, 218};
        for (std::size_t i = 0; i < 4; ++i) l.tabs[i] = at(kLeft[i], 166, 66, 18);
    } else {
        constexpr float kLeft[3] = {5, 100, 195};
        for (std::size_t i = 0; i < 3; ++i) l.tabs[i] = at(kLeft[i], 166, 90, 18);
        l.tabs[3] = ui::xywh(x0, y0, 0, 0);
    }
    l.content_panel = at(5, 186, 279, 202);
    l.list_area = at(10, 196, 256, 189);
    l.action_bar = at(5, 392, 279, 14);
    l.row_height = 17.0f * s;
    l.text_size = s >= 1.3f ? 10 : 9;
    l.scale = s;
    l.touch = false;
    return l;
}

ClubWindowLayout touch_layout(const ClubLayoutInput& in, float W, float H) {
    ClubWindowLayout l;
    const float pw = layout_min(W - 16.0f, 1100.0f), ph = layout_min(H - 12.0f, 640.0f);
    const float x0 = std::floor((W - pw) / 2.0f), y0 = std::floor((H - ph) / 2.0f);
    const float xl = x0 + 12.0f, lw = layout_clamp(0.4f * pw, 250.0f, 420.0f);
    const float xr = xl + lw, wr = x0 + pw - 12.0f - xr;
    const float yc = y0 + 52.0f, c = layout_clamp((ph - 156.0f) / 7.0f, 22.0f, 30.0f);
    const float ym = y0 + ph - 50.0f, yb = ym - 48.0f;
    l.window = ui::xywh(x0, y0, pw, ph);
    l.title_bar = ui::xywh(x0, y0, pw, 44);
    l.close_button = ui::xywh(x0 + pw - 50.0f, y0 + 2.0f, 48, 40);
    const float D = std::floor(0.36f * lw);
    for (std::size_t r = 0; r < kInfoRows; ++r) {
        const float top = yc + static_cast<float>(r) * c;
        l.info_label[r] = ui::xywh(xl, top, D, c);
        l.info_value[r] = ui::xywh(xl + D + 4.0f, top, lw - D - 28.0f, c);
    }
    l.badge = ui::xywh(xl + D + 44.0f, yc + c + (c - 22.0f) / 2.0f, 32, 22);
    l.dismiss_button = ui::xywh(xl, ym, lw - 22.0f, 42);
    const float Q = (lw - 30.0f) / 2.0f;
    l.modification_button = ui::xywh(xl, yb, Q, 42);
    l.amend_button = ui::xywh(xl + Q + 8.0f, yb, Q, 42);
    const std::size_t n = in.four_tabs ? 4 : 3;
    const float U = (wr - 6.0f * static_cast<float>(n - 1)) / static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) l.tabs[i] = ui::xywh(xr + static_cast<float>(i) * (U + 6.0f), yc, U, 40);
    l.content_panel = ui::xywh(xr, y0 + 98.0f, wr, ph - 156.0f);
    l.list_area = ui::xywh(xr + 6.0f, y0 + 102.0f, wr - 12.0f, ph - 164.0f);
    l.action_bar = ui::xywh(xr, ym, wr, 42);
    l.row_height = 36.0f;
    l.text_size = H < 520.0f ? 11 : 12;
    l.scale = 1.0f;
    l.touch = true;
    return l;
}

}  // namespace club_layout_detail

ClubLayoutInput club_layout_input(const game::GameState& state, const ClubState& club) {
    ClubLayoutInput in;
    in.touch = state.settings.touch_layout;
    in.four_tabs = state.logic && state.logic->constants.club_battle;
    in.window_moved = club.window_moved;
    in.window_pos = club.window_pos;
    return in;
}

ClubWindowLayout club_window_layout(const ClubLayoutInput& in, std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    return in.touch ? club_layout_detail::touch_layout(in, W, H) : club_layout_detail::pointer_layout(in, W, H);
}

ClubWindowLayout club_window_layout(const game::GameState& state, const ClubState& club, std::uint32_t w,
                                    std::uint32_t h) {
    return club_window_layout(club_layout_input(state, club), w, h);
}

PowersDialogLayout powers_dialog_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    PowersDialogLayout l;
    l.modal = ui::compute_modal_dialog_rect(w, h, touch, 260.0f, 210.0f, false);
    const ui::UiRect& m = l.modal.message;
    const float g = m.top + (touch ? 34.0f : 22.0f);
    const float e = ui::layout_max((l.modal.left_button.top - 8.0f - g) / 3.0f, 14.0f);
    for (std::size_t k = 0; k < l.toggles.size(); ++k) {
        const float row = static_cast<float>(k / 2), col = static_cast<float>(k % 2);
        l.toggles[k] = ui::xywh(m.left + col * m.width / 2.0f, g + row * e, m.width / 2.0f - 6.0f, e - 2.0f);
    }
    return l;
}

BattleDialogLayout battle_application_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    BattleDialogLayout l;
    l.modal = ui::compute_modal_dialog_rect(w, h, touch, 250.0f, 180.0f, false);
    const ui::UiRect& m = l.modal.message;
    const float B = touch ? 44.0f : 20.0f, T = touch ? 40.0f : 18.0f, O = touch ? 44.0f : 38.0f;
    const float yt = m.top + O + 12.0f;
    const float x1 = m.left + 0.25f * m.width, S = 0.75f * m.width, xm = x1 + S / 2.0f;
    l.steps[kHourMinus] = ui::xywh(x1, yt, B, T);
    l.steps[kHourPlus] = ui::xywh(xm - B - 6.0f, yt, B, T);
    l.steps[kMinuteMinus] = ui::xywh(xm, yt, B, T);
    l.steps[kMinutePlus] = ui::xywh(x1 + S - B, yt, B, T);
    l.row_top = yt;
    l.step_width = B;
    l.step_height = T;
    return l;
}

}  // namespace vanto::club

namespace vanto::club {

std::optional<ui::UiRect> club_focused_field_rect(const game::GameState& state, const ClubState& club,
                                                  std::uint32_t w, std::uint32_t h) {
    const bool touch = state.settings.touch_layout;
    switch (club.text_focus) {
        case kFocusNotice: return club_window_layout(state, club, w, h).list_area;  // edited in place
        case kFocusClubName:
            return ui::compute_modal_dialog_rect(w, h, touch, kCreateWidth, kCreateHeight, touch).input;
        case kFocusQuestion:
            return ui::compute_modal_dialog_rect(w, h, touch, kTextPromptWidth, kTextPromptHeight, touch).input;
        default: return std::nullopt;
    }
}

}  // namespace vanto::club
