// The login page on an 800 x 600 target from the small test configuration,
// against tests/golden/outer_login_page.png. VANTO_UPDATE_GOLDENS=1 writes the
// picture as the new golden; a picture that differs is also written to
// $VANTO_TEST_OUTPUT for a look.
#include <gtest/gtest.h>

#include <functional>

#include "lobby/outer_controls.hpp"
#include "outer_draw.hpp"
#include "outer_fixture.hpp"
#include "render/ui_gpu_fixture.hpp"
#include "render/ui_renderer.hpp"
#include "support/golden.hpp"

namespace vanto::lobby {
namespace login_golden_test {

namespace gpu = platform::gpu;

constexpr std::uint32_t kWidth = 800, kHeight = 600;
constexpr const char* kGoldenFile = "outer_login_page.png";
constexpr ::vanto::test::GoldenTolerance kTolerance{3, 64};

// The sprites of the test configuration, each one colour (R, G, B, A).
struct Sprite {
    const char* name;
    std::array<std::uint8_t, 4> rgba;
};
constexpr Sprite kSprites[] = {
    {"title_left", {40, 62, 98, 255}},  {"title_mid", {52, 80, 124, 255}}, {"title_right", {40, 62, 98, 255}},
    {"body_side", {96, 104, 120, 255}}, {"body_main", {30, 34, 44, 255}},  {"box_body", {12, 14, 18, 255}},
    {"box_line", {120, 126, 140, 255}}, {"button_end", {110, 84, 40, 255}}, {"button_mid", {150, 116, 54, 255}},
    {"button_pressed", {190, 150, 70, 255}}, {"check", {200, 200, 200, 255}}, {"check_on", {60, 170, 80, 255}},
    {"caret", {255, 255, 255, 255}},    {"band", {18, 22, 30, 255}},       {"fullscreen", {140, 140, 150, 255}},
    {"mark", {170, 140, 60, 255}},      {"hover", {255, 255, 255, 140}},   {"gauge", {80, 160, 220, 255}},
};

// The login page as the player first sees it: the saved id filled in, a
// password typed. `change` may alter the stage before it is drawn.
std::vector<std::uint8_t> render_login_page(gpu::Device& dev, gpu::Queue& queue, ui::FontSystem fonts,
                                            const std::function<void(OuterStage&)>& change = {}) {
    auto stage = test::make_outer_stage();
    stage->tree.fonts = std::make_shared<ui::FontCell>(std::move(fonts));
    stage->login.saved_user_id = "player1";
    stage->login.save_id = true;
    build_outer_pages(*stage);
    show_login_page(*stage);
    edit_box_set_text(*stage, *find_edit_box(*stage, stage->login.edit_manager, 8), "hunter2");
    if (change) change(*stage);
    const ui::UiDrawList list = test::draw_outer_pages(*stage);

    render::UiRenderer r = render::create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    for (const Sprite& s : kSprites)
        r.textures[s.name] = render::create_ui_texture(dev, queue, r.texture_layout, r.point_sampler, 1, 1, s.rgba);
    auto target = test::ui_target(dev, kWidth, kHeight);
    {
        auto held = stage->tree.fonts->hold();
        render::build_ui_text_geometry(r, dev, queue, target.create_view(), kWidth, kHeight, list, {}, *held);
    }
    auto picture = render::read_back_texture(dev, queue, target, kWidth, kHeight, target.format());
    EXPECT_TRUE(picture.has_value()) << (picture ? "" : picture.error().full());
    return picture ? std::move(*picture) : std::vector<std::uint8_t>();
}

TEST(LoginGolden, LoginPageMatchesTheStoredPng) {
    VANTO_NEED_UI_DEVICE();
    auto fonts = test::builtin_fonts();
    if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    const std::vector<std::uint8_t> picture = render_login_page(dev, queue, std::move(*fonts));
    ASSERT_EQ(picture.size(), std::size_t{kWidth} * kHeight * 4);

    EXPECT_EQ(::vanto::test::check_golden(kGoldenFile, picture, kWidth, kHeight, kTolerance), "");
}

// The comparison catches a real change: the same page without its OK button fails it.
TEST(LoginGolden, AMissingButtonIsCaught) {
    VANTO_NEED_UI_DEVICE();
    auto fonts = test::builtin_fonts();
    if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    const auto want = ::vanto::test::load_golden(kGoldenFile, kWidth, kHeight);
    if (!want) GTEST_SKIP() << "no golden yet";
    const auto picture = render_login_page(dev, queue, std::move(*fonts), [](OuterStage& stage) {
        stage.tree.node(*test::child_by_number(stage, stage.login.page, 5)).visible = false;
    });
    EXPECT_GT(::vanto::test::compare_rgba(*want, picture, kTolerance.channel).first, kTolerance.max_off);
}

}  // namespace login_golden_test
}  // namespace vanto::lobby
