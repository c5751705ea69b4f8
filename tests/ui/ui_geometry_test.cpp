// Draw list to vertices and batches: quads, triangles, glyph quads with their
// outline copies, and the rebuild after the glyph atlas starts over.
#include <gtest/gtest.h>

#include <set>

#include "ui/ui_geometry.hpp"
#include "ui_draw_fixture.hpp"

namespace vanto::ui {
namespace geometry_test {

// Knows the textures named in `loaded` (any case); records every name asked.
class StubTextures final : public UiTextureResolver {
public:
    explicit StubTextures(std::set<std::string> loaded) : loaded_(std::move(loaded)) {}
    const std::string* resolve(std::string_view name) override {
        asked.emplace_back(name);
        std::string key(name);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = loaded_.find(key);
        return it == loaded_.end() ? nullptr : &*it;
    }
    std::vector<std::string> asked;

private:
    std::set<std::string> loaded_;
};

ImageCmd quad(std::string name, float l, float t, float r, float b, std::uint32_t colour = 0xFFFFFFFF) {
    return ImageCmd{std::move(name),
                    {UiPoint{l, t}, UiPoint{r, t}, UiPoint{r, b}, UiPoint{l, b}},
                    {UiPoint{0, 0}, UiPoint{1, 0}, UiPoint{1, 1}, UiPoint{0, 1}},
                    colour};
}

struct BatchView {
    UiTextureKind kind;
    std::string name;
    std::uint32_t first, count;
    friend bool operator==(const BatchView&, const BatchView&) = default;
};
std::ostream& operator<<(std::ostream& os, const BatchView& b) {
    return os << int(b.kind) << " '" << b.name << "' " << b.first << "+" << b.count;
}
std::vector<BatchView> batches_of(const UiGeometry& g) {
    std::vector<BatchView> out;
    for (const auto& b : g.batches) out.push_back({b.key.kind, b.key.name, b.first, b.count});
    return out;
}

class UiGeometryTest : public ::testing::Test {
protected:
    UiGeometry build(const UiDrawList& list) {
        UiGeometry g;
        auto held = fonts.cell.hold();
        build_ui_vertices(*held, list, textures, g);
        return g;
    }
    test::TenPxFonts fonts;
    StubTextures textures{{"icons.dds"}};
};

TEST_F(UiGeometryTest, BatchesFollowTheTextures) {
    const std::size_t s = fonts.style(9);
    const auto named = UiTextureKind::named, white = UiTextureKind::white, atlas = UiTextureKind::atlas;
    struct Case {
        const char* what;
        UiDrawList list;
        std::vector<BatchView> want;
    } cases[] = {
        {"two quads of one texture", {quad("icons.dds", 0, 0, 10, 10), quad("ICONS.dds", 10, 0, 20, 10)},
         {{named, "icons.dds", 0, 12}}},
        {"a text between them", {quad("icons.dds", 0, 0, 10, 10), TextCmd{"A", s, 0, 0, 0xFFFFFFFF}, quad("icons.dds", 10, 0, 20, 10)},
         {{named, "icons.dds", 0, 6}, {atlas, "", 6, 54}, {named, "icons.dds", 60, 6}}},
        {"a text of spaces between them", {quad("icons.dds", 0, 0, 10, 10), TextCmd{"   ", s, 0, 0, 1}, quad("icons.dds", 10, 0, 20, 10)},
         {{named, "icons.dds", 0, 12}}},
        {"untextured, unknown and a triangle", {quad("", 0, 0, 1, 1), quad("nowhere.dds", 0, 0, 1, 1),
                                                 TriangleCmd{"", {}, {}, 1}},
         {{white, "", 0, 15}}},
        {"degenerate quads", {quad("icons.dds", 0, 0, 0, 10), quad("icons.dds", 0, 0, 10, 0), quad("icons.dds", 10, 0, 0, 10)},
         {}},
        {"mirrored in both axes", {quad("", 10, 10, 0, 0)}, {{white, "", 0, 6}}},
    };
    for (const auto& c : cases) {
        textures.asked.clear();
        const UiGeometry g = build(c.list);
        EXPECT_EQ(batches_of(g), c.want) << c.what;
    }
    // A skipped quad asks for no texture.
    EXPECT_TRUE(textures.asked.empty());
}

TEST_F(UiGeometryTest, QuadVertices) {
    const UiGeometry g = build({quad("", 1, 2, 11, 22, 0x80FF0000)});
    ASSERT_EQ(g.vertices.size(), 6u);
    const float want[6][4] = {{1.5f, 2.5f, 0, 0}, {11.5f, 2.5f, 1, 0}, {11.5f, 22.5f, 1, 1},
                              {1.5f, 2.5f, 0, 0}, {11.5f, 22.5f, 1, 1}, {1.5f, 22.5f, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        const UiVertex& v = g.vertices[static_cast<std::size_t>(i)];
        EXPECT_EQ(v.x, want[i][0]);
        EXPECT_EQ(v.y, want[i][1]);
        EXPECT_EQ(v.u, want[i][2]);
        EXPECT_EQ(v.v, want[i][3]);
    }
    EXPECT_EQ(g.vertices[0].r, 1.0f);
    EXPECT_EQ(g.vertices[0].g, 0.0f);
    EXPECT_FLOAT_EQ(g.vertices[0].a, 128.0f / 255.0f);
}

TEST_F(UiGeometryTest, OutlineCopiesByStyleWord) {
    struct Case {
        std::uint32_t word;
        std::uint8_t font_style;
        std::size_t quads_per_glyph;
    } cases[] = {{0x2029, 0, 9}, {0x0020, 0, 1}, {0x0024, 0, 2}, {0x0028, 0, 5}, {0x1020, 0, 13}, {0x0024, 3, 9}};
    for (const auto& c : cases) {
        const std::size_t s = fonts.style(9, c.word);
        {
            auto held = fonts.cell.hold();
            held->font_style = c.font_style;  // only the outline choice reads it here
        }
        const UiGeometry g = build({TextCmd{"AB", s, 0, 0, 0x80FFFFFF}});
        EXPECT_EQ(g.vertices.size(), 2 * 6 * c.quads_per_glyph) << std::hex << c.word << " " << int(c.font_style);
        if (c.quads_per_glyph > 1) {
            EXPECT_EQ(g.vertices[0].r, 0.0f);
            EXPECT_FLOAT_EQ(g.vertices[0].a, 128.0f / 255.0f);  // black with the text's alpha
        }
        EXPECT_EQ(g.vertices.back().r, 1.0f);
    }
}

TEST_F(UiGeometryTest, GlyphPlacement) {
    const std::size_t s = fonts.style(9, 0x0020);  // no outline
    const UiGeometry one_line = build({TextCmd{"A\nA", s, 10.9f, 5.7f, 0xFFFFFFFF}});
    ASSERT_EQ(one_line.vertices.size(), 12u);  // the line feed takes no room
    EXPECT_EQ(one_line.vertices[6].x - one_line.vertices[0].x, 10.0f);
    EXPECT_EQ(one_line.vertices[0].y, one_line.vertices[6].y);

    const UiGeometry plain = build({TextCmd{"A", s, 10.0f, 5.0f, 0xFFFFFFFF}});
    EXPECT_EQ(plain.vertices[0].x, one_line.vertices[0].x);  // the pen starts at x truncated
    EXPECT_EQ(plain.vertices[0].y, one_line.vertices[0].y);
    EXPECT_EQ(plain.vertices[0].x, 11.0f);  // the box starts 100 units (1 px) right of the pen

    test::ScopedTranslations tr{{"A", "AAA"}};
    EXPECT_EQ(build({TextCmd{"A", s, 0, 0, 1}}).vertices.size(), 18u);
    EXPECT_EQ(build({TextCmd{mark_untranslated("A"), s, 0, 0, 1}}).vertices.size(), 6u);
}

// The atlas fills up under the second of two texts: the whole list is built
// again so the first text's glyph does not point at the old atlas.
TEST_F(UiGeometryTest, AtlasResetDuringThePassRebuildsOnce) {
    const std::size_t s1 = fonts.style(9, 0x0020), s2 = fonts.style(10, 0x0020);
    std::uint32_t w = 0, h = 0;
    {
        auto held = fonts.cell.hold();
        const GlyphEntry e = lookup_glyph(*held, s1, 0, 1);
        w = e.width;
        h = e.height;
        reset_glyph_atlas(held->atlas);
        held->atlas.cache.emplace(GlyphKey{99, 0, 1}, GlyphEntry{});  // glyphs of earlier frames
        // The first glyph just fits at the bottom right; the next needs a new row below it.
        held->atlas.cursor_x = kAtlasSize - w - 2;
        held->atlas.cursor_y = kAtlasSize - h - 1;
        held->atlas.row_height = 0;
    }
    const UiGeometry g = build({TextCmd{"A", s1, 0, 0, 1}, TextCmd{"A", s2, 0, 20, 1}});
    EXPECT_TRUE(g.atlas_reset);
    EXPECT_TRUE(g.rebuilt);
    ASSERT_EQ(g.vertices.size(), 12u);
    for (const UiVertex& v : g.vertices) EXPECT_LT(v.v, 0.05f) << "a glyph still points at the old atlas";
    auto held = fonts.cell.hold();
    EXPECT_EQ(held->atlas.cache.size(), 2u);
}

TEST(UiGeometry, PushBatchMergesOnlyAdjacentEqualKeys) {
    std::vector<UiBatch> batches;
    push_ui_batch(batches, {UiTextureKind::named, "a"}, 0, 6);
    push_ui_batch(batches, {UiTextureKind::named, "a"}, 6, 6);
    push_ui_batch(batches, {UiTextureKind::named, "a"}, 20, 6);  // not adjacent
    push_ui_batch(batches, {UiTextureKind::named, "b"}, 26, 3);
    push_ui_batch(batches, {UiTextureKind::white, ""}, 29, 3);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].count, 12u);
    EXPECT_EQ(batches[1].first, 20u);
}

}  // namespace geometry_test
}  // namespace vanto::ui
