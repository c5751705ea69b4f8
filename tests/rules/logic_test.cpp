#include "rules/logic.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/text.hpp"
#include "platform/log.hpp"
#include "sample/sample_tables.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/rules_builders.hpp"
#include "support/scramble_helpers.hpp"

namespace vanto::rules::logic_test {
namespace {

std::size_t lines_containing(const log::Capture& cap, std::string_view text) {
    auto lines = cap.lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
}

const char* const kConstants =
    "// game constants\n"
    "wGRADE_MAX 12\n"
    "wUSE_GRADE_NUM 2 3\n"
    "dwMoney 300 128 0\n"
    "dwDefault +5 6 7\n"
    "dwItemRank1 1 -2 3\n"
    "fCONFRONT_ONE_DIST 40\n"
    "strPET_GEN_EFFECT pet(1).egp\n"
    "ARCHER_W.SKINFILE archer_w.chf\n"
    "PLAYERKILL -10 0xFFFF0000 120 80\n";

TEST(LoadGameLogicData, OnlyGuiFolder) {
    test::ClientRoot root;
    root.make_folder("data/gui");
    log::Capture cap(log::Level::debug);
    auto logic = load_game_logic_data(root.path(), data::DataKeys{});

    EXPECT_EQ(logic.constants.grade_max, 15);
    EXPECT_EQ(logic.constants.use_grade_num, (std::array<std::uint16_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(logic.constants.damage_grade_top, (std::array<float, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(logic.tooltip_colors.colours.empty());
    EXPECT_TRUE(logic.classes.records.empty());
    EXPECT_TRUE(logic.classes.head_select_counts().empty());
    EXPECT_TRUE(logic.classes.hair_select_counts().empty());
    EXPECT_TRUE(logic.comment_table.entries.empty());
    EXPECT_EQ(logic.pandora, PandoraSettings{});
    EXPECT_TRUE(logic.pet_kinds.empty());

    // Each missing file is logged exactly once.
    EXPECT_EQ(lines_containing(cap, "default.charclass not found"), 1u);
    EXPECT_EQ(lines_containing(cap, "comment.ini not found"), 1u);
    EXPECT_EQ(lines_containing(cap, "pandorabox.ini not found"), 1u);
    EXPECT_EQ(lines_containing(cap, "badge.ini not found: badges show no names"), 1u);
    EXPECT_EQ(lines_containing(cap, "exptable_max.bin not found: no experience table"), 1u);
    EXPECT_EQ(lines_containing(cap, "codex.asf not found: no codex entries"), 1u);
    EXPECT_EQ(lines_containing(cap, "item.isf not found: equipment will not be drawn"), 1u);
    EXPECT_EQ(lines_containing(cap, "skill.ssf not found: no skills"), 1u);
    EXPECT_EQ(lines_containing(cap, "crow.mnsf not found: monsters will not be drawn"), 1u);
    EXPECT_EQ(lines_containing(cap, "quest.lst not found: no quests"), 1u);
    EXPECT_EQ(lines_containing(cap, "rule tables: items 0, skills 0, monsters and NPCs 0, quests 0, experience levels 0, "
                                    "codex entries 0"),
              1u);
    EXPECT_TRUE(logic.items.empty());
    EXPECT_TRUE(logic.skills.empty());
    EXPECT_TRUE(logic.crows.empty());
    EXPECT_TRUE(logic.quests.definitions.empty());
    EXPECT_TRUE(logic.experience.entries.empty());
    EXPECT_TRUE(logic.codex.records.empty());
    EXPECT_TRUE(logic.codex_amounts.empty());
    for (std::size_t i = 0; i < kClassCount; ++i) {
        EXPECT_EQ(lines_containing(cap, class_file_name(i)), 1u) << class_file_name(i);
    }
}

TEST(LoadGameLogicData, FullRootInAnyLetterCase) {
    test::ClientRoot root;
    root.make_folder("Data/GUI");
    root.write("Data/GLogic/Default.CharClass", kConstants);
    root.write("Data/GLogic/COMMENT.ini", "[BLOW]\n1 = Numb, a, 2.0f\n[charclass]\n3 = Archer, W\n");
    root.write("Data/GLogic/PandoraBox.ini", "BOX_ITEMS 100, 3, 2.5f, 0, 1\nGOLD_VALUE 500\n");
    root.write("Data/GLogic/Badge.INI", "BADGE = 4, Ironwall\r\n");
    root.write("Data/GLogic/" + data::ascii_upper(class_file_name(0)), test::class_file_text({"a", "b", "c"}, 9, {"h"}, 1));
    root.write("Data/GLogic/" + class_file_name(1), test::class_file_text({"a"}, 1, {"h", "i"}, 2));
    root.write("Data/GLogic/" + class_file_name(2), test::class_file_text({}, 5, {}, 0));
    const data::DataKeys keys = test::with_encode_tables({data::EncodeType::Activity});
    const std::uint64_t exp[] = {100, 250};
    root.write("Data/GLogic/ExpTable_Max.bin", write_exp_table_file(exp));
    root.write("Data/GLogic/CreateItems.INI", std::string("[School0]\r\nBrawler_M = 5, 4, 0, 9\r\n"));
    const CodexRecord codex[] = {{7, 1, "Pelts", {}, 30}};
    auto codex_bytes = write_codex_file(codex);
    test::scramble_from(codex_bytes, data::kSerialHeaderSize, data::EncodeType::Activity);
    root.write("Data/GLogic/Codex.ASF", codex_bytes);

    log::Capture cap(log::Level::debug);
    auto logic = load_game_logic_data(root.path(), keys);

    EXPECT_EQ(logic.constants.grade_max, 12);
    EXPECT_EQ(logic.constants.use_grade_num, (std::array<std::uint16_t, 6>{2, 3, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(logic.constants.confront_one_dist, 40.0f);
    EXPECT_EQ(logic.constants.pet_gen_effect, "pet(1).egp");
    ASSERT_EQ(logic.constants.player_kill_grades.size(), 1u);
    EXPECT_EQ(logic.constants.player_kill_grades[0].threshold, -10);
    EXPECT_EQ(logic.tooltip_colors.find("dwMoney"), 0xFFFF8000u);
    EXPECT_EQ(logic.tooltip_colors.find("dwDefault"), 0xFF050607u);
    EXPECT_EQ(logic.tooltip_colors.find("dwItemRank1"), std::nullopt);
    EXPECT_EQ(logic.classes.skin_files[2], "archer_w.chf");
    EXPECT_EQ(game_text_str(logic.comment_table, "BLOW", 1, 0), "Numb");
    EXPECT_EQ(logic.class_names[3], "Archer");
    ASSERT_EQ(logic.pandora.box_items.size(), 1u);
    EXPECT_EQ(logic.pandora.box_items[0].item_id, 100u | (3u << 16));
    EXPECT_EQ(logic.pandora.gold_value, 500);
    EXPECT_EQ(logic.badge_names, (BadgeNameTable{{4, "Ironwall"}}));

    // Three class files: three records in class order, counts clamped.
    EXPECT_EQ(logic.classes.head_select_counts(), (std::vector<std::uint64_t>{3, 1, 5}));
    EXPECT_EQ(logic.classes.hair_select_counts(), (std::vector<std::uint64_t>{1, 2, 0}));

    EXPECT_EQ(exp_entry(logic.experience, 2), 250u);
    ASSERT_EQ(logic.codex.records.size(), 1u);
    EXPECT_EQ(logic.codex_amounts.at(7), 30u);
    ASSERT_EQ(logic.classes.creation_items.size(), 1u);
    EXPECT_EQ(std::vector<CreationItem>(logic.classes.creation_list(0, 0).begin(), logic.classes.creation_list(0, 0).end()),
              (std::vector<CreationItem>{{5, 4}, {0, 9}}));

    EXPECT_EQ(lines_containing(cap, "class files not found"), 1u);  // the other 13 class files, in one line
    // Besides those, only the id tables and the pet kinds that this root lacks.
    EXPECT_EQ(lines_containing(cap, "not found"), 6u);
    EXPECT_EQ(lines_containing(cap, class_file_name(0)), 0u);
    EXPECT_EQ(lines_containing(cap, class_file_name(3)), 1u);
}

TEST(LoadGameLogicData, IdTablesExperienceAndCodexWithTheirCounts) {
    const data::DataKeys keys = test::test_data_keys();  // the loaders unscramble with the keys written with
    test::ClientRoot root;
    root.make_folder("data/gui");
    ASSERT_TRUE(sample::write_sample_rule_tables(root.path(), keys));

    log::Capture cap(log::Level::info);
    auto logic = load_game_logic_data(root.path(), keys);
    EXPECT_EQ(item_name_of(logic.items, 0x00000001), "Short Sword");
    EXPECT_EQ(logic.skills.size(), 26u);  // with the two pet skills, the preview's three of group 12 and the three buffs of group 20
    EXPECT_EQ(crow_name_of(logic.crows, 0x00000002), "Village Guard");
    ASSERT_EQ(logic.quests.definitions.size(), 8u);
    EXPECT_EQ(logic.quests.definitions.at(11).steps.size(), 3u);
    EXPECT_EQ(logic.quests.definitions.at(13).steps.size(), 4u);
    EXPECT_EQ(logic.quests.definitions.at(1).title, "Wolf Hunt");
    EXPECT_EQ(logic.quests.definitions.at(7).title, "Wolves");  // from the quest string table
    EXPECT_EQ(exp_entry(logic.experience, 20), 40000u);
    EXPECT_EQ(logic.codex_amounts.size(), 6u);
    EXPECT_EQ(lines_containing(cap, "rule tables: items 112, skills 26, monsters and NPCs 13, quests 8, experience levels "
                                    "20, codex entries 6"),
              1u);
}

TEST(LoadGameLogicData, ClassRecordsKeepTheirIndexAcrossGaps) {
    test::ClientRoot root;
    root.make_folder("data/gui");
    root.write("data/glogic/" + class_file_name(3), test::class_file_text({"a", "b"}, 2, {}, 4));
    auto logic = load_game_logic_data(root.path(), data::DataKeys{});
    ASSERT_EQ(logic.classes.records.size(), 4u);
    EXPECT_FALSE(logic.classes.records[0].loaded);
    EXPECT_TRUE(logic.classes.records[3].loaded);
    EXPECT_EQ(logic.classes.head_select_counts(), (std::vector<std::uint64_t>{0, 0, 0, 2}));
    EXPECT_EQ(logic.classes.hair_select_counts(), (std::vector<std::uint64_t>{0, 0, 0, 4}));
}

TEST(LoadGameLogicData, EncipheredConstantsLoadLikeThePlainCopy) {
    const data::DataKeys keys = test::test_data_keys();
    test::ClientRoot plain_root, enciphered_root;
    plain_root.make_folder("data/gui");
    enciphered_root.make_folder("data/gui");
    plain_root.write("data/glogic/default.charclass", kConstants);
    enciphered_root.write("data/glogic/default.charclass", test::encipher_data_file(5, kConstants));

    auto plain = load_game_logic_data(plain_root.path(), keys);
    auto enciphered = load_game_logic_data(enciphered_root.path(), keys);
    EXPECT_EQ(enciphered.constants.grade_max, 12);
    EXPECT_EQ(enciphered.constants.use_grade_num, plain.constants.use_grade_num);
    EXPECT_EQ(enciphered.constants.confront_one_dist, plain.constants.confront_one_dist);
    EXPECT_EQ(enciphered.constants.pet_gen_effect, plain.constants.pet_gen_effect);
    EXPECT_EQ(enciphered.constants.player_kill_grades, plain.constants.player_kill_grades);
    EXPECT_EQ(enciphered.constants.plain.all_by_key, plain.constants.plain.all_by_key);
    EXPECT_EQ(enciphered.constants.bracketed.all_by_key, plain.constants.bracketed.all_by_key);
    EXPECT_EQ(enciphered.tooltip_colors, plain.tooltip_colors);
    EXPECT_EQ(enciphered.classes.skin_files, plain.classes.skin_files);
}

TEST(LoadGameLogicData, KeyNotConfiguredWarnsAndKeepsDefaults) {
    test::ClientRoot root;
    root.make_folder("data/gui");
    root.write("data/glogic/default.charclass", test::encipher_data_file(1, kConstants));
    log::Capture cap(log::Level::debug);
    auto logic = load_game_logic_data(root.path(), data::DataKeys{});
    EXPECT_EQ(logic.constants.grade_max, 15);
    EXPECT_TRUE(logic.tooltip_colors.colours.empty());
    EXPECT_EQ(lines_containing(cap, "default.charclass: data key 1 is not configured"), 1u);
}

TEST(GameLogicBuilder, BuildsWithoutFiles) {
    test::GameLogicBuilder builder;
    builder.constants_text("wGRADE_MAX 11\ndwMoney 1 2 3\n")
        .tooltip_colour("dwTrade", 0xFF969696)
        .keyed_text("EMRANDOM_OPT_SCALE", 4, {"0.5f"})
        .box_item(2, 0, 1.0f, 5)
        .box_item(1, 0x8000, 2.0f, 6)
        .pet_kind(3, "pet.chf", "Fox")
        .class_counts(0, 2, 3);
    builder.logic().constants.default_walk_speed = 12.0f;
    auto logic = builder.build();
    EXPECT_FLOAT_EQ(logic.constants.default_walk_speed, 12.0f);
    EXPECT_EQ(logic.constants.grade_max, 11);
    EXPECT_EQ(logic.tooltip_colors.find("dwMoney"), 0xFF010203u);
    EXPECT_EQ(logic.tooltip_colors.find("dwTrade"), 0xFF969696u);
    EXPECT_FLOAT_EQ(comment_scale(logic.comment_table, "EMRANDOM_OPT_SCALE", 4, 0), 0.5f);
    ASSERT_EQ(logic.pandora.box_items.size(), 2u);
    EXPECT_EQ(logic.pandora.box_items[0].price, 6);
    ASSERT_NE(logic.pet_kinds.find(3), nullptr);
    EXPECT_EQ(logic.pet_kinds.find(3)->name, "Fox");
    EXPECT_EQ(logic.classes.head_select_counts(), (std::vector<std::uint64_t>{2}));
}

}  // namespace
}  // namespace vanto::rules::logic_test

namespace vanto::rules {
// One kind a line; lines without a numeric kind or a model are skipped; the
// display name keeps its spaces.
TEST(PetKinds, OneKindALineWithItsModelAndName) {
    const PetKindTable t = parse_pet_kinds(
        "; comment\r\nPET_KIND = 1, sample_wolf.chf, Grey Pup\r\nPET_KIND = x, a.chf, Bad\r\nPET_KIND = 4, , Empty\r\n"
        "PET_KIND = 2, fox.chf\r\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(*t.find(1), (PetKind{"sample_wolf.chf", "Grey Pup"}));
    EXPECT_EQ(*t.find(2), (PetKind{"fox.chf", ""}));
}
}  // namespace vanto::rules
