#include "client/stage_notices.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

#include "chat/chat.hpp"
#include "data/game_text.hpp"
#include "game/duel.hpp"
#include "game/game_state.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panels.hpp"
#include "ui/font.hpp"
#include "ui/hud_pieces.hpp"
#include "ui/input_gate.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::client {

namespace {
std::uint32_t alpha_byte(float f) { return f <= 0 ? 0u : static_cast<std::uint32_t>(std::floor(std::min(f, 1.0f) * 255)); }
std::uint32_t with_alpha(std::uint32_t rgb, std::uint32_t a) { return (a << 24) | (rgb & 0xFFFFFFu); }

float seconds_since(platform::SteadyClock::time_point then, platform::SteadyClock::time_point now) {
    return std::chrono::duration<float>(now - then).count();
}

// The game menu's panel: its slot of the HUD layout.
constexpr std::uint32_t kGameMenuPanel = 21;
// The admin box's controls and the nine parts of its frame, in drawing order.
constexpr std::string_view kAdminDisplay = "ADMIN_MESSAGE_DISPLAY";
constexpr std::string_view kAdminDummy = "BASIC_ADMIN_MESSAGE_DUMMY";
constexpr float kAdminDefaultWidth = 343;
constexpr float kAdminDefaultLeft = 44, kAdminDefaultTop = 95;
constexpr std::array<std::string_view, 9> kLineBoxIds{
    "BASIC_LINE_BOX_EX_BODY_CHAT",    "BASIC_LINE_BOX_EX_LEFT_CHAT",       "BASIC_LINE_BOX_EX_RIGHT_CHAT",
    "BASIC_LINE_BOX_EX_TOP_CHAT",     "BASIC_LINE_BOX_EX_BOTTOM_CHAT",     "BASIC_LINE_BOX_EX_LEFTTOP_CHAT",
    "BASIC_LINE_BOX_EX_RIGHTTOP_CHAT", "BASIC_LINE_BOX_EX_LEFTBOTTOM_CHAT", "BASIC_LINE_BOX_EX_RIGHTBOTTOM_CHAT"};

// Wraps the texts (each at its own line breaks, then to the width) unless
// they, the style and the width are what was wrapped last.
void refresh_wrap(WrappedLines& c, ui::FontCell& fonts, std::size_t style, float width,
                  std::span<const std::string> texts) {
    if (c.style == style && c.width == width && std::ranges::equal(c.source, texts)) return;
    c.source.assign(texts.begin(), texts.end());
    c.style = style;
    c.width = width;
    c.lines.clear();
    for (const std::string& t : texts)
        for (std::string& line : ui::wrap_text_lines(fonts, style, t, width)) c.lines.push_back(std::move(line));
    c.widths.clear();
    c.widest = 0;
    for (const std::string& line : c.lines) {
        c.widths.push_back(ui::measure_window_text(fonts, style, line).width);
        c.widest = std::max(c.widest, c.widths.back());
    }
}

const ui::ControlCfg* control(const NoticeFrame& f, std::string_view id) {
    return f.config ? ui::find_ui_control(*f.config, id) : nullptr;
}

// The widest box centred on the screen that keeps clear of the HUD pieces on both sides.
float touch_notice_width(const NoticeFrame& f) {
    const float W = static_cast<float>(f.width);
    if (f.menu_open) return std::clamp(0.56f * W, 240.0f, 720.0f);
    float left = -std::numeric_limits<float>::infinity();
    if (f.auto_potion) left = f.auto_potion->centre.x + f.auto_potion->radius + 84;
    if (f.party) left = std::max(left, f.party->x + 264 * f.party->scale + 8);
    float right = W - 76;
    if (f.side.kind != 2) {
        const ui::UiRect& p = f.side.panel;
        const ui::UiRect fallback = ui::UiRect::from_xywh(p.right - p.width * 1.3f, p.top, p.width * 1.3f, p.height * 1.3f);
        float limit = std::min(p.left, f.side.menu_button.left);
        if (f.layout)
            limit = std::min(limit, hud::layout_hud_panel(*f.layout, kGameMenuPanel, fallback, f.width, f.height, false).left);
        right = limit - 6;
    }
    return std::clamp(2 * std::min(W / 2 - left, right - W / 2) - 8, 240.0f, 720.0f);
}

}  // namespace

std::optional<CenterNoticeLayout> layout_center_notice(const std::optional<game::PinnedNotice>& notice,
                                                       const NoticeFrame& f, WrappedLines& cache) {
    if (!notice) return std::nullopt;
    const float t = seconds_since(notice->time, f.now);
    if (t > kCenterNoticeLife) return std::nullopt;
    const float W = static_cast<float>(f.width);
    const std::size_t style = ui::game_text_style(f.fonts, f.touch_layout ? 13 : 12);
    const float max_width = f.touch_layout ? touch_notice_width(f) : std::max(0.62f * W, 260.0f);
    refresh_wrap(cache, f.fonts, style, max_width - 32, std::span(&notice->text, 1));
    const float pitch = ui::ag_height_of(f.fonts, style) + 4;
    const float content = cache.lines.empty() ? 40 : cache.widest + 40;
    const float bw = std::min(content, max_width);
    float top = f.touch_layout ? 8 : 96;
    if (f.menu_open) top = f.touch_layout ? f.overlay_bottom + 8 : std::max(f.overlay_bottom + 8, 96.0f);
    const float left = std::floor(W / 2 - bw / 2);
    const float height = static_cast<float>(cache.lines.size()) * pitch + 14;
    return CenterNoticeLayout{cache.lines, cache.widths, ui::UiRect::from_xywh(left, std::floor(top), bw, height),
                              style, pitch, max_width};
}

void draw_fading_notice(ui::UiDrawList& list, const game::PinnedNotice& notice, const CenterNoticeLayout& l,
                        const NoticeFrame& f) {
    const float t = seconds_since(notice.time, f.now);
    const std::uint32_t a = alpha_byte(std::min(kCenterNoticeLife - t, 1.0f));
    const std::uint32_t shade = a * 200 / 255;
    const std::uint32_t text_alpha = (notice.colour >> 24) * a / 255;
    const ui::UiRect& b = l.box;
    ui::push_quad_command(list, b, with_alpha(0x0C0E10u, shade));
    const std::uint32_t edge = with_alpha(notice.colour, text_alpha * 200 / 255);
    ui::push_quad_command(list, ui::UiRect::from_xywh(b.left, b.top, b.width, 1), edge);
    ui::push_quad_command(list, ui::UiRect::from_xywh(b.left, b.bottom - 1, b.width, 1), edge);
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const float x = std::floor(b.left + (b.width - l.widths[i]) / 2);
        const float y = std::floor(b.top + 7 + static_cast<float>(i) * l.pitch);
        list.push_back(ui::TextCmd{ui::DrawString::kept(l.lines[i]), l.style, x + 1, y + 1, with_alpha(0, shade)});
        list.push_back(ui::TextCmd{ui::DrawString::kept(l.lines[i]), l.style, x, y, with_alpha(notice.colour, text_alpha)});
    }
}

void draw_admin_message(ui::UiDrawList& list, const chat::RecentLines& admin, const NoticeFrame& f,
                        const std::optional<CenterNoticeLayout>& center, WrappedLines& cache) {
    if (!admin.changed || admin.lines.empty()) return;
    const float t = seconds_since(*admin.changed, f.now);
    if (t >= kAdminMessageLife) return;
    const bool touch = f.touch_layout;
    const float W = static_cast<float>(f.width), H = static_cast<float>(f.height);
    const std::size_t style = ui::game_text_style(f.fonts, touch ? 14 : 9);
    float wrap = std::min(0.46f * W, 480.0f);
    if (!touch) {
        const ui::ControlCfg* dummy = control(f, kAdminDummy);
        wrap = dummy ? dummy->rect.width : kAdminDefaultWidth;
    }
    refresh_wrap(cache, f.fonts, style, wrap, admin.lines);
    const float lh = ui::ag_height_of(f.fonts, style) + (touch ? 3 : 1);
    const float pd = touch ? 8 : 3, m = touch ? 4 : 2;
    const float bw = cache.widest + (touch ? 24 : 4) + 2;
    const float bh = 2 * pd + static_cast<float>(cache.lines.size()) * lh;
    float x = 0, y = 0;
    if (!touch) {
        const ui::ControlCfg* place = control(f, kAdminDisplay);
        const float left = place ? place->rect.left : kAdminDefaultLeft;
        const float top = place ? place->rect.top : kAdminDefaultTop;
        x = std::floor(left * W / 1024);
        y = std::floor(std::max(top * H / 768, f.buff_icons_bottom + 6));
    } else {
        float y0 = f.menu_open ? f.overlay_bottom + 8 : 8;
        if (center) y0 = center->box.bottom + 6;
        if (f.battlefield_button) {
            const float q = std::clamp(W / 1100, 0.85f, 1.3f);
            y0 = std::max(y0, std::floor(f.overlay_bottom + 6) + 54 * q + 6);
        }
        x = std::floor(std::min(std::max(W - bw - 6, 6.0f), std::max(W / 2 - bw / 2, 6.0f)));
        y = std::floor(std::min(y0, H - bh - 6));
    }
    const float fade = std::clamp((kAdminMessageLife - t) * 2, 0.0f, 1.0f);
    const std::uint32_t a = alpha_byte(fade);
    const std::array<ui::UiRect, 9> parts{
        ui::UiRect{x + m, x + bw - m, y + m, y + bh - m, bw - 2 * m, bh - 2 * m},
        ui::UiRect{x, x + m, y + m, y + bh - m, m, bh - 2 * m},
        ui::UiRect{x + bw - m, x + bw, y + m, y + bh - m, m, bh - 2 * m},
        ui::UiRect{x + m, x + bw - m, y, y + m, bw - 2 * m, m},
        ui::UiRect{x + m, x + bw - m, y + bh - m, y + bh, bw - 2 * m, m},
        ui::UiRect{x, x + m, y, y + m, m, m},
        ui::UiRect{x + bw - m, x + bw, y, y + m, m, m},
        ui::UiRect{x, x + m, y + bh - m, y + bh, m, m},
        ui::UiRect{x + bw - m, x + bw, y + bh - m, y + bh, m, m},
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ui::ControlCfg* c = control(f, kLineBoxIds[i]);
        if (c && !c->texture.empty())
            ui::push_sprite_quad(list, c->texture, parts[i], c->texture_rect, with_alpha(0xFFFFFFu, a));
        else if (i == 0)
            ui::push_quad_command(list, parts[i], with_alpha(0, static_cast<std::uint32_t>(std::floor(fade * 176))));
    }
    for (std::size_t i = 0; i < cache.lines.size(); ++i) {
        const float ly = std::floor(y + pd + static_cast<float>(i) * lh);
        const float lx = touch ? std::floor(x + (bw - cache.widths[i]) / 2) : x + 2;
        list.push_back(ui::TextCmd{ui::DrawString::kept(cache.lines[i]), style, lx, ly, with_alpha(0xFF0000u, a)});
    }
}

AlertBanner alert_banner(const std::deque<game::NoticeEntry>& on_screen) {
    for (auto it = on_screen.rbegin(); it != on_screen.rend(); ++it)
        if (it->payload.empty() && it->alert && it->age < kAlertBannerLife)
            return {&*it, std::clamp((kAlertBannerLife - it->age) * 2, 0.0f, 1.0f), it->text};
    return {};
}

void draw_alert_banner(ui::UiDrawList& list, ui::FontCell& fonts, const AlertBanner& banner, bool touch_layout,
                       std::uint32_t w, std::uint32_t h) {
    if (!banner.entry) return;
    const std::size_t style = ui::game_text_style(fonts, touch_layout ? 12 : 11);
    const ui::TextExtent size = ui::measure_window_text(fonts, style, banner.text);
    const float x = std::floor(static_cast<float>(w) / 2 - size.width / 2 - 12);
    const float y = std::floor((touch_layout ? 0.30f : 0.26f) * static_cast<float>(h));
    const float f = banner.fade;
    ui::push_quad_command(list, ui::UiRect::from_xywh(x, y, size.width + 24, size.height + 8),
                          with_alpha(0x070708u, static_cast<std::uint32_t>(std::floor(200 * f))));
    ui::push_quad_command(list, ui::UiRect::from_xywh(x, y, size.width + 24, 1), with_alpha(0x961A1Au, alpha_byte(f)));
    list.push_back(ui::TextCmd{ui::DrawString(banner.text), style, x + 12, y + 4, with_alpha(0xFF9A87u, alpha_byte(f))});
}

NoticeFrame NoticesFeature::notice_frame(const hud::FramePass& pass, ui::FontCell& fonts) const {
    const hud::HudView view = stage_.hud_view();
    const ui::HudInput in = hud::side_input(view);
    const hud::HudProviders& p = stage_.hud_providers();
    NoticeFrame f{.fonts = fonts, .width = pass.width, .height = pass.height, .touch_layout = pass.touch_layout,
                  .now = pass.now};
    f.menu_open = in.target_id != 0;
    f.overlay_bottom = ui::hud_overlay_bottom(in, 0.0f, {});
    f.config = stage_.loan().config;
    // The pointer layout places the box by its control and the buff icons; the
    // touch layout keeps clear of the HUD pieces at both sides.
    if (!pass.touch_layout) {
        f.buff_icons_bottom = hud::layout_buff_icons(view, pass.width, pass.height).rect.bottom;
        return f;
    }
    if (p.auto_potion_button) f.auto_potion = p.auto_potion_button();
    if (p.party_display) f.party = p.party_display();
    f.side = ui::hud_side_panel_rect(in, pass.width, pass.height);
    f.layout = hud::active_layout(view);
    f.battlefield_button = p.battlefield_button_shown && p.battlefield_button_shown();
    return f;
}

void NoticesFeature::attach(game::StageHost& host) {
    // The centre notice: the chat's pinned notice for eight seconds.
    host.draw_slot(hud::DrawSlot::fading_notice, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        center_.reset();
        ui::FontCell* fonts = stage_.loan().fonts;
        const std::optional<game::PinnedNotice>& notice = stage_.state().chat.pinned_notice;
        if (!fonts || !notice) return;
        const NoticeFrame f = notice_frame(pass, *fonts);
        center_ = layout_center_notice(notice, f, center_lines_);
        if (center_) draw_fading_notice(list, *notice, *center_, f);
    });
    // The admin box: the chat's GM notice lines (no chat: no box).
    host.draw_slot(hud::DrawSlot::admin_message, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        ui::FontCell* fonts = stage_.loan().fonts;
        const chat::ChatFeature* chat = stage_.find<chat::ChatFeature>();
        if (!fonts || !chat || chat->admin_lines().lines.empty()) return;
        draw_admin_message(list, chat->admin_lines(), notice_frame(pass, *fonts), center_, admin_lines_);
    });
    host.draw_slot(hud::DrawSlot::notice_panel, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        ui::FontCell* fonts = stage_.loan().fonts;
        if (!fonts) return;
        // Hidden while the game menu or the settings window is open.
        const ui::InputGate& gate = stage_.frame().gate();
        if (gate.is_open(ui::GateEntry::game_menu) || gate.is_open(ui::GateEntry::settings)) return;
        AlertBanner banner = alert_banner(stage_.state().player_state.notices.on_screen);
        // A notice that carries only its key (the crafting answers) shows the key's text.
        const data::GameTextTable* texts = stage_.loan().texts;
        if (banner.entry && banner.entry->tag && banner.entry->text == *banner.entry->tag && texts) {
            const auto it = texts->entries.find(*banner.entry->tag);
            if (it != texts->entries.end() && !it->second.empty() && !it->second.front().empty())
                banner.text = it->second.front();
        }
        draw_alert_banner(list, *fonts, banner, pass.touch_layout, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::duel_banner, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        ui::FontCell* fonts = stage_.loan().fonts;
        if (!fonts) return;
        const game::GameState& s = stage_.state();
        // The level-up banner while the tick keeps its flag.
        if (s.tick.banner_flag != 0) {
            const ui::LevelUpState up{.shown = true,
                                      .elapsed = s.tick.banner_elapsed,
                                      .level = s.status.banner_level,
                                      .stat_points = s.stat_points,
                                      .skill_points = static_cast<std::uint32_t>(std::max(s.skill_points, 0))};
            ui::draw_level_up_banner(list, up, *fonts, pass.width, pass.height);
        }
        // The duel's picture (a count or a result, which outlives the duel),
        // its countdown, its clock and the boundary warning.
        refresh_duel_hud(s);
        if ((duel_hud_.duel || duel_hud_.image) && stage_.loan().config)
            ui::draw_duel_hud(list, duel_hud_, *stage_.loan().config, *fonts, pass.width, pass.height);
    });
}

void NoticesFeature::refresh_duel_hud(const game::GameState& s) {
    // The picture's key is copied only when it changes.
    if (const auto* countdown = s.services.find<game::DuelCountdown>(); countdown && countdown->count_sound) {
        const game::DuelCountSound& p = *countdown->count_sound;
        if (!duel_hud_.image || duel_hud_.image->control != p.name) duel_hud_.image = ui::DuelImage{p.name};
        duel_hud_.image->shown = p.elapsed;
        duel_hud_.image->duration = p.duration;
    } else {
        duel_hud_.image.reset();
    }
    if (!s.tick.duel) {
        duel_hud_.duel.reset();
        duel_opponent_ = 0;
        return;
    }
    const game::DuelRecord& d = *s.tick.duel;
    // A new duel (another opponent, or none shown before) makes the record anew.
    if (!duel_hud_.duel || duel_opponent_ != d.opponent_id || duel_hud_.duel->opponent != d.opponent_name) {
        duel_hud_.duel = ui::DuelState{.opponent = d.opponent_name};
        duel_opponent_ = d.opponent_id;
    }
    ui::DuelState& duel = *duel_hud_.duel;
    duel.running = d.fight_running;
    duel.elapsed = d.fight_time;
    duel.countdown = d.countdown;
    duel.boundary.reset();
    if (d.ring_shown) duel.boundary = ui::DuelBoundary{{d.centre.x, d.centre.y, d.centre.z}, d.radius};
    duel_hud_.player = {s.own_actor.position.x, s.own_actor.position.y, s.own_actor.position.z};
}

}  // namespace vanto::client
