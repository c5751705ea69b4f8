#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "land/land_file.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_land.hpp"
#include "support/peak_heap.hpp"
#include "support/result.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace land_file_test {

using Bytes = std::vector<std::uint8_t>;
using test::error_of;

const data::DataKeys& keys() {
    static const data::DataKeys k = sample::sample_data_keys();
    return k;
}

Bytes build(const sample::LandFileSpec& spec) {
    auto bytes = sample::land_file_bytes(spec, keys());
    EXPECT_TRUE(bytes) << error_of(bytes);
    return bytes ? *bytes : Bytes{};
}

// A land with something in every section.
sample::LandFileSpec full_spec() {
    sample::LandFileSpec spec = sample::sample_field_land();
    spec.type_name = "LAND.MAN";
    spec.cameras = sample::sample_login_land().cameras;
    return spec;
}

TEST(LandFile, ScrambledAndPlainGiveTheSameRecord) {
    sample::LandFileSpec plain = full_spec();
    sample::LandFileSpec scrambled = plain;
    scrambled.type_name = "Land.Man";
    auto a = read_land_file(build(plain), "w", keys());
    auto b = read_land_file(build(scrambled), "w", keys());
    ASSERT_TRUE(a) << error_of(a);
    ASSERT_TRUE(b) << error_of(b);
    EXPECT_TRUE(a->warnings.empty()) << a->warnings.front();
    EXPECT_EQ(a->warnings, b->warnings);
    ASSERT_EQ(a->frames.size(), 1u);
    EXPECT_EQ(b->frames.size(), 1u);
    EXPECT_EQ(a->frames[0].name, "well");
    ASSERT_EQ(a->replace_pieces.size(), 1u);
    EXPECT_EQ(a->replace_pieces[0].piece_name, b->replace_pieces[0].piece_name);
    EXPECT_EQ(a->replace_pieces[0].transform, b->replace_pieces[0].transform);
    ASSERT_EQ(a->pieces.size(), 3u);
    EXPECT_EQ(b->pieces.size(), 3u);
    ASSERT_EQ(a->skin_objects.size(), 2u);
    EXPECT_EQ(b->skin_objects[1].piece_name, "flag.chf");
    EXPECT_EQ(a->camera_animations.size(), 1u);
    EXPECT_EQ(b->camera_animations.size(), 1u);
    EXPECT_EQ(a->gates, b->gates);
    ASSERT_EQ(a->gates.size(), 1u);
    ASSERT_EQ(a->effects.size(), 1u);
    EXPECT_EQ(b->effects.size(), 1u);
    EXPECT_EQ(a->sounds, b->sounds);
    EXPECT_EQ(a->sounds.size(), 2u);
    EXPECT_EQ(a->bgm_name, "field_theme.ogg");
    EXPECT_EQ(b->bgm_name, a->bgm_name);
    ASSERT_TRUE(a->navigation_mesh && b->navigation_mesh);
    EXPECT_EQ(a->navigation_mesh->cells.size(), 288u);
    EXPECT_EQ(b->navigation_mesh->cells.size(), 288u);
    ASSERT_TRUE(a->weather && b->weather);
    EXPECT_EQ(*a->weather, *b->weather);
    EXPECT_EQ(a->weather->rain.drop_count, 800u);
    ASSERT_TRUE(a->fog && b->fog);
    EXPECT_EQ(a->fog->end, b->fog->end);
    EXPECT_EQ(a->version, 0x115u);
}

TEST(LandFile, TypeNameMustMatchExactly) {
    for (std::string type : {"land.man", "LAND.MAN2", "LAND.MANX", "LAND"}) {
        sample::LandFileSpec spec;
        spec.type_name = type;
        auto r = read_land_file(build(spec), "w.wld", keys());
        ASSERT_FALSE(r) << type;
        EXPECT_EQ(r.error().message, "w.wld: not a land file (" + type + ")");
    }
}

TEST(LandFile, ScrambledFileNeedsTheConstants) {
    sample::LandFileSpec spec;
    spec.type_name = "Land.Man";
    data::DataKeys none;
    auto r = read_land_file(build(spec), "w.wld", none);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "w.wld: land scrambling constants are not configured (vanto_keys.ini)");
}

TEST(LandFile, HeaderOnlyFileGivesOneWarning) {
    test::SerialWriter w("LAND.MAN", 0x115);
    w.zeros(132).u32(0x102).u32(16).zeros(16);
    ASSERT_EQ(w.size(), 288u);
    auto r = read_land_file(w.take(), "w.wld", keys());
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_EQ(r->warnings.size(), 1u);
    EXPECT_EQ(r->warnings[0], "frames / replace pieces: w.wld: read past end (288 + 4 > 288)");
    EXPECT_FALSE(r->navigation_mesh);
    EXPECT_TRUE(r->pieces.empty() && r->gates.empty() && r->sounds.empty() && r->effects.empty());
    EXPECT_FALSE(r->weather);
    EXPECT_FALSE(r->fog);
    EXPECT_TRUE(r->bgm_name.empty());

    test::SerialWriter cut("LAND.MAN", 0x115);
    cut.zeros(132).u32(0x102).u32(16).zeros(12);
    auto short_header = read_land_file(cut.take(), "w.wld", keys());
    ASSERT_FALSE(short_header);
    EXPECT_EQ(short_header.error().message, "w.wld: read past end (284 + 4 > 284)");
}

TEST(LandFile, HeaderVersionOrdersTheOffsets) {
    sample::LandFileSpec spec;
    spec.weather = sample::WeatherSpec{};
    spec.gates = {{"g", 7, {0, 0, 0}, {1, 1, 1}}};
    for (std::uint32_t hv : {0x101u, 0x102u}) {
        spec.header_version = hv;
        auto r = read_land_file(build(spec), "w", keys());
        ASSERT_TRUE(r) << error_of(r);
        EXPECT_TRUE(r->warnings.empty()) << hv << " " << r->warnings.front();
        EXPECT_TRUE(r->weather) << hv;
        EXPECT_EQ(r->gates.size(), 1u) << hv;
    }
    // The same bytes read under the other header version swap the two blocks.
    spec.header_version = 0x101;
    Bytes bytes = build(spec);
    bytes[264] = 0x02;
    auto swapped = read_land_file(bytes, "w", keys());
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(swapped->gates.empty());
    EXPECT_FALSE(swapped->weather && swapped->weather->flags == 0x11);
}

TEST(LandFile, VersionPlacesTheManagerListAndThePiecesSection) {
    sample::LandFileSpec spec = full_spec();
    spec.cameras.clear();
    for (std::uint32_t v : {0x114u, 0x115u}) {
        spec.version = v;
        auto r = read_land_file(build(spec), "w", keys());
        ASSERT_TRUE(r) << error_of(r);
        EXPECT_TRUE(r->warnings.empty()) << v << " " << r->warnings.front();
        EXPECT_EQ(r->replace_pieces.size(), 1u) << v;
        EXPECT_TRUE(r->navigation_mesh) << v;
        EXPECT_EQ(r->pieces.size(), v == 0x115 ? 3u : 0u) << v;
        EXPECT_EQ(r->skin_objects.size(), v == 0x115 ? 2u : 0u) << v;
    }
}

TEST(LandFile, BrokenFramesStillReadTheNavigationMesh) {
    sample::LandFileSpec spec = full_spec();
    Bytes bytes = build(spec);
    // The octree node's block size (bytes 320..323) made huge.
    bytes[323] = 0x7F;
    auto r = read_land_file(bytes, "w", keys());
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_FALSE(r->warnings.empty());
    EXPECT_TRUE(r->warnings[0].starts_with("frames / replace pieces: w: read past end")) << r->warnings[0];
    EXPECT_TRUE(r->navigation_mesh);
    EXPECT_EQ(r->pieces.size(), 3u);
}

TEST(LandFile, OversizedNavigationGridFailsFastWithFileAndOffset) {
    // A 1.2 MB section of 6,400 cells at the per-cell limit of 65,536 squares
    // asked for a grid of 1.9 GB; the mesh now fails at the cell that passes the
    // grid's allowance, and the rest of the land is read.
    sample::LandFileSpec spec = full_spec();
    sample::NavSection nav;
    nav.vertices = {{0, 0, 0}, {16383, 0, 0}, {0, 0, 16383}};
    nav.cells.resize(6400);
    for (std::uint32_t i = 0; i < nav.cells.size(); ++i) {
        nav.cells[i].id = i;
        nav.cells[i].vertices = {0, 1, 2};
    }
    spec.navmesh = std::move(nav);
    Bytes bytes = build(spec);
    ASSERT_GT(bytes.size(), 1'200'000u);
    // Header offsets start at byte 140 of the body; the navigation offset is the first.
    const std::size_t offsets_at = data::kSerialHeaderSize + 132 + 8;
    const std::uint32_t navigation = static_cast<std::uint32_t>(bytes[offsets_at] | (bytes[offsets_at + 1] << 8) |
                                                                (bytes[offsets_at + 2] << 16) | (bytes[offsets_at + 3] << 24));
    const std::size_t cells_at = data::kSerialHeaderSize + navigation + 4 + 4 + 3 * 12 + 4;

    test::PeakHeapScope heap;
    auto r = read_land_file(std::move(bytes), "big.wld", keys());
    const std::size_t grown = heap.peak_growth();
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_FALSE(r->navigation_mesh);
    EXPECT_EQ(r->gates.size(), full_spec().gates.size());
    ASSERT_EQ(r->warnings.size(), 1u);
    EXPECT_EQ(r->warnings[0], "navigation mesh: big.wld: navi grid of 393216 entries passes the 364544 allowed for "
                              "6400 cells (cell 5 at byte " + std::to_string(cells_at + 5 * 188) + ")");
    if (test::PeakHeapScope::available()) {
        EXPECT_LT(grown, 64u << 20);
    }
}

TEST(LandFile, ReplacePieceWithoutNameIsDropped) {
    for (std::int32_t length : {0, -5}) {
        test::SerialWriter w("LAND.MAN", 0x115);
        w.zeros(132).u32(0x102).u32(16).zeros(16);
        w.bytes(sample::object_octree_bytes({}));
        const std::vector<float> m(16, 2.0f);
        w.u32(1).u32(0).u32(1).u32(static_cast<std::uint32_t>(length)).u32(0).floats(m);
        w.u32(1).u32(0).u32(1).string("kept").u32(1).u32(1).string("extra").floats(m);
        w.u32(0).u32(0);
        auto r = read_land_file(w.take(), "w", keys());
        ASSERT_TRUE(r) << error_of(r);
        EXPECT_TRUE(r->warnings.empty()) << r->warnings.front();
        ASSERT_EQ(r->replace_pieces.size(), 1u) << length;
        EXPECT_EQ(r->replace_pieces[0].piece_name, "kept");
        EXPECT_EQ(r->replace_pieces[0].transform[15], 2.0f);
    }
}

}  // namespace land_file_test
}  // namespace vanto::land
