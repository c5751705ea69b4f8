#include "rules/classes.hpp"

#include <gtest/gtest.h>

#include "support/rules_builders.hpp"

namespace vanto::rules::classes_test {
namespace {

TEST(ClassIndex, FromMask) {
    EXPECT_EQ(class_index_of_mask(0), 0u);
    EXPECT_EQ(class_index_of_mask(0x1), 0u);
    EXPECT_EQ(class_index_of_mask(0x6), 1u);
    EXPECT_EQ(class_index_of_mask(0x8000), 15u);
    EXPECT_EQ(class_index_of_mask(0x80000000), 31u);
}

TEST(ClassIndex, NamesAndSexes) {
    EXPECT_EQ(kClassNames[0], "BRAWLER_M");
    EXPECT_EQ(kClassNames[10], "GUNNER_M");
    EXPECT_EQ(kClassNames[15], "TRICKER_W");
    for (std::size_t i = 0; i < kClassCount; ++i) {
        bool named_male = kClassNames[i].ends_with("_M");
        EXPECT_EQ(is_male_class(i), named_male) << kClassNames[i];
    }
    EXPECT_FALSE(is_male_class(16));
}

TEST(PutOnSlots, Numbers) {
    EXPECT_EQ(put_on_slot("HEAD"), 0u);
    EXPECT_EQ(put_on_slot("RHAND"), 5u);
    EXPECT_EQ(put_on_slot("VEHICLE"), 13u);
    EXPECT_EQ(put_on_slot("head"), std::nullopt);
}

TEST(ClassFile, SelectCountsAreClampedToThePieces) {
    auto r = decode_class_file(
        "strHEAD_CPS { a.cps, b.cps, c.cps }\ndwHEADNUM 9\ndwHEADNUM_SELECT 9\n"
        "strHAIR_CPS h1.cps h2.cps\ndwHAIRNUM_SELECT 1\n");
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.head_cps, (std::vector<std::string>{"a.cps", "b.cps", "c.cps"}));
    EXPECT_EQ(r.head_num, 9u);
    EXPECT_EQ(r.head_num_select, 3u);
    EXPECT_EQ(r.hair_num_select, 1u);
}

TEST(ClassFile, WithoutPiecesTheCountStandsAndBadCountsReadZero) {
    auto r = decode_class_file("dwHEADNUM_SELECT 7\ndwHAIRNUM_SELECT -2\n");
    EXPECT_EQ(r.head_num_select, 7u);
    EXPECT_EQ(r.hair_num_select, 0u);
}

TEST(ClassFile, StatsAndConstants) {
    auto r = decode_class_file(
        "sBEGIN_STATS { 10, 9, 8, 7, 6, 5 }\nsLVLUP_STATS 1.5 1 1 x\n"
        "fPA_POW 0.75f\nwBEGIN_AP 3\nstrNAME \"abc\"\n");
    EXPECT_EQ(r.begin_stats, (std::array<float, 6>{10, 9, 8, 7, 6, 5}));
    EXPECT_EQ(r.levelup_stats, (std::array<float, 6>{1.5f, 1, 1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(class_constant(r, "fPA_POW"), 0.75f);
    EXPECT_FLOAT_EQ(class_constant(r, "wBEGIN_AP"), 3.0f);
    EXPECT_FLOAT_EQ(class_constant(r, "fpa_pow"), 0.0f);  // exact names only
    EXPECT_FLOAT_EQ(class_constant(r, "strNAME"), 0.0f);
}

TEST(ClassData, SkinFilesAndSimpleWearFromTheConstants) {
    auto logic = test::GameLogicBuilder()
                     .constants_text("GUNNER_W.SKINFILE gunner_w.chf\nstrSimpleWearM { m0.cps, m1.cps }\n")
                     .build();
    EXPECT_EQ(logic.classes.skin_files[11], "gunner_w.chf");
    EXPECT_EQ(logic.classes.skin_files[0], "");
    EXPECT_EQ(logic.classes.simple_wear_m, (std::vector<std::string>{"m0.cps", "m1.cps"}));
    EXPECT_TRUE(logic.classes.simple_wear_f.empty());
}

TEST(ClassData, CountsOnePerRecordAndCreationListsBeyondTheEndAreEmpty) {
    auto logic = test::GameLogicBuilder().class_counts(0, 4, 2).class_counts(2, 1, 3).build();
    EXPECT_EQ(logic.classes.head_select_counts(), (std::vector<std::uint64_t>{4, 0, 1}));
    EXPECT_EQ(logic.classes.hair_select_counts(), (std::vector<std::uint64_t>{2, 0, 3}));
    EXPECT_FALSE(logic.classes.records[1].loaded);
    EXPECT_EQ(logic.classes.record(3), nullptr);
    EXPECT_TRUE(logic.classes.creation_list(0, 0).empty());
    EXPECT_FLOAT_EQ(logic.classes.class_constant(2, "dwHEADNUM"), 1.0f);
    EXPECT_FLOAT_EQ(logic.classes.class_constant(9, "dwHEADNUM"), 0.0f);
    EXPECT_EQ(logic.classes.begin_stats(15), (std::array<float, 6>{}));
    EXPECT_TRUE(logic.classes.creation_list(5, 20).empty());
}

// The creation lists' file: schools run until the first missing section, a
// school's classes to the last it names; a pair that is not two numbers is
// dropped and the others kept; item ids may be written in hex.
TEST(ClassData, CreationListsFromTheirFile) {
    const auto lists = decode_creation_items(
        "; comment\r\n"
        "[SCHOOL0]\r\nBRAWLER_M = 5, 4, 1, 0x00010004\r\nshaman_w = 6, x, 2, 7, 3\r\n"
        "[SCHOOL1]\r\nNOBODY = 5, 4\r\n"
        "[SCHOOL3]\r\nBRAWLER_M = 5, 4\r\n");
    ASSERT_EQ(lists.size(), 2u) << "SCHOOL2 is missing: SCHOOL3 is not reached";
    ASSERT_EQ(lists[0].size(), 4u) << "up to the Shaman (class 3)";
    EXPECT_EQ(lists[0][0], (std::vector<CreationItem>{{5, 4}, {1, 0x00010004}}));
    EXPECT_TRUE(lists[0][1].empty());
    EXPECT_EQ(lists[0][3], (std::vector<CreationItem>{{2, 7}}));
    EXPECT_TRUE(lists[1].empty());
    EXPECT_TRUE(decode_creation_items("").empty());
}

}  // namespace
}  // namespace vanto::rules::classes_test
