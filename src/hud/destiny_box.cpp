#include "hud/destiny_box.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "ui/ui_text_draw.hpp"

namespace vanto::hud {

namespace destiny_box_detail {

constexpr std::array<DestinyBoxKind, kDestinyBoxKinds> kKinds{{
    {"Q_BOX_SPEED_UP", "QUESTION_ITEM_SPEED_UP", "Speed Up", true},
    {"Q_BOX_CRAZY_TIME", "QUESTION_ITEM_CRAZY_TIME", "Crazy Time", true},
    {"Q_BOX_POWER_UP", "QUESTION_ITEM_POWER_UP", "Power Up", true},
    {"Q_BOX_EXP_TIME", "QUESTION_ITEM_EXP_TIME", "EXP Time", true},
    {"Q_BOX_EXP_TIME", "QUESTION_ITEM_EXP_GET", "EXP Gain", false},
    {"Q_BOX_LUCKY", "QUESTION_ITEM_LUCKY", "Lucky", true},
    {"QBOX_BUTTON_BUTTON", "QUESTION_ITEM_BOMB", "Bomb", false},
    {"QBOX_BUTTON_BUTTON", "QUESTION_ITEM_OHNO", "Oh No", false},
    {"Q_BOX_SPEED_UP_MAX", "QUESTION_ITEM_SPEED_UP_M", "Max Speed Up", true},
    {"Q_BOX_MADNESS_TIME", "QUESTION_ITEM_MADNESS", "Madness", true},
    {"Q_BOX_POWER_UP_MAX", "QUESTION_ITEM_ATTACK_UP_M", "Max Power Up", true},
    {"QBOX_BUTTON_BUTTON", "QUESTION_ITEM_HEAL", "Heal", false},
}};

constexpr std::string_view kButton = "QBOX_BUTTON_BUTTON";
constexpr std::string_view kLock = "QBOX_BUTTON_BUTTON_LOCK";
constexpr float kPetPanelWidth = 142;  // the pet panel and its gap
constexpr float kBannerEnd = 1.7f;
constexpr float kAfterImageFrom = 1.4f;
constexpr float kFadeLength = 0.7f;
struct CopyTiming {
    float start, fade, scale;
    std::uint32_t alpha;
};
constexpr std::array<CopyTiming, 3> kCopies{{{0.0f, 0.2f, 2.4f, 100}, {0.1f, 0.3f, 1.7f, 100}, {0.2f, 0.7f, 1.0f, 255}}};
// The time text saturates here: a server's time past it is not a real box.
constexpr float kLongestShownSeconds = 99999.0f;

bool inside(const ui::UiRect& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

const ui::ControlCfg* control(const ui::UiConfig* config, std::string_view id) {
    return config ? ui::find_ui_control(*config, id) : nullptr;
}

// The banner control at a scale, centred across, its centre at a quarter of the height.
std::optional<ui::UiRect> banner_rect(const ui::UiConfig* config, std::string_view id, float scale, std::uint32_t w,
                                      std::uint32_t h) {
    const ui::ControlCfg* c = control(config, id);
    if (!c || c->texture.empty() || c->rect.width <= 0) return std::nullopt;
    const float k = std::min((static_cast<float>(w) - 32.0f) / c->rect.width, 1.0f);
    const float bw = c->rect.width * k * scale, bh = c->rect.height * k * scale;
    return ui::UiRect::from_xywh((static_cast<float>(w) - bw) / 2.0f, 0.25f * static_cast<float>(h) - bh / 2.0f, bw, bh);
}

void text(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t size, float x, float y, std::uint32_t colour,
          std::string_view s) {
    ui::push_text_at_styled(list, fonts, size, x, y, colour, s);
}

void draw_window(ui::UiDrawList& list, const ui::UiConfig* config, ui::FontCell& fonts, const DestinyBoxState& box,
                 std::uint8_t pickup, std::uint32_t w, std::uint32_t h) {
    const DestinyBoxWindowLayout l = destiny_box_window_layout(w, h);
    const float x0 = l.panel.left, y0 = l.panel.top, y1 = l.panel.bottom, pw = l.panel.width;
    ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), 0xBC000000u);
    ui::push_bordered_rect(list, l.panel, 0xFF14191Cu, 0xFF9C8C64u);
    text(list, fonts, 17, x0 + 18, y0 + 20, 0xFFEADAB1u, "DESTINY BOX");
    text(list, fonts, 22, x0 + pw - 98, y0 + 14, 0xFFFFFFFFu, "\xC3\x97");
    const std::uint32_t label_size = w < 400 ? 8 : 10;
    for (std::size_t i = 0; i < kDestinyBoxKinds; ++i) {
        const ui::UiRect b = l.box(i);
        const bool active = box.active_kind == i + 1;
        ui::push_bordered_rect(list, b, active ? 0xFF394734u : 0xFF222A2Fu, active ? 0xFFD4C27Eu : 0xFF4C555Bu);
        if (l.box_height >= 50)
            draw_control_image(list, config, kKinds[i].icon, ui::UiRect::from_xywh(b.left + 8, b.top + 6, l.icon, l.icon));
        text(list, fonts, label_size, b.left + 8, b.top + l.box_height - 20, active ? 0xFFFFE497u : 0xFFECE8DEu,
             kKinds[i].label);
    }
    text(list, fonts, 9, x0 + 18, y1 - 118, 0xFFBFC5C8u, "Pick up a box on the field to activate it.");
    text(list, fonts, 9, x0 + 18, y1 - 96, 0xFFBFC5C8u, "Timed boosts expire automatically.");
    ui::push_bordered_rect(list, l.toggle, 0xFF39463Eu, 0xFF96825Au);
    text(list, fonts, 11, x0 + 28, y1 - 48, 0xFFEBD9AFu,
         pickup != 0 ? "Box pickup: ON \xC2\xB7 Tap to disable" : "Box pickup: OFF \xC2\xB7 Tap to enable");
}

}  // namespace destiny_box_detail

const DestinyBoxKind* destiny_box_kind(std::uint32_t kind) {
    if (kind < 1 || kind > kDestinyBoxKinds) return nullptr;
    return &destiny_box_detail::kKinds[kind - 1];
}

void advance_destiny_box(DestinyBoxState& box, float dt) {
    if (!(dt > 0)) return;
    if (box.active_kind != 0) {
        box.remaining -= dt;
        // A time that is not a finite number would never run out: the box ends.
        if (!(box.remaining > 0) || !std::isfinite(box.remaining)) {
            box.remaining = 0;
            box.active_kind = 0;
        }
    }
    if (box.banner_kind != 0) box.banner_time += dt;
}

ui::UiRect destiny_box_button_rect(const DestinyBoxView& view, std::uint32_t, std::uint32_t h) {
    const float side = view.touch ? std::clamp(static_cast<float>(h) / 480.0f * 46.0f, 46.0f, 66.0f) : 42.0f;
    const float left = view.buff_icons.left + (view.pet_present ? destiny_box_detail::kPetPanelWidth : 0.0f);
    return ui::UiRect::from_xywh(left, view.buff_icons.bottom + 8.0f, side, side);
}

ui::UiRect DestinyBoxWindowLayout::box(std::size_t i) const {
    const float x = panel.left + 16 + static_cast<float>(i % columns) * cell_width;
    const float y = panel.top + 66 + static_cast<float>(i / columns) * pitch;
    return ui::UiRect::from_xywh(x, y, box_width, box_height);
}

DestinyBoxWindowLayout destiny_box_window_layout(std::uint32_t w, std::uint32_t h) {
    DestinyBoxWindowLayout l;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float pw = std::min(W - 20, 820.0f), ph = std::min(H - 24, 720.0f);
    const float x0 = (W - pw) / 2, y0 = (H - ph) / 2, y1 = y0 + ph;
    l.panel = ui::UiRect::from_xywh(x0, y0, pw, ph);
    l.close = ui::UiRect::from_xywh(x0 + pw - 110, y0 + 8, 44, 44);
    l.toggle = ui::UiRect::from_xywh(x0 + 16, y1 - 62, pw - 32, 46);
    l.columns = pw > 600 ? 3 : 2;
    l.rows = l.columns == 3 ? 4 : 6;
    l.cell_width = (pw - 32) / static_cast<float>(l.columns);
    l.pitch = std::max((ph - 192) / static_cast<float>(l.rows), 28.0f);
    l.box_height = l.pitch - 6;
    l.box_width = l.cell_width - 6;
    l.icon = std::clamp(l.box_height - 26, 12.0f, 42.0f);
    return l;
}

DestinyBoxGauge destiny_box_gauge(float remaining, float total) {
    float f = std::isfinite(remaining) ? remaining / std::max(total, 0.001f) : 0.0f;
    f = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
    return {f >= 0.66f ? "MINIBAR_GAUGE_GREEN" : f >= 0.33f ? "MINIBAR_GAUGE_YELLOW" : "MINIBAR_GAUGE_RED", f};
}

std::string destiny_box_time_text(float remaining) {
    using destiny_box_detail::kLongestShownSeconds;
    const float left = std::isfinite(remaining) ? std::clamp(remaining, 0.0f, kLongestShownSeconds) : 0.0f;
    return fmt::format("{}s", static_cast<long>(std::ceil(left)));
}

std::array<BannerCopy, 3> destiny_box_banner(float t) {
    using namespace destiny_box_detail;
    std::array<BannerCopy, 3> out{};
    for (std::size_t i = 0; i < kCopies.size(); ++i) {
        const CopyTiming& c = kCopies[i];
        out[i].scale = c.scale;
        if (!(t >= c.start)) continue;
        float alpha = static_cast<float>(c.alpha);
        if (t > c.fade) alpha *= std::clamp(1.0f - (t - c.fade) / kFadeLength, 0.0f, 1.0f);
        out[i].alpha = static_cast<std::uint32_t>(alpha);
    }
    return out;
}

DestinyBoxInput handle_destiny_box_input(DestinyBoxState& box, std::uint8_t& pickup, const DestinyBoxView& view,
                                         const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    using destiny_box_detail::inside;
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    const bool released = ui::button_released(input.left);
    if (box.open == 0) {
        if (view.blocking || view.request_pending) return {};
        if (!inside(destiny_box_button_rect(view, w, h), x, y)) return {};
        if (!released) return {true, DestinyBoxAction::none};
        box.open = 1;
        return {true, DestinyBoxAction::opened};
    }
    if (ui::key_pressed(input, platform::kKeyEscape)) {
        box.open = 0;
        return {true, DestinyBoxAction::closed};
    }
    if (!released) return {true, DestinyBoxAction::none};
    const DestinyBoxWindowLayout l = destiny_box_window_layout(w, h);
    if (inside(l.close, x, y)) {
        box.open = 0;
        return {true, DestinyBoxAction::closed};
    }
    if (!inside(l.toggle, x, y)) return {true, DestinyBoxAction::none};
    if (!view.in_party) {
        pickup = pickup != 0 ? 0 : 1;
        return {true, DestinyBoxAction::flipped};
    }
    if (view.leader_id == view.own_id) {
        pickup = pickup != 0 ? 0 : 1;
        return {true, DestinyBoxAction::send_flip};
    }
    return {true, DestinyBoxAction::leader_only};
}

void draw_control_image(ui::UiDrawList& list, const ui::UiConfig* config, std::string_view id, const ui::UiRect& rect,
                        std::uint32_t colour) {
    const ui::ControlCfg* c = destiny_box_detail::control(config, id);
    if (!c || c->texture.empty()) return;
    ui::push_sprite_quad(list, c->texture, rect, c->texture_rect, colour);
}

void draw_destiny_box(ui::UiDrawList& list, const ui::UiConfig* config, ui::FontCell& fonts, const DestinyBoxState& box,
                      std::uint8_t pickup, const DestinyBoxView& view, std::uint32_t w, std::uint32_t h) {
    using namespace destiny_box_detail;
    if (!view.blocking && !view.request_pending) {
        const ui::UiRect r = destiny_box_button_rect(view, w, h);
        draw_control_image(list, config, kButton, r);
        const DestinyBoxKind* kind = destiny_box_kind(box.active_kind);
        if (kind) draw_control_image(list, config, kind->icon, r);
        if (pickup == 0) draw_control_image(list, config, kLock, r);
        if (kind && kind->gauge) {
            const ui::UiRect g = ui::UiRect::from_xywh(r.right + 2, r.top, std::max(0.22f * r.width, 7.0f), r.height);
            draw_control_image(list, config, "MINIBAR_GAUGE_BACK", g);
            const DestinyBoxGauge gauge = destiny_box_gauge(box.remaining, box.total);
            const ui::ControlCfg* fill = control(config, gauge.control);
            if (fill && !fill->texture.empty() && gauge.share > 0) {
                const float fh = (g.height - 2) * gauge.share;
                const ui::UiRect& t = fill->texture_rect;
                ui::push_sprite_quad(list, fill->texture, ui::UiRect::from_xywh(g.left + 1, g.bottom - 1 - fh, g.width - 2, fh),
                                     ui::UiRect{t.left, t.right, t.bottom - gauge.share * t.height, t.bottom, t.width,
                                                gauge.share * t.height},
                                     0xFFFFFFFFu);
            }
            text(list, fonts, 8, r.left, r.bottom + 2, 0xFFE6D7B7u, destiny_box_time_text(box.remaining));
        }
    }
    if (box.open == 0) {
        if (const DestinyBoxKind* kind = destiny_box_kind(box.banner_kind); kind && box.banner_time < kBannerEnd) {
            for (const BannerCopy& c : destiny_box_banner(box.banner_time)) {
                if (c.alpha == 0) continue;
                if (const auto r = banner_rect(config, kind->banner, c.scale, w, h))
                    draw_control_image(list, config, kind->banner, *r, (c.alpha << 24) | 0xFFFFFFu);
            }
        }
        if (const DestinyBoxKind* kind = destiny_box_kind(box.after_kind);
            kind && box.after_flag != 0 && box.banner_time >= kAfterImageFrom)
            if (const auto r = banner_rect(config, kind->banner, 1.0f, w, h))
                draw_control_image(list, config, kind->banner, *r, 0x32FFFFFFu);
        return;
    }
    draw_window(list, config, fonts, box, pickup, w, h);
}

}  // namespace vanto::hud
