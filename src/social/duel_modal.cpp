#include "social/duel_modal.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/actors.hpp"
#include "game/duel.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "social/social_text.hpp"
#include "social/trade_actions.hpp"
#include "ui/cfg_widgets.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::social {

namespace duel_modal_detail {

constexpr float kComboX = 140.0f, kComboW = 50.0f, kComboH = 17.0f;
constexpr std::array<float, 3> kComboY = {97.0f, 131.0f, 171.0f};
constexpr std::array<float, 3> kListY = {114.0f, 150.0f, 188.0f};
constexpr float kListH = 82.0f, kRowH = 13.0f, kStrip = 9.0f, kStripButton = 19.0f, kTitleH = 18.0f;
constexpr std::uint32_t kDuelTitleColour = 0xFFF5F5F5;
constexpr std::uint32_t kDuelTextColour = 0xFFFFFFFF;
constexpr std::uint32_t kFallbackFill = 0xF0101214;
constexpr std::uint32_t kFallbackBorder = 0xFF5A5F66;

bool in_duel_rect(const ui::UiRect& r, float x, float y) { return ui::rect_contains_inclusive(r, x, y); }

std::size_t list_count(const game::DuelChoices& c, std::size_t list) {
    return list == kDuelRangeList ? c.range_count : c.value_count;
}
std::size_t duel_max_scroll(std::size_t count) { return count > kDuelListRows ? count - kDuelListRows : 0; }

void close_modal(SocialContext& c) {
    c.state.tick.trade.session.duel_box.reset();
    c.social.duel = DuelModalState{};
}

void confirm_challenge(SocialContext& c) {
    game::GameState& state = c.state;
    const std::uint32_t target = c.social.duel.opponent_id;
    const game::DuelOptions options = state.tick.trade.session.duel_window_options;
    const auto player = state.player_map.find(target);
    const auto standing = game::player_standing(state, target);
    const bool busy = standing && standing->unavailable != 0;
    if (player == state.player_map.end() || busy || state.own_actor.dead != 0 || state.in_duel) {
        game::push_notice(state.player_state.notices, std::nullopt, kDuelCancelledText, true);
        close_modal(c);
        return;
    }
    const std::string name = player->second.label;
    net::MessageBuilder b(kDuelChallengeType, 32);
    const auto bytes = game::duel_options_bytes(options);
    b.u32(8, 1).u32(12, target).bytes(16, bytes);
    net::send_agent(c.session, b.view());
    if (c.memory) c.memory->note_sent("Duel", target, state.clock->now());
    game::cancel_attack(state, c.session);
    game::stop_local_move(state, c.session);
    state.queued_skill_cast = 2;
    game::push_notice_owned(state.player_state.notices, std::nullopt, fmt::format("Duel request sent to {}", name),
                            false);
    close_modal(c);
}

void answer_challenge(SocialContext& c, bool accept) {
    game::TradeState& t = c.state.tick.trade;
    const std::uint32_t challenger = c.social.duel.opponent_id;
    std::array<std::uint8_t, game::kDuelOptionsSize> bytes = game::duel_options_bytes(duel_modal_options(c.state, c.social));
    if (t.session.request_box && t.session.request_box->kind == game::kDuelRequestBox &&
        t.session.request_box->requester_id == challenger &&
        t.session.request_box->payload.size() >= game::kDuelOptionsSize)
        std::copy_n(t.session.request_box->payload.begin(), bytes.size(), bytes.begin());
    net::MessageBuilder b(kDuelAnswerType, 36);
    b.u32(8, 1).u32(12, challenger).u32(16, accept ? 1 : 2).bytes(20, bytes);
    net::send_agent(c.session, b.view());
    t.session.request_box.reset();
    if (accept) {
        t.window_waiting = 1;
        t.wait_elapsed = 0;
    }
    close_modal(c);
}

void duel_act(SocialContext& c, bool confirm) {
    if (duel_challenging(c.state, c.social)) {
        if (confirm) confirm_challenge(c);
        else close_modal(c);
    } else {
        answer_challenge(c, confirm);
    }
}

void set_option(game::DuelOptions& o, const game::DuelChoices& choices, std::size_t list, std::size_t index) {
    if (list == kDuelRangeList) o.rc_choice = choices.ranges[index];
    else if (list == 1) o.state_choice_1 = choices.values[index];
    else o.state_choice_2 = choices.values[index];
}

// The open list's frame; true when it ends the frame's handling.
void update_open_list(SocialContext& c, const DuelModalPlace& p, const ui::FrameInput& in, float x, float y) {
    DuelModalState& d = c.social.duel;
    const game::DuelChoices choices = game::duel_choices(c.state);
    const std::size_t count = list_count(choices, d.open_list);
    const ui::UiRect l = duel_list_rect(p, d.open_list);
    const bool strip = count > kDuelListRows;
    const float s = p.scale;
    if (in.wheel != 0 && in_duel_rect(l, x, y)) {
        if (in.wheel < 0) d.list_scroll = std::min(d.list_scroll + 1, duel_max_scroll(count));
        else if (d.list_scroll > 0) --d.list_scroll;
    }
    const bool on_strip = strip && in_duel_rect(l, x, y) && x >= l.right - kStrip * s;
    if (ui::button_pressed(in.left) && on_strip) {
        if (y < l.top + kStripButton * s) {
            if (d.list_scroll > 0) --d.list_scroll;
        } else if (y > l.bottom - kStripButton * s) {
            d.list_scroll = std::min(d.list_scroll + 1, duel_max_scroll(count));
        } else {
            const float jump = std::round(static_cast<float>(duel_max_scroll(count)) * (y - l.top) / l.height);
            d.list_scroll = std::min(static_cast<std::size_t>(std::max(jump, 0.0f)), duel_max_scroll(count));
        }
    }
    if (!ui::button_released(in.left)) return;
    if (in_duel_rect(l, x, y) && !on_strip) {
        const float r = std::floor((y - l.top - s) / (kRowH * s));
        if (r >= 0.0f && static_cast<std::size_t>(r) < kDuelListRows &&
            static_cast<std::size_t>(r) + d.list_scroll < count) {
            set_option(duel_modal_options(c.state, c.social), choices, d.open_list,
                       static_cast<std::size_t>(r) + d.list_scroll);
            d.open_list = kNoList;
            d.opened_by_press = false;
            return;
        }
    }
    if (on_strip) return;
    if (!d.opened_by_press) d.open_list = kNoList;
    d.opened_by_press = false;
}

}  // namespace duel_modal_detail

using namespace duel_modal_detail;

bool duel_modal_shown(const game::GameState& state) { return state.tick.trade.session.duel_box.has_value(); }

bool duel_challenging(const game::GameState& state, const SocialState& social) {
    return duel_modal_shown(state) && social.duel.challenging;
}

game::DuelOptions& duel_modal_options(game::GameState& state, const SocialState& social) {
    game::TradeSession& s = state.tick.trade.session;
    if (social.duel.challenging || !s.duel_box) return s.duel_window_options;
    return s.duel_box->options;
}

void open_duel_challenge(SocialContext& c, std::uint32_t target, std::string_view name) {
    game::TradeSession& s = c.state.tick.trade.session;
    s.duel_window_options = game::normalize_duel_options(c.state);
    s.duel_box = game::DuelBox{std::string(name), c.state.own_actor.label, s.duel_window_options};
    c.social.duel = DuelModalState{};
    c.social.duel.challenging = true;
    c.social.duel.opponent_id = target;
}

DuelModalPlace duel_modal_place(const SocialState& social, bool touch, std::uint32_t width, std::uint32_t height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    float s = 1.0f;
    if (touch) {
        s = std::clamp(std::min(W, H) / 360.0f * 1.5f, 1.5f, 2.6f);
        s = std::min({s, (W - 24.0f) / kDuelModalWidth, (H - 24.0f) / kDuelModalHeight});
        s = std::max(s, 1.0f);
    }
    const float w = kDuelModalWidth * s, h = kDuelModalHeight * s;
    const float x = std::floor((W - w) / 2.0f + social.duel.drag_offset.x);
    const float y = std::floor((H - h) / 2.0f + social.duel.drag_offset.y);
    return DuelModalPlace{s, std::max(0.0f, std::min(x, W - w)), std::max(0.0f, std::min(y, H - h))};
}

ui::UiRect duel_combo_rect(const DuelModalPlace& p, std::size_t list) {
    return p.at(kComboX, kComboY[list], kComboW, kComboH);
}
ui::UiRect duel_list_rect(const DuelModalPlace& p, std::size_t list) { return p.at(kComboX, kListY[list], kComboW, kListH); }
ui::UiRect duel_button_rect(const DuelModalPlace& p, std::size_t button) {
    return p.at(button == 0 ? 33.0f : 125.0f, 235.0f, 60.0f, 14.0f);
}

void update_duel_modal(SocialContext& c, const ui::FrameInput& in, std::uint32_t width, std::uint32_t height) {
    if (!duel_modal_shown(c.state)) return;
    DuelModalState& d = c.social.duel;
    game::TradeSession& session = c.state.tick.trade.session;
    if (!d.challenging && session.request_box && session.request_box->kind == game::kDuelRequestBox)
        d.opponent_id = session.request_box->requester_id;
    const bool challenging = d.challenging;
    // What the challenger set is kept even when the challenge is called off.
    if (challenging) session.last_duel_options = session.duel_window_options;
    const DuelModalPlace p = duel_modal_place(c.social, c.state.settings.touch_layout, width, height);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const bool pressed = ui::button_pressed(in.left), released = ui::button_released(in.left);
    bool press_taken = false;
    if (d.open_list != kNoList) {
        press_taken = pressed && in_duel_rect(duel_list_rect(p, d.open_list), x, y);
        update_open_list(c, p, in, x, y);
    } else {
        if (ui::enter_pressed(in)) return duel_act(c, true);
        if (ui::key_pressed(in, platform::kKeyEscape)) return duel_act(c, false);
        const ui::UiRect title = p.at(0, 0, kDuelModalWidth, kTitleH);
        if (pressed && in_duel_rect(title, x, y)) {
            d.dragging = true;
            d.drag_anchor = {x - d.drag_offset.x, y - d.drag_offset.y};
        }
        if (d.dragging && ui::button_down(in.left) && !released) d.drag_offset = {x - d.drag_anchor.x, y - d.drag_anchor.y};
        for (std::uint8_t b = 0; b < 2; ++b)
            if (pressed && in_duel_rect(duel_button_rect(p, b), x, y)) d.pressed_button = b;
        if (released) {
            d.dragging = false;
            const std::uint8_t was = std::exchange(d.pressed_button, kNoButton);
            if (was != kNoButton && in_duel_rect(duel_button_rect(p, was), x, y)) return duel_act(c, was == 0);
        }
    }
    if (!challenging || !pressed || press_taken) return;
    if (x < p.left + kComboX * p.scale || x > p.left + (kComboX + kComboW) * p.scale) return;
    for (std::size_t i = 0; i < kComboY.size(); ++i) {
        if (in_duel_rect(duel_combo_rect(p, i), x, y)) {
            d.open_list = static_cast<std::uint8_t>(i);
            d.list_scroll = 0;
            d.opened_by_press = !released;
            return;
        }
    }
    d.open_list = kNoList;
}

namespace {

bool same_choices(const game::DuelChoices& a, const game::DuelChoices& b) {
    return std::ranges::equal(a.value_list(), b.value_list()) && std::ranges::equal(a.range_list(), b.range_list());
}

// Rebuilds the modal's texts when the table, the role, the named player, the
// options, the choices or the text size changed.
const DuelModalTexts& duel_modal_texts(const SocialState& social, const game::DuelOptions& o,
                                       std::string_view question_name, const game::DuelChoices& choices,
                                       const SocialLook& look, ui::FontCell& fonts, std::uint32_t size,
                                       std::size_t style, float wrap_width) {
    DuelModalTexts& t = social.duel.texts;
    const bool challenging = social.duel.challenging;
    if (t.built && t.table == look.texts && t.challenging == challenging && t.question_name == question_name &&
        t.options == o && same_choices(t.choices, choices) && t.size == size && t.wrap_width == wrap_width)
        return t;
    t.built = true;
    t.table = look.texts;
    t.challenging = challenging;
    t.question_name = question_name;
    t.options = o;
    t.choices = choices;
    t.size = size;
    t.wrap_width = wrap_width;
    const auto text = [&](std::string_view key, std::size_t index, std::string_view builtin) {
        return look.texts ? ui::game_text_unless_blank(*look.texts, key, index, builtin) : std::string(builtin);
    };
    t.title = text("CONFT_MODAL_TITLE", challenging ? 0 : 1, challenging ? "Duel" : "Duel challenge");
    t.range = text("CONFT_MODAL_CONDITION", 1, "Range");
    t.handicap = text("CONFT_MODAL_CONDITION", 2, "Handicap");
    t.range_limit = text("CONFT_MODAL_CONDITION", 0, "Range limit");
    for (std::size_t b = 0; b < 2; ++b)
        t.buttons[b] = text("MODAL_BUTTON", (challenging ? 0 : 2) + b,
                            b == 0 ? (challenging ? "Challenge" : "Accept") : (challenging ? "Cancel" : "Decline"));
    std::string tpl = look.texts ? data::get_game_text(*look.texts, challenging ? "CONFLICT_QUESTION"
                                                                               : "CONFLICT_ONE_QUESTION_TAR", 0)
                                 : std::string();
    if (tpl.empty()) tpl = kDuelQuestionText;
    t.question_lines = ui::wrap_text_lines(fonts, style, duel_question_text(tpl, question_name), wrap_width);
    t.shown = {format_duel_range(o.rc_choice, look.texts), fmt::format("{:.1f}", o.state_choice_1),
               fmt::format("{:.1f}", o.state_choice_2)};
    t.range_items.clear();
    for (std::uint16_t r : choices.range_list()) t.range_items.push_back(format_duel_range(r, look.texts));
    t.value_items.clear();
    for (float v : choices.value_list()) t.value_items.push_back(fmt::format("{:.1f}", v));
    return t;
}

}  // namespace

void draw_duel_modal(ui::UiDrawList& list, const game::GameState& state, const SocialState& social,
                     const SocialLook& look, std::uint32_t width, std::uint32_t height) {
    const auto& box = state.tick.trade.session.duel_box;
    if (!box || !look.fonts) return;
    ui::FontCell& fonts = *look.fonts;
    const bool challenging = social.duel.challenging;
    const game::DuelOptions& o =
        challenging ? state.tick.trade.session.duel_window_options : box->options;
    const DuelModalPlace p = duel_modal_place(social, state.settings.touch_layout, width, height);
    const float s = p.scale;
    // The frame: a title strip with end caps over the body's five pieces.
    const ui::UiRect whole = p.at(0, 0, kDuelModalWidth, kDuelModalHeight);
    bool framed = false;
    if (look.config) {
        const float W = kDuelModalWidth, H = kDuelModalHeight, cap = 7.0f;
        framed = ui::draw_cfg_image(list, *look.config, "MODAL_WINDOW_BODY_MAIN", p.at(cap, kTitleH + cap, W - 2 * cap, H - kTitleH - 2 * cap));
        ui::draw_cfg_image(list, *look.config, "MODAL_WINDOW_BODY_UP", p.at(cap, kTitleH, W - 2 * cap, cap));
        ui::draw_cfg_image(list, *look.config, "MODAL_WINDOW_BODY_DOWN", p.at(cap, H - cap, W - 2 * cap, cap));
        ui::draw_cfg_image(list, *look.config, "MODAL_WINDOW_BODY_LEFT", p.at(0, kTitleH, cap, H - kTitleH));
        ui::draw_cfg_image(list, *look.config, "MODAL_WINDOW_BODY_RIGHT", p.at(W - cap, kTitleH, cap, H - kTitleH));
        ui::draw_cfg_image(list, *look.config, "MODAL_WINDOW_TITLE_LEFT", p.at(0, 0, cap, kTitleH));
        ui::draw_cfg_image(list, *look.config, "MODAL_WINDOW_TITLE_MID", p.at(cap, 0, W - 2 * cap, kTitleH));
        ui::draw_cfg_image(list, *look.config, "MODAL_WINDOW_TITLE_RIGHT", p.at(W - cap, 0, cap, kTitleH));
    }
    if (!framed) ui::push_bordered_rect(list, whole, kFallbackFill, kFallbackBorder);
    const std::uint32_t size = ui::widget_text_size(s);
    const std::size_t style = ui::game_text_style(fonts, size);
    const game::DuelChoices choices = game::duel_choices(state);
    const DuelModalTexts& t =
        duel_modal_texts(social, o, box->requester_name, choices, look, fonts, size, style, 186.0f * s);
    const auto label = [&](float ux, float uy, float uw, std::string_view text, std::uint32_t colour) {
        ui::push_text_at(list, fonts, size, p.left + ux * s, p.top + uy * s, colour,
                         ui::ellipsize_text(fonts, size, text, uw * s).view());
    };
    label(11, 4, 192, t.title, kDuelTitleColour);
    if (look.config) ui::draw_line_box(list, *look.config, "MODAL", p.at(3, 26, 206, 54), s, true);
    float line_h;
    {
        auto held = fonts.hold();
        line_h = static_cast<float>(ui::measure_text(*held, style, "Ag").height);
    }
    float ly = p.top + 33.0f * s;
    for (const std::string& line : t.question_lines) {
        if (ly + line_h > p.top + 74.0f * s) break;
        ui::push_text_centered_on(list, fonts, style, p.left + 106.0f * s, ly, kDuelTextColour, line);
        ly += line_h;
    }
    const std::string& challenger = challenging ? box->own_name : box->requester_name;
    const std::string& challenged = challenging ? box->requester_name : box->own_name;
    label(25, 97, 110, t.range, kDuelTextColour);
    label(25, 122, 110, challenger, kDuelTextColour);
    label(25, 137, 110, t.handicap, kDuelTextColour);
    label(25, 162, 110, challenged, kDuelTextColour);
    label(25, 177, 110, t.handicap, kDuelTextColour);
    label(25, 202, 110, t.range_limit, kDuelTextColour);
    const std::array<std::string, 3>& shown = t.shown;
    const ui::UiRect check = p.at(kComboX, 202, 11, 11);
    if (look.config) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            ui::draw_combo_box(list, *look.config, fonts, duel_combo_rect(p, i), s, style, shown[i],
                               social.duel.open_list == i);
        ui::draw_cfg_image(list, *look.config, "CONFT_MODAL_RANGELIMIT", check);
        if (o.options_set) ui::draw_cfg_image(list, *look.config, "CONFT_MODAL_RANGELIMIT_F", check);
        for (std::size_t b = 0; b < 2; ++b)
            ui::draw_cfg_text_button(list, *look.config, fonts, duel_button_rect(p, b), s, style,
                                     t.buttons[b], social.duel.pressed_button == b);
    }
    if (social.duel.open_list == kNoList || !look.config) return;
    const std::size_t open = social.duel.open_list;
    ui::draw_combo_list(list, *look.config, fonts, duel_list_rect(p, open), s, style,
                        open == kDuelRangeList ? t.range_items : t.value_items, social.duel.list_scroll,
                        kDuelListRows, -1.0f, -1.0f);
}

}  // namespace vanto::social
