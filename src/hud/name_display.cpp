#include "hud/name_display.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "hud/key_input.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::hud {

namespace {

constexpr std::string_view kGmTag = "[GM]";
constexpr std::string_view kVoiceSheet = "@voice-icons.png";
constexpr std::uint32_t kPlateTargetFill = 0xBD11171C;
constexpr std::uint32_t kPlateTargetBorder = 0xCCAC8550;
constexpr std::uint32_t kHpBarFill = 0xE0291717;
constexpr std::uint32_t kHpBarBorder = 0xFFA69674;
constexpr std::uint32_t kHpBarColour = 0xFF9F363A;
constexpr std::uint32_t kGmShadow = 0xC0000000;
constexpr std::uint32_t kGmColour = 0xFFFFC83C;
constexpr std::uint32_t kPlateWhite = 0xFFFFFFFF;
constexpr std::size_t kSchools = 3;
constexpr std::size_t kBuffIcons = 4;

// The controls every plate may use, looked up once a call.
struct PlateControls {
    const ui::ControlCfg* school1 = nullptr;
    std::array<const ui::ControlCfg*, kSchools> schools{};
    const ui::ControlCfg* club_mark = nullptr;
    std::array<const ui::ControlCfg*, kBuffIcons> buffs{};
    const ui::UiConfig* all = nullptr;

    const ui::ControlCfg* find(std::string_view id) const { return all ? ui::find_ui_control(*all, id) : nullptr; }
};

PlateControls plate_controls(const ui::UiConfig* config) {
    PlateControls c;
    c.all = config;
    if (!config) return c;
    c.school1 = ui::find_ui_control(*config, "NAME_DISPLAY_SCHOOL1");
    c.schools = {c.school1, ui::find_ui_control(*config, "NAME_DISPLAY_SCHOOL2"),
                 ui::find_ui_control(*config, "NAME_DISPLAY_SCHOOL3")};
    c.club_mark = ui::find_ui_control(*config, "NAME_DISPLAY_CLUB_MARK");
    c.buffs = {ui::find_ui_control(*config, "NAME_BUFF_ICON00"), ui::find_ui_control(*config, "NAME_BUFF_ICON01"),
               ui::find_ui_control(*config, "NAME_BUFF_ICON02"), ui::find_ui_control(*config, "NAME_BUFF_ICON03")};
    return c;
}

void push_control(ui::UiDrawList& out, const ui::ControlCfg& c, const ui::UiRect& dest) {
    push_sprite_quad(out, c.texture, dest, c.texture_rect, kPlateWhite);
}

float text_width(ui::FontSystem& fonts, std::size_t style, std::string_view text) {
    return static_cast<float>(ui::measure_text(fonts, style, text).width);
}

// The title as shown: "<title>", held in place.
ui::DrawString bracketed(std::string_view title) {
    ui::DrawString s("<");
    s.append(title);
    s.append(">");
    return s;
}

}  // namespace

void draw_name_plates(NamePlates& state, ui::FontSystem& fonts, const NamePlateEnv& env,
                      std::span<const PlateSource> plates, ui::UiDrawList& out) {
    state.taps.clear();
    state.drops.clear();
    const PlateControls controls = plate_controls(env.controls);
    const bool touch = env.touch_layout;
    const std::size_t actor_style = ui::get_text_style(fonts, "GameText", touch ? 12 : 10, kGameTextStyleWord);
    const std::size_t drop_style = ui::get_text_style(fonts, "GameText", 9, kGameTextStyleWord);
    const std::size_t owner_style = ui::get_text_style(fonts, "GameText", 8, kGameTextStyleWord);
    const float sw = controls.school1 ? controls.school1->rect.width + 2.0f : 18.0f;
    const float sf = std::floor(sw);
    const float actor_ag = static_cast<float>(ui::measure_text(fonts, actor_style, "Ag").height);
    const float drop_ag = static_cast<float>(ui::measure_text(fonts, drop_style, "Ag").height);
    const float gm_width = text_width(fonts, actor_style, kGmTag);

    const std::uint32_t call = ++state.calls;
    ui::DrawString title;
    for (const PlateSource& p : plates) {
        if (!p.visible) {
            // A culled plate keeps its corner while it is still collected.
            if (const auto it = state.cache.find(plate_key(p.kind, p.id)); it != state.cache.end())
                it->second.seen = call;
            continue;
        }
        const std::size_t style = p.drop ? drop_style : actor_style;
        const float ag = p.drop ? drop_ag : actor_ag;
        const bool school_icon = p.player && p.school < kSchools;
        title.clear();
        if (!p.title.empty()) title = bracketed(p.title);
        const float title_width = title.empty() ? 0.0f : text_width(fonts, style, title) + 4.0f;
        const float gm_part = p.gm ? gm_width + 4.0f : 0.0f;

        float w = text_width(fonts, style, p.name) + title_width + gm_part;
        if (school_icon) w += sf;
        if (!p.badge.empty()) w = std::max(w, text_width(fonts, style, p.club_line) + sf);
        const ui::ControlCfg* party = p.party_icon.empty() ? nullptr : controls.find(p.party_icon);
        float rw = 0;
        if (party) {
            rw = party->rect.width * (touch ? 1.35f : 1.0f);
            w += rw + 3.0f;
        }
        w += 6.0f;
        const float h = std::max(!p.drop && touch ? 19.0f : 15.0f, ag);
        float x0 = std::floor(p.sx - w / 2);
        float y0 = std::floor(p.sy - h);
        const std::uint64_t key = plate_key(p.kind, p.id);
        if (const auto it = state.cache.find(key); it != state.cache.end() &&
                                                   std::abs(it->second.corner.x - x0) <= 1.0f &&
                                                   std::abs(it->second.corner.y - y0) <= 1.0f) {
            x0 = it->second.corner.x;
            y0 = it->second.corner.y;
        }
        state.cache[key] = {{x0, y0}, call};

        if (touch && p.target_key)
            state.taps.push_back({p.id, p.kind, ui::UiRect::from_xywh(x0 - 4, y0 - 4, w + 8, h + 11)});
        if (p.targeted && p.target_key)
            ui::push_bordered_rect(out, ui::UiRect::from_xywh(x0, y0, w, h), kPlateTargetFill, kPlateTargetBorder);
        if (p.drop) {
            const float m = touch ? 10.0f : 4.0f;
            state.drops.push_back({p.pickup_key, ui::UiRect::from_xywh(x0 - m, y0 - m, w + 2 * m, h + 2 * m)});
        }

        // Club line with its badge, or the owner line of a pet.
        float lift = 0;
        if (!p.badge.empty()) {
            const float yc = y0 - ag - 1;
            const float left = controls.club_mark ? controls.club_mark->rect.left : 2.0f;
            const float mw = controls.club_mark ? controls.club_mark->rect.width : 16.0f;
            const float mh = controls.club_mark ? controls.club_mark->rect.height : 11.0f;
            const ui::UiRect mark = ui::UiRect::from_xywh(x0 + left, yc + std::floor((ag - mh) / 2) + 1, mw, mh);
            if (ui::has_dynamic_image(p.badge))
                push_sprite_quad(out, p.badge, mark, ui::UiRect{0, 1, 0, 1, 1, 1}, kPlateWhite);
            else if (controls.club_mark)
                push_control(out, *controls.club_mark, mark);
            out.push_back(ui::TextCmd{ui::marked_draw_text(p.club_line), style, x0 + 2 + sw, yc, kPlateWhite});
            lift = ag + 1;
        } else if (p.club_line.find_first_not_of(" \t\r\n") != std::string_view::npos) {
            const float lw = text_width(fonts, owner_style, p.club_line);
            out.push_back(ui::TextCmd{p.club_line, owner_style, p.sx - lw / 2, y0 - 13, kPlateOwnerLineColour});
            lift = 14;
        }

        for (std::size_t k = 0; k < kBuffIcons; ++k) {
            if (!(p.buff_flags & (1u << k)) || !controls.buffs[k]) continue;
            const ui::ControlCfg& c = *controls.buffs[k];
            const float bottom = y0 + 2 - lift;
            push_control(out, c, ui::UiRect::from_xywh(x0 + c.rect.left, bottom - c.rect.height, c.rect.width,
                                                       c.rect.height));
        }

        if (p.speaking) {
            const float s = std::floor((touch ? 8.0f : 6.0f) + h);
            const float pulse = 0.5f + 0.5f * std::sin(4.0f * std::numbers::pi_v<float> * env.seconds);
            const auto alpha = static_cast<std::uint32_t>(std::clamp(200.0f + 55.0f * pulse, 0.0f, 255.0f));
            push_sprite_quad(out, kVoiceSheet, ui::UiRect::from_xywh(x0 - s - 2, y0 + (h - s) / 2, s, s),
                             ui::UiRect{5.0f / 6.0f, 1, 0, 1, 1.0f / 6.0f, 1}, alpha << 24 | 0x00FFFFFF);
        }

        if (p.hp_shown && p.hp_max != 0) {
            ui::push_bordered_rect(out, ui::UiRect::from_xywh(p.sx - 44, p.sy + 4, 88, 5), kHpBarFill, kHpBarBorder);
            const float f = std::min(static_cast<float>(p.hp) / static_cast<float>(p.hp_max), 1.0f);
            if (f > 0) ui::push_quad_command(out, ui::UiRect::from_xywh(p.sx - 43, p.sy + 5, 86 * f, 3), kHpBarColour);
        }

        if (party) push_control(out, *party, ui::UiRect::from_xywh(x0 + w - rw - 2, y0 + 2, rw, rw));

        const float school_x = school_icon ? sw : 1.0f;
        if (p.gm) {
            const float xg = x0 + 2 + school_x;
            out.push_back(ui::TextCmd{kGmTag, style, xg + 1, y0 + 3, kGmShadow});
            out.push_back(ui::TextCmd{kGmTag, style, xg, y0 + 2, kGmColour});
        }
        if (!title.empty())
            out.push_back(ui::TextCmd{ui::marked_draw_text(title), style, x0 + 2 + gm_part + school_x, y0 + 2,
                                      kPlateTitleColour});
        if (school_icon && controls.schools[p.school]) {
            const ui::ControlCfg& c = *controls.schools[p.school];
            push_control(out, c, ui::UiRect::from_xywh(x0 + c.rect.left, y0 + c.rect.top, c.rect.width,
                                                       c.rect.height));
        }
        const float pre = title_width + gm_part;
        const float name_x = school_icon ? x0 + 2 + sw + pre : x0 + 3 + pre;
        out.push_back(ui::TextCmd{ui::marked_draw_text(p.name), style, name_x, y0 + 2, p.colour});
    }
    // Plates no longer collected leave the cache.
    std::erase_if(state.cache, [call](const auto& entry) { return entry.second.seen != call; });
}

}  // namespace vanto::hud
