#include "skin/abl.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/result.hpp"
#include "model_files_fixture.hpp"

namespace vanto::skin {
namespace model_abl_test {

using test::SerialWriter;

constexpr std::array<float, 9> kBonePlace{1, 2, 3, 10, 20, 30, -2, 1, -1};
constexpr std::array<float, 9> kWeaponPlace{4, 5, 6, 0, 90, 0, 1, 1, 1};

// Versions 0x100, 0x101 and from 0x200 on.
SerialWriter link_body(std::uint32_t version, std::uint32_t link_code, std::uint32_t piece_code) {
    SerialWriter w = SerialWriter::raw();
    if (version >= 0x200) {
        w.u32(link_code).u32(piece_code).u32(7).string("wing.cps").string("wing.abf").string("third").string("Bip01 Spine");
        w.floats(kBonePlace).floats(kWeaponPlace);
        return w;
    }
    w.u32(0).string("wing.abf").string("wing.cps").string("third");
    w.string("Bip01 Spine").u32(0).u32(link_code);
    if (version == 0x101) w.u32(piece_code);
    w.u32(7).floats(kBonePlace).floats(kWeaponPlace);
    return w;
}

// Version 0x102 keeps bone, weapon code and placements in a sized block.
SerialWriter link_102(std::uint32_t link_code, std::uint32_t piece_code, std::uint32_t block_version) {
    SerialWriter w = SerialWriter::raw();
    w.u32(0).string("wing.abf").string("wing.cps").string("third").u32(0).u32(link_code).u32(piece_code);
    SerialWriter block = SerialWriter::raw();
    block.string("Bip01 Spine").u32(7).floats(kBonePlace).floats(kWeaponPlace);
    w.u32(block_version).u32(static_cast<std::uint32_t>(block.size())).bytes(block.data());
    return w;
}

std::optional<data::EncodeType> link_encoding(std::uint32_t version) {
    return version > 0x1FF ? std::optional(data::EncodeType::Container) : std::nullopt;
}

struct LinkCase {
    std::uint32_t version, link_code, piece_code;
    unsigned link_slot, piece_slot;
};

TEST(AblFile, SlotCodesPlacementsAndLayouts) {
    const std::vector<LinkCase> cases = {
        {0x100, 12, 0, 19, 19}, {0x200, 12, 12, 18, 18}, {0x201, 12, 12, 12, 12}, {0x100, 10, 0, 17, 17},
        {0x101, 10, 10, 17, 17}, {0x102, 10, 10, 17, 17}, {0x200, 10, 10, 14, 14}, {0x100, 19, 0, 26, 26},
        {0x101, 3, 19, 3, 26},  {0x200, 19, 19, 25, 25},
    };
    const auto keys = test::model_test_keys();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " code " << std::dec << c.link_code);
        SerialWriter body = c.version == 0x102 ? link_102(c.link_code, c.piece_code, 0x100)
                                               : link_body(c.version, c.link_code, c.piece_code);
        auto link = read_abl_bytes(test::model_file(c.version, body, keys, link_encoding(c.version)), "w.abl", keys);
        ASSERT_TRUE(link) << link.error().message;
        EXPECT_EQ(link->link_slot, c.link_slot);
        EXPECT_EQ(link->piece_slot, c.piece_slot);
        EXPECT_EQ(link->attached_file, "wing.abf");
        EXPECT_EQ(link->piece_file, "wing.cps");
        EXPECT_EQ(link->bone_name, "Bip01 Spine");
        EXPECT_EQ(link->weapon_slot_code, 7u);
        EXPECT_EQ(link->bone_placement.offset, (std::array<float, 3>{1, 2, 3}));
        EXPECT_EQ(link->bone_placement.rotation, (std::array<float, 3>{10, 20, 30}));
        EXPECT_EQ(link->bone_placement.scale, (std::array<float, 3>{2, 1, 1}));
        EXPECT_EQ(link->weapon_placement.offset, (std::array<float, 3>{4, 5, 6}));
    }
}

TEST(AblFile, OtherBlockVersionKeepsDefaultsAndUnknownVersionsFail) {
    const auto keys = test::model_test_keys();
    auto link = read_abl_bytes(test::model_file(0x102, link_102(1, 2, 0x101), keys), "w.abl", keys);
    ASSERT_TRUE(link) << link.error().message;
    EXPECT_EQ(link->piece_slot, 2u);
    EXPECT_EQ(link->bone_name, "");
    EXPECT_EQ(link->weapon_slot_code, 0u);
    EXPECT_EQ(link->bone_placement, Placement{});
    EXPECT_EQ(link->weapon_placement, Placement{});
    EXPECT_EQ(test::error_of(read_abl_bytes(test::model_file(0x103, link_102(1, 2, 0x100), keys), "w.abl", keys)),
              "w.abl: abl version 0x103");
}

TEST(AblLibrary, MissingOrBrokenLinkIsLookedForOnce) {
    const auto keys = test::model_test_keys();
    test::ClientRoot root;
    root.write("data/skinobject/broken.abl", test::model_file(0x300, link_body(0x200, 1, 1), keys));
    ModelLibrary library = index_skin_folders(root.path(), keys);
    {
        log::Capture capture(log::Level::warn);
        EXPECT_EQ(read_abl_file(library, "wing.abl"), nullptr);
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains("attached bone not loaded: wing.abl"));
    }
    {
        log::Capture capture(log::Level::warn);
        EXPECT_EQ(read_abl_file(library, "Broken.abl"), nullptr);
        EXPECT_EQ(capture.lines().size(), 2u);
        EXPECT_TRUE(capture.contains("Broken.abl: abl version 0x300"));
    }
    root.write("data/skinobject/wing.abl", test::model_file(0x200, link_body(0x200, 1, 1), keys, data::EncodeType::Container));
    log::Capture capture(log::Level::warn);
    EXPECT_EQ(read_abl_file(library, "WING.abl"), nullptr);
    EXPECT_EQ(read_abl_file(library, "broken.ABL"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

SerialWriter abf_old_body(bool sized, std::uint32_t entries) {
    SerialWriter w = SerialWriter::raw();
    w.u32(1).u32(1).string("wing.cps").string("wing_skel.x").u32(1).string("flap.ani").f32(2.0f).bool32(sized);
    if (!sized) return w;
    w.f32(11).f32(3).u32(entries);
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(entries, 2); ++i) w.zeros(12).string("e");
    w.bool32(true).floats(std::array<float, 3>{1, 1, 1}).floats(std::array<float, 3>{0, 0, 0}).bool32(true).bool32(true);
    return w;
}

TEST(AbfFile, SizeFlagEntryLimitAndTheCache) {
    const auto keys = test::model_test_keys();
    auto ended = read_abf_bytes(test::model_file(0x101, abf_old_body(false, 0), keys), "wing.abf", keys);
    ASSERT_TRUE(ended) << ended.error().message;
    EXPECT_EQ(ended->skeleton_name, "wing_skel.x");
    EXPECT_EQ(ended->piece_files[0], "wing.cps");
    EXPECT_EQ(ended->animation_names, (std::vector<std::string>{"flap.x"}));
    EXPECT_EQ(ended->scale, 2.0f);
    EXPECT_EQ(ended->height, 20.0f);
    EXPECT_EQ(ended->radius, 7.0f);
    EXPECT_EQ(ended->box_max, (data::SerialVec3{7, 20, 7}));
    EXPECT_FALSE(ended->flag);

    auto full = read_abf_bytes(test::model_file(0x102, abf_old_body(true, 2), keys), "wing.abf", keys);
    ASSERT_TRUE(full) << full.error().message;
    EXPECT_EQ(full->height, 11.0f);
    EXPECT_EQ(full->box_max, (data::SerialVec3{1, 1, 1}));
    EXPECT_TRUE(full->flag);

    EXPECT_EQ(test::error_of(read_abf_bytes(test::model_file(0x102, abf_old_body(true, 10001), keys), "w.abf", keys)),
              "w.abf: abf entry count 10001");
    EXPECT_EQ(test::error_of(read_abf_bytes(test::model_file(0x103, abf_old_body(true, 0), keys), "w.abf", keys)),
              "w.abf: abf version 0x103");

    test::ClientRoot root;
    root.write("data/skinobject/Wing.abf", test::model_file(0x101, abf_old_body(false, 0), keys));
    root.write("data/skinobject/wing.chf", "a character file of the same name");
    ModelLibrary library = index_skin_folders(root.path(), keys);
    auto record = read_abf_record(library, "wing.abf");
    ASSERT_TRUE(record) << record.error().message;
    EXPECT_EQ(read_abf_record(library, "WING.ABF")->get(), record->get());
    EXPECT_EQ(test::error_of(read_abf_record(library, "none.abf")), "abf not found: none.abf");
    EXPECT_TRUE(library.characters.contains("abf:wing.abf"));
    EXPECT_FALSE(library.characters.contains("wing.abf"));
}

}  // namespace model_abl_test
}  // namespace vanto::skin
