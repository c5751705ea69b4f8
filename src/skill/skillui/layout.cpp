#include "skill/skillui/layout.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::skill {
namespace {

constexpr float kNarrowBelow = 760.0f;
constexpr float kMinListHeight = 85.0f;
constexpr float kMinInfoHeight = 40.0f;
constexpr float kMaxSlot = 52.0f;

// max(lo, min(v, hi)): on a tiny screen the lower bound wins, where std::clamp
// with lo above hi would be undefined.
float clamp_low_wins(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

SkillWindowLayout skill_window_layout(std::uint32_t width, std::uint32_t height, bool editing) {
    SkillWindowLayout l;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float g = clamp_low_wins(std::min(W / 1280.0f, H / 800.0f), 0.65f, 1.2f);
    l.width = W;
    l.height = H;
    l.scale = g;
    l.narrow = W < kNarrowBelow;
    const float b = editing ? (l.narrow ? 180.0f : 136.0f) : 78.0f * g;
    float list_h = 0.0f;
    if (!l.narrow) {
        list_h = std::max(H - b - 140.0f * g, kMinListHeight);
        l.list = ui::xywh(0.065f * W, 140.0f * g, 0.292f * W, list_h);
        l.info = ui::xywh(0.395f * W, 160.0f * g, 0.55f * W, std::max(H - b - 176.0f * g, kMinInfoHeight));
    } else {
        list_h = std::max(0.53f * (H - b - 140.0f * g), kMinListHeight);
        l.list = ui::xywh(16.0f, 140.0f * g, W - 32.0f, list_h);
        l.info = ui::xywh(18.0f, 140.0f * g + list_h + 8.0f, W - 36.0f,
                          std::max(H - b - 140.0f * g - list_h - 16.0f, kMinInfoHeight));
    }
    l.row_height = 98.0f * g;
    l.visible_rows = static_cast<std::uint64_t>(std::max(std::floor(list_h / l.row_height), 1.0f));
    for (std::size_t k = 0; k < l.tabs.size(); ++k) {
        const float left = static_cast<float>(k) * W / 4.0f, right = static_cast<float>(k + 1) * W / 4.0f;
        l.tabs[k] = ui::xywh(left, 72.0f * g, right - left, 54.0f * g);
    }
    l.close = ui::xywh(W - 64.0f * g, 12.0f * g, 44.0f * g, 44.0f * g);
    l.learn_bar = ui::xywh(l.info.left, l.info.bottom - 68.0f * g, l.info.width, 54.0f * g);
    const float a = l.narrow ? (W - 48.0f) / 2.0f : 270.0f * g;
    l.assign = ui::xywh(W - 2.0f * a - 32.0f, H - 62.0f * g, a, 46.0f * g);
    l.remove = ui::xywh(W - a - 16.0f, H - 62.0f * g, a, 46.0f * g);
    l.page_up = ui::xywh(l.list.left, l.list.bottom - 23.0f, 30.0f, 22.0f);
    l.page_down = ui::xywh(l.list.right - 30.0f, l.list.bottom - 23.0f, 30.0f, 22.0f);
    const std::size_t per_row = l.narrow ? 5 : 10;
    const float s = std::min((W - (l.narrow ? 80.0f : 120.0f)) / static_cast<float>(per_row), kMaxSlot);
    const float y0 = l.narrow ? H - 126.0f : H - 70.0f;
    for (std::size_t i = 0; i < l.slots.size(); ++i) {
        const std::size_t row = i / per_row, k = i % per_row;
        l.slots[i] = ui::xywh(24.0f + static_cast<float>(k) * (s + 8.0f), y0 + static_cast<float>(row) * (s + 6.0f), s, s);
    }
    for (std::size_t k = 0; k < l.pages.size(); ++k)
        l.pages[k] = ui::xywh(24.0f + 58.0f * static_cast<float>(k), y0 - 38.0f, 50.0f, 28.0f);
    l.remove_toggle = ui::xywh(W - 240.0f, y0 - 42.0f, 104.0f, 34.0f);
    l.done = ui::xywh(W - 128.0f, y0 - 42.0f, 104.0f, 34.0f);
    return l;
}

}  // namespace vanto::skill
