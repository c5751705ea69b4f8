#include "client/ui_scale.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "data/text.hpp"
#include "platform/files.hpp"

namespace vanto::client {

namespace ui_scale_detail {

// The logical screen never falls below this in game.
constexpr float kMinLogicalWidth = 900.0f;
constexpr float kMinLogicalHeight = 400.0f;
constexpr float kPixelScaleEpsilon = 0.0001f;

float in_game_scale(const UiScaleInputs& in) {
    static constexpr float kSizeFactor[4] = {0.85f, 1.0f, 1.15f, 1.3f};
    const float f = kSizeFactor[std::min<std::uint8_t>(in.interface_size, 3)];
    const float w = static_cast<float>(in.width);
    const float h = static_cast<float>(in.height);
    const float m = std::min(w, h);
    float b;
    if (in.touch) {
        b = std::max(m / 540.0f, 1.0f);
    } else if (m < 1400.0f) {
        b = 1.0f;
    } else {
        b = std::max(std::floor(m / 1080.0f * 4.0f) / 4.0f, 1.0f);
    }
    const float k = std::min(std::max(std::min(w / kMinLogicalWidth, h / kMinLogicalHeight), 1.0f), 4.0f);
    return std::min(k, std::max(1.0f, b * f));
}

float pre_game_scale(const UiScaleInputs& in) {
    const float w = static_cast<float>(in.width);
    const float h = static_cast<float>(in.height);
    const bool portrait = in.width < in.height;
    if (in.touch) {
        const float s = std::min(w / (portrait ? 450.0f : 700.0f), h / (portrait ? 760.0f : 450.0f));
        return std::min(std::max(s, 1.0f), 4.0f);
    }
    const float s = std::min(w / (portrait ? 540.0f : 1024.0f), h / (portrait ? 960.0f : 768.0f));
    return std::min(std::max(std::floor(s * 4.0f) / 4.0f, 1.0f), 4.0f);
}

std::uint32_t saturating_u32(float v) {
    if (!(v >= 1.0f)) return 1;
    if (v >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

std::uint16_t saturating_u16(std::uint32_t v) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(v, 0xFFFF));
}

}  // namespace ui_scale_detail

std::optional<float> parse_ui_scale_override(std::string_view text) {
    const auto parsed = data::parse_finite_decimal(text);
    if (!parsed) return std::nullopt;
    const double v = *parsed;
    return static_cast<float>(std::clamp(v, static_cast<double>(kMinUiScale), static_cast<double>(kMaxUiScale)));
}

float compute_ui_scale_from(const UiScaleInputs& in, std::optional<float> override_scale) {
    if (override_scale) return *override_scale;
    return in.in_game ? ui_scale_detail::in_game_scale(in) : ui_scale_detail::pre_game_scale(in);
}

float compute_ui_scale(const UiScaleInputs& in) {
    std::optional<float> override_scale;
    if (auto text = platform::env_var("VANTO_UI_SCALE")) override_scale = parse_ui_scale_override(*text);
    return compute_ui_scale_from(in, override_scale);
}

std::array<std::uint32_t, 2> logical_ui_size(std::uint32_t width, std::uint32_t height, float scale) {
    if (!(scale > 1.0f)) return {width, height};
    return {ui_scale_detail::saturating_u32(std::round(static_cast<float>(width) / scale)),
            ui_scale_detail::saturating_u32(std::round(static_cast<float>(height) / scale))};
}

void update_ui_scale(UiScaleTarget& target, std::uint32_t width, std::uint32_t height) {
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    target.screen_width = width;
    target.screen_height = height;
    target.ui_scale = compute_ui_scale({target.in_game, target.touch, target.interface_size, width, height});

    const auto logical = logical_ui_size(width, height, target.ui_scale);
    if (target.tree_size) {
        const std::array<std::uint16_t, 2> size{ui_scale_detail::saturating_u16(logical[0]),
                                                ui_scale_detail::saturating_u16(logical[1])};
        if (size != *target.tree_size) {
            *target.tree_size = size;
            if (target.relayout_tree) target.relayout_tree();
        }
    }

    if (target.text_engine) {
        const float p = std::min(std::max(target.ui_scale, ui::kMinFontPixelScale), ui::kMaxFontPixelScale);
        if (std::fabs(p - target.text_engine->pixel_scale()) >= ui_scale_detail::kPixelScaleEpsilon) {
            target.text_engine->set_pixel_scale(p);
        }
    }
}

float compute_adaptive_scale(AdaptiveResolution& ar, float dt, float target, float ceiling, bool touch) {
    if (std::fabs(ceiling - ar.ceiling) > 0.001f) {
        ar.ceiling = ceiling;
        ar.scale = touch ? std::min(ceiling, 0.85f) : ceiling;
        ar.good_scale = 1.0f;
        ar.cooldown = 3.0f;
        ar.under_timer = 0.0f;
        ar.probing = false;
    }
    // A hitch (loading, a window drag) says nothing about the scene's cost.
    if (dt > 0.2f) return ar.scale;

    ar.smoothed_frame_time += (dt - ar.smoothed_frame_time) * 0.08f;
    ar.cooldown -= dt;

    bool probe_done = true;
    if (ar.probing) {
        ar.probe_timer += dt;
        if (ar.probe_timer > 4.0f) ar.probing = false;
        else probe_done = false;
    }
    bool guard_free = true;
    if (ar.guard) {
        ar.guard_timer += dt;
        if (ar.guard_timer > 5.0f) ar.guard = false;
        else guard_free = false;
    }

    const std::uint8_t max_tier = touch ? 4 : 2;
    const float min_scale = touch ? (ar.tier >= 4 ? 0.75f : 0.85f) : 0.5f;
    const float step_limit = touch ? 0.851f : 0.501f;

    const float smoothed = ar.smoothed_frame_time;
    const bool over = smoothed > 1.25f * target;
    const bool well_under = smoothed < 1.08f * target;

    if (over && ar.scale <= step_limit) {
        ar.relax_timer = 0.0f;
        ar.over_timer += dt;
        if (!guard_free) {
            // The tier was lowered moments ago and it is too slow again: do not
            // lower it that far again.
            ar.tier_floor = static_cast<std::uint8_t>(ar.tier + 1);
            ar.guard = false;
        }
        const float limit = smoothed > 1.6f * target ? 1.0f : 2.5f;
        if (ar.over_timer > limit && ar.tier < max_tier) {
            ar.tier += 1;
            ar.over_timer = 0.0f;
            ar.cooldown = std::max(ar.cooldown, 2.0f);
            return ar.scale;
        }
    } else if (well_under && ar.scale + 0.05f > std::min(ar.ceiling, ar.good_scale)) {
        ar.over_timer = 0.0f;
        ar.relax_timer += dt;
        if (ar.relax_timer > 20.0f && ar.tier > ar.tier_floor) {
            ar.tier -= 1;
            ar.relax_timer = 0.0f;
            ar.guard = true;
            ar.guard_timer = 0.0f;
        }
    } else {
        ar.over_timer = 0.0f;
        ar.relax_timer = 0.0f;
    }

    if (ar.cooldown > 0.0f) return ar.scale;

    if (over && ar.scale > min_scale + 0.001f) {
        // The last step up did not hold: remember that it was too much.
        if (!probe_done) ar.good_scale = ar.scale - 0.01f;
        ar.scale = std::round(std::max(ar.scale - 0.1f, min_scale) * 20.0f) / 20.0f;
        ar.cooldown = 2.0f;
        ar.under_timer = 0.0f;
        ar.probing = false;
    } else if (well_under) {
        ar.under_timer += dt;
        if (ar.under_timer > 6.0f && std::min(ar.ceiling, ar.good_scale) + 0.001f >= ar.scale + 0.05f) {
            ar.scale = std::round((ar.scale + 0.05f) * 20.0f) / 20.0f;
            ar.cooldown = 2.0f;
            ar.under_timer = 0.0f;
            ar.probing = true;
            ar.probe_timer = 0.0f;
        }
    } else {
        ar.under_timer = 0.0f;
    }
    return ar.scale;
}

float adaptive_scale_ceiling(std::uint32_t width, std::uint32_t height, bool touch) {
    const double budget = touch ? 2600000.0 : 8400000.0;
    const double floor_scale = touch ? 0.75 : 0.5;
    const double pixels = static_cast<double>(std::max<std::uint32_t>(width, 1)) *
                          static_cast<double>(std::max<std::uint32_t>(height, 1));
    const double c = std::min(1.0, std::max(floor_scale, std::sqrt(budget / pixels)));
    return static_cast<float>(std::round(c * 20.0) / 20.0);
}

float adaptive_target_frame_time(std::optional<float> cap_fps) {
    constexpr float kDefault = 1.0f / 60.0f;
    if (!cap_fps || !(*cap_fps > 0.0f)) return kDefault;
    return std::max(1.0f / *cap_fps, kDefault);
}

}  // namespace vanto::client
