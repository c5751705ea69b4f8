#include "ui/dynamic_image.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"

namespace vanto::ui {
namespace {

TEST(DynamicImages, NamesAreFoundInEitherCase) {
    insert_dynamic_image("@dyn/Test/CaseMix", 1, 1, {1, 2, 3, 4});
    EXPECT_TRUE(has_dynamic_image("@dyn/test/casemix"));
    EXPECT_TRUE(has_dynamic_image("@DYN/TEST/CASEMIX"));
    auto img = find_dynamic_image("@dyn/test/CASEMIX");
    ASSERT_TRUE(img);
    EXPECT_EQ(*img->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));

    insert_dynamic_image("@dyn/test/casemix", 1, 1, {5, 6, 7, 8});  // replaces
    EXPECT_EQ(*img->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));  // an earlier holder keeps its pixels
    EXPECT_EQ(*find_dynamic_image("@dyn/Test/CaseMix")->pixels, (std::vector<std::uint8_t>{5, 6, 7, 8}));
}

TEST(DynamicImages, TooFewBytesAreRefused) {
    struct Case {
        const char* name;
        std::uint32_t w, h;
        std::size_t bytes;
        bool registered;
    } cases[] = {
        {"@dyn/test/703", 16, 11, 703, false},
        {"@dyn/test/704", 16, 11, 704, true},
        {"@dyn/test/800", 16, 11, 800, true},
        // 65536 x 65536 x 4 wraps to 0 in 32 bits: must not pass with no bytes.
        {"@dyn/test/wrap", 65536, 65536, 0, false},
        {"@dyn/test/wrap2", 0x40000000, 1, 4, false},
    };
    for (auto& c : cases) {
        insert_dynamic_image(c.name, c.w, c.h, std::vector<std::uint8_t>(c.bytes, 7));
        EXPECT_EQ(has_dynamic_image(c.name), c.registered) << c.name;
    }
    EXPECT_EQ(find_dynamic_image("@dyn/test/800")->pixels->size(), 704u);
    EXPECT_EQ(find_dynamic_image("@dyn/test/800")->width, 16u);
    EXPECT_EQ(find_dynamic_image("@dyn/test/800")->height, 11u);
}

TEST(DynamicImages, PixelWordsBecomeRgbaBytes) {
    const std::uint32_t words[] = {0x80FF0000, 0x01020304};
    EXPECT_EQ(argb_to_rgba_bytes(words), (std::vector<std::uint8_t>{0xFF, 0x00, 0x00, 0x80, 0x02, 0x03, 0x04, 0x01}));
    EXPECT_TRUE(argb_to_rgba_bytes({}).empty());
}

TEST(DynamicImages, BadgesKeepEveryVersionAndNameTheNewest) {
    ClubBadgeRegistry registry;
    std::vector<std::uint32_t> pixels(176, 0xFF102030);
    upload_dynamic_image(registry, 5, 2, pixels);
    upload_dynamic_image(registry, 5, 3, pixels);
    EXPECT_TRUE(has_dynamic_image("@dyn/clubmark/5/2"));
    EXPECT_TRUE(has_dynamic_image("@dyn/clubmark/5/3"));
    EXPECT_EQ(dynamic_texture_name(registry, 5), "@dyn/clubmark/5/3");
    auto img = find_dynamic_image("@dyn/clubmark/5/3");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels->size(), 704u);
    EXPECT_EQ((*img->pixels)[0], 0x10);
    EXPECT_EQ((*img->pixels)[3], 0xFF);

    // A badge of the wrong size changes nothing.
    upload_dynamic_image(registry, 5, 4, std::vector<std::uint32_t>(175, 0));
    upload_dynamic_image(registry, 5, 4, std::vector<std::uint32_t>(177, 0));
    EXPECT_FALSE(has_dynamic_image("@dyn/clubmark/5/4"));
    EXPECT_EQ(dynamic_texture_name(registry, 5), "@dyn/clubmark/5/3");
    EXPECT_EQ(registry.badges.at(5).pixels.size(), 176u);

    // Ids and versions are unsigned on the wire and in the name.
    upload_dynamic_image(registry, 6, 0xFFFFFFFFu, pixels);
    EXPECT_EQ(dynamic_texture_name(registry, 6), "@dyn/clubmark/6/4294967295");
    upload_dynamic_image(registry, 4000000000u, 7, pixels);
    EXPECT_EQ(dynamic_texture_name(registry, 4000000000u), "@dyn/clubmark/4000000000/7");
    upload_dynamic_image(registry, 0, 1, pixels);
    EXPECT_EQ(dynamic_texture_name(registry, 0), std::nullopt);
    EXPECT_EQ(dynamic_texture_name(registry, 77), std::nullopt);
}

TEST(DynamicImages, TheTableIsBounded) {
    // Each image a quarter of the byte bound: the fifth pushes the oldest out.
    const std::uint32_t side = 4096;  // 4096 x 4096 x 4 = 64 MiB
    static_assert(std::uint64_t{side} * side * 4 * 4 == kMaxDynamicImageBytes);
    for (int i = 0; i < 5; ++i)
        insert_dynamic_image("@dyn/test/big" + std::to_string(i), side, side,
                             std::vector<std::uint8_t>(std::size_t{side} * side * 4));
    EXPECT_FALSE(has_dynamic_image("@dyn/test/big0"));
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(has_dynamic_image("@dyn/test/big" + std::to_string(i))) << i;

    // One picture larger than the whole table is refused.
    log::Capture cap(log::Level::warn);
    insert_dynamic_image("@dyn/test/huge", side * 2, side * 2 + 1, std::vector<std::uint8_t>(std::size_t{side * 2} * (side * 2 + 1) * 4));
    EXPECT_FALSE(has_dynamic_image("@dyn/test/huge"));
    EXPECT_TRUE(cap.contains("too large"));
    EXPECT_TRUE(has_dynamic_image("@dyn/test/big4"));

    // The count bound: many small pictures push the big ones out first.
    for (std::size_t i = 0; i < kMaxDynamicImages; ++i)
        insert_dynamic_image("@dyn/test/small" + std::to_string(i), 1, 1, {0, 0, 0, 0});
    EXPECT_FALSE(has_dynamic_image("@dyn/test/big4"));
    EXPECT_TRUE(has_dynamic_image("@dyn/test/small0"));
    EXPECT_TRUE(has_dynamic_image("@dyn/test/small" + std::to_string(kMaxDynamicImages - 1)));
}


TEST(DynamicImages, ReplacingTheOldestImageKeepsIt) {
    // One picture as large as the whole table pushes every other one out.
    const std::uint32_t side = 8192;  // 8192 x 8192 x 4 = 256 MiB
    static_assert(std::uint64_t{side} * side * 4 == kMaxDynamicImageBytes);
    const std::size_t full = std::size_t{side} * side * 4;
    insert_dynamic_image("@dyn/test/first", side, side, std::vector<std::uint8_t>(full));
    insert_dynamic_image("@dyn/test/first", 1, 1, {1, 1, 1, 1});
    insert_dynamic_image("@dyn/test/second", 1, 1, {2, 2, 2, 2});

    // "first" is still the oldest; growing it past the bound drops "second".
    insert_dynamic_image("@dyn/test/first", side, side, std::vector<std::uint8_t>(full, 3));
    auto first = find_dynamic_image("@dyn/test/first");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, side);
    EXPECT_EQ((*first->pixels)[0], 3);
    EXPECT_FALSE(has_dynamic_image("@dyn/test/second"));
}

}  // namespace
}  // namespace vanto::ui
