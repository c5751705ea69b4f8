#pragma once
// Control configurations and placed-rectangle checks for the tests that lay
// out control trees (the toolkit's own and the pages built on it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ui/cfg.hpp"

namespace vanto::test {

// A configured control at (x, y) of size w x h with the given layout flags.
inline ui::ControlCfg control_layout(float x, float y, float w, float h, std::uint16_t flags = ui::ALIGN_TOP,
                                     std::string texture = {}) {
    ui::ControlCfg c;
    c.rect = ui::UiRect::from_xywh(x, y, w, h);
    c.flags = flags;
    c.texture = std::move(texture);
    c.texture_rect = ui::UiRect::from_xywh(0.5f, 0.25f, 0.125f, 0.0625f);
    return c;
}

// All six edges, so a rectangle whose right or bottom was not kept in step
// with its size is caught too.
inline void expect_rect(const ui::UiRect& r, float x, float y, float w, float h, std::string_view what) {
    EXPECT_FLOAT_EQ(r.left, x) << what;
    EXPECT_FLOAT_EQ(r.top, y) << what;
    EXPECT_FLOAT_EQ(r.width, w) << what;
    EXPECT_FLOAT_EQ(r.height, h) << what;
    EXPECT_FLOAT_EQ(r.right, x + w) << what;
    EXPECT_FLOAT_EQ(r.bottom, y + h) << what;
}

}  // namespace vanto::test
