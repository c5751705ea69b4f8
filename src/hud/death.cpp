#include "hud/death.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/game_text.hpp"
#include "hud/client.hpp"
#include "hud/key_input.hpp"
#include "net/field_requests.hpp"
#include "ui/field_art.hpp"
#include "ui/font.hpp"

namespace vanto::hud {

namespace death_detail {

constexpr float kButtonHeight = 49.0f;
constexpr float kButtonGap = 12.0f;
constexpr float kStackedGap = 56.0f;
constexpr float kSideBySideFrom = 370.0f;
constexpr float kPanelMaxWidth = 440.0f;
constexpr std::uint32_t kVeil = 0xB8490811;
constexpr std::uint32_t kTitleColour = 0xFFFFE4DB;
constexpr std::uint32_t kStatusColour = 0xFFE9E4D8;
constexpr std::uint32_t kEnabledFill = 0xF5582026, kEnabledBorder = 0xFFF1967B, kEnabledText = 0xFFE9E4D8;
constexpr std::uint32_t kDisabledFill = 0xDC301B20, kDisabledBorder = 0xFF73565A, kDisabledText = 0xFFA8ACAC;
constexpr std::uint32_t kRespawnIcon = 23, kRosaryIcon = 12;
constexpr std::uint32_t kGaugeFill = 0xE0101418, kIconBorder = 0xFFD5B479, kBarBorder = 0xFF5A5040;
constexpr std::uint32_t kGaugeBar = 0xC0C8962E;
// The blur's taps: offsets around the scene, each fainter than the last.
constexpr std::array<std::array<float, 2>, 9> kBlurTaps{{
    {0, 0}, {-7, 0}, {7, 0}, {0, -7}, {0, 7}, {-5, -5}, {5, -5}, {-5, 5}, {5, 5}}};

void mark_pending(DeathFields& f) {
    f.pending = 1;
    f.pending_age = 0;
    f.result.clear();
}

// The gauge of the first battle that runs: its control prefix and limit.
struct Gauge {
    std::string_view prefix;
    float limit = 0;
};
std::optional<Gauge> gauge_of(const std::optional<BattlefieldStatus>& b) {
    if (!b) return std::nullopt;
    if (b->zurodiv != 0) return Gauge{"ZURODIV", kZurodivReviveLimit};
    if (b->capture_flag == 1 && b->capture_flag_phase >= kBattleRunningPhase)
        return Gauge{"PVP_CAPTURE_THE_FLAG", kBattleReviveLimit};
    if (b->school_wars == 1 && b->school_wars_phase >= kBattleRunningPhase)
        return Gauge{"PVP_SCHOOLWARS", kBattleReviveLimit};
    return std::nullopt;
}

bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

void draw_gauge(ui::UiDrawList& list, const DeathEnv& env, const DeathLook& look, const Gauge& g, float W, float H) {
    const float s = std::clamp(std::min(H / 768.0f, W / 1024.0f), 0.8f, 1.6f);
    const float gw = std::min(W - 24, 439 * s);
    const float x0 = std::floor((W - gw) / 2), y0 = std::floor(0.57f * H), h = std::floor(38 * s);
    const float u = h / 38;
    const auto control = [&](std::string_view suffix) -> const ui::ControlCfg* {
        if (!look.config) return nullptr;
        const std::string id = fmt::format("{}_FORCE_REBIRTH_{}", g.prefix, suffix);
        return ui::find_ui_control(*look.config, id);
    };
    const ui::UiRect icon{x0, x0 + h, y0, y0 + h, h, h};
    if (const ui::ControlCfg* c = control("WATCH_ICON"))
        ui::push_sprite_quad(list, c->texture, icon, c->texture_rect, 0xFFFFFFFF);
    else
        ui::push_bordered_rect(list, icon, kGaugeFill, kIconBorder);
    const float left = x0 + h + u, width = x0 + gw - left;
    const ui::UiRect back{left, x0 + gw, y0, y0 + h, width, h};
    if (const ui::ControlCfg* c = control("BLANK_LINE"))
        ui::push_sprite_quad(list, c->texture, back, c->texture_rect, 0xFFFFFFFF);
    else
        ui::push_bordered_rect(list, back, kGaugeFill, kBarBorder);
    const float left_time = std::max(g.limit - env.fields.auto_timer, 0.0f);
    const float f = left_time / g.limit;
    if (f > 0) {
        const ui::UiRect part = ui::UiRect::from_xywh(left, y0, width * f, h);
        if (const ui::ControlCfg* c = control("GAUGE_LINE")) {
            ui::UiRect uv = c->texture_rect;
            uv.width *= f;
            uv.right = uv.left + uv.width;
            ui::push_sprite_quad(list, c->texture, part, uv, 0xFFFFFFFF);
        } else {
            ui::push_quad_command(list, part, kGaugeBar);
        }
    }
    std::string text = look.texts ? data::get_game_text(*look.texts, fmt::format("{}_REBIRTH_TIMER", g.prefix), 0)
                                   : std::string{};
    if (blank(text)) text = std::string(kReviveTimerFallback);
    if (const auto at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(static_cast<std::int32_t>(left_time)));
    if (!look.fonts) return;
    auto fonts = look.fonts->hold();
    const std::size_t style = ui::get_text_style(*fonts, "GameText", 12, kGameTextStyleWord);
    const ui::TextSize size = ui::measure_text(*fonts, style, text);
    const ui::TextSize line = ui::measure_text(*fonts, style, "Ag");
    const float x = std::floor(left + (width - static_cast<float>(size.width)) / 2);
    const float y = std::floor(y0 + (h - static_cast<float>(line.height)) / 2);
    list.push_back(ui::TextCmd{text, style, x + 1, y + 1, 0xFF000000});
    list.push_back(ui::TextCmd{std::move(text), style, x, y, 0xFFFFFFFF});
}

}  // namespace death_detail

bool battlefield_running(const std::optional<BattlefieldStatus>& b) { return death_detail::gauge_of(b).has_value(); }

std::optional<float> auto_revive_limit(const std::optional<BattlefieldStatus>& b) {
    const auto g = death_detail::gauge_of(b);
    return g ? std::optional<float>(g->limit) : std::nullopt;
}

bool request_battlefield_respawn(net::NetSession& session, const std::optional<BattlefieldStatus>& b) {
    using namespace net::field_request;
    if (!b) return false;
    std::optional<std::uint32_t> type;
    if (b->zurodiv == 1 && b->zurodiv_phase >= kBattleRunningPhase) type = kZurodivRespawn;
    else if (b->capture_flag == 1 && b->capture_flag_phase >= kBattleRunningPhase) type = kCaptureFlagRespawn;
    else if (b->school_wars == 1 && b->school_wars_phase >= kBattleRunningPhase) type = kSchoolWarsRespawn;
    if (!type) return false;
    net::send_battlefield_respawn(session, *type, b->character_number);
    return true;
}

bool rosary_worn(std::span<const net::ItemRecord> equipment, const rules::ItemTable& items) {
    if (equipment.size() <= kRosarySlot) return false;
    const rules::ItemData* item = rules::find_item_data(items, equipment[kRosarySlot].item_id);
    return item && item->kind == kRosaryKind && item->usage != kItemNotUsable;
}

float revive_wait_seconds(const std::optional<BattlefieldStatus>& b) {
    return b && (b->school_wars != 0 || b->capture_flag != 0) ? kReviveWaitBattle : kReviveWaitPlain;
}

float revive_remaining(const DeathEnv& env) {
    const float wait = revive_wait_seconds(env.battlefield) - env.fields.since_death;
    return std::max({wait, env.fields.cooldown, 0.0f});
}

DeathButtons death_buttons(std::uint32_t w, std::uint32_t h) {
    using namespace death_detail;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    DeathButtons b;
    b.panel_width = std::min(W - 36, kPanelMaxWidth);
    const float pw = b.panel_width, x0 = (W - pw) / 2, y0 = 0.57f * H;
    if (pw >= kSideBySideFrom) {
        const float bw = (pw - kButtonGap) / 2;
        b.respawn = ui::UiRect::from_xywh(x0, y0, bw, kButtonHeight);
        b.rosary = ui::UiRect::from_xywh(x0 + bw + kButtonGap, y0, bw, kButtonHeight);
    } else {
        b.respawn = ui::UiRect::from_xywh(x0, y0, pw, kButtonHeight);
        b.rosary = ui::UiRect::from_xywh(x0, y0 + kStackedGap, pw, kButtonHeight);
    }
    return b;
}

void run_death_logic(DeathEnv& env, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    using namespace death_detail;
    DeathFields& f = env.fields;
    const ui::FrameInput in = select_active_pointer(input);
    const float dt = in.frame_time;
    if (f.since_death == 0 && env.cancel_gestures) env.cancel_gestures();
    f.since_death += dt;
    f.cooldown = std::max(f.cooldown - dt, 0.0f);
    if (f.pending != 0) {
        f.pending_age += dt;
        if (f.pending_age >= kRevivePendingTimeout) {
            f.pending = 0;
            f.result = std::string(kReviveTimedOut);
        }
    }
    const bool online = !env.offline && env.session;
    if (const auto limit = auto_revive_limit(env.battlefield); limit && online) {
        f.auto_timer += dt;
        if (f.auto_timer >= *limit && f.pending == 0) {
            f.auto_timer = 0;
            const bool sent = !f.plain_request && request_battlefield_respawn(*env.session, env.battlefield);
            if (!sent) net::send_revive_request(*env.session, false);
            mark_pending(f);
        }
    }
    if (!ui::button_released(in.left) || f.pending != 0 || revive_remaining(env) > 0) return;
    const DeathButtons b = death_buttons(w, h);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    if (ui::rect_contains_inclusive(b.respawn, x, y)) {
        if (!online) {
            if (env.revive_locally) env.revive_locally();
            return;
        }
        if (!request_battlefield_respawn(*env.session, env.battlefield)) net::send_revive_request(*env.session, false);
        mark_pending(f);
    } else if (ui::rect_contains_inclusive(b.rosary, x, y) && env.rosary) {
        if (!online) {
            if (env.revive_locally) env.revive_locally();
            return;
        }
        net::send_revive_request(*env.session, true);
        mark_pending(f);
    }
}

void draw_death_screen(ui::UiDrawList& list, const DeathEnv& env, const DeathLook& look, std::uint32_t w,
                       std::uint32_t h) {
    using namespace death_detail;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const ui::UiRect screen = ui::UiRect::from_xywh(0, 0, W, H);
    for (std::size_t k = 0; k < kBlurTaps.size(); ++k) {
        const auto [dx, dy] = kBlurTaps[k];
        const float u0 = (dx + 8) / W, v0 = (dy + 8) / H;
        const ui::UiRect uv{u0, u0 + 1 - 16 / W, v0, v0 + 1 - 16 / H, 1 - 16 / W, 1 - 16 / H};
        const auto alpha = static_cast<std::uint32_t>(255 / (k + 1));
        ui::push_sprite_quad(list, kDeathSceneSprite, screen, uv, (alpha << 24) | 0xFFFFFF);
    }
    ui::push_quad_command(list, screen, kVeil);
    const DeathFields& f = env.fields;
    const std::string_view title = f.pending != 0 ? kRespawningTitle : kFallenTitle;
    if (look.fonts) {
        auto fonts = look.fonts->hold();
        const std::size_t style = ui::get_text_style(*fonts, "GameText", W < 480 ? 24 : 34, kGameTextStyleWord);
        const ui::TextSize size = ui::measure_text(*fonts, style, title);
        list.push_back(ui::TextCmd{ui::DrawString(title), style, (W - static_cast<float>(size.width)) / 2, 0.38f * H,
                                   kTitleColour});
    }
    if (const auto g = gauge_of(env.battlefield); g && !env.offline) {
        draw_gauge(list, env, look, *g, W, H);
        return;
    }
    const float remaining = revive_remaining(env);
    std::string status;
    if (remaining > 0) status = fmt::format("Revive available in {}s", static_cast<std::int32_t>(std::ceil(remaining)));
    else if (f.pending != 0) status = std::string(kRevivingStatus);
    else status = f.result;
    if (!look.fonts) return;
    {
        auto fonts = look.fonts->hold();
        const std::size_t style = ui::get_text_style(*fonts, "GameText", 11, kGameTextStyleWord);
        const ui::TextSize size = ui::measure_text(*fonts, style, status);
        list.push_back(ui::TextCmd{std::move(status), style, (W - static_cast<float>(size.width)) / 2, 0.49f * H,
                                   kStatusColour});
    }
    const bool waiting = remaining > 0 || f.pending != 0;
    const DeathButtons b = death_buttons(w, h);
    const auto button = [&](const ui::UiRect& r, bool disabled, std::uint32_t icon, std::string_view label) {
        ui::push_bordered_rect(list, r, disabled ? kDisabledFill : kEnabledFill,
                               disabled ? kDisabledBorder : kEnabledBorder);
        ui::draw_field_icon_label(list, *look.fonts, r, icon, label, disabled ? kDisabledText : kEnabledText);
    };
    button(b.respawn, waiting, kRespawnIcon, kReviveAtRespawnLabel);
    button(b.rosary, waiting || !env.rosary, kRosaryIcon, env.rosary ? kUseRosaryLabel : kNoRosaryLabel);
}

}  // namespace vanto::hud
