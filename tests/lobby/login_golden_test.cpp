// The login page on an 800 x 600 target from the small test configuration,
// against tests/golden/outer_login_page.png. VANTO_UPDATE_GOLDENS=1 writes the
// picture as the new golden; a picture that differs is also written to
// $VANTO_TEST_OUTPUT for a look.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>
#include <functional>

#include "lobby/outer_controls.hpp"
#include "outer_draw.hpp"
#include "outer_fixture.hpp"
#include "platform/files.hpp"
#include "render/ui_gpu_fixture.hpp"
#include "render/ui_renderer.hpp"

namespace vanto::lobby {
namespace login_golden_test {

namespace gpu = platform::gpu;

constexpr std::uint32_t kWidth = 800, kHeight = 600;
constexpr const char* kGoldenFile = "outer_login_page.png";
constexpr int kChannelTolerance = 3;
constexpr std::size_t kMaxOffPixels = 64;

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

std::filesystem::path golden_path() {
    return std::filesystem::path(VANTO_SOURCE_DIR) / "tests" / "golden" / kGoldenFile;
}

bool write_png(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return stbi_write_png(path.c_str(), kWidth, kHeight, 4, rgba.data(), kWidth * 4) != 0;
}

// The login page as the player first sees it: the saved id filled in, a
// password typed. `change` may alter the stage before it is drawn.
std::vector<std::uint8_t> render_login_page(gpu::Device& dev, gpu::Queue& queue, ui::FontSystem fonts,
                                            const std::function<void(OuterStage&)>& change = {}) {
    auto stage = test::make_outer_stage();
    stage->tree.fonts = std::make_shared<ui::FontCell>(std::move(fonts));
    stage->saved_user_id = "player1";
    stage->save_id = true;
    build_outer_pages(*stage);
    show_login_page(*stage);
    edit_box_set_text(*stage, *find_edit_box(*stage, stage->slots.login_edit_manager, 8), "hunter2");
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

std::optional<std::vector<std::uint8_t>> load_golden() {
    int w = 0, h = 0, channels = 0;
    stbi_uc* stored = stbi_load(golden_path().c_str(), &w, &h, &channels, 4);
    if (!stored) return std::nullopt;
    std::vector<std::uint8_t> pixels(stored, stored + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(stored);
    if (w != static_cast<int>(kWidth) || h != static_cast<int>(kHeight)) return std::nullopt;
    return pixels;
}

// Pixels whose channels differ by more than the tolerance, and the worst difference.
std::pair<std::size_t, int> compare(const std::vector<std::uint8_t>& want, const std::vector<std::uint8_t>& got) {
    if (want.size() != got.size()) return {want.size() / 4, 255};
    std::size_t off = 0;
    int worst = 0;
    for (std::size_t p = 0; p < want.size(); p += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(want[p + c]) - int(got[p + c])));
        worst = std::max(worst, d);
        if (d > kChannelTolerance) ++off;
    }
    return {off, worst};
}

TEST(LoginGolden, LoginPageMatchesTheStoredPng) {
    VANTO_NEED_UI_DEVICE();
    auto fonts = test::builtin_fonts();
    if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    const std::vector<std::uint8_t> picture = render_login_page(dev, queue, std::move(*fonts));
    ASSERT_EQ(picture.size(), std::size_t{kWidth} * kHeight * 4);

    if (platform::env_var("VANTO_UPDATE_GOLDENS").value_or("") == "1") {
        ASSERT_TRUE(write_png(golden_path(), picture));
        return;
    }
    const auto want = load_golden();
    ASSERT_TRUE(want.has_value()) << golden_path() << " is missing: run with VANTO_UPDATE_GOLDENS=1";
    const auto [off, worst] = compare(*want, picture);
    if (off > kMaxOffPixels)
        if (auto out = platform::env_var("VANTO_TEST_OUTPUT")) write_png(std::filesystem::path(*out) / kGoldenFile, picture);
    EXPECT_LE(off, kMaxOffPixels) << "pixels off by more than " << kChannelTolerance << ", worst " << worst;
}

// The comparison catches a real change: the same page without its OK button fails it.
TEST(LoginGolden, AMissingButtonIsCaught) {
    VANTO_NEED_UI_DEVICE();
    auto fonts = test::builtin_fonts();
    if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    const auto want = load_golden();
    if (!want) GTEST_SKIP() << "no golden yet";
    const auto picture = render_login_page(dev, queue, std::move(*fonts), [](OuterStage& stage) {
        stage.tree.node(*test::child_by_number(stage, stage.slots.login_page, 5)).visible = false;
    });
    EXPECT_GT(compare(*want, picture).first, kMaxOffPixels);
}

}  // namespace login_golden_test
}  // namespace vanto::lobby
