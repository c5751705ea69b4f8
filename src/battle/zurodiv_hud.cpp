#include "battle/zurodiv_hud.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>

#include "battle/schoolwars.hpp"
#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::battle {

namespace zurodiv_hud_detail {

constexpr std::array<std::uint32_t, 4> kTowerColour{0xFF4FA3FFu, 0xFFFF6B5Au, 0xFF6BE07Au, 0xFF9A9A9Au};
constexpr std::array<std::string_view, 4> kOwnerImage{
    "ZURODIV_TOWER_CAPTURE_IMAGE_OV_", "ZURODIV_TOWER_CAPTURE_IMAGE_VK_", "ZURODIV_TOWER_CAPTURE_IMAGE_TSM_",
    "ZURODIV_TOWER_CAPTURE_IMAGE_NONE_"};
constexpr std::array<std::string_view, 4> kWinnerImage{"ZURODIV_TOWER_WINNER_IMAGE_OV", "ZURODIV_TOWER_WINNER_IMAGE_VK",
                                                       "ZURODIV_TOWER_WINNER_IMAGE_TSM",
                                                       "ZURODIV_TOWER_WINNER_IMAGE_NONE"};
constexpr std::array<std::string_view, 3> kGaugeBack{"AUTHENTICATOR_CTF_DISPLAY_IMAGE_OA",
                                                     "AUTHENTICATOR_CTF_DISPLAY_IMAGE_VL",
                                                     "AUTHENTICATOR_CTF_DISPLAY_IMAGE_TR"};
constexpr std::array<std::string_view, 3> kGaugeFill{"AUTHENTICATOR_CTF_DISPLAY_IMAGE_OA_OVER",
                                                     "AUTHENTICATOR_CTF_DISPLAY_IMAGE_VL_OVER",
                                                     "AUTHENTICATOR_CTF_DISPLAY_IMAGE_TR_OVER"};
constexpr std::array<std::string_view, 3> kGaugeOwner{"AUTHENTICATOR_CTF_DISPLAY_IMAGE_OA_OWNER",
                                                      "AUTHENTICATOR_CTF_DISPLAY_IMAGE_VL_OWNER",
                                                      "AUTHENTICATOR_CTF_DISPLAY_IMAGE_TR_OWNER"};
constexpr std::uint32_t kTowerBoxFill = 0xC0101418u;
constexpr std::uint32_t kTowerBoxBorder = 0xFF5A5040u;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kOrange = 0xFFFFA500u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kOwnerFrame = 0xFFD5B479u;
constexpr std::uint32_t kBannerShade = 0x0C0E10u;
constexpr float kPanelW = 420, kPanelH = 54;
constexpr float kLowClock = 300.0f;
constexpr float kBannerSeconds = 4.0f;
constexpr std::uint8_t kTowerCrowType = 2;
constexpr std::uint16_t kPlayerKind = 1, kCreatureKind = 2;

std::uint32_t tower_colour(std::uint16_t school) { return kTowerColour[std::min<std::uint16_t>(school, 3)]; }
std::uint32_t with_alpha(std::uint32_t rgb, std::uint32_t a) { return (a << 24) | (rgb & 0xFFFFFFu); }
std::uint32_t panel_text(const PanelView& v) { return v.touch ? 11 : 9; }

}  // namespace zurodiv_hud_detail

std::array<float, 3> tower_progress(const ZurodivPlayer& t) {
    return {std::bit_cast<float>(static_cast<std::uint32_t>(t.extra_a & 0xFFFFFFFFu)),
            std::bit_cast<float>(static_cast<std::uint32_t>(t.extra_a >> 32)), std::bit_cast<float>(t.extra_b)};
}

ZurodivPanelPlace zurodiv_panel_place(const PanelView& v) {
    using namespace zurodiv_hud_detail;
    const float W = static_cast<float>(v.width), H = static_cast<float>(v.height);
    ZurodivPanelPlace p;
    if (v.touch) {
        p.g = std::clamp(W / 1100.0f, 0.85f, 1.3f);
        p.top = std::floor(v.overlay_bottom + 6);
    } else {
        p.g = std::clamp(H / 768.0f, 1.0f, 1.4f);
        p.top = std::floor(std::max(v.overlay_bottom + 6, 45 * p.g));
    }
    p.left = std::floor((W - kPanelW * p.g) / 2);
    return p;
}

void draw_zurodiv_tower_panel(const PanelView& v, ui::UiDrawList& list) {
    using namespace zurodiv_hud_detail;
    if (v.capturing) return;
    const ZurodivState& z = v.battle.zurodiv;
    const ZurodivPanelPlace p = zurodiv_panel_place(v);
    const float g = p.g, x = p.left, y = p.top;
    const auto at = [&](float dx, float dy, float w, float h) { return ui::UiRect::from_xywh(x + dx * g, y + dy * g, w * g, h * g); };
    const bool first = draw_picture(v, list, "ZURODIV_TOWER_CAPTURE_BG1", at(0, 0, 210, kPanelH));
    const bool second = draw_picture(v, list, "ZURODIV_TOWER_CAPTURE_BG2", at(210, 0, 210, kPanelH));
    if (!first || !second) ui::push_bordered_rect(list, at(0, 0, kPanelW, kPanelH), kTowerBoxFill, kTowerBoxBorder);
    const std::uint32_t size = panel_text(v);
    for (std::size_t k = 0; k < 3; ++k) {
        const float kx = 140.0f * static_cast<float>(k);
        ui::push_text_vcentered_pair(list, v.fonts, size, at(kx + 4, 4, 72, 20), 0xFFFFFFFFu, z.tower_names[k]);
        const std::uint16_t owner = std::min<std::uint16_t>(z.tower_owner[k], 3);
        const ShortText<48> image("{}{}", kOwnerImage[owner], k);
        const ui::UiRect r = at(kx + 75, 3, 60, 22);
        if (!draw_picture(v, list, image, r)) ui::push_bordered_rect(list, r, tower_colour(owner), kBlack);
    }
    const std::string_view key = z.phase == kPhaseBattle ? "ZURODIV_TOWER_STATUS_BATTLE" : "ZURODIV_TOWER_STATUS_COMPLETE";
    // A missing status text draws nothing (and is not logged every frame);
    // a text of one entry is drawn as it stands.
    if (const auto it = v.texts ? v.texts->entries.find(key) : decltype(v.texts->entries.end()){};
        v.texts && it != v.texts->entries.end()) {
        if (it->second.size() == 1)
            ui::push_text_vcentered_pair(list, v.fonts, size, at(5, 30, 200, 20), kOrange, it->second.front());
        else
            ui::push_text_vcentered_pair(list, v.fonts, size, at(5, 30, 200, 20), kOrange,
                                         ui::lookup_window_text(*v.texts, key));
    }
    if (z.phase == kPhaseBattle) {
        if (z.time_left > 0)
            ui::push_text_vcentered_pair(list, v.fonts, size, at(205, 30, 200, 20), z.time_left < kLowClock ? kRed : kOrange,
                                         remaining_clock(z.time_left));
    } else {
        const std::uint16_t w = std::min<std::uint16_t>(z.winner, 3);
        const ui::UiRect r = at(280, 30, 60, 22);
        if (!draw_picture(v, list, kWinnerImage[w], r)) ui::push_bordered_rect(list, r, tower_colour(w), kBlack);
    }
}

void draw_tower_gauges(const PanelView& v, ui::UiDrawList& list) {
    using namespace zurodiv_hud_detail;
    const game::GameState& s = v.game;
    const auto& target = s.input.selected_target;
    if ((target.flags & 1u) == 0 || (target.kind != kPlayerKind && target.kind != kCreatureKind)) return;
    const auto entity = s.creature_map.find(target.id);
    if (entity == s.creature_map.end() || entity->second.dead != 0) return;
    const rules::CrowData* crow = s.crow_table.find(entity->second.class_id);
    if (!crow || crow->type != kTowerCrowType) return;
    const auto record = v.battle.zurodiv.zurodiv_players.find(target.id);
    const std::uint16_t owner = record == v.battle.zurodiv.zurodiv_players.end() ? kNoSchool : record->second.side;
    const std::array<float, 3> progress =
        record == v.battle.zurodiv.zurodiv_players.end() ? std::array<float, 3>{} : tower_progress(record->second);

    const math::Vec3 a = game::name_plate_anchor(s, entity->second);
    const math::Vec4 c = math::transform({a.x, a.y, a.z, 1.0f},
                                         render::camera_view_projection(game::game_camera_inputs(s), v.width, v.height));
    if (c.w <= 0.001f) return;
    const float W = static_cast<float>(v.width), H = static_cast<float>(v.height);
    const float sx = (c.x / c.w * 0.5f + 0.5f) * W, sy = (0.5f - c.y / c.w * 0.5f) * H;
    const float h = v.touch ? std::clamp(H / 560.0f, 1.2f, 1.7f) : 1.0f;
    const float px = std::clamp(std::floor(sx - 81.5f * h), 0.0f, std::max(0.0f, W - 163 * h));
    const float py = std::max(0.0f, std::floor(sy - 74 * h));
    for (std::size_t k = 0; k < 3; ++k) {
        const float kx = 53.0f * static_cast<float>(k);
        const ui::UiRect r = ui::UiRect::from_xywh(px + (kx + 2) * h, py + 2 * h, 52 * h, 52 * h);
        if (!draw_picture(v, list, kGaugeBack[k], r)) ui::push_bordered_rect(list, r, kTowerBoxFill, kTowerBoxBorder);
        const float f = std::isfinite(progress[k]) ? std::clamp(progress[k] / 100.0f, 0.0f, 1.0f) : 0.0f;
        if (f > 0) {
            const float fh = 52 * h * f;
            const ui::UiRect part = ui::UiRect::from_xywh(r.left, r.bottom - fh, r.width, fh);
            if (const ui::ControlCfg* fill = picture(v, kGaugeFill[k])) {
                const ui::UiRect& t = fill->texture_rect;
                const float th = t.height * f;
                ui::push_sprite_quad(list, fill->texture, part,
                                     ui::UiRect::from_xywh(t.left, t.bottom - th, t.width, th), 0xFFFFFFFFu);
            } else {
                ui::push_quad_command(list, part, with_alpha(tower_colour(static_cast<std::uint16_t>(k)), 0xC0));
            }
        }
        if (owner == k) {
            const ui::UiRect o = ui::UiRect::from_xywh(px + (kx + 4) * h, py + 4 * h, 50 * h, 50 * h);
            if (!draw_picture(v, list, kGaugeOwner[k], o)) ui::push_bordered_rect(list, o, 0x00000000u, kOwnerFrame);
        }
    }
}

void draw_tower_capture_banner(const PanelView& v, ui::UiDrawList& list) {
    using namespace zurodiv_hud_detail;
    const ZurodivState& z = v.battle.zurodiv;
    if (z.capture_time == Instant{} || v.battle.flags.zurodiv_in_battle != 1) return;
    const double since = seconds_since(v.now, z.capture_time);
    if (!(since < kBannerSeconds)) return;
    const auto a = static_cast<std::uint32_t>(std::min(kBannerSeconds - since, 1.0) * 255.0);
    const ShortText<160> text = z.capture_by_own_school != 0
                                    ? ShortText<160>("Your school controls two towers! Capture the last one!")
                                    : ShortText<160>("{} captured a tower", school_name_entry(v.game, z.capture_school));
    const std::uint32_t size = v.touch ? 16 : 14;
    const float width = ui::measure_window_text(v.fonts, ui::game_text_style(v.fonts, size), text).width + 40;
    const float left = (static_cast<float>(v.width) - width) / 2;
    const ZurodivPanelPlace p = zurodiv_panel_place(v);
    const float top = std::floor(std::max(p.top + kPanelH * p.g + 10, 0.22f * static_cast<float>(v.height)));
    ui::push_quad_command(list, ui::UiRect::from_xywh(left, top, width, 36), with_alpha(kBannerShade, a * 3 / 4));
    const std::uint32_t line = with_alpha(tower_colour(z.capture_school), a);
    ui::push_quad_command(list, ui::UiRect::from_xywh(left, top, width, 2), line);
    ui::push_quad_command(list, ui::UiRect::from_xywh(left, top + 34, width, 2), line);
    ui::push_text_aligned(list, v.fonts, size, ui::UiRect::from_xywh(left, top, width, 36), with_alpha(0xFFFFFFu, a),
                          text, true);
}

}  // namespace vanto::battle
