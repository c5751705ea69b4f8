#include "hud/hud.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "ui/font.hpp"

namespace vanto::hud {

namespace hud_detail {

// The potion button's hit circle (a share of its radius) and the caption
// under it, which the menu button keeps clear of, with a gap.
constexpr float kPotionHitShare = 1.3f;
constexpr float kPotionCaptionDrop = 14.0f;
constexpr float kPotionCaptionGap = 4.0f;

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

bool positive(const ui::UiRect& r) { return r.width > 0.0f && r.height > 0.0f; }

ui::UiRect rect(float left, float right, float top, float bottom) {
    return {left, right, top, bottom, right - left, bottom - top};
}

const settings::HudLayout& layout_or_default(const HudView& view) {
    static const settings::HudLayout kUnplaced{};
    const settings::HudLayout* l = active_layout(view);
    return l ? *l : kUnplaced;
}

template <class T>
std::optional<T> ask(const std::function<std::optional<T>()>& provider) {
    return provider ? provider() : std::nullopt;
}

const HudProviders& providers(const HudView& view) {
    static const HudProviders kNone{};
    return view.providers ? *view.providers : kNone;
}

// The status panel's frame before the player's placement.
StatusPanelFrame unplaced_status_frame(const HudView& view, std::uint32_t w, std::uint32_t h) {
    if (!view.touch_layout) return {};
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float s = std::min(clampf(std::min(W, H) / 360.0f * 1.15f, 1.1f, 1.4f),
                             std::max(0.3f * W - 12.0f, 1.0f) / (kStatusDesignRight - kStatusDesignLeft));
    return {s, 12.0f - kStatusDesignLeft * s, 12.0f};
}

ui::UiRect status_rect(const StatusPanelFrame& f) {
    return rect(f.ox + kStatusDesignLeft * f.s, f.ox + kStatusDesignRight * f.s, f.oy, f.oy + kStatusDesignHeight * f.s);
}

std::optional<ui::UiRect> chat_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const HudProviders& p = providers(view);
    const auto input = ask(p.chat_input_rect);
    const auto button = input ? std::nullopt : ask(p.chat_button_anchor);
    if (view.touch_layout) {
        if (input) return *input;
        if (!button) return std::nullopt;
        const float half = 1.15f * button->radius;
        return rect(button->centre.x - half, button->centre.x + half, button->centre.y - half,
                    button->centre.y + half);
    }
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float cw = std::min(clampf(0.42f * W, 380.0f, 640.0f), W - 16.0f);
    const float hh = std::min(clampf(0.5f * H, 250.0f, 470.0f) + 28.0f, H - 65.0f);
    const float t = std::max(H - 60.0f - hh, 5.0f);
    const float b = t + hh;
    float l0 = 0, b0 = 0;
    if (input) {
        l0 = input->left;
        b0 = input->bottom;
    } else if (button) {
        l0 = button->centre.x - 1.15f * button->radius;
        b0 = button->centre.y + 1.15f * button->radius;
    } else {
        return std::nullopt;
    }
    const float left = std::min(l0, 12.0f);
    return rect(left, left + cw, t, std::max(b, b0));
}

ui::UiRect quest_tracker_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    if (!view.touch_layout) {
        const float top = clampf(0.36f * H, 200.0f, 300.0f);
        return ui::UiRect::from_xywh(W - 262.0f, top, 252.0f, 54.0f);
    }
    const float tw = clampf(0.3f * W, 220.0f, 300.0f);
    if (H < 400.0f)
        return ui::UiRect::from_xywh(std::floor(0.3f * W), std::floor(0.235f * H), std::min(tw, 250.0f), 44.0f);
    return ui::UiRect::from_xywh(10.0f, clampf(0.44f * H, 184.0f, 270.0f), tw, 46.0f);
}

ui::UiRect kill_feed_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float s = view.touch_layout ? std::min(clampf(H / 420.0f, 1.0f, 1.6f), 0.5f * W / 319.0f) : 1.0f;
    const float kw = 319.0f * s, kh = 22.0f * s;
    const ui::SidePanelLayout side = ui::hud_side_panel_rect(side_input(view), w, h);
    if (side.kind == 2) {
        const float left = std::max(W - 8.0f - kw, 8.0f);
        return ui::UiRect::from_xywh(left, view.touch_layout ? 0.18f * H : 180.0f, kw, kh);
    }
    const float left = std::max(side.panel.right - kw, 8.0f);
    const float top = std::max(side.round_button.bottom, side.panel.bottom + 27.0f) + 6.0f;
    return ui::UiRect::from_xywh(left, top, kw, kh);
}

ui::UiRect voice_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const HudTopLayout t = compute_hud_top_layout(view, w, h);
    float left = t.microphone.left, right = std::max(t.speaker.right, t.channel.right);
    float top = std::min(t.microphone.top, t.channel.top), bottom = std::max(t.microphone.bottom, t.channel.bottom);
    const HudProviders& p = hud_detail::providers(view);
    if (p.voice_menu_rect)
        if (const auto menu = p.voice_menu_rect(w, h)) {
            left = std::min(left, menu->left);
            right = std::max(right, menu->right);
            top = std::min(top, menu->top);
            bottom = std::max(bottom, menu->bottom);
        }
    return rect(left, right, top, bottom);
}

// The menu button before the touch layout grows and places it.
// The pointer layout's menu button keeps clear of the automatic potion's
// button in the top bar (its hit circle and its caption): on a narrow screen
// it steps down under them.
ui::UiRect clear_of_potion_button(const HudView& view, ui::UiRect r) {
    if (view.touch_layout) return r;
    const std::optional<RoundButton> b = ask(providers(view).auto_potion_button);
    if (!b || !(b->radius > 0.0f)) return r;
    const float reach = kPotionHitShare * b->radius;
    const float left = b->centre.x - reach, right = b->centre.x + reach;
    const float bottom = b->centre.y + b->radius + kPotionCaptionDrop;
    if (r.left >= right || left >= r.right || r.top >= bottom) return r;
    const float down = bottom + kPotionCaptionGap - r.top;
    return rect(r.left, r.right, r.top + down, r.bottom + down);
}

ui::UiRect pointer_menu_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const ui::SidePanelLayout side = ui::hud_side_panel_rect(side_input(view), w, h);
    if (side.kind != 2) return clear_of_potion_button(view, side.menu_button);
    const float W = static_cast<float>(w);
    const float t = W < 760.0f ? 10.0f : 0.0f;
    return clear_of_potion_button(view, rect(W - 60.0f, W - 12.0f, t, t + 48.0f));
}

bool overlaps_column(const ui::UiRect& m, const ui::UiRect& r) { return m.left < r.right && r.left < m.right; }

ui::UiPoint map_point(float x, float y, const ui::UiRect& d, const ui::UiRect& p, float k) {
    return {(x - d.left) * k + p.left, (y - d.top) * k + p.top};
}

std::int32_t map_coordinate(std::int32_t v, float placed_origin, float default_origin, float k) {
    return round_to_i32((static_cast<double>(v) - placed_origin) / k + default_origin);
}

}  // namespace hud_detail

std::int32_t round_to_i32(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

ui::HudInput side_input(const HudView& view) {
    ui::HudInput in = view.side;
    if (view.providers && view.providers->minimap) {
        const MinimapSide m = view.providers->minimap();
        in.minimap_present = m.present;
        in.minimap_collapsed = m.collapsed;
    }
    if (view.providers && view.providers->battlefield_notify) {
        const BattlefieldNotify b = view.providers->battlefield_notify();
        in.war_notice = b.war_notice;
        in.war_registration = b.war_registration;
    }
    return in;
}

bool world_map_open(const HudView& view) {
    if (view.world_map_open) return true;
    return view.providers && view.providers->minimap && view.providers->minimap().window_open;
}

const settings::HudLayout* active_layout(const HudView& view) { return view.editing ? view.editing : view.saved; }

const settings::ElementPlacement* hud_row(const HudView& view, std::uint32_t element) {
    const settings::HudLayout* l = active_layout(view);
    if (!l) return nullptr;
    if (!view.touch_layout && element >= kFirstHudPanel && element <= kLastHudPanel)
        return &l->pc_panels[element - kFirstHudPanel];
    if (element < kHudElements) return &l->elements[element];
    return nullptr;
}

std::optional<ui::UiRect> default_hud_element_rect(const HudView& view, std::uint32_t element, std::uint32_t w,
                                                   std::uint32_t h) {
    using namespace hud_detail;
    std::optional<ui::UiRect> r;
    switch (element) {
        case kStatusElement: r = status_rect(unplaced_status_frame(view, w, h)); break;
        case kChatElement: r = chat_rect(view, w, h); break;
        case kMiniMapElement: {
            const ui::SidePanelLayout side = ui::hud_side_panel_rect(side_input(view), w, h);
            if (side.kind != 2) r = side.panel;
            break;
        }
        case kQuestTrackerElement: r = quest_tracker_rect(view, w, h); break;
        case kPartyElement:
            if (const auto p = ask(providers(view).party_display))
                r = rect(p->x + p->scale * p->slot.left, p->x + p->scale * (p->slot.left + p->slot.width),
                         p->y + p->scale * p->slot.top, p->y + p->scale * (p->slot.top + p->slot.height));
            break;
        case kTargetElement: r = ask(providers(view).target_panel_rect); break;
        case kKillFeedElement: r = kill_feed_rect(view, w, h); break;
        case kVoiceElement: r = voice_rect(view, w, h); break;
        default: return std::nullopt;
    }
    if (!r || !positive(*r)) return std::nullopt;
    return r;
}

HudPanelPlacement hud_panel_rect(const HudView& view, std::uint32_t element, std::uint32_t w, std::uint32_t h) {
    if (element < kFirstHudPanel || element > kLastHudPanel) return {};
    if (element == kChatElement && view.touch_layout && view.chat_window_open) return {};
    if (element == kMiniMapElement && world_map_open(view)) return {};
    const auto d = default_hud_element_rect(view, element, w, h);
    if (!d) return {};
    const settings::ElementPlacement* row = hud_row(view, element);
    if (!row || row->custom == 0) return {};
    const ui::UiRect p = layout_hud_panel(*active_layout(view), element, *d, w, h, !view.touch_layout);
    return {1, *d, p};
}

void draw_hud_panel(ui::UiDrawList& list, const HudView& view, ui::FontSystem& fonts, std::uint32_t element,
                    std::uint32_t w, std::uint32_t h) {
    const HudPanelPlacement place = hud_panel_rect(view, element, w, h);
    if (!place.present) return;
    const ui::UiRect& d = place.default_rect;
    const ui::UiRect& p = place.placed;
    const float k = p.width / d.width;
    const bool resize_text = std::fabs(k - 1.0f) > kTextRescaleThreshold;
    for (ui::UiDrawCmd& cmd : list) {
        if (auto* img = std::get_if<ui::ImageCmd>(&cmd)) {
            for (ui::UiPoint& c : img->corners) c = hud_detail::map_point(c.x, c.y, d, p, k);
        } else if (auto* tri = std::get_if<ui::TriangleCmd>(&cmd)) {
            for (ui::UiPoint& c : tri->points) c = hud_detail::map_point(c.x, c.y, d, p, k);
        } else {
            auto& text = std::get<ui::TextCmd>(cmd);
            const ui::UiPoint at = hud_detail::map_point(text.x, text.y, d, p, k);
            text.x = std::floor(at.x);
            text.y = std::floor(at.y);
            if (!resize_text || text.style >= fonts.styles.size()) continue;
            const ui::TextStyle& old = fonts.styles[text.style];
            const double scaled = std::round(static_cast<double>(old.point_size) * k);
            const auto size = std::max<std::uint32_t>(
                static_cast<std::uint32_t>(std::clamp(scaled, 0.0, 4294967295.0)), kSmallestPanelText);
            if (size == old.point_size) continue;
            const std::string face = old.face_name;
            const std::uint32_t word = old.style_word;
            text.style = ui::get_text_style(fonts, face, size, word);
        }
    }
}

ui::UiRect map_rect_to_hud_panel(const HudView& view, std::uint32_t element, std::uint32_t w, std::uint32_t h,
                                 const ui::UiRect& r) {
    const HudPanelPlacement place = hud_panel_rect(view, element, w, h);
    if (!place.present) return r;
    const float k = place.placed.width / place.default_rect.width;
    const ui::UiPoint at = hud_detail::map_point(r.left, r.top, place.default_rect, place.placed, k);
    return ui::UiRect::from_xywh(at.x, at.y, r.width * k, r.height * k);
}

ui::FrameInput map_input_to_hud_panel(const HudView& view, std::uint32_t element, std::uint32_t w, std::uint32_t h,
                                      const ui::FrameInput& input) {
    ui::FrameInput out = input;
    const HudPanelPlacement place = hud_panel_rect(view, element, w, h);
    if (!place.present) return out;
    const ui::UiRect& d = place.default_rect;
    const ui::UiRect& p = place.placed;
    const float k = p.width / d.width;
    if (!(out.cursor[0] < 0 && out.cursor[1] < 0))
        out.cursor = {hud_detail::map_coordinate(out.cursor[0], p.left, d.left, k),
                      hud_detail::map_coordinate(out.cursor[1], p.top, d.top, k)};
    for (ui::TouchSlot& t : out.touches) {
        if (!t.active) continue;
        t.x = hud_detail::map_coordinate(t.x, p.left, d.left, k);
        t.y = hud_detail::map_coordinate(t.y, p.top, d.top, k);
    }
    return out;
}

StatusPanelFrame status_panel_frame(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const StatusPanelFrame f = hud_detail::unplaced_status_frame(view, w, h);
    const ui::UiRect d = hud_detail::status_rect(f);
    const settings::ElementPlacement* row = hud_row(view, kStatusElement);
    if (!row || row->custom != kPlacedRow || !hud_detail::positive(d)) return f;
    const ui::UiRect p = layout_hud_panel(*active_layout(view), kStatusElement, d, w, h, !view.touch_layout);
    const float s = f.s * p.width / d.width;
    return {s, p.left - kStatusDesignLeft * s, p.top};
}

HudTopLayout compute_hud_top_layout(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const StatusPanelFrame f = status_panel_frame(view, w, h);
    const float W = static_cast<float>(w);
    HudTopLayout out;
    if (!view.touch_layout) {
        const float b = W < 1280.0f ? 33.0f : 36.0f;
        const float top = std::floor(std::max(f.oy + 42.0f * f.s, b + 8.0f));
        const float left = std::floor(std::max(f.ox + kStatusDesignRight * f.s + 10.0f,
                                               hud_detail::clampf(W - 6.0f * b - 5.0f, 0.0f, 205.0f)));
        out.microphone = ui::UiRect::from_xywh(left, top, 30.0f, 30.0f);
        out.speaker = ui::UiRect::from_xywh(left + 36.0f, top, 30.0f, 30.0f);
        out.channel = ui::UiRect::from_xywh(left + 72.0f, top, 92.0f, 30.0f);
        out.corner = 4.0f;
        return out;
    }
    const float B = std::max(0.95f * 15.0f * f.s, 16.0f);
    const float m = std::floor(B);
    const float g = std::floor(0.4f * m);
    const float top = std::floor(f.oy + 15.0f * f.s + 2.0f * B + 12.0f);
    const float left = std::floor(f.ox + 205.0f * f.s + 2.0f);
    out.microphone = ui::UiRect::from_xywh(left, top, 2.0f * m, 2.0f * m);
    out.speaker = ui::UiRect::from_xywh(left + 2.0f * m + g, top, 2.0f * m, 2.0f * m);
    out.channel = ui::UiRect::from_xywh(out.speaker.right + g, top, std::floor(std::max(3.8f * m, 76.0f)), 2.0f * m);
    out.corner = std::floor(0.5f * m);
    return out;
}

BuffIconLayout layout_buff_icons(const HudView& view, std::uint32_t w, std::uint32_t h) {
    BuffIconArea area;
    area.panel = hud_detail::status_rect(status_panel_frame(view, w, h));
    const HudProviders& p = hud_detail::providers(view);
    if (p.buff_icon_area)
        if (const auto owned = p.buff_icon_area(w, h)) area = *owned;
    const std::uint32_t c = p.buff_icon_count ? p.buff_icon_count() : 0;
    if (c == 0) return {area.panel, 0, 0};
    const std::uint32_t n = std::max<std::uint32_t>(area.columns, 1);
    const std::uint32_t rows = (c + n - 1) / n;
    const float width = std::max(area.panel.width, static_cast<float>(std::min(n, c)) * 42.0f * area.scale);
    const float height = area.panel.height + 4.0f + 39.0f * area.scale * static_cast<float>(rows);
    return {ui::UiRect::from_xywh(area.panel.left, area.panel.top, width, height), rows, c % n};
}

ui::UiRect menu_button_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const ui::UiRect r = hud_detail::pointer_menu_rect(view, w, h);
    if (!view.touch_layout) return r;
    const ui::UiRect grown = hud_detail::rect(r.right - 1.3f * r.width, r.right, r.top, r.top + 1.3f * r.height);
    return layout_hud_panel(hud_detail::layout_or_default(view), kMenuElement, grown, w, h, false);
}

std::optional<ui::UiRect> hud_button_stack_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    if (view.own_dead) return std::nullopt;
    if (view.workshop_mode != 2 && view.workshop_mode != kWorkshopClosed) return std::nullopt;
    const float z = view.touch_layout ? 52.0f : 40.0f;
    const ui::UiRect m = menu_button_rect(view, w, h);
    return ui::UiRect::from_xywh(m.left + (m.width - z) / 2.0f, m.bottom + 8.0f, z, z);
}

std::optional<ui::UiRect> party_finder_button_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    if (view.own_dead || view.chat_window_open) return std::nullopt;
    if (view.workshop_mode == 0 || view.workshop_mode == 1 || view.workshop_mode == 3) return std::nullopt;
    if (view.gate && ui::is_ui_capturing_input(*view.gate, w, h)) return std::nullopt;
    const float z = view.touch_layout ? 52.0f : 40.0f;
    const ui::UiRect m = menu_button_rect(view, w, h);
    float y = m.bottom;
    const std::optional<ui::UiRect> column[] = {hud_button_stack_rect(view, w, h),
                                                hud_detail::ask(hud_detail::providers(view).gm_button_rect)};
    for (const auto& r : column)
        if (r && hud_detail::overlaps_column(m, *r)) y = std::max(y, r->bottom);
    return ui::UiRect::from_xywh(std::floor(m.left + (m.width - z) / 2.0f), std::floor(y + 8.0f), z, z);
}

}  // namespace vanto::hud
