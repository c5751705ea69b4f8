#include <gtest/gtest.h>

#include <fmt/core.h>

#include <map>

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "render/builtin_images.hpp"
#include "render/texture_fixtures.hpp"
#include "render/texture_load.hpp"
#include "support/temp_dir.hpp"

namespace vanto::render {
namespace {

using test::Bytes;
using test::DdsSpec;
using test::make_dds;
using test::MemoryTextureFiles;

MipLevel solid(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba) {
    MipLevel l{w, h, {}};
    l.pixels.resize(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < l.pixels.size(); ++i) l.pixels[i] = rgba[i % 4];
    return l;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes(const std::vector<MipLevel>& levels) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const auto& l : levels) out.emplace_back(l.width, l.height);
    return out;
}

// A DXT1 block of one colour for every texel.
Bytes dxt1_solid(std::uint16_t colour, std::size_t blocks) {
    Bytes out;
    for (std::size_t i = 0; i < blocks; ++i) {
        auto b = test::colour_block(colour, 0, 0);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

TEST(MipChain, SizesHalveDownToOneByOne) {
    using Sizes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    struct Case {
        std::uint32_t w, h;
        Sizes expect;
    };
    const Case cases[] = {
        {1, 1, {{1, 1}}},
        {256, 1, {{256, 1}, {128, 1}, {64, 1}, {32, 1}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 4}, {1, 2}, {1, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(sizes(build_mip_chain(solid(c.w, c.h, {1, 2, 3, 4}))), c.expect) << c.w << "x" << c.h;
}

TEST(MipChain, AveragesFourTexelsRoundingHalfUp) {
    // 2 × 2 with alphas 0, 1, 1, 1 -> (3 + 2) / 4 = 1; reds 255, 0, 0, 0 -> (255 + 2) / 4 = 64.
    MipLevel top{2, 2, {255, 10, 0, 0, 0, 20, 0, 1, 0, 30, 0, 1, 0, 41, 0, 1}};
    auto levels = build_mip_chain(top);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].pixels, (std::vector<std::uint8_t>{64, 25, 0, 1}));
    // A 1-texel-wide column clamps to its only column: rows 0 and 1 averaged twice each.
    MipLevel column{1, 2, {100, 0, 0, 255, 201, 0, 0, 255}};
    EXPECT_EQ(build_mip_chain(column)[1].pixels, (std::vector<std::uint8_t>{151, 0, 0, 255}));
}

TEST(AlphaCoverage, SmallerLevelsKeepTheTopLevelsShare) {
    // About 30 %: 20 of 64 texels at alpha 100, the rest 0; averaging drops most
    // of them below the test in the smaller levels.
    MipLevel top{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0)};
    int n = 0;
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) {
            std::uint8_t* t = &top.pixels[(y * 8 + x) * 4];
            t[0] = t[1] = t[2] = 128;
            if ((x + 3 * y) % 3 == 0 && n < 20) {
                t[3] = 100;
                ++n;
            } else {
                t[3] = 0;
            }
        }
    auto levels = build_mip_chain(top);
    const float c0 = alpha_coverage(levels[0], 1.0f);
    ASSERT_NEAR(c0, 20.0f / 64.0f, 1e-6);
    bool some_level_fell = false;
    for (std::size_t i = 1; i < levels.size(); ++i) some_level_fell |= alpha_coverage(levels[i], 1.0f) < c0;
    ASSERT_TRUE(some_level_fell) << "the fixture must lose coverage when averaged";
    auto adjusted = levels;
    preserve_alpha_coverage(adjusted);
    EXPECT_EQ(adjusted[0].pixels, levels[0].pixels);
    for (std::size_t i = 1; i < adjusted.size(); ++i) EXPECT_GE(alpha_coverage(adjusted[i], 1.0f), c0) << "level " << i;
}

TEST(AlphaCoverage, ScaleStopsAtSixteen) {
    // Level 0 half covered; level 1 alphas of 2 can reach at most 32 < 64: scaled by 16 exactly.
    std::vector<MipLevel> levels = {solid(2, 1, {0, 0, 0, 255}), solid(1, 1, {0, 0, 0, 2})};
    levels[0].pixels[3] = 0;
    preserve_alpha_coverage(levels);
    EXPECT_EQ(levels[1].pixels[3], 32);
}

TEST(AlphaCoverage, AllOrNoneCoveredLeavesAlphaAlone) {
    for (std::uint8_t top_alpha : {std::uint8_t(255), std::uint8_t(10)}) {
        std::vector<MipLevel> levels = {solid(2, 2, {0, 0, 0, top_alpha}), solid(1, 1, {0, 0, 0, 20})};
        preserve_alpha_coverage(levels);
        EXPECT_EQ(levels[1].pixels[3], 20);
    }
}

struct AlphaCase {
    const char* what;
    const char* name;
    Bytes file;
    std::uint8_t kind;
};

Bytes rgba_tga() { return test::make_tga(2, 2, 4, Bytes(16, 200)); }
Bytes rgb_tga() { return test::make_tga(2, 2, 3, Bytes(12, 200)); }

TEST(DecodeTexture, AlphaKinds) {
    DdsSpec dxt1{.width = 4, .height = 4, .fourcc = "DXT1"};
    DdsSpec dxt5{.width = 4, .height = 4, .fourcc = "DXT5"};
    DdsSpec dxt3{.width = 4, .height = 4, .fourcc = "DXT3"};
    DdsSpec dxt2{.width = 4, .height = 4, .fourcc = "DXT2"};
    DdsSpec zero_mask{.width = 1, .height = 1, .flags = 0x41, .fourcc = {}, .bit_count = 32, .masks = {0xFF0000, 0xFF00, 0xFF, 0}};
    DdsSpec with_mask{.width = 1, .height = 1, .flags = 0x41, .fourcc = {}, .bit_count = 32, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
    DdsSpec no_flag{.width = 1, .height = 1, .flags = 0x40, .fourcc = {}, .bit_count = 32, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
    const std::vector<AlphaCase> cases = {
        {"tga with alpha", "tree.tga", rgba_tga(), kAlphaTested},
        {"tga with alpha, suffix", "tree_a.tga", rgba_tga(), kAlphaTested},
        {"tga without alpha", "tree.tga", rgb_tga(), kAlphaOpaque},
        {"tga without alpha, suffix", "tree_a.tga", rgb_tga(), kAlphaOpaque},
        {"png grey alpha", "g.png", test::make_png(1, 1, 2, {1, 2}), kAlphaTested},
        {"png grey", "g.png", test::make_png(1, 1, 1, {1}), kAlphaOpaque},
        {"dxt1 suffix", "leaf_a.dds", make_dds(dxt1, Bytes(8)), kAlphaTested},
        {"dxt1 suffix a1", "LEAF_A1.DDS", make_dds(dxt1, Bytes(8)), kAlphaTested},
        {"dxt1 suffix a2", "x_a2.dds", make_dds(dxt1, Bytes(8)), kAlphaTested},
        {"dxt1 plain", "leaf.dds", make_dds(dxt1, Bytes(8)), kAlphaOpaque},
        {"dxt1 near miss", "leaf_ab.dds", make_dds(dxt1, Bytes(8)), kAlphaOpaque},
        {"dxt5 suffix", "leaf_a.dds", make_dds(dxt5, Bytes(16)), kAlphaBlended},
        {"dxt5 plain", "leaf.dds", make_dds(dxt5, Bytes(16)), kAlphaBlended},
        {"dxt3", "leaf.dds", make_dds(dxt3, Bytes(16)), kAlphaTested},
        {"dxt2", "leaf.dds", make_dds(dxt2, Bytes(16)), kAlphaTested},
        {"alpha bits, zero mask", "u.dds", make_dds(zero_mask, Bytes(4)), kAlphaOpaque},
        {"alpha bits and mask", "u.dds", make_dds(with_mask, Bytes(4)), kAlphaTested},
        {"mask without alpha bits", "u_a.dds", make_dds(no_flag, Bytes(4)), kAlphaOpaque},
    };
    const MtfKeys keys = test::test_mtf_keys();
    for (const auto& c : cases) {
        MemoryTextureFiles files;
        files.add(c.name, c.file);
        auto t = decode_texture(files, c.name, keys);
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->alpha_kind, c.kind) << c.what;
    }
}

TEST(DecodeTexture, StoredDxtChainIsTakenAsIs) {
    // 8 × 8 red top level, 4 × 4 green, 2 × 2 and 1 × 1 blue: a filtered chain would stay red.
    Bytes data = dxt1_solid(0xF800, 4);
    for (std::uint16_t c : {std::uint16_t(0x07E0), std::uint16_t(0x001F), std::uint16_t(0x001F)}) {
        auto b = dxt1_solid(c, 1);
        data.insert(data.end(), b.begin(), b.end());
    }
    MemoryTextureFiles files;
    files.add("chain.dds", make_dds({.width = 8, .height = 8, .mip_count = 4, .fourcc = "DXT1"}, data));
    auto t = decode_texture(files, "chain.dds", test::test_mtf_keys());
    ASSERT_TRUE(t);
    ASSERT_EQ(sizes(t->levels), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{8, 8}, {4, 4}, {2, 2}, {1, 1}}));
    EXPECT_EQ(t->levels[1].pixels[1], 255);  // green from the file
    EXPECT_EQ(t->levels[3].pixels[2], 255);  // blue from the file

    // The mip count caps the chain: 2 stored levels are taken, no more.
    files.add("two.dds", make_dds({.width = 8, .height = 8, .mip_count = 2, .fourcc = "DXT1"}, data));
    auto two = decode_texture(files, "two.dds", test::test_mtf_keys());
    ASSERT_TRUE(two);
    EXPECT_EQ(two->levels.size(), 2u);
}

TEST(DecodeTexture, IncompleteStoredChainsAreRebuiltFromTheTopLevel) {
    struct Case {
        const char* what;
        std::uint32_t mip_count;
        std::size_t bytes;
        const char* fourcc;
    };
    // 8 × 8 DXT5: levels of 64, 16, 16, 16 bytes. The third level ends at 96.
    const Case cases[] = {
        {"third level past the end", 4, 64 + 16 + 15, "DXT5"},
        {"mip count 0", 0, 112, "DXT5"},
        {"mip count 1", 1, 112, "DXT5"},
    };
    for (const auto& c : cases) {
        Bytes data(c.bytes, 0);
        // Top level: alpha 255 and 0 alternating per block row -> averaged alphas in between.
        for (std::size_t b = 0; b < 4; ++b) data[b * 16] = data[b * 16 + 1] = b < 2 ? 255 : 0;
        MemoryTextureFiles files;
        files.add("t.dds", make_dds({.width = 8, .height = 8, .mip_count = c.mip_count, .fourcc = c.fourcc}, data));
        auto t = decode_texture(files, "t.dds", test::test_mtf_keys());
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->levels.size(), 4u) << c.what;
        EXPECT_EQ(t->alpha_kind, kAlphaBlended);
        // Level 3 is the average of everything: half 255, half 0 -> 128; blended alpha is not rescaled.
        EXPECT_EQ(t->levels[3].pixels[3], 128) << c.what;
    }
}

TEST(DecodeTexture, MissingAndBrokenFilesWarnOnce) {
    MemoryTextureFiles files;
    files.add("broken.png", Bytes(50, 0xFF));
    const MtfKeys keys = test::test_mtf_keys();
    for (const char* name : {"nothing.dds", "broken.png"}) {
        log::Capture cap(log::Level::debug);
        EXPECT_FALSE(decode_texture(files, name, keys));
        EXPECT_TRUE(cap.contains(fmt::format("3d texture not found: {}", name)));
    }
    files.fail_reads(true);
    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(decode_texture(files, "broken.png", keys));
    EXPECT_TRUE(cap.contains("3d texture not found: broken.png"));
}

TEST(LoadTextureBytes, PlainFilesKeepTheRequestedName) {
    MemoryTextureFiles files;
    const Bytes tga = rgba_tga();
    files.add("grass.tga", tga);
    auto out = load_texture_bytes(files, "Grass.DDS", test::test_mtf_keys());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->bytes, tga);
    EXPECT_EQ(out->file_name, "Grass.DDS");
    // ...and the decoders still find the TGA by its content.
    auto t = decode_texture(files, "Grass.DDS", test::test_mtf_keys());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->levels[0].width, 2u);
}

TEST(LoadTextureBytes, ScrambledFilesAreRestoredThroughTheIndex) {
    const MtfKeys keys = test::test_mtf_keys();
    MemoryTextureFiles files;
    files.add("rocks.dds", Bytes{'p', 'l', 'a', 'i', 'n'});
    files.add("rocks.mtf", *scramble_mtf(rgba_tga(), MtfKind::tga, keys));
    auto out = load_texture_bytes(files, "Rocks.dds", keys);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->file_name, "Rocks.tga");
    EXPECT_EQ(out->bytes, rgba_tga());
    auto t = decode_texture(files, "Rocks.dds", keys);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->alpha_kind, kAlphaTested);
}

const Bytes& fake_chat_png() {
    static const Bytes png = test::make_png(1, 1, 4, {9, 8, 7, 6});
    return png;
}

std::optional<std::span<const std::uint8_t>> fake_assets(std::string_view path) {
    if (path == "images/chat-ui.png") return std::span<const std::uint8_t>(fake_chat_png());
    return std::nullopt;
}

TEST(LoadTextureBytes, BuiltInNamesNeverReachTheIndex) {
    MemoryTextureFiles files;
    files.embedded = fake_assets;
    files.add("@chat-ui.png", Bytes{1, 2, 3});
    files.add("@Chat-UI.png", Bytes{4, 5, 6});
    const MtfKeys keys = test::test_mtf_keys();

    auto built_in = load_texture_bytes(files, "@chat-ui.png", keys);
    ASSERT_TRUE(built_in);
    EXPECT_EQ(built_in->bytes, fake_chat_png());
    EXPECT_EQ(built_in->file_name, "@chat-ui.png");
    // A built-in name whose bytes are not available still does not reach the index.
    EXPECT_FALSE(load_texture_bytes(files, "@chat-icon.png", keys));
    EXPECT_TRUE(files.finds.empty());

    auto from_files = load_texture_bytes(files, "@Chat-UI.png", keys);
    ASSERT_TRUE(from_files);
    EXPECT_EQ(files.finds, (std::vector<std::string>{"@Chat-UI.png"}));
}

TEST(BuiltinImages, TableLookup) {
    EXPECT_EQ(builtin_images().size(), kBuiltinImageCount);
    for (const auto& image : builtin_images()) {
        EXPECT_EQ(find_builtin_image(image.name), &image);
        EXPECT_GE(image.name.size(), kBuiltinNameMin);
        EXPECT_LE(image.name.size(), kBuiltinNameMax);
    }
    for (const char* name : {"@Chat-UI.png", "@chat-ui.PNG", "chat-ui.png", "@chat-ui.png ", "@dyn/chat-ui.png", ""})
        EXPECT_EQ(find_builtin_image(name), nullptr) << name;
    const BuiltinImage* gold = find_builtin_image("@native-gold.png");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->width, 13u);
    EXPECT_EQ(gold->channels, 4);
}

}  // namespace
}  // namespace vanto::render

namespace vanto::render {
namespace {

TEST(IndexedTextureFiles, DecodesFromTheClientsTextureFolder) {
    test::TempDir root;
    const auto folder = root.path() / "Textures" / "Land";
    std::filesystem::create_directories(folder);
    const MtfKeys keys = test::test_mtf_keys();
    auto put = [&](const char* name, const Bytes& bytes) { ASSERT_TRUE(platform::write_file_atomic(folder / name, bytes)); };
    put("Grass_A.DDS", make_dds({.width = 4, .height = 4, .fourcc = "DXT1"}, Bytes(8, 0)));
    put("rocks.mtf", *scramble_mtf(rgba_tga(), MtfKind::tga, keys));
    put("hills.mtf", Bytes(40, 0x11));
    put("hills.png", test::make_png(2, 2, 3, Bytes(12, 7)));

    // The constants as the shell has them: written into a key file's values, read back.
    data::DataKeys file_keys;
    store_mtf_keys(keys, file_keys);
    const MtfKeys held = mtf_keys_from(file_keys);
    const data::TextureIndex index = data::index_texture_folder(root.path());
    auto grass = decode_texture(index, "maps\\grass_a.dds", held);
    ASSERT_TRUE(grass);
    EXPECT_EQ(grass->alpha_kind, kAlphaTested);
    auto rocks = load_texture_bytes(index, "Rocks.DDS", held);
    ASSERT_TRUE(rocks);
    EXPECT_EQ(rocks->file_name, "Rocks.tga");
    log::Capture cap(log::Level::debug);
    auto hills = decode_texture(index, "hills.dds", held);
    ASSERT_TRUE(hills);
    EXPECT_TRUE(cap.contains("texture hills.dds: unknown .mtf encryption"));
    EXPECT_EQ(hills->levels[0].width, 2u);
}

}  // namespace
}  // namespace vanto::render

namespace vanto::render {
namespace {

// Truncated and corrupted files must fail cleanly (the sanitizers watch the reads).
TEST(DecodeTexture, DamagedFilesNeverReadOutOfBounds) {
    const MtfKeys keys = test::test_mtf_keys();
    std::vector<Bytes> originals = {
        make_dds({.width = 16, .height = 8, .mip_count = 5, .fourcc = "DXT5"}, Bytes(16 * 8 + 32 + 16 + 16 + 16, 0x5A)),
        make_dds({.width = 4, .height = 2, .flags = 0x41, .fourcc = {}, .bit_count = 32, .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
                 Bytes(32, 0x33)),
        test::make_png(5, 3, 4, Bytes(60, 0x80)),
        rgba_tga(),
        *scramble_mtf(rgba_tga(), MtfKind::tga, keys),
        *scramble_mtf_signed(test::make_png(2, 2, 3, Bytes(12, 1)), keys),
    };
    log::Capture quiet(log::Level::off);
    std::uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (std::size_t o = 0; o < originals.size(); ++o) {
        const Bytes& original = originals[o];
        std::vector<Bytes> variants;
        for (std::size_t len = 0; len < original.size(); len += 1 + len / 16)
            variants.emplace_back(original.begin(), original.begin() + std::ptrdiff_t(len));
        for (int m = 0; m < 300; ++m) {
            Bytes v = original;
            for (int k = 0; k < 1 + int(next() % 4); ++k) v[next() % v.size()] = std::uint8_t(next());
            variants.push_back(std::move(v));
        }
        for (const Bytes& v : variants) {
            MemoryTextureFiles files;
            files.add(o >= 4 ? "t.mtf" : "t.dds", v);
            (void)decode_texture(files, "t.dds", keys);
            (void)decode_image(v, "t.tga");
        }
    }
    SUCCEED();
}

}  // namespace
}  // namespace vanto::render
