#include "skin/effect_skin.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::skin {
namespace effect_skin_test {

using test::SerialWriter;
using test::error_of;


// One bundle of `kind` with `blobs` copies of a small piece effect block.
void bundle(SerialWriter& w, std::uint32_t kind, std::uint32_t blobs) {
    w.u32(kind).u32(blobs);
    for (std::uint32_t i = 0; i < blobs; ++i) w.u32(15).u32(99).u32(0x100).u32(3).u8(1).u8(2).u8(3);
}


TEST(SubrecEffectSkin, ArraysAndSingleBundles) {
    {
        SerialWriter w;
        w.u32(kMaxEffectArraySlots);
        for (std::uint32_t i = 0; i < kMaxEffectArraySlots; ++i) {
            w.u32(i % 3 == 0 ? 1 : 0);
            if (i % 3 == 0) bundle(w, i % 26, 1);
        }
        auto bundles = read_effect_skin_array(w.take(), "Knight.EFFSKIN_A", data::DataKeys{});
        ASSERT_TRUE(bundles) << bundles.error().message;
        ASSERT_EQ(bundles->size(), 43u);
        EXPECT_EQ((*bundles)[1].bundle_kind, 3u);
        ASSERT_EQ((*bundles)[1].effects.size(), 1u);
        EXPECT_EQ((*bundles)[1].effects[0], (data::PieceEffect{99, 0x100, {1, 2, 3}}));
    }
    {
        SerialWriter w;
        w.u32(kMaxEffectArraySlots + 1);
        EXPECT_EQ(error_of(read_effect_skin_array(w.take(), "a.EFFSKIN_A", data::DataKeys{})), "invalid effect array");
    }
    for (std::string_view name : {"sword.effskin", "x.skin_a", "effskin_a", "a.effskin_a.bak"}) {
        SerialWriter w;
        bundle(w, 4, 2);
        auto bundles = read_effect_skin_array(w.take(), name, data::DataKeys{});
        ASSERT_TRUE(bundles) << name << ": " << bundles.error().message;
        ASSERT_EQ(bundles->size(), 1u) << name;
        EXPECT_EQ((*bundles)[0].bundle_kind, 4u);
        EXPECT_EQ((*bundles)[0].effects.size(), 2u);
    }
    EXPECT_EQ(error_of(read_effect_skin_array({1, 2, 3}, "tiny.effskin", data::DataKeys{})),
              "tiny.effskin: too short for a serial file header");
}

TEST(SubrecEffectSkin, BundleLimitsAndBlobErrors) {
    struct Case {
        std::uint32_t kind, blobs;
        bool ok;
    };
    for (const Case c : {Case{25, 256, true}, Case{26, 1, false}, Case{0, 257, false}}) {
        SerialWriter w;
        bundle(w, c.kind, c.ok ? c.blobs : 0);
        if (!c.ok) {
            w = SerialWriter();
            w.u32(c.kind).u32(c.blobs);
        }
        auto f = test::open_written(w);
        auto b = read_effect_bundle(f);
        if (c.ok) {
            ASSERT_TRUE(b) << b.error().message;
            EXPECT_EQ(b->effects.size(), 256u);
            EXPECT_EQ(f.position, f.size());
        } else {
            EXPECT_EQ(error_of(b), "invalid effect bundle");
        }
    }
    // A blob whose block runs past its own end names the inner file.
    SerialWriter w;
    w.u32(1).u32(1).u32(16).u32(15).u32(0x100).u32(50).u32(0);
    auto f = test::open_written(w);
    EXPECT_EQ(error_of(read_effect_bundle(f)), "effect: read past end (16 + 50 > 20)");
}


}  // namespace effect_skin_test
}  // namespace vanto::skin
