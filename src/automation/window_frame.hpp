#pragma once
// The automation windows' frame: a design-size window centred on the screen,
// scaled to a share of it (at most 1 on the pointer layout, between 0.6 and
// a window's own largest on the touch layout); its pieces are design
// rectangles scaled from the window's corner.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/draw_list.hpp"

namespace vanto::automation {

struct WindowFrame {
    float scale = 1;
    float x0 = 0, y0 = 0;
    ui::UiRect at(float x, float y, float w, float h) const {
        return ui::UiRect::from_xywh(x0 + x * scale, y0 + y * scale, w * scale, h * scale);
    }
};

struct WindowFit {
    float width, height;              // the design size
    float width_share, height_share;  // of the screen the window may take
    float touch_max;                  // the touch layout's largest scale
};

inline WindowFrame centred_window(const WindowFit& fit, std::uint32_t w, std::uint32_t h, bool touch) {
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    float s = std::min(fit.width_share * fw / fit.width, fit.height_share * fh / fit.height);
    s = touch ? std::clamp(s, 0.6f, fit.touch_max) : std::min(s, 1.0f);
    return {s, std::floor((fw - fit.width * s) / 2), std::floor((fh - fit.height * s) / 2)};
}

}  // namespace vanto::automation
