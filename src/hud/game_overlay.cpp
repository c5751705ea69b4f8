#include "hud/game_overlay.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "hud/key_input.hpp"
#include "math/saturate.hpp"
#include "ui/field_art.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::hud {

namespace {

using Clock = platform::SteadyClock;

constexpr float kBoxLeftReach = 38.0f;
constexpr float kPointerIcon = 20.0f, kTouchIcon = 24.0f, kIconGap = 3.0f;
constexpr std::uint32_t kOverlayWhite = 0xffffffff;

// The look of a status kind; unknown kinds are named "Status".
struct StatusLook {
    std::uint32_t colour;
    std::string_view code, name, banner;
    int priority;  // of the banner; 0: none
};
StatusLook status_look(std::uint32_t kind) {
    const StatusKindInfo& k = status_kind_info(kind);
    if (kind < kFirstStatusKind || kind > kLastStatusKind) return {kUnknownStatusColour, "", "Status", "", 0};
    return {k.colour, k.code, k.name, k.banner, k.banner_priority};
}

std::uint32_t scaled(std::uint32_t c, float f) {
    const auto ch = [&](int shift) {
        return static_cast<std::uint32_t>(std::clamp(static_cast<float>((c >> shift) & 0xff) * f, 0.0f, 255.0f));
    };
    return 0xff000000u | ch(16) << 16 | ch(8) << 8 | ch(0);
}
std::uint32_t with_alpha(std::uint32_t c, float a) {
    // A pulse of a status the server times past any clock (sin of an infinity) is NaN: no alpha.
    return math::saturate_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f) << 24 | (c & 0x00ffffff);
}

float width_of(ui::FontSystem& f, std::size_t style, std::string_view text) {
    return static_cast<float>(ui::measure_text(f, style, text).width);
}
float height_of(ui::FontSystem& f, std::size_t style) { return static_cast<float>(ui::measure_text(f, style, "Ag").height); }

// The longest start of the text (whole characters) that fits, with "…" after
// it when the text was cut.
// The text cut at a character to fit `room`, with "…" after a cut, behind
// the untranslated mark: held in place as a draw command's text, so a frame
// makes no heap call for a name of ordinary length.
ui::DrawString marked_cut_to_width(ui::FontSystem& f, std::size_t style, std::string_view text, float room) {
    std::size_t end = text.size();
    if (width_of(f, style, text) > room) {
        while (end > 0) {
            do --end;
            while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
            if (width_of(f, style, text.substr(0, end)) <= room) break;
        }
    }
    ui::DrawString out = ui::marked_draw_text(text.substr(0, end));
    if (end < text.size()) out.append("\xE2\x80\xA6");
    return out;
}

std::uint32_t menu_icon(std::string_view label) {
    if (label == kMenuWhisper) return 0;
    if (label == kMenuTrade) return 7;
    if (label == kMenuParty || label == kMenuClub || label == kMenuAlliance) return 9;
    if (label == kMenuDuel || label == kMenuClubBattle || label == kMenuAllianceBattle) return 10;
    if (label == kMenuFriend) return 11;
    return 13;
}

}  // namespace

KindLabel target_kind_label(std::uint16_t kind, bool own, bool enemy) {
    if (kind == kTargetPlayer) {
        if (own) return {"YOU", 0xff4f9bd9};
        if (enemy) return {"ENEMY", 0xffe0572f};
        return {"PLAYER", 0xff58b368};
    }
    if (kind == kTargetNpc) return {"NPC", 0xffd9b45a};
    if (kind == kTargetMonster) return {"MONSTER", 0xffd2463a};
    if (kind == kTargetSummon) return {"SUMMON", 0xffb07ad8};
    return {};
}

ui::UiRect target_panel_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const float A = static_cast<float>(w);
    const ui::UiRect buff = layout_buff_icons(view, w, h).rect;
    const ui::SidePanelLayout side_layout = ui::hud_side_panel_rect(side_input(view), w, h);
    const std::optional<ui::UiRect> side =
        side_layout.kind != 2 ? std::optional<ui::UiRect>(side_layout.panel) : std::nullopt;
    if (!view.touch_layout) {
        const float width = std::min(std::clamp(0.5f * A, 250.0f, 460.0f), A - 64.0f);
        const float left = (A - width) / 2;
        const float s = w < 1280 ? 33.0f : 36.0f;
        float top = 24;
        if (left - kBoxLeftReach < buff.right ||
            left - kBoxLeftReach < 6 * s - 2 + std::min(std::max(A - 6 * s - 5, 0.0f), 205.0f))
            top = buff.bottom + 66;
        if (side && left - kBoxLeftReach < side->right && left + width > side->left - 6 && side->top < top + 64 &&
            top < side->bottom + 28)
            top = side->bottom + 34;
        return ui::UiRect::from_xywh(left, top, width, 64);
    }
    const float menu_left = menu_button_rect(view, w, h).left;
    const float gap = menu_left - 10 - (buff.right + 10);
    if (gap >= 174) {
        const float g = std::min(gap, 452.0f);
        return ui::UiRect::from_xywh(buff.right + 10 + (gap - g) / 2 + 42, 12, g - 50, 55);
    }
    const float c = std::clamp(A - 20, 58.0f, 452.0f);
    const float row = std::clamp(static_cast<float>(h) / 480.0f * 46.0f, 46.0f, 66.0f);
    const float top = 10 + std::max(side ? side->bottom : 0.0f, buff.bottom + 8 + row);
    return ui::UiRect::from_xywh((A - c) / 2 + 42, top, c - 50, 55);
}

void place_target_icons(const ui::UiRect& r, bool touch, bool friendly_player, std::span<const TargetIcon> icons,
                        std::vector<PlacedIcon>& out, std::size_t& hidden) {
    out.clear();
    hidden = 0;
    if (icons.empty()) return;
    const float s = touch ? kTouchIcon : kPointerIcon;
    float top = r.top + 25 + (touch ? 22 : 23) + 4;
    if (!touch && friendly_player) top += 13;
    std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor((r.width + kIconGap) / (s + kIconGap))));
    if (icons.size() > n) n = std::max<std::size_t>(1, n - 1);
    const std::size_t shown = std::min(n, icons.size());
    for (std::size_t j = 0; j < shown; ++j)
        out.push_back({ui::UiRect::from_xywh(r.left + static_cast<float>(j) * (s + kIconGap), top, s, s), icons[j]});
    hidden = icons.size() - shown;
}

float target_panel_bottom(const ui::UiRect& r, std::span<const PlacedIcon> icons) {
    float b = r.bottom;
    for (const PlacedIcon& i : icons) b = std::max(b, i.rect.bottom);
    return b;
}

ui::UiRect target_panel_extent(const ui::UiRect& r, float bottom) {
    return ui::UiRect{r.left - 40, r.right, r.top, bottom, r.width + 40, bottom - r.top};
}

std::uint32_t menu_columns(std::uint32_t screen_w) { return screen_w >= kWideMenuWidth ? 6 : 3; }

void layout_menu_grid(std::span<const std::string_view> labels, const ui::UiRect& r, float bottom,
                      std::uint32_t screen_w, std::vector<PlayerMenuEntry>& out) {
    out.clear();
    const std::uint32_t columns = menu_columns(screen_w);
    const float cell = (r.width + kBoxLeftReach) / static_cast<float>(columns);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float c = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
        const float left = r.left - kBoxLeftReach + c * cell;
        out.push_back({ui::UiRect::from_xywh(left, bottom + 12 + row * kMenuRowPitch, cell - 6, kMenuEntryHeight),
                       labels[i]});
    }
}

ui::UiRect target_close_rect(const ui::UiRect& r, bool touch) {
    if (touch) return ui::UiRect::from_xywh(r.left - 40, r.top, 40, r.height);
    return ui::UiRect::from_xywh(r.left - 32, r.top, 28, 28);
}

float TargetMemory::update_trail(std::uint16_t k, std::uint32_t i, float f, Clock::time_point now) {
    const float since = last_frame ? std::chrono::duration<float>(now - *last_frame).count() : 0.0f;
    const float decay = std::clamp(since, 0.0f, kTrailLongestFrame) * kTrailShrinkPerSecond;
    last_frame = now;
    if (!valid || kind != k || id != i) {
        valid = true;
        kind = k;
        id = i;
        trail = last = f;
        hold_until.reset();
        clicked_icon = -1;
        return trail;
    }
    if (f < last - 0.0001f) hold_until = now + kTrailHold;
    last = f;
    if (f >= trail) trail = f;
    else if (!(hold_until && now < *hold_until)) trail = std::max(trail - decay, f);
    return trail;
}

bool TargetMemory::recently_sent(std::string_view label, std::uint32_t target, Clock::time_point now) const {
    return std::any_of(recent.begin(), recent.end(), [&](const RecentRequest& r) {
        return r.label == label && r.target == target && now - r.sent < kRecentRequestLife;
    });
}

void TargetMemory::note_sent(std::string_view label, std::uint32_t target, Clock::time_point now) {
    std::erase_if(recent, [&](const RecentRequest& r) { return now - r.sent >= kRecentRequestLife; });
    recent.push_back({label, target, now});
}

void draw_target_panel(ui::UiDrawList& out, ui::FontCell& cell, const TargetPanelView& v, const ui::UiRect& r,
                       std::uint32_t w, std::uint32_t h) {
    (void)h;
    const float L = r.left, T = r.top, W = r.width, H = r.height;
    // 1. The action grid (the icon labels hold the fonts themselves).
    for (const PlayerMenuEntry& e : v.entries) {
        const bool sent = v.memory && v.memory->recently_sent(e.label, v.target_id, v.now);
        ui::push_bordered_rect(out, e.rect, sent ? 0xe0141719 : 0xf022282b, sent ? 0xff45494b : 0xff9c875b);
        ui::draw_field_icon_label(out, cell, e.rect, menu_icon(e.label), e.label, sent ? 0xffa8acac : 0xffe9e4d8);
    }
    auto held = cell.hold();
    ui::FontSystem& f = *held;
    const bool touch = v.touch;
    const std::size_t name_style = ui::get_text_style(f, "GameText", touch ? 12 : 10, kGameTextStyleWord);
    const std::size_t small_style = ui::get_text_style(f, "GameText", touch ? 9 : 8, kGameTextStyleWord);
    const std::size_t close_style = ui::get_text_style(f, "GameText", 24, kGameTextStyleWord);
    const std::size_t code_style = ui::get_text_style(f, "GameText", 7, kGameTextStyleWord);
    const std::size_t time_style = ui::get_text_style(f, "GameText", touch ? 8 : 7, kGameTextStyleWord);
    const KindLabel kind = target_kind_label(v.kind, v.own, v.enemy);

    // 2. The box.
    const float B = v.icons.empty() ? r.bottom + 8 : target_panel_bottom(r, v.icons) + 4;
    const float X0 = L - kBoxLeftReach, X1 = L + W + 8, Y0 = T - 8;
    ui::push_quad_command(out, ui::UiRect{X0, X1, Y0, B, X1 - X0, B - Y0}, 0xd80a0c0f);
    ui::push_quad_command(out, ui::UiRect::from_xywh(X0, Y0, X1 - X0, 22), 0x1cffffff);
    ui::push_quad_command(out, ui::UiRect::from_xywh(X0, Y0, X1 - X0, 1), scaled(kind.colour, 0.9f));
    ui::push_quad_command(out, ui::UiRect::from_xywh(X0, B - 1, X1 - X0, 1), 0x30ffffff);
    ui::push_quad_command(out, ui::UiRect::from_xywh(X1 - 1, Y0, 1, B - Y0), 0x30ffffff);
    ui::push_quad_command(out, ui::UiRect::from_xywh(X0, Y0, 3, B - Y0), kind.colour);
    ui::push_quad_command(out, ui::UiRect::from_xywh(L - 6, T - 2, 1, H - 4), 0x26ffffff);

    // 3. The close glyph.
    const std::string_view close = "\xC3\x97";
    out.push_back(ui::TextCmd{ui::DrawString(close), close_style, L - 21 - width_of(f, close_style, close) / 2, T - 3,
                              0xffe8e2d6});

    // 4. The level badge.
    const float name_line = height_of(f, name_style);
    const float badge_h = std::max(name_line, 14.0f);
    float name_x = L;
    if (v.level != 0) {
        const std::string number = std::to_string(v.level);
        const float right = L + 25 + width_of(f, small_style, number);
        ui::push_quad_command(out, ui::UiRect{L, right, T + 1, T + 1 + badge_h, right - L, badge_h},
                              scaled(kind.colour, 0.28f));
        ui::push_quad_command(out, ui::UiRect::from_xywh(L, T + badge_h, right - L, 1), kind.colour);
        const float ty = T + 1 + (badge_h - height_of(f, small_style)) / 2;
        out.push_back(ui::TextCmd{"Lv", small_style, L + 4, ty, 0xffb8b0a0});
        out.push_back(ui::TextCmd{number, small_style, L + 20, ty, 0xffffd86a});
        name_x = right + 7;
    }

    // 5. The right pill: the strongest banner status, else the kind label.
    const PlacedIcon* banner = nullptr;
    for (const PlacedIcon& p : v.icons)
        if (p.icon.status_flag != 0 && status_look(p.icon.status_kind).priority > 0 &&
            (!banner || status_look(p.icon.status_kind).priority >= status_look(banner->icon.status_kind).priority))
            banner = &p;
    float pill_w = 0;
    std::string pill;
    if (banner) {
        const StatusLook s = status_look(banner->icon.status_kind);
        pill = fmt::format("{}  {}", s.banner, format_short_duration(banner->icon.remaining));
    } else if (!kind.text.empty()) {
        pill = std::string(kind.text);
    }
    if (!pill.empty()) {
        pill_w = width_of(f, small_style, pill) + 12;
        const ui::UiRect box{r.right - pill_w, r.right, T + 2, T + badge_h, pill_w, badge_h - 2};
        std::uint32_t fill = 0, bar = 0, text = kOverlayWhite;
        if (banner) {
            const std::uint32_t c = status_look(banner->icon.status_kind).colour;
            const float rem = banner->icon.remaining;
            const float pulse = std::isfinite(rem) ? 0.7f + 0.3f * std::sin(7 * rem) : 0.7f;
            fill = with_alpha(c, 0.35f * pulse * static_cast<float>(c >> 24) / 255.0f);
            bar = with_alpha(c, pulse);
        } else {
            const std::uint32_t c = scaled(kind.colour, 0.85f);
            fill = 0x50000000u | (c & 0x00ffffff);
            bar = c;
            text = c;
        }
        ui::push_quad_command(out, box, fill);
        ui::push_quad_command(out, ui::UiRect::from_xywh(box.left, box.top, 2, box.height), bar);
        out.push_back(ui::TextCmd{pill, small_style, box.left + 7, box.top + (box.height - height_of(f, small_style)) / 2,
                                  text});
    }

    // 6. The name, cut to the room left.
    const float room = std::max(r.right - pill_w - 8 - name_x, 20.0f);
    const std::uint32_t name_colour = v.enemy ? 0xffff8a7a : v.own ? 0xffb9dcff : 0xfff4eee2;
    out.push_back(ui::TextCmd{marked_cut_to_width(f, name_style, v.name, room), name_style, name_x, T + 1, name_colour});

    // 7. The health bar.
    const float bar_h = touch ? 22.0f : 23.0f;
    const ui::UiRect bar = ui::UiRect::from_xywh(L, T + 25, W, bar_h);
    const float frac = v.hp_max == 0 ? 0.0f : std::min(static_cast<float>(v.hp) / static_cast<float>(v.hp_max), 1.0f);
    ui::push_quad_command(out, bar, 0xff0d0a0a);
    const ui::UiRect inner = ui::UiRect::from_xywh(bar.left + 1, bar.top + 1, bar.width - 2, bar.height - 2);
    ui::push_quad_command(out, inner, 0xff1e1414);
    if (v.trail > frac)
        ui::push_quad_command(out,
                              ui::UiRect::from_xywh(inner.left + inner.width * frac, inner.top,
                                                    inner.width * (v.trail - frac), inner.height),
                              0xe0f3d27c);
    if (frac > 0) {
        const bool hostile = v.enemy || v.kind == kTargetMonster;
        const std::uint32_t fill = hostile ? 0xffb72e28 : v.kind != kTargetPlayer ? 0xffb58a2e : 0xff2f9447;
        const float fw = inner.width * frac;
        ui::push_quad_command(out, ui::UiRect::from_xywh(inner.left, inner.top, fw, inner.height), fill);
        ui::push_quad_command(out, ui::UiRect::from_xywh(inner.left, inner.top, fw, std::floor(0.45f * inner.height)),
                              0x2effffff);
        ui::push_quad_command(out, ui::UiRect::from_xywh(inner.left, inner.bottom - 2, fw, 2), 0x40000000);
        ui::push_quad_command(out, ui::UiRect::from_xywh(inner.left + fw - 1, inner.top, 1, inner.height), 0x70ffffff);
    }
    for (int i = 1; i <= 9; ++i) {
        const float x = std::floor(static_cast<float>(i) * inner.width / 10 + inner.left);
        const float th = inner.height * 0.45f;
        ui::push_quad_command(out, ui::UiRect::from_xywh(x, inner.bottom - th, 1, th), 0x40000000);
    }
    ui::push_quad_command(out, ui::UiRect::from_xywh(bar.left, bar.top, bar.width, 1), 0xff5a4e3c);

    // 8. The health text and the percentage.
    const std::string hp_text = v.hp_max == 0 ? std::string("HP unknown") : fmt::format("{} / {}", v.hp, v.hp_max);
    const float hp_w = width_of(f, name_style, hp_text);
    const float line = height_of(f, name_style);
    out.push_back(ui::TextCmd{hp_text, name_style, bar.left + (bar.width - hp_w) / 2, bar.top + (bar.height - line) / 2,
                              kOverlayWhite});
    if (v.hp_max != 0) {
        const std::string pct = fmt::format("{}%", static_cast<int>(std::ceil(100 * frac)));
        const float pw = width_of(f, small_style, pct);
        if (bar.width > hp_w + 2 * pw + 28)
            out.push_back(ui::TextCmd{pct, small_style, bar.right - 6 - pw,
                                      bar.top + (bar.height - height_of(f, small_style)) / 2, 0xffe6dcc8});
    }

    // 9. The hint under the bar.
    if (!touch && v.kind == kTargetPlayer && !v.own && !v.enemy)
        out.push_back(ui::TextCmd{"Click for player details / equipment", small_style, L, bar.bottom + 1, 0xff9c9484});

    // 10. The icons.
    for (const PlacedIcon& p : v.icons) {
        const TargetIcon& icon = p.icon;
        const ui::UiRect& ir = p.rect;
        ui::push_quad_command(out, ir, 0xff050607);
        const ui::UiRect in = ui::UiRect::from_xywh(ir.left + 1, ir.top + 1, ir.width - 2, ir.height - 2);
        const StatusLook look = status_look(icon.status_kind);
        if (icon.source_tag == 1 && !icon.skill_name.empty() && !icon.icon_sheet.empty()) {
            const float u = (35.0f * icon.icon_col + 0.25f) / 512.0f, t = (35.0f * icon.icon_row + 0.25f) / 256.0f;
            ui::push_sprite_quad(out, icon.icon_sheet, in, ui::UiRect{u, u + 35.0f / 512, t, t + 35.0f / 256, 35.0f / 512,
                                                                      35.0f / 256},
                                 kOverlayWhite);
        } else {
            ui::push_quad_command(out, in, scaled(look.colour, 0.45f));
            ui::push_quad_command(out, ui::UiRect::from_xywh(in.left, in.top, in.width, in.height / 2), 0x24ffffff);
            const float cw = width_of(f, code_style, look.code);
            out.push_back(ui::TextCmd{ui::DrawString(look.code), code_style, in.left + (in.width - cw) / 2,
                                      in.top + (in.height - height_of(f, code_style)) / 2, kOverlayWhite});
        }
        const bool timed = std::isfinite(icon.remaining);
        const bool ending = timed && icon.remaining <= 3.0f;
        if (timed) {
            const float shade = std::round((1 - icon.fraction) * in.height);
            if (shade > 0) ui::push_quad_command(out, ui::UiRect::from_xywh(in.left, in.top, in.width, shade), 0x9a000000);
            const std::string t = format_short_duration(icon.remaining);
            const float th = height_of(f, time_style);
            ui::push_quad_command(out, ui::UiRect::from_xywh(in.left, in.bottom - th, in.width, th), 0xb0000000);
            out.push_back(ui::TextCmd{t, time_style, in.left + (in.width - width_of(f, time_style, t)) / 2,
                                      in.bottom - th, ending ? 0xffff6a5a : kOverlayWhite});
        }
        std::uint32_t border = icon.status_flag != 0 ? look.colour : icon.debuff ? 0xffe04a3c : 0xff6fc46a;
        if (ending) border = with_alpha(border, std::abs(std::sin(9 * icon.remaining)) * 0.45f + 0.55f);
        const auto frame = [&](const ui::UiRect& b) {
            ui::push_quad_command(out, ui::UiRect::from_xywh(b.left, b.top, b.width, 1), border);
            ui::push_quad_command(out, ui::UiRect::from_xywh(b.left, b.bottom - 1, b.width, 1), border);
            ui::push_quad_command(out, ui::UiRect::from_xywh(b.left, b.top, 1, b.height), border);
            ui::push_quad_command(out, ui::UiRect::from_xywh(b.right - 1, b.top, 1, b.height), border);
        };
        frame(ir);
        if (icon.source_tag != 0 && icon.status_flag != 0) frame(in);
    }
    if (v.hidden_icons > 0 && !v.icons.empty()) {
        const ui::UiRect& last = v.icons.back().rect;
        const std::string more = fmt::format("+{}", v.hidden_icons);
        out.push_back(ui::TextCmd{more, small_style, last.right + 5,
                                  last.top + (last.height - height_of(f, small_style)) / 2, 0xffc8bfad});
    }

    // 11. The details box of one icon.
    if (v.details_icon >= 0 && static_cast<std::size_t>(v.details_icon) < v.icons.size()) {
        const PlacedIcon& p = v.icons[static_cast<std::size_t>(v.details_icon)];
        const TargetIcon& icon = p.icon;
        const std::size_t style = ui::get_text_style(f, "GameText", 11, kGameTextStyleWord);
        const StatusLook look = status_look(icon.status_kind);
        const bool own_skill = icon.source_tag == 1 && !icon.skill_name.empty();
        std::string title, kind_line;
        std::uint32_t kind_colour = 0;
        if (icon.status_flag != 0 && !own_skill) {
            title = std::string(look.name);
            kind_line = "Status effect";
            kind_colour = look.colour;
        } else {
            title = icon.level == 0 ? std::string(icon.skill_name) : fmt::format("{}  Lv.{}", icon.skill_name, icon.level + 1);
            if (icon.status_flag != 0) {
                kind_line = fmt::format("Debuff - {}", look.name);
                kind_colour = look.colour;
            } else {
                kind_line = icon.debuff ? "Debuff" : "Buff";
                kind_colour = icon.debuff ? 0xffff8a7a : 0xff8fe08a;
            }
        }
        std::string time = "No time limit";
        if (std::isfinite(icon.remaining)) {
            time = format_remaining_time(icon.remaining);
            if (time.empty()) time = "Ending";
        }
        const float lh = height_of(f, style);
        const float bw = std::max({width_of(f, style, title), width_of(f, style, kind_line), width_of(f, style, time)}) + 20;
        const float bh = 3 * (lh + 3) + 10;
        const float left = std::max(std::min(p.rect.left, static_cast<float>(w) - bw - 4), 4.0f);
        const ui::UiRect box = ui::UiRect::from_xywh(left, p.rect.bottom + 6, bw, bh);
        ui::push_bordered_rect(out, box, 0xf0121418, 0xff6a5a40);
        ui::push_quad_command(out, ui::UiRect::from_xywh(box.left, box.top, 2, box.height),
                              icon.debuff ? 0xffe04a3c : 0xff6fc46a);
        out.push_back(ui::TextCmd{title, style, box.left + 10, box.top + 5, 0xffffe2a0});
        out.push_back(ui::TextCmd{kind_line, style, box.left + 10, box.top + 5 + lh + 3, kind_colour});
        out.push_back(ui::TextCmd{time, style, box.left + 10, box.top + 5 + 2 * (lh + 3), 0xffadff2f});
    }
}

std::optional<RequestCardLayout> layout_request_badges(const RequestCardInputs& in, std::uint32_t count,
                                                       std::uint32_t screen_w, std::uint32_t screen_h) {
    if (count == 0) return std::nullopt;
    const bool touch = in.touch;
    const float W = touch ? 340.0f : 300.0f, hb = touch ? 30.0f : 22.0f, hc = touch ? 92.0f : 76.0f,
                bw = touch ? 96.0f : 78.0f, more_h = touch ? 22.0f : 16.0f;
    float u = in.extent.bottom + 8;
    for (const PlayerMenuEntry& e : in.entries) u = std::max(u, e.rect.bottom + 8);
    if (in.school_mode) {
        const float sw = static_cast<float>(screen_w), sh = static_cast<float>(screen_h);
        float k = 0, c = 0;
        if (touch) {
            k = std::clamp(sw / 1100.0f, 0.85f, 1.3f);
            c = in.overlay_bottom + 6;
        } else {
            k = std::clamp(sh / 768.0f, 1.0f, 1.4f);
            c = std::max(in.overlay_bottom + 6, 45 * k);
        }
        u = std::max(u, std::floor(c) + 54 * k + 8);
    }
    const float centre = in.extent.left + in.extent.width / 2;
    // 4 pixels from both edges; where both cannot hold, the right one does.
    const float x = std::floor(std::min(static_cast<float>(screen_w) - W - 4, std::max(centre - W / 2, 4.0f)));
    const float y = std::floor(u);
    RequestCardLayout l;
    l.touch = touch;
    l.header = ui::UiRect::from_xywh(x, y, W, hb);
    if (in.folded) return l;
    const std::size_t shown = std::min<std::size_t>(count, kShownRequestCards);
    for (std::size_t i = 0; i < shown; ++i) {
        const float top = y + hb + static_cast<float>(i) * hc;
        RequestCard c;
        c.card = ui::UiRect::from_xywh(x, top, W, hc);
        const float second = x + W - bw - 8;
        c.second_button = ui::UiRect::from_xywh(second, top + hc - hb - 7, bw, hb);
        c.first_button = ui::UiRect::from_xywh(second - bw - 8, top + hc - hb - 7, bw, hb);
        l.cards.push_back(c);
    }
    if (count >= 4) {
        l.more = true;
        l.more_line = ui::UiRect::from_xywh(x, l.cards.back().card.bottom, W, more_h);
    }
    return l;
}

}  // namespace vanto::hud
