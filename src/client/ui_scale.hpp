#pragma once
// Two independent scales: the interface scale magnifies every interface pixel
// (the interface is laid out at physical size / scale), and the adaptive 3-D
// scale shrinks the scene's off-screen target when frames take too long.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/font_pixel_scale.hpp"

namespace vanto::client {

inline constexpr float kMinUiScale = 0.5f;  // bounds of the VANTO_UI_SCALE override
inline constexpr float kMaxUiScale = 4.0f;

struct UiScaleInputs {
    bool in_game = false;
    bool touch = false;
    std::uint8_t interface_size = 0;  // 0..3, larger counts as 3
    std::uint32_t width = 1;          // surface size in physical pixels
    std::uint32_t height = 1;
};

// The VANTO_UI_SCALE text as an override: a finite decimal number clamped to
// [0.5, 4.0]; anything else is ignored.
std::optional<float> parse_ui_scale_override(std::string_view text);

// The interface scale; VANTO_UI_SCALE, when set and valid, wins.
float compute_ui_scale(const UiScaleInputs& in);
// The same without looking at the environment.
float compute_ui_scale_from(const UiScaleInputs& in, std::optional<float> override_scale);

// What update_ui_scale reads and writes of the client.
struct UiScaleTarget {
    bool in_game = false;
    bool touch = false;
    std::uint8_t interface_size = 0;
    std::uint32_t& screen_width;
    std::uint32_t& screen_height;
    float& ui_scale;
    // The pre-game control tree's logical screen size and its re-layout; both
    // may be empty when there is no tree.
    std::array<std::uint16_t, 2>* tree_size = nullptr;
    std::function<void()> relayout_tree;
    ui::FontPixelScale* text_engine = nullptr;
};

// Stores the screen size, recomputes the interface scale, gives the control
// tree its new logical size (laying it out again when it changed) and the
// text engine its pixel scale.
void update_ui_scale(UiScaleTarget& target, std::uint32_t width, std::uint32_t height);

// The logical interface size for a physical size at a scale.
std::array<std::uint32_t, 2> logical_ui_size(std::uint32_t width, std::uint32_t height, float scale);

struct AdaptiveResolution {
    bool probing = false;
    float probe_timer = 0.0f;
    bool guard = false;
    float guard_timer = 0.0f;
    float scale = 1.0f;
    float smoothed_frame_time = 1.0f / 60.0f;
    float cooldown = 3.0f;
    float under_timer = 0.0f;
    float good_scale = 1.0f;
    float ceiling = 0.0f;
    float over_timer = 0.0f;
    float relax_timer = 0.0f;
    bool low_end = false;
    std::uint8_t tier = 0;
    std::uint8_t tier_floor = 0;
};

// One frame of the automatic 3-D resolution: `dt` the frame time, `target`
// the frame-time budget, `ceiling` the highest scale allowed; returns the
// 3-D scale and may move the quality tier.
float compute_adaptive_scale(AdaptiveResolution& ar, float dt, float target, float ceiling, bool touch);

// The ceiling the frame gives compute_adaptive_scale for a surface size.
float adaptive_scale_ceiling(std::uint32_t width, std::uint32_t height, bool touch);
// The frame-time budget: the cap's period when a cap is chosen, never below 1/60 s.
float adaptive_target_frame_time(std::optional<float> cap_fps);

}  // namespace vanto::client
