// The HUD element map: every element the geometry places, outlined and
// numbered, on a pointer screen of 1024 x 768 and a touch screen of 1280 x 720,
// with a saved layout that moves and scales the status panel (25), the target
// panel (30) and the kill feed (31). Run with VANTO_UPDATE_GOLDENS=1 to write
// new pictures, and look at them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/fsys.hpp"
#include "hud/hud.hpp"
#include "platform/gpu.hpp"
#include "render/readback.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "ui/font.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::hud {
namespace {

namespace gpu = platform::gpu;

std::vector<std::uint8_t> render_list(gpu::Device& dev, gpu::Queue& queue, ui::FontCell& fonts,
                                      const ui::UiDrawList& list, std::uint32_t w, std::uint32_t h) {
    static const auto index = std::make_shared<const data::TextureIndex>();
    render::IndexedTextureFiles files(index);
    const render::UiTextureSource source{&files, {}};
    render::UiRenderer r = render::create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = dev.create_texture({"hud element map", {w, h, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
                                      gpu::TextureUsage::render_attachment | gpu::TextureUsage::copy_src |
                                          gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding});
    {
        auto held = fonts.hold();
        render::build_ui_text_geometry(r, dev, queue, target.create_view(), w, h, list, source, *held);
    }
    auto picture = render::read_back_texture(dev, queue, target, w, h, target.format());
    EXPECT_TRUE(picture.has_value()) << (picture ? "" : picture.error().full());
    return picture ? *picture : std::vector<std::uint8_t>{};
}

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
        ui::push_quad_command(list, ui::UiRect::from_xywh(0, 0, current_w, current_h), 0xFF1E2A22u);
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

constexpr vanto::test::GoldenTolerance kTolerance{3, 64};

TEST(HudElementMap, Pointer1024x768) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    MapScene s(false);
    const auto list = s.draw(1024, 768);
    EXPECT_EQ(vanto::test::check_golden("hud_element_map_pointer_1024x768.png", render_list(dev, queue, s.fonts, list, 1024, 768),
                                 1024, 768, kTolerance),
              "");
}

TEST(HudElementMap, Touch1280x720) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    MapScene s(true);
    const auto list = s.draw(1280, 720);
    EXPECT_EQ(vanto::test::check_golden("hud_element_map_touch_1280x720.png", render_list(dev, queue, s.fonts, list, 1280, 720),
                                 1280, 720, kTolerance),
              "");
}

}  // namespace
}  // namespace vanto::hud
