#include "skin/cps.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/result.hpp"
#include "model_files_fixture.hpp"

namespace vanto::skin {
namespace model_cps_test {

using test::SerialWriter;

constexpr data::SerialMatrix4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A piece of the layouts from 0x108 on, with one texture, one trace and one record.
SerialWriter new_layout_body(std::uint32_t version, std::uint32_t slot_code) {
    SerialWriter w = SerialWriter::raw();
    w.u32(0x11).string("second").string("sword.x").string("SwordMesh");
    if (version >= 0x112 && version <= 0x117) w.u32(0);
    w.u32(1).u32(0x101).u32(0).u32(5).u32(100000).string("sword.dds");
    w.u32(slot_code).u32(3);
    if (version >= 0x112) w.string("grip").floats(kIdentity).u32(42);
    auto traces = [&] { w.u32(1).string("ARROW01").u32(0x101).u32(0).zeros(4).floats(std::array<float, 3>{1, 2, 3}).floats(std::array<float, 3>{0, 1, 0}).u32(0); };
    auto records = [&] { w.u32(1).u32(99).u32(0x100).u32(3).u8(7).u8(8).u8(9); };
    if (version == 0x108) {
        records();
        traces();
    } else {
        traces();
        records();
    }
    w.u32(0x7A11);
    if (version == 0x116 || version == 0x117) w.u32(0).string("tail");
    return w;
}

std::optional<data::EncodeType> piece_encoding(std::uint32_t version) {
    return version > 0x1FF ? std::optional(data::EncodeType::Piece) : std::nullopt;
}

struct SlotCase {
    std::uint32_t version, code;
    unsigned slot;
};

TEST(CpsFile, SlotCodesByVersion) {
    const std::vector<SlotCase> cases = {
        {0x110, 12, 19}, {0x115, 12, 18}, {0x200, 12, 18}, {0x201, 12, 12}, {0x110, 25, 26}, {0x115, 25, 26},
        {0x200, 25, 26}, {0x110, 10, 17}, {0x114, 10, 14}, {0x108, 3, 3},  {0x201, 30, 26},
    };
    const auto keys = test::model_test_keys();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " code " << std::dec << c.code);
        auto bytes = test::model_file(c.version, new_layout_body(c.version, c.code), keys, piece_encoding(c.version));
        auto piece = read_cps_bytes(bytes, "p.cps", keys);
        ASSERT_TRUE(piece) << piece.error().message;
        EXPECT_EQ(piece->piece_slot, c.slot);
        EXPECT_EQ(piece->mesh_file, "sword.x");
        EXPECT_EQ(piece->second_name, "second");
        EXPECT_EQ(piece->container_name, "SwordMesh");
        EXPECT_EQ(piece->weapon_slot_code, 3u);
        EXPECT_EQ(piece->textures, (std::vector<PieceMaterial>{{"sword.dds", 5, 100000}}));
        ASSERT_EQ(piece->traces.size(), 1u);
        EXPECT_EQ(piece->traces[0].name, "ARROW01");
        EXPECT_EQ(piece->trace_names, (std::vector<std::string>{"ARROW01"}));
        ASSERT_EQ(piece->records.size(), 1u);
        EXPECT_EQ(piece->records[0].data, (std::vector<std::uint8_t>{7, 8, 9}));
        EXPECT_EQ(piece->tail_value, 0x7A11u);
        EXPECT_EQ(piece->header_value, 0x11u);
        EXPECT_EQ(piece->named_matrix.has_value(), c.version >= 0x112);
    }
}

TEST(CpsFile, NamedMatrixAndRefusedVersions) {
    const auto keys = test::model_test_keys();
    auto piece = read_cps_bytes(test::model_file(0x112, new_layout_body(0x112, 1), keys), "m.cps", keys);
    ASSERT_TRUE(piece) << piece.error().message;
    ASSERT_TRUE(piece->named_matrix);
    EXPECT_EQ(piece->named_matrix->name, "grip");
    EXPECT_EQ(piece->named_matrix->matrix, kIdentity);
    EXPECT_EQ(piece->named_matrix->value, 42u);
    for (std::uint32_t v : {0x111u, 0x100u, 0x118u, 0x202u}) {
        EXPECT_EQ(test::error_of(read_cps_bytes(test::model_file(v, new_layout_body(0x110, 1), keys), "m.cps", keys)),
                  fmt::format("m.cps: cps version 0x{:x}", v));
    }
}

TEST(CpsFile, OldBlocksMeasureThemselvesAndOldLayouts) {
    const auto keys = test::model_test_keys();
    // 0x102: ten blocks; the tag-0x101 block's size field lies.
    SerialWriter w = SerialWriter::raw();
    w.u32(1).string("body.x").string("second").u32(12).string("Body");
    w.u32(0x101).u32(999).zeros(28).u32(2).zeros(16);
    w.u32(0x101).u32(5).zeros(28).u32(0xFFFFFFFF);
    for (int i = 0; i < 8; ++i) w.u32(0x200).u32(4).zeros(4);
    w.u32(0);  // no records
    auto piece = read_cps_bytes(test::model_file(0x102, w, keys), "old.cps", keys);
    ASSERT_TRUE(piece) << piece.error().message;
    EXPECT_EQ(piece->mesh_file, "body.x");
    EXPECT_EQ(piece->container_name, "Body");
    EXPECT_EQ(piece->piece_slot, 19u);

    // 0x107: texture list (one entry of an unknown version), traces, records, tail.
    SerialWriter v7 = SerialWriter::raw();
    v7.u32(1).string("legs.x").string("s").u32(2).u32(9).string("Legs");
    v7.u32(2).u32(0x103).u32(6).zeros(6).u32(0x100).u32(0).string("legs.dds").u32(1).u32(2);
    v7.u32(0).u32(0).u32(0x55);
    log::Capture capture(log::Level::warn);
    auto p7 = read_cps_bytes(test::model_file(0x107, v7, keys), "legs.cps", keys);
    ASSERT_TRUE(p7) << p7.error().message;
    EXPECT_EQ(p7->textures, (std::vector<PieceMaterial>{{"", 0, 0}, {"legs.dds", 1, 2}}));
    EXPECT_EQ(p7->weapon_slot_code, 9u);
    EXPECT_EQ(p7->tail_value, 0x55u);
    EXPECT_TRUE(capture.contains("legs.cps: SMATERIAL_PIECE version 0x103")) << testing::PrintToString(capture.lines());
}

TEST(CpsLibrary, FailedPieceIsRememberedForTheLibrarysLife) {
    const auto keys = test::model_test_keys();
    test::ClientRoot root;
    root.write("data/skinobject/Bad.cps", test::model_file(0x111, new_layout_body(0x110, 1), keys));
    root.write("data/skinobject/Good.CPS", test::model_file(0x200, new_layout_body(0x200, 4), keys, data::EncodeType::Piece));
    ModelLibrary library = index_skin_folders(root.path(), keys);
    {
        log::Capture capture(log::Level::warn);
        EXPECT_EQ(read_cps_piece_file(library, "bad.cps"), nullptr);
        EXPECT_EQ(capture.lines().size(), 2u);
        EXPECT_TRUE(capture.contains("bad.cps: cps version 0x111"));
        EXPECT_TRUE(capture.contains("piece not loaded: bad.cps"));
    }
    root.write("data/skinobject/Bad.cps", test::model_file(0x110, new_layout_body(0x110, 1), keys));
    {
        log::Capture capture(log::Level::warn);
        EXPECT_EQ(read_cps_piece_file(library, "BAD.cps"), nullptr);
        EXPECT_EQ(read_cps_piece_file(library, "missing.cps"), nullptr);
        EXPECT_EQ(capture.lines().size(), 1u);  // the missing file: only the second warning
        EXPECT_TRUE(capture.contains("piece not loaded: missing.cps"));
    }
    auto good = read_cps_piece_file(library, "good.cps");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->piece_slot, 4u);
    EXPECT_EQ(read_cps_piece_file(library, "GOOD.cps"), good);
}

}  // namespace model_cps_test
}  // namespace vanto::skin
