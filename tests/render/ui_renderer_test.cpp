// The interface renderer and its pass on headless llvmpipe with tiny targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "data/ui_text.hpp"
#include "platform/embed.hpp"
#include "platform/log.hpp"
#include "render/builtin_images.hpp"
#include "render/texture_fixtures.hpp"
#include "render/ui_renderer.hpp"
#include "ui/dynamic_image.hpp"
#include "ui_gpu_fixture.hpp"

namespace vanto::render {
namespace ui_renderer_test {

namespace gpu = platform::gpu;
using test::pixel_at;
using test::Rgba;

ui::ImageCmd quad(std::string name, float l, float t, float r, float b, std::uint32_t colour = 0xFFFFFFFF) {
    return ui::ImageCmd{std::move(name),
                        {ui::UiPoint{l, t}, ui::UiPoint{r, t}, ui::UiPoint{r, b}, ui::UiPoint{l, b}},
                        {ui::UiPoint{0, 0}, ui::UiPoint{1, 0}, ui::UiPoint{1, 1}, ui::UiPoint{0, 1}},
                        colour};
}

std::vector<std::uint8_t> read(gpu::Device& dev, gpu::Queue& queue, const gpu::Texture& t) {
    auto px = read_back_texture(dev, queue, t, t.width(), t.height(), t.format());
    EXPECT_TRUE(px.has_value()) << (px ? "" : px.error().full());
    return px ? *px : std::vector<std::uint8_t>(std::size_t{t.width()} * t.height() * 4);
}

// A client texture folder with one 2 x 2 PNG: red, green / blue, white.
struct Files {
    test::MemoryTextureFiles files;
    UiTextureSource source;
    Files() {
        files.add("Tile.png", test::make_png(2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
        source.files = &files;
    }
};

TEST(UiRenderer, QuadsAndTextBatchIntoDraws) {
    VANTO_NEED_UI_DEVICE();
    auto fonts = test::builtin_fonts();
    if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    Files f;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 32, 32);
    const std::size_t style = ui::get_text_style(*fonts, "GameText", 9, ui::kStandardStyleWord);

    struct Case {
        const char* what;
        ui::UiDrawList list;
        std::vector<std::uint32_t> counts;
    } cases[] = {
        {"two quads of one texture", {quad("Tile.png", 0, 0, 8, 8), quad("tile.PNG", 8, 0, 16, 8)}, {12}},
        {"a text between them", {quad("Tile.png", 0, 0, 8, 8), ui::TextCmd{"A", style, 0, 10, 0xFFFFFFFF}, quad("tile.png", 8, 0, 16, 8)},
         {6, 54, 6}},
        {"spaces between them", {quad("Tile.png", 0, 0, 8, 8), ui::TextCmd{"  ", style, 0, 10, 0xFFFFFFFF}, quad("tile.png", 8, 0, 16, 8)},
         {12}},
    };
    for (const auto& c : cases) {
        build_ui_text_geometry(r, dev, queue, target.create_view(), 32, 32, c.list, f.source, *fonts);
        std::vector<std::uint32_t> counts;
        for (const auto& b : r.geometry.batches) counts.push_back(b.count);
        EXPECT_EQ(counts, c.counts) << c.what;
    }
    // Letter case shares one entry; the file lookup saw the names as written.
    EXPECT_EQ(r.textures.size(), 1u);
    EXPECT_TRUE(r.textures.contains("tile.png"));
    EXPECT_NE(std::ranges::find(f.files.finds, "Tile.png"), f.files.finds.end());
}

// The atlas rows the trace's texture writes cover from row 0 on, each once and
// top down (a gap or an overlap fails), as the end of the last.
std::uint32_t atlas_rows_written(const std::vector<std::string>& lines) {
    std::uint32_t next_row = 0;
    for (const std::string& l : lines) {
        unsigned x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(l.c_str(), "write_texture '' level 0 at %u,%u %ux%u", &x, &y, &w, &h) != 4) continue;
        EXPECT_EQ(x, 0u) << l;
        EXPECT_EQ(w, 2048u) << l;
        EXPECT_EQ(y, next_row) << l;
        next_row = y + h;
    }
    return next_row;
}

TEST(UiRenderer, TheRecordedPass) {
    gpu::Device dev = gpu::create_trace_device();
    gpu::Queue queue = dev.queue();
    ui::FontSystem fonts;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::bgra8unorm);
    auto target = test::ui_target(dev, 16, 16, gpu::TextureFormat::bgra8unorm);
    gpu::clear_trace(dev);
    const ui::UiDrawList list = {quad("", 0, 0, 4, 4), quad("", 4, 0, 8, 4)};
    build_ui_text_geometry(r, dev, queue, target.create_view(), 16, 16, list, {}, fonts);
    const auto lines = gpu::trace_lines(dev);
    auto has = [&](std::string_view prefix) {
        return std::ranges::any_of(lines, [&](const std::string& l) { return l.starts_with(prefix); });
    };
    // The whole atlas the first time, each row once, top down: the rows with
    // the white block from the atlas, the rest from a block of zeros.
    EXPECT_EQ(atlas_rows_written(lines), 2048u);
    EXPECT_TRUE(has("write_texture '' level 0 at 0,0 2048x4 (32768 bytes)"));  // the packer's first row
    EXPECT_TRUE(has("write_buffer 'screen' 0 16"));
    EXPECT_TRUE(has("write_buffer 'ui verts' 0 384"));
    EXPECT_TRUE(has("begin_render_pass 'ui' color['ui target"));
    EXPECT_TRUE(has("set_pipeline 'ui'"));
    EXPECT_TRUE(has("set_vertex_buffer 0 'ui verts' 0 384"));
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.starts_with("draw "); }), 1);
    EXPECT_TRUE(has("draw 12 1 0 0"));
    EXPECT_TRUE(has("submit 'ui'"));

    // The next pass uploads no atlas rows, and an empty list still records the pass.
    gpu::clear_trace(dev);
    build_ui_text_geometry(r, dev, queue, target.create_view(), 16, 16, {}, {}, fonts);
    const auto empty = gpu::trace_lines(dev);
    EXPECT_FALSE(std::ranges::any_of(empty, [](const std::string& l) { return l.starts_with("write_texture"); }));
    EXPECT_TRUE(std::ranges::any_of(empty, [](const std::string& l) { return l.starts_with("begin_render_pass 'ui'"); }));
    EXPECT_FALSE(std::ranges::any_of(empty, [](const std::string& l) { return l.starts_with("draw"); }));

    // An atlas that starts over (full) is written whole again: the device's
    // rows below the new glyphs lose the old ones.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ui::place_glyph(fonts.atlas, 2000, 30).has_value());
    ui::reset_glyph_atlas(fonts.atlas);
    ASSERT_TRUE(ui::place_glyph(fonts.atlas, 10, 12).has_value());
    gpu::clear_trace(dev);
    build_ui_text_geometry(r, dev, queue, target.create_view(), 16, 16, {}, {}, fonts);
    const auto again = gpu::trace_lines(dev);
    EXPECT_EQ(atlas_rows_written(again), 2048u);
    EXPECT_TRUE(std::ranges::any_of(again, [](const std::string& l) {
        return l.starts_with("write_texture '' level 0 at 0,0 2048x12 ");
    }));
}

TEST(UiRenderer, VertexBufferGrowsInPowersOfTwo) {
    EXPECT_EQ(ui_vertex_buffer_size(2200 * 32), 131072u);
    EXPECT_EQ(ui_vertex_buffer_size(3000 * 32), 131072u);
    EXPECT_EQ(ui_vertex_buffer_size(100 * 32), 65536u);
    EXPECT_EQ(ui_vertex_buffer_size(65537), 131072u);

    VANTO_NEED_UI_DEVICE();
    ui::FontSystem fonts;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 8, 8);
    ui::UiDrawList big;
    for (int i = 0; i < 367; ++i) big.push_back(quad("", 0, 0, 1, 1));  // 2,202 vertices
    build_ui_text_geometry(r, dev, queue, target.create_view(), 8, 8, big, {}, fonts);
    EXPECT_EQ(r.vertex_capacity, 131072u);
    EXPECT_EQ(r.vertex_buffer.size(), 131072u);
    const gpu::Buffer first = r.vertex_buffer;
    build_ui_text_geometry(r, dev, queue, target.create_view(), 8, 8, {quad("", 0, 0, 1, 1)}, {}, fonts);
    EXPECT_TRUE(r.vertex_buffer == first);  // reused

    UiRenderer fresh = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    build_ui_text_geometry(fresh, dev, queue, target.create_view(), 8, 8, {quad("", 0, 0, 1, 1)}, {}, fonts);
    EXPECT_EQ(fresh.vertex_capacity, 65536u);
}

TEST(UiRenderer, ClearsOrKeepsTheTarget) {
    VANTO_NEED_UI_DEVICE();
    ui::FontSystem fonts;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 4, 4);
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, {quad("", 0, 0, 4, 4, 0xFFFF0000)}, {}, fonts);
    EXPECT_EQ(pixel_at(read(dev, queue, target), 4, 3, 3), (Rgba{255, 0, 0, 255}));

    r.keep_scene = true;
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, {}, {}, fonts);
    EXPECT_EQ(pixel_at(read(dev, queue, target), 4, 1, 1), (Rgba{255, 0, 0, 255}));

    r.keep_scene = false;
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, {}, {}, fonts);
    EXPECT_EQ(pixel_at(read(dev, queue, target), 4, 1, 1), (Rgba{0, 0, 0, 255}));
}

TEST(UiRenderer, PixelsOfTexturesColoursAndTheLogicalSize) {
    VANTO_NEED_UI_DEVICE();
    ui::FontSystem fonts;
    Files f;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 8, 8);
    // The logical size is 4 x 4: every interface pixel covers 2 x 2 target pixels.
    const ui::UiDrawList list = {quad("Tile.png", 0, 0, 2, 2), quad("", 2, 2, 4, 4, 0x800000FF)};
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, list, f.source, fonts);
    const auto px = read(dev, queue, target);
    // Quads sit half an interface pixel right and down: one target pixel here.
    EXPECT_EQ(pixel_at(px, 8, 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(px, 8, 1, 1), (Rgba{255, 0, 0, 255}));   // texel (0, 0): top row first
    EXPECT_EQ(pixel_at(px, 8, 4, 1), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel_at(px, 8, 1, 4), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel_at(px, 8, 4, 4), (Rgba{255, 255, 255, 255}));
    const Rgba blend = pixel_at(px, 8, 7, 7);  // half-transparent blue over black
    EXPECT_EQ(blend.r, 0);
    EXPECT_NEAR(blend.b, 128, 1);
    EXPECT_EQ(pixel_at(px, 8, 6, 1), (Rgba{0, 0, 0, 255}));
}

TEST(UiRenderer, MissingTexturesAreDrawnUntexturedAndLoggedOnce) {
    VANTO_NEED_UI_DEVICE();
    ui::FontSystem fonts;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 4, 4);
    log::Capture cap(log::Level::warn);
    for (int frame = 0; frame < 3; ++frame)
        build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, {quad("Nowhere.dds", 0, 0, 4, 4, 0xFF00FF00)},
                               {}, fonts);
    const auto lines = cap.lines();
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) {
                  return l.find("texture not found: Nowhere.dds (drawn untextured like a NULL D3D texture)") !=
                         std::string::npos;
              }),
              1);
    EXPECT_EQ(pixel_at(read(dev, queue, target), 4, 2, 2), (Rgba{0, 255, 0, 255}));
    ASSERT_TRUE(r.textures.contains("nowhere.dds"));
    EXPECT_FALSE(r.textures.at("nowhere.dds").has_value());
}

TEST(UiRenderer, BuiltInAndRunTimeImages) {
    VANTO_NEED_UI_DEVICE();
    ui::FontSystem fonts;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 4, 4);
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, {quad("@hud-flat.png", 0, 0, 4, 4)}, {}, fonts);
    ASSERT_TRUE(r.textures.contains("@hud-flat.png"));
    ASSERT_TRUE(r.textures.at("@hud-flat.png").has_value());
    EXPECT_EQ(r.textures.at("@hud-flat.png")->width, 1600u);

    // A run-time image drawn before it is registered: white, and not remembered.
    const std::string name = "@dyn/ui-renderer-test/Dot";
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, {quad(name, 0, 0, 4, 4)}, {}, fonts);
    EXPECT_EQ(pixel_at(read(dev, queue, target), 4, 1, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_FALSE(r.textures.contains("@dyn/ui-renderer-test/dot"));
    ui::insert_dynamic_image(name, 1, 1, {10, 200, 30, 255});
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, {quad(name, 0, 0, 4, 4)}, {}, fonts);
    EXPECT_EQ(pixel_at(read(dev, queue, target), 4, 1, 1), (Rgba{10, 200, 30, 255}));
}

TEST(UiRenderer, SmoothingChangeEmptiesTheCacheOnce) {
    VANTO_NEED_UI_DEVICE();
    ui::FontSystem fonts;
    Files f;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 4, 4);
    const ui::UiDrawList list = {quad("tile.png", 0, 0, 4, 4)};
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, list, f.source, fonts);
    const gpu::Texture point_made = r.textures.at("tile.png")->texture;
    r.linear_wanted = true;
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, list, f.source, fonts);
    const gpu::Texture linear_made = r.textures.at("tile.png")->texture;
    EXPECT_FALSE(linear_made == point_made);
    EXPECT_TRUE(r.cached_linear);
    build_ui_text_geometry(r, dev, queue, target.create_view(), 4, 4, list, f.source, fonts);
    EXPECT_TRUE(r.textures.at("tile.png")->texture == linear_made);
}

}  // namespace ui_renderer_test
}  // namespace vanto::render

namespace vanto::render {
namespace ui_renderer_test {

// Texts are laid out glyph by glyph once, then taken from the layout cache
// until their text, style, position, the glyph scale or the translation table
// changes. Counted over whole passes of the renderer.
TEST(UiRenderer, TextsAreLaidOutAgainOnlyWhenSomethingOfThemChanged) {
    VANTO_NEED_UI_DEVICE();
    auto fonts = test::builtin_fonts();
    if (!fonts) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    Files f;
    UiRenderer r = create_ui_renderer(dev, queue, gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, 32, 32);
    const std::size_t small = ui::get_text_style(*fonts, "GameText", 9, ui::kStandardStyleWord);
    const std::size_t large = ui::get_text_style(*fonts, "GameText", 12, ui::kStandardStyleWord);
    auto texts = [&](std::string first, std::size_t style, float x) {
        return ui::UiDrawList{ui::TextCmd{std::move(first), style, x, 2, 0xFFFFFFFF},
                              ui::TextCmd{"Hi", small, 0, 16, 0xFFFFFFFF}};
    };
    struct Step {
        const char* what;
        ui::UiDrawList list;
        float scale;
        bool translated;
        std::uint64_t laid_out;  // texts laid out by this pass
    } steps[] = {
        {"first pass", texts("Ok", small, 0), 1, false, 2},
        {"the same list again", texts("Ok", small, 0), 1, false, 0},
        {"one text changed", texts("No", small, 0), 1, false, 1},
        {"its style changed", texts("No", large, 0), 1, false, 1},
        {"its box moved", texts("No", large, 3), 1, false, 1},
        {"back to an earlier text", texts("No", small, 0), 1, false, 0},
        {"the glyph scale changed", texts("No", small, 0), 2, false, 2},
        {"the same at that scale", texts("No", small, 0), 2, false, 0},
        {"a translation table installed", texts("No", small, 0), 2, true, 2},
        {"the same with it", texts("No", small, 0), 2, true, 0},
    };
    std::vector<std::uint8_t> translated_pixels;
    for (const Step& s : steps) {
        ui::set_glyph_scale(*fonts, s.scale);
        if (s.translated && !data::current_ui_text_table())
            data::set_ui_text_table(std::make_shared<data::UiTextTable>(data::parse_ui_text_table("No\tYes\n")));
        const std::uint64_t before = r.geometry.text_layouts.layouts_made;
        build_ui_text_geometry(r, dev, queue, target.create_view(), 32, 32, s.list, f.source, *fonts);
        EXPECT_EQ(r.geometry.text_layouts.layouts_made - before, s.laid_out) << s.what;
    }
    // The cached pass draws what the translated layout drew.
    const auto cached = read(dev, queue, target);
    r.geometry.text_layouts.layouts.clear();
    build_ui_text_geometry(r, dev, queue, target.create_view(), 32, 32, steps[9].list, f.source, *fonts);
    EXPECT_EQ(read(dev, queue, target), cached);
    data::set_ui_text_table(nullptr);
}

}  // namespace ui_renderer_test
}  // namespace vanto::render
