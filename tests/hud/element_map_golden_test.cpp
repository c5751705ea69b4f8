// The HUD element map: every element the geometry places, outlined and
// numbered, on a pointer screen of 1024 x 768 and a touch screen of 1280 x 720,
// with a saved layout that moves and scales the status panel (25), the target
// panel (30) and the kill feed (31). Run with VANTO_UPDATE_GOLDENS=1 to write
// new pictures, and look at them.
#include <gtest/gtest.h>

#include <string>

#include "hud/hud.hpp"
#include "render/ui_renderer.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::hud {
namespace {

struct MapScene {
    settings::HudLayout layout;
    HudProviders providers;
    HudView view;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    explicit MapScene(bool touch) {
        // The panels the player moved: status bars larger at the left middle,
        // the target panel smaller low in the centre, the kill feed at the top.
        const settings::ElementPlacement status{1, 0.2f, 0.5f, 1.5f}, target{1, 0.5f, 0.8f, 0.75f},
            kill_feed{1, 0.6f, 0.05f, 1.25f};
        if (touch) {
            layout.elements[kStatusElement] = status;
            layout.elements[kTargetElement] = target;
            layout.elements[kKillFeedElement] = kill_feed;
        } else {
            layout.pc_panels[kStatusElement - kFirstHudPanel] = status;
            layout.pc_panels[kTargetElement - kFirstHudPanel] = target;
            layout.pc_panels[kKillFeedElement - kFirstHudPanel] = kill_feed;
        }
        providers.target_panel_rect = [this] {
            return std::optional<ui::UiRect>(ui::UiRect::from_xywh(current_w / 2.0f - 160.0f, 8.0f, 320.0f, 64.0f));
        };
        providers.chat_button_anchor = [this] {
            return std::optional<RoundButton>(RoundButton{{40.0f, current_h - 40.0f}, 24.0f});
        };
        view.touch_layout = touch;
        view.saved = &layout;
        view.providers = &providers;
        view.side.touch = touch;
        view.side.minimap_present = true;
    }
    float current_w = 0, current_h = 0;

    ui::UiDrawList draw(std::uint32_t w, std::uint32_t h) {
        current_w = static_cast<float>(w);
        current_h = static_cast<float>(h);
        ui::UiDrawList list;
        std::size_t style = 0;
        {
            auto held = fonts.hold();
            style = ui::get_text_style(*held, "GameText", 10, 0x2029);
        }
        const auto mark = [&](const std::string& label, const ui::UiRect& r, bool moved) {
            ui::push_bordered_rect(list, r, moved ? 0x40E0A040u : 0x4060A0E0u, moved ? 0xFFFFC060u : 0xFF80C0FFu);
            list.push_back(ui::TextCmd{label, style, r.left + 3.0f, r.top + 2.0f, 0xFFFFFFFFu});
        };
        mark(std::to_string(kMenuElement), menu_button_rect(view, w, h), false);
        for (std::uint32_t e = kFirstHudPanel; e <= kLastHudPanel; ++e) {
            const HudPanelPlacement p = hud_panel_rect(view, e, w, h);
            if (p.present) {
                mark(std::to_string(e), p.placed, true);
            } else if (const auto d = default_hud_element_rect(view, e, w, h)) {
                mark(std::to_string(e), *d, false);
            }
        }
        if (const auto stack = hud_button_stack_rect(view, w, h)) mark("stack", *stack, false);
        if (const auto finder = party_finder_button_rect(view, w, h)) mark("party finder", *finder, false);
        if (view.touch_layout) {
            const TouchButtonSources sources{true, &layout, {}, {}};
            const auto boxes = touch_button_boxes(sources, w, h);
            mark(std::to_string(kAutoHuntElement), boxes[0], false);
            mark(std::to_string(kBattleIdleElement), boxes[1], false);
        }
        return list;
    }
};

TEST(HudElementMap, PicturesMatchTheStoredPngs) {
    ASSERT_NE(vanto::test::gpu_device(), nullptr) << "no headless GL device: " << vanto::test::gpu_device_error();
    struct Case {
        const char* golden;
        bool touch;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"hud_element_map_pointer_1024x768.png", false, 1024, 768},
        {"hud_element_map_touch_1280x720.png", true, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        MapScene s(c.touch);
        const auto list = s.draw(c.width, c.height);
        // Outlines and numbers only: no texture is asked for.
        const auto picture = vanto::test::ui_picture(list, c.width, c.height, render::UiTextureSource{}, s.fonts);
        EXPECT_EQ(vanto::test::check_golden(c.golden, picture, c.width, c.height), "");
    }
}

}  // namespace
}  // namespace vanto::hud
