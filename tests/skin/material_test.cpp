// Piece material sets: dye from "usercolor" records and the colour overrides,
// enchant textures from "level" records, type-15 surface values, and the
// material and texture each subset takes.
#include "skin/material.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "platform/log.hpp"

namespace vanto::skin {
namespace material_test {

using Bytes = std::vector<std::uint8_t>;

struct Payload {
    Bytes b;
    Payload& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Payload& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    Payload& zeros(std::size_t n) {
        b.resize(b.size() + n);
        return *this;
    }
    // An entry of `size` bytes: enabled word, the name at `name_at`.
    Payload& entry(std::size_t size, std::size_t name_at, std::uint32_t enabled, std::string_view name) {
        const std::size_t at = b.size();
        u32(enabled).zeros(size - 4);
        std::copy(name.begin(), name.end(), b.begin() + static_cast<std::ptrdiff_t>(at + name_at));
        return *this;
    }
};

// A version-0x101 "usercolor" record with colour (r, g, b), `count` claimed and
// the masks given (one entry each).
data::PieceEffect user_colour(std::uint32_t flags, std::uint32_t count, std::vector<std::string> masks,
                              float r = 0.5f) {
    Payload p;
    p.u32(flags).f32(r).f32(0.25f).f32(1.0f).f32(0).u32(0).u32(count);
    for (const auto& m : masks) p.entry(kUserColourEntrySize, kUserColourMaskAt, 1, m);
    return {kUserColourRecord, 0x101, p.b};
}

data::PieceEffect level_record(std::uint32_t version, std::uint32_t count, std::size_t entries,
                               std::string_view name = "glow_lv.dds") {
    const bool wide = version >= 0x105;
    const std::size_t header = version == 0x103 || version == 0x102 ? 28 : 292;
    const std::size_t size = version == 0x102 ? 528 : wide ? 596 : 532;
    Payload p;
    p.zeros(header).u32(count);
    for (std::size_t k = 0; k < entries; ++k) p.entry(size, wide ? 336 : 272, 1, name);
    return {kLevelRecord, version, p.b};
}

struct MaterialSet : testing::Test {
    PieceSlot piece;
    MeshContainer container;
    std::shared_ptr<PieceFile> file = std::make_shared<PieceFile>();
    void SetUp() override {
        file->file_name = "sword.cps";
        piece.filled = true;
        piece.piece = file;
        for (int i = 0; i < 3; ++i) {
            XMaterial m;
            m.texture = "mat" + std::to_string(i) + ".dds";
            m.face_colour = {1, 1, 1, 0.1f * static_cast<float>(i + 1)};
            container.materials.push_back(m);
        }
        container.subsets = {{0, 0, 3}, {1, 3, 6}};
    }
    std::vector<MeshSubset> build(std::vector<data::PieceEffect> skin = {}) {
        return *build_piece_material_set(piece, container, skin);
    }
};

TEST_F(MaterialSet, IncompleteUserColourIsSkippedForALaterOne) {
    file->records = {user_colour(0, 3, {"a.dds", "b.dds"}, 1.0f), user_colour(0, 2, {"mask0.dds", ""}, 0.5f)};
    const auto subsets = build();
    ASSERT_EQ(subsets.size(), 2u);
    EXPECT_EQ(subsets[0].mask_texture, "mask0.dds");
    EXPECT_EQ(subsets[0].user_colour, (math::Vec3{127 / 255.0f, 63 / 255.0f, 1.0f}));
    EXPECT_FALSE(subsets[1].mask_texture) << "an empty name dyes nothing";
}

TEST_F(MaterialSet, DyeChoiceBetweenRecordAndOverrides) {
    struct Case {
        std::uint32_t flags;
        std::optional<std::uint32_t> first, second;
        math::Vec3 expected;
    };
    const math::Vec3 record{127 / 255.0f, 63 / 255.0f, 1.0f};
    const math::Vec3 first{1.0f, 0, 0}, second{0, 0, 1.0f};
    const Case cases[] = {
        {0, std::nullopt, 0x0000FF, record},
        {0, 0xFF0000, 0x0000FF, first},
        {0x4000, 0xFF0000, 0x0000FF, second},
        {0x6000, 0xFF0000, 0x0000FF, first},
        {0x4000, std::nullopt, 0x0000FF, second},
        {0x4000, 0xFF0000, std::nullopt, first},
    };
    for (const Case& c : cases) {
        file->records = {user_colour(c.flags, 1, {"mask.dds"})};
        piece.colours = {c.first, c.second};
        EXPECT_EQ(build()[0].user_colour, c.expected) << std::hex << c.flags;
    }
}

TEST_F(MaterialSet, EnchantLevels) {
    file->records = {level_record(0x105, 1, 1)};
    piece.enchant_level = 14;
    auto s = build();
    EXPECT_EQ(s[0].level_mask, "glow_lv.dds");
    EXPECT_EQ(s[0].level_grade, 11);
    EXPECT_FALSE(s[1].level_mask);
    piece.enchant_level = 0;
    s = build();
    EXPECT_FALSE(s[0].level_mask);

    auto big = level_record(0x103, 1000, 256);
    auto parsed = read_level_record(big);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->textures.size(), 256u);
    big.data.resize(big.data.size() - 1);
    EXPECT_FALSE(read_level_record(big));
}

TEST_F(MaterialSet, LevelVersion0x102IsNotReadAndIsNotedOnce) {
    file->file_name = "old_level.cps";
    file->records = {level_record(0x102, 1, 1, "old.dds"), level_record(0x104, 1, 1, "new.dds")};
    piece.enchant_level = 3;
    log::Capture capture(log::Level::debug);
    EXPECT_EQ(build()[0].level_mask, "new.dds");
    build();
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("old_level.cps: level record of version 0x102 not read"));
}

TEST_F(MaterialSet, MaterialIndexPastTheListUsesTheLast) {
    container.subsets = {{7, 0, 3}};
    file->textures = {{"", 0, 0}, {"piece1.dds", 0, 250000}};
    const auto s = build();
    EXPECT_EQ(s[0].texture, "mat2.dds");
    EXPECT_FLOAT_EQ(s[0].diffuse[3], 0.3f);
    container.subsets = {{0, 0, 3}, {1, 3, 6}};
    const auto t = build();
    EXPECT_EQ(t[0].texture, "mat0.dds") << "an empty texture-list name keeps the material's";
    EXPECT_EQ(t[1].texture, "piece1.dds");
    EXPECT_FLOAT_EQ(t[1].texture_factor, 2.5f);
    EXPECT_EQ(t[1].first_index, 3u);
    EXPECT_EQ(t[1].index_count, 6u);
}

TEST_F(MaterialSet, SurfaceValues) {
    file->records = {{kSurfaceRecord, 0x104, {0x02, 0, 0, 0}}};
    auto s = build();
    ASSERT_TRUE(s[0].surface_values);
    EXPECT_EQ(*s[0].surface_values, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(s[0].surface_flag, 1);
    // An invalid one (value after c not finite) gives way to a later valid one;
    // values are clamped; version 0x103 reads from 16.
    Payload bad, good;
    bad.u32(0).zeros(4).f32(0.5f).f32(0.5f).f32(0.5f).f32(INFINITY);
    good.u32(0).zeros(12).f32(2.0f).f32(-1.0f).f32(0.25f);
    file->records = {{kSurfaceRecord, 0x105, bad.b}, {kSurfaceRecord, 0x103, good.b}, {kSurfaceRecord, 0x102, {}}};
    s = build();
    EXPECT_EQ(*s[0].surface_values, (std::array<float, 3>{1, 0, 0.25f}));
    EXPECT_EQ(s[0].surface_flag, 0);
    file->records = {};
    EXPECT_FALSE(build()[0].surface_values);
}

TEST_F(MaterialSet, EffectSkinRecordsFollowThePieceRecords) {
    file->records = {user_colour(0, 2, {"", "piece_mask.dds"})};
    const auto s = build({user_colour(0, 1, {"skin_mask.dds"})});
    EXPECT_FALSE(s[0].mask_texture) << "the piece's complete record comes first";
    EXPECT_EQ(s[1].mask_texture, "piece_mask.dds");
}

}  // namespace material_test
}  // namespace vanto::skin
