#include "skill/skill_aim_overlay.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <numbers>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "rules/skills.hpp"
#include "skill/ground_decal.hpp"
#include "skill/skill_targets.hpp"

namespace vanto::skill {
namespace {

constexpr std::string_view kRangeSprite = "@aim-range.png";
constexpr std::string_view kLockSprite = "@aim-lock.png";
constexpr std::string_view kAreaSprite = "@aim-area.png";
constexpr std::uint32_t kShadow = 0x50000000u;
constexpr std::uint32_t kAreaShadow = 0x58000000u;
constexpr std::uint32_t kMarkerShadow = 0x90000000u;
constexpr std::uint32_t kOtherRing = 0x70FFFFFFu;
constexpr std::uint32_t kOtherRingCancel = 0x70A8A8A8u;
constexpr std::uint32_t kTagFill = 0xE00C0E12u;
constexpr std::uint32_t kTagName = 0xFFFFFFFFu;
constexpr std::string_view kCancelText = "cancel";
constexpr std::string_view kMovesInText = "  moves in";
constexpr float kMinRing = 4.0f;
constexpr float kAimMarkerRadius = 5.0f;
constexpr float kLockMinBody = 6.0f;
constexpr float kLockMargin = 6.0f;
constexpr float kOtherMargin = 4.0f;
constexpr float kTagHeight = 24.0f;
constexpr float kChevronSpacing = 9.0f;
constexpr float kChevronSpeed = 2.2f;
constexpr std::size_t kConeArcPoints = 25;

struct Colours {
    std::uint32_t ring, accent, edge, area_fill, shape_fill, tint;
};

Colours colours_for(const SkillAimState& aim, bool cancel) {
    if (cancel) return {0xFFA8A8A8u, 0xFFA8A8A8u, 0xFFA8A8A8u, 0xF2A8A8A8u, 0x24A8A8A8u, 0xA8A8A8u};
    if (!aim.usable) return {0xFFC8ECFFu, 0xFFFF6A5Au, 0xFFFF5A4Au, 0xF2FF5A4Au, 0x30FF3A2Au, 0xFF6A5Au};
    if (aim.out_of_range) return {0xFFC8ECFFu, 0xFFFFD060u, 0xFFFFC24Au, 0xF2FFC24Au, 0x30FFB030u, 0xFFD060u};
    return {0xFFC8ECFFu, 0xFFFFE890u, 0xFFFFE07Au, 0xF2FFE07Au, 0x34FFC040u, 0xFFE890u};
}

std::uint32_t with_alpha(std::uint32_t colour, std::uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

std::uint32_t alpha_of(float fraction) {
    return static_cast<std::uint32_t>(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
}

float fraction_part(float v) { return v - std::floor(v); }

// What every shape of one call shares.
struct Painter {
    const game::GameState& state;
    ui::UiDrawList& list;
    math::Mat4 vp;
    float w, h;

    void decal(math::Vec3 at, float radius, std::string_view sprite, std::uint32_t colour, float rotation) const {
        draw_ground_decal(state, list, vp, w, h, at, radius, sprite, colour, rotation);
    }
    math::Vec3 on_ground(float x, float z, float reference_y) const {
        return {x, aim_ground_height(state, x, z, reference_y), z};
    }
    std::optional<ui::UiPoint> ground_point(float x, float z, float reference_y) const {
        const math::Vec3 p = on_ground(x, z, reference_y);
        return project_to_screen(vp, w, h, {p.x, p.y + kDecalLift, p.z});
    }
    void stroke(const std::optional<ui::UiPoint>& a, const std::optional<ui::UiPoint>& b, float width,
                std::uint32_t colour) const {
        if (a && b) push_stroke(list, *a, *b, width, colour);
    }
};

void draw_shape(const Painter& paint, const SkillAimState& aim, const Colours& c, float t) {
    switch (aim.mode) {
    case kAimModeCircle: {
        paint.decal(aim.origin, aim.radius + 1.0f, kAreaSprite, kAreaShadow, 0.6f * t);
        paint.decal(aim.origin, aim.radius, kAreaSprite, c.area_fill, 0.6f * t);
        const float f = fraction_part(1.2f * t);
        paint.decal(aim.origin, std::max(aim.radius * f, 1.0f), kRangeSprite,
                    with_alpha(c.edge, alpha_of((1.0f - f) * 0.45f)), 0.0f);
        break;
    }
    case kAimModeCone: {
        const math::Vec3 apex = aim.origin;
        const float base = std::atan2(aim.end.z - apex.z, aim.end.x - apex.x);
        const float half = std::max(aim.angle, 10.0f) * std::numbers::pi_v<float> / 180.0f * 0.5f;
        std::array<math::Vec3, kConeArcPoints + 1> outline{};
        outline[0] = apex;
        for (std::size_t j = 0; j < kConeArcPoints; ++j) {
            const float a = base - half + static_cast<float>(j) * (2.0f * half) / static_cast<float>(kConeArcPoints - 1);
            outline[j + 1] = paint.on_ground(apex.x + std::cos(a) * aim.length, apex.z + std::sin(a) * aim.length, apex.y);
        }
        draw_ground_polygon(paint.list, paint.vp, paint.w, paint.h, outline, c.shape_fill, kShadow, 4.0f);
        draw_ground_polygon(paint.list, paint.vp, paint.w, paint.h, outline, 0, c.edge, 2.0f);
        break;
    }
    case kAimModeLine: {
        const math::Vec3 s = aim.origin, e = aim.end;
        float nx = -(e.z - s.z), nz = e.x - s.x;
        if (const float len = std::hypot(nx, nz); len > 0.0f) {
            nx /= len;
            nz /= len;
        }
        const float hw = aim.length;
        const std::array<math::Vec3, 4> corners{
            paint.on_ground(s.x + nx * hw, s.z + nz * hw, s.y), paint.on_ground(e.x + nx * hw, e.z + nz * hw, e.y),
            paint.on_ground(e.x - nx * hw, e.z - nz * hw, e.y), paint.on_ground(s.x - nx * hw, s.z - nz * hw, s.y)};
        draw_ground_polygon(paint.list, paint.vp, paint.w, paint.h, corners, c.shape_fill, kShadow, 4.0f);
        draw_ground_polygon(paint.list, paint.vp, paint.w, paint.h, corners, 0, c.edge, 2.0f);
        break;
    }
    default: break;
    }
}

void draw_trail(const Painter& paint, const SkillAimState& aim, const Colours& c, float t, float lock_body) {
    const math::Vec3 p = paint.state.own_actor.position;
    float ux = aim.focus.x - p.x, uz = aim.focus.z - p.z;
    const float len = std::max(std::hypot(ux, uz), 0.001f);
    ux /= len;
    uz /= len;
    const float start = static_cast<float>(paint.state.own_actor.body_radius) + 4.0f;
    const float stop = lock_body >= 0.0f ? std::max(lock_body, kLockMinBody) + kLockMargin : 4.0f;
    const float end = aim.distance - stop;
    const float ramp = std::max(end - start, 1.0f);
    const float phase = fraction_part(kChevronSpeed * t);
    for (float s = start + kChevronSpacing * phase; s < end; s += kChevronSpacing) {
        const auto tip = paint.ground_point(p.x + ux * (s + 3.0f), p.z + uz * (s + 3.0f), p.y);
        const auto left = paint.ground_point(p.x + ux * s - uz * 4.0f, p.z + uz * s + ux * 4.0f, p.y);
        const auto right = paint.ground_point(p.x + ux * s + uz * 4.0f, p.z + uz * s - ux * 4.0f, p.y);
        paint.stroke(left, tip, 4.0f, kShadow);
        paint.stroke(right, tip, 4.0f, kShadow);
        const std::uint32_t colour =
            with_alpha(c.accent, alpha_of(std::clamp((s - start) / ramp, 0.0f, 1.0f) * 0.4f + 0.6f));
        paint.stroke(left, tip, 2.0f, colour);
        paint.stroke(right, tip, 2.0f, colour);
    }
}

void draw_name_tag(const Painter& paint, const SkillAimState& aim, const Colours& c, ui::FontCell& cell,
                   math::Vec3 at, game::ActorRef lock, bool cancel, float pulse) {
    const auto anchor = project_to_screen(paint.vp, paint.w, paint.h, {at.x, at.y + kTagHeight, at.z});
    if (!anchor) return;
    ui::DrawString name(game::entity_display_name(paint.state, lock.id, lock.kind));
    ui::DrawString second;
    if (cancel) {
        second.assign(kCancelText);
    } else {
        fmt::format_to(std::back_inserter(second), "{:.0f} / {:.0f}", aim.distance, aim.reach);
        if (aim.out_of_range) second.append(kMovesInText);
    }
    auto fonts = cell.hold();
    const std::size_t style = ui::get_text_style(*fonts, "GameText", 9, 0x2029);
    const auto width_of = [&](const ui::DrawString& text) {
        return static_cast<float>(ui::measure_ui_text(*fonts, style, text).width);
    };
    const float name_w = width_of(name), second_w = width_of(second);
    const float sx = anchor->x, sy = anchor->y;
    const float box_w = std::max(name_w, second_w) + 16.0f;
    const float y0 = sy - 46.0f - 3.0f * pulse;
    ui::push_bordered_rect(paint.list, ui::xywh(sx - box_w / 2.0f, y0, box_w, 34.0f), kTagFill,
                           with_alpha(c.tint, 0xCC));
    paint.list.emplace_back(ui::TextCmd{std::move(name), style, sx - name_w / 2.0f, y0 + 3.0f, kTagName});
    paint.list.emplace_back(ui::TextCmd{std::move(second), style, sx - second_w / 2.0f, y0 + 18.0f, c.accent});
    ui::TriangleCmd arrow;
    arrow.points = {ui::UiPoint{sx - 7.0f, y0 + 34.0f}, ui::UiPoint{sx + 7.0f, y0 + 34.0f}, ui::UiPoint{sx, y0 + 42.0f}};
    arrow.colour = c.accent;
    paint.list.emplace_back(std::move(arrow));
}

}  // namespace

void draw_skill_aim(const game::GameState& state, const AimInput& input, ui::FontCell& fonts, ui::UiDrawList& list,
                    std::uint32_t width, std::uint32_t height) {
    SkillAimState room;
    draw_skill_aim(state, input, fonts, list, width, height, room);
}

void draw_skill_aim(const game::GameState& state, const AimInput& input, ui::FontCell& fonts, ui::UiDrawList& list,
                    std::uint32_t width, std::uint32_t height, SkillAimState& aim) {
    if (!compute_skill_aim(state, input, aim)) return;
    const Painter paint{state, list, render::camera_view_projection(game::game_camera_inputs(state), width, height),
                        static_cast<float>(width), static_cast<float>(height)};
    const Colours c = colours_for(aim, input.cancel);
    const float t = input.clock;
    const float pulse = 0.5f * std::sin(5.0f * t) + 0.5f;
    const game::FieldPlayer& own = state.own_actor;
    const math::Vec3 p = own.position;
    const float drag = std::min(std::hypot(input.drag_x, input.drag_y), 1.0f);

    // 1. Range rings.
    const float e = aim.dragged ? std::max(std::min(aim.distance, aim.reach), kMinRing) : aim.reach;
    if (aim.dragged && aim.reach - 2.0f > e) paint.decal(p, aim.reach, kRangeSprite, with_alpha(c.ring, 0x4C), 0.0f);
    paint.decal(p, e + 1.0f, kRangeSprite, kShadow, 0.0f);
    paint.decal(p, e, kRangeSprite, with_alpha(c.ring, 0xE5), 0.0f);
    // 2. Aim marker.
    if (aim.dragged) {
        const float d = aim.reach * drag;
        paint.decal(paint.on_ground(p.x + aim.direction_x * d, p.z + aim.direction_z * d, p.y), kAimMarkerRadius,
                    kLockSprite, c.ring, 1.5f * t);
    }
    // 3. The other targets in reach.
    for (const game::ActorRef& other : aim.others) {
        if (const game::FieldPlayer* a = game::find_actor(state, other.id, other.kind))
            paint.decal(a->position, std::max(static_cast<float>(a->body_radius), kLockMinBody) + kOtherMargin,
                        kLockSprite, input.cancel ? kOtherRingCancel : kOtherRing, 0.0f);
    }
    // 4. The covered area.
    draw_shape(paint, aim, c, t);
    // 5. The trail.
    const bool own_lock = aim.locked && aim.locked->id == state.own_id && aim.locked->kind == game::kKindPlayer;
    const game::FieldPlayer* target = aim.locked ? game::find_actor(state, aim.locked->id, aim.locked->kind) : nullptr;
    const bool far_circle = aim.mode == kAimModeCircle && std::hypot(aim.origin.x - p.x, aim.origin.z - p.z) > 4.0f;
    if ((aim.locked && !own_lock) || far_circle || (!aim.locked && aim.dragged))
        draw_trail(paint, aim, c, t, target ? static_cast<float>(target->body_radius) : -1.0f);
    // 6. The lock.
    if (target) {
        const float r = std::max(static_cast<float>(target->body_radius), kLockMinBody) + kLockMargin;
        paint.decal(target->position, r + 1.5f * pulse, kLockSprite, c.accent, 1.2f * t);
        paint.decal(target->position, 0.8f * r, kRangeSprite, with_alpha(c.tint, 0x8C), 0.0f);
        if (!own_lock) draw_name_tag(paint, aim, c, fonts, target->position, *aim.locked, input.cancel, pulse);
        return;
    }
    // 7. Nothing to act on: an X where the skill would go.
    const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, aim.skill_id);
    if (!skill || (skill->target_mode != kModeActor && skill->target_mode != kModeLine)) return;
    const math::Vec3 f = aim.focus;
    for (const float flip : {1.0f, -1.0f}) {
        const auto a = paint.ground_point(f.x - 5.0f, f.z - 5.0f * flip, f.y);
        const auto b = paint.ground_point(f.x + 5.0f, f.z + 5.0f * flip, f.y);
        paint.stroke(a, b, 6.0f, kMarkerShadow);
        paint.stroke(a, b, 3.0f, c.edge);
    }
}

}  // namespace vanto::skill
