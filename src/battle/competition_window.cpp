#include "battle/competition_window.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_requests.hpp"
#include "battle/competition_builder.hpp"
#include "platform/key_codes.hpp"
#include "ui/pointer_tests.hpp"

namespace vanto::battle {

namespace competition_window_detail {

constexpr std::uint32_t kTouchDim = 0xB0000000;
// The touch layout's scale never goes below this (the window may then reach
// past the screen's sides; Escape and the bottom Close button stay reachable).
constexpr float kTouchMinScale = 0.8f;
constexpr float kTouchMargin = 12.0f;
constexpr std::uint32_t kTouchMinFont = 10, kTouchMaxFont = 15;
// The pointer layout's scale follows the screen height within these.
constexpr float kPointerScaleHeight = 620.0f;
constexpr float kPointerMinScale = 1.0f, kPointerMaxScale = 1.6f;

std::uint32_t round_half_away(float v) { return static_cast<std::uint32_t>(std::max(std::round(v), 0.0f)); }

void close_window(CompetitionWindowState& w) {
    w.open = 0;
    w.zurodiv_top_open = 0;
    w.press_origin.reset();
}

}  // namespace competition_window_detail

ui::UiRect CompetitionLayout::design(float x, float y, float w, float h) const {
    return ui::UiRect{origin_x + x * scale, origin_x + (x + w) * scale, origin_y + y * scale,
                      origin_y + (y + h) * scale, w * scale, h * scale};
}

CompetitionLayout competition_window_layout(std::uint32_t w, std::uint32_t h, bool touch,
                                            const std::optional<ui::UiPoint>& saved_position) {
    namespace d = competition_window_detail;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    CompetitionLayout l;
    l.touch = touch ? 1 : 0;
    if (touch) {
        const float by_height = (H - d::kTouchMargin) / kCompetitionHeight;
        const float by_width = (W - d::kTouchMargin) / kCompetitionWidth;
        l.scale = std::isnan(by_width) ? by_height : std::min(by_height, by_width);
        l.scale = std::max(l.scale, d::kTouchMinScale);
        l.origin_x = std::floor((W - kCompetitionWidth * l.scale) / 2);
        l.origin_y = std::floor(std::max((H - kCompetitionHeight * l.scale) / 2, 0.0f));
        l.font_size = std::clamp(d::round_half_away(6.4f * l.scale), d::kTouchMinFont, d::kTouchMaxFont);
    } else {
        l.scale = std::clamp(H / d::kPointerScaleHeight, d::kPointerMinScale, d::kPointerMaxScale);
        const float fx = W - kCompetitionWidth * l.scale, fy = H - kCompetitionHeight * l.scale;
        const ui::UiPoint wanted = saved_position.value_or(ui::UiPoint{fx / 2, std::max(fy / 2, 0.0f)});
        l.origin_x = std::floor(std::min(std::max(fx, 0.0f), std::max(wanted.x, 0.0f)));
        l.origin_y = std::floor(std::min(std::max(fy, 0.0f), std::max(wanted.y, 0.0f)));
        l.font_size = l.scale < 1.3f ? 9 : 10;
    }
    l.window_rect = l.design(0, 0, kCompetitionWidth, kCompetitionHeight);
    l.title_rect = l.design(0, 0, kCompetitionWidth, 20);
    l.close_rect = l.design(512, 3, 14, 14);
    l.tab_rects = {l.design(3, 22, 100, 20), l.design(106, 22, 100, 20), l.design(209, 22, 100, 20)};
    l.bottom_button_rect = l.design(387, 422, 133, 22);
    return l;
}

ui::UiRect ctf_page_battle_button_rect(const CompetitionLayout& l, const ui::UiConfig& config) {
    return page_control_rect(l, config, "COMPETITION_CTF_PAGE_BATTLE_BUTTON", {8, 237}, 406, 41, 94, 22);
}

ui::UiRect ctf_page_history_ranking_rect(const CompetitionLayout& l, const ui::UiConfig& config) {
    return page_control_rect(l, config, "COMPETITION_CTF_PAGE_HISTORY_RANKING_BUTTON", {8, 327}, 486, 52, 16, 16);
}

ui::UiRect ctf_reward_buff_item_rect(const CompetitionLayout& l, const ui::UiConfig& config, std::uint32_t n) {
    const ControlId id("COMPETITION_CTF_PAGE_HISTORY_REWARDBUFF_ITEM", n);
    return page_control_rect(l, config, id.view(), {195, 374}, 19 + 31.0f * static_cast<float>(n), 2, 23, 23);
}

ui::UiRect schoolwars_battle_button_rect(const CompetitionLayout& l, const ui::UiConfig& config) {
    return page_control_rect(l, config, "COMPETITION_SCHOOLWARS_PAGE_BATTLE_BUTTON",
                             section_origin(config, "COMPETITION_SCHOOLWARS_PAGE_BATTLE", 5, 216), 10, 130, 94, 22);
}

ui::UiRect schoolwars_history_ranking_rect(const CompetitionLayout& l, const ui::UiConfig& config) {
    return page_control_rect(l, config, "COMPETITION_SCHOOLWARS_PAGE_HISTORY_RANKING_BUTTON",
                             section_origin(config, "COMPETITION_SCHOOLWARS_PAGE_HISTORY", 261, 216), 220, 79, 16, 16);
}

ui::UiRect ctf_battle_button_n_rect(const CompetitionLayout& l, const ui::UiConfig& config, std::uint32_t team) {
    const ControlId id("COMPETITION_CAPTURE_THE_FLAG_PAGE_BATTLE_BUTTON_", team + 1);
    return page_control_rect(l, config, id.view(),
                             section_origin(config, "COMPETITION_CAPTURE_THE_FLAG_PAGE_BATTLE", 10, 180),
                             10 + 132.0f * static_cast<float>(team), 165, 94, 22);
}

ui::UiRect capture_flag_history_ranking_rect(const CompetitionLayout& l, const ui::UiConfig& config) {
    return page_control_rect(l, config, "COMPETITION_CAPTURE_THE_FLAG_PAGE_HISTORY_RANKING_BUTTON",
                             section_origin(config, "COMPETITION_CAPTURE_THE_FLAG_PAGE_HISTORY", 261, 314), 230, 38, 16,
                             16);
}

ui::UiRect touch_grown(const ui::UiRect& r) {
    const float e = std::max(kTouchHitSide - std::min(r.width, r.height), 0.0f) / 2;
    return ui::ltrb(r.left - e, r.top - e, r.right + e, r.bottom + e);
}

bool handle_competition_input(game::GameState& state, BattleState& battle, net::NetSession& session,
                              const ui::UiConfig& config, const CompetitionInput& input) {
    namespace d = competition_window_detail;
    CompetitionWindowState& w = battle.window;
    const ui::FrameInput& in = input.in;
    const bool pressed = (in.left & ui::kButtonPressed) != 0;
    const bool released = (in.left & ui::kButtonReleased) != 0;
    const ui::UiPoint p{static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    if (pressed) w.press_origin = std::array{p.x, p.y};
    const auto clicked = [&](const ui::UiRect& r) {
        std::optional<ui::UiPoint> origin;
        if (w.press_origin) origin = ui::UiPoint{(*w.press_origin)[0], (*w.press_origin)[1]};
        return ui::battlefield_button_clicked(ui::ClickRecord{released, p, origin}, true, r);
    };
    // The popups that own the input while they are up (the Capture the Flag
    // result and the TOP ranking) had their turn before this step; while one
    // is still up nothing below runs and the pointer is the battlefield's.
    if (battle.ctf.ranking_open != 0 || battle.flags.top_ranking_open != 0) return true;

    bool taken = false;
    if (input.notify_button) {
        if (clicked(*input.notify_button)) {
            if (w.open) {
                d::close_window(w);
            } else {
                w.open = 1;
                w.tab = 0;
                battle.flags.notify = 0;
                w.press_origin.reset();
            }
            return true;
        }
        if ((pressed || released) && ui::rect_contains_inclusive(*input.notify_button, p)) taken = true;
    }
    if (!w.open) {
        if (released) w.press_origin.reset();
        return taken;
    }
    const CompetitionLayout l = competition_window_layout(input.width, input.height, input.touch, w.saved_position);
    // The TOP 10 popup of the selected tab goes first: it ends the step or
    // lets the window go on.
    if (input.top10 && *input.top10) {
        const PopupAnswer top10 = (*input.top10)();
        taken = taken || top10.took;
        if (top10.stop) {
            if (released) w.press_origin.reset();
            return taken;
        }
    }
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        w.open = 0;
        w.zurodiv_top_open = 0;
        battle.schoolwars.schoolwars_top_open = 0;
        battle.ctf.ctf_top_open = 0;
        return true;
    }
    if (!input.touch) {
        // The press frame starts the drag; the window reports the button held
        // only from the next frame on, so the hold is looked at after it.
        if (pressed && ui::rect_contains_inclusive(l.title_rect, p) && !ui::rect_contains_inclusive(l.close_rect, p)) {
            w.drag_offset = ui::UiPoint{p.x - l.origin_x, p.y - l.origin_y};
        } else if (w.drag_offset) {
            if ((in.left & ui::kButtonHeld) == 0) w.drag_offset.reset();
            else w.saved_position = ui::UiPoint{p.x - w.drag_offset->x, p.y - w.drag_offset->y};
        }
    }
    const auto small = [&](const ui::UiRect& r) { return input.touch ? touch_grown(r) : r; };
    if (clicked(small(l.close_rect)) || clicked(l.bottom_button_rect)) {
        d::close_window(w);
        return true;
    }
    for (std::uint64_t k = 0; k < l.tab_rects.size(); ++k)
        if (clicked(l.tab_rects[k])) w.tab = k;
    if (w.tab == 0) {
        if (clicked(ctf_page_battle_button_rect(l, config))) request_zurodiv_register(state, battle, session);
        if (clicked(small(ctf_page_history_ranking_rect(l, config)))) toggle_top10(battle, 0);
        w.hovered_reward_item.reset();
        for (std::uint32_t n = 0; n < 4; ++n) {
            const ui::UiRect r = ctf_reward_buff_item_rect(l, config, n);
            if (r.width > 0 && ui::rect_contains_inclusive(r, p)) {
                w.hovered_reward_item = n;
                break;
            }
        }
    } else if (w.tab == 1) {
        if (clicked(schoolwars_battle_button_rect(l, config))) request_schoolwars_register(state, battle, session);
        if (clicked(small(schoolwars_history_ranking_rect(l, config)))) toggle_top10(battle, 1);
    } else if (w.tab == 2) {
        for (std::uint16_t team = 0; team < 2; ++team)
            if (clicked(ctf_battle_button_n_rect(l, config, team))) request_ctf_register(state, battle, session, team);
        if (clicked(small(capture_flag_history_ranking_rect(l, config)))) toggle_top10(battle, 2);
    }
    if (released) w.press_origin.reset();
    // Any pointer state but a cleared one (a touch frame that went to the
    // joystick or the camera) takes the pointer inside the window, and
    // anywhere on the touch layout.
    const bool active = in.left != 0 || in.wheel != 0;
    if (active && (input.touch || ui::rect_contains_inclusive(l.window_rect, p))) taken = true;
    return taken;
}

void draw_competition_window(const game::GameState& state, const BattleState& battle, const CompetitionLook& look,
                             bool touch, std::uint32_t w, std::uint32_t h, ui::UiDrawList& list) {
    if (!battle.window.open) return;
    const CompetitionLayout l = competition_window_layout(w, h, touch, battle.window.saved_position);
    if (touch)
        ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)),
                              competition_window_detail::kTouchDim);
    build_competition_window(state, battle, look, l, list);
}

}  // namespace vanto::battle
