// The settings windows drawn through the overlay pass and compared with stored
// pictures: the settings window on its Graphics tab at 1280 x 720 and, scrolled,
// at 640 x 400; the HUD layout editor with "Chat" selected; the key-binding
// window while a row waits for a key. Run with VANTO_UPDATE_GOLDENS=1 to write
// new pictures. Also the order of the overlay pass's steps.
#include <gtest/gtest.h>

#include <memory>

#include "data/fsys.hpp"
#include "gamesettings/overlay.hpp"
#include "gamesettings/settings_layout.hpp"
#include "platform/gpu.hpp"
#include "render/readback.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"
#include "settings_fixture.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "ui/font.hpp"

namespace vanto::gamesettings {
namespace {

namespace gpu = platform::gpu;

ui::FontSystem builtin_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

std::vector<std::uint8_t> render(gpu::Device& dev, gpu::Queue& queue, ui::FontCell& fonts, const ui::UiDrawList& list,
                                 std::uint32_t w, std::uint32_t h) {
    static const auto index = std::make_shared<const data::TextureIndex>();
    render::IndexedTextureFiles files(index);
    const render::UiTextureSource source{&files, {}};
    render::UiRenderer r = render::create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = dev.create_texture({"settings golden", {w, h, 1}, 1, 1, gpu::TextureFormat::rgba8unorm,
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

// The field under the overlay: a green floor with a few lighter blocks, so the
// shades show.
ui::UiDrawList field(std::uint32_t w, std::uint32_t h) {
    ui::UiDrawList out;
    ui::push_quad_command(out, ui::UiRect::from_xywh(0, 0, float(w), float(h)), 0xFF1E2A22);
    for (int i = 0; i < 6; ++i) {
        ui::push_quad_command(out, ui::UiRect::from_xywh(float(w) * 0.15f * float(i), float(h) * 0.3f, 40, 40), 0xFF6A7A5A);
    }
    return out;
}

struct Scene {
    test::SettingsWorld world;
    ui::FontCell fonts{builtin_fonts()};
    OverlayPass pass;
    Scene() { install_settings_overlay(pass, world.windows, world.hud, world.bindings, world.defaults(), {}); }
    ui::UiDrawList draw(std::uint32_t w, std::uint32_t h, ui::UiPoint pointer = {-1, -1}) {
        ui::UiDrawList list = field(w, h);
        pass.draw(list, OverlayFrame{fonts, w, h, pointer}, world.windows.editor.working.has_value());
        return list;
    }
};

constexpr test::GoldenTolerance kTolerance{3, 64};

TEST(SettingsGoldens, GraphicsTabLarge) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    Scene s;
    s.world.windows.settings = {true, kTabGraphics, 0, {}};
    const auto list = s.draw(1280, 720, {700, 260});
    EXPECT_EQ(test::check_golden("settings_graphics_1280x720.png", render(dev, queue, s.fonts, list, 1280, 720), 1280, 720,
                                 kTolerance),
              "");
}

TEST(SettingsGoldens, GraphicsTabSmallScrolled) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    Scene s;
    s.world.windows.settings = {true, kTabGraphics, 100, {}};
    const auto list = s.draw(640, 400);
    EXPECT_EQ(test::check_golden("settings_graphics_640x400_scrolled.png", render(dev, queue, s.fonts, list, 640, 400), 640,
                                 400, kTolerance),
              "");
}

TEST(SettingsGoldens, HudEditorWithChatSelected) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    Scene s;
    start_hud_editor(s.world.windows.editor, s.world.hud);
    const auto list = s.draw(1280, 720);
    EXPECT_EQ(test::check_golden("hud_editor_chat_1280x720.png", render(dev, queue, s.fonts, list, 1280, 720), 1280, 720,
                                 kTolerance),
              "");
}

TEST(SettingsGoldens, KeyBindingWindowWaitingForAKey) {
    VANTO_NEED_GPU_DEVICE();
    gpu::Queue queue = dev.queue();
    Scene s;
    s.world.windows.bindings.key_bindings_open = true;
    s.world.windows.bindings.capture_row = 2;
    const auto list = s.draw(1280, 720);
    EXPECT_EQ(test::check_golden("key_binding_waiting_1280x720.png", render(dev, queue, s.fonts, list, 1280, 720), 1280,
                                 720, kTolerance),
              "");
}

TEST(OverlayPassOrder, StepsRunInTheirOrderAndTheEditorReplacesThem) {
    ui::FontCell fonts{builtin_fonts()};
    OverlayPass pass;
    std::vector<int> ran;
    // Installed out of order on purpose.
    for (int s : {6, 3, 0, 5, 1, 4, 2}) {
        pass.set_step(static_cast<OverlayStep>(s), [&ran, s](ui::UiDrawList&, const OverlayFrame&) { ran.push_back(s); });
    }
    ui::UiDrawList list;
    pass.draw(list, OverlayFrame{fonts, 100, 100, {}}, false);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ran.clear();
    pass.draw(list, OverlayFrame{fonts, 100, 100, {}}, true);
    EXPECT_EQ(ran, (std::vector<int>{0, 6}));
}

}  // namespace
}  // namespace vanto::gamesettings
