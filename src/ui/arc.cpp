#include "ui/arc.hpp"

#include <cmath>
#include <numbers>

namespace vanto::ui {

void append_arc_points(UiDrawList& list, float cx, float cy, float outer_radius, float thickness,
                       std::uint32_t colour) {
    const float inner_radius = outer_radius - thickness;
    auto at = [&](int j, float r) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kArcSegments;
        return ui::UiPoint{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    constexpr std::array<ui::UiPoint, 3> kNoUv{};
    for (int j = 0; j < kArcSegments; ++j) {
        const ui::UiPoint inner0 = at(j, inner_radius), outer0 = at(j, outer_radius);
        const ui::UiPoint inner1 = at(j + 1, inner_radius), outer1 = at(j + 1, outer_radius);
        list.emplace_back(ui::TriangleCmd{{}, {inner0, outer0, outer1}, kNoUv, colour});
        list.emplace_back(ui::TriangleCmd{{}, {inner0, outer1, inner1}, kNoUv, colour});
    }
}

}  // namespace vanto::ui
