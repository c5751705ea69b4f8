#include "sample/sample_tables.hpp"

#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "rules/codex.hpp"
#include "rules/crows.hpp"
#include "rules/exptable.hpp"
#include "rules/items.hpp"
#include "rules/pandora.hpp"
#include "rules/quest_data.hpp"
#include "rules/skills.hpp"
#include "support/crypt_helpers.hpp"
#include "support/temp_dir.hpp"

namespace vanto::rules {
namespace sample_tables_test {

TEST(SampleRuleTables, ReadBackThroughTheLoaders) {
    const data::DataKeys keys = test::test_data_keys();  // the loaders unscramble with the keys written with
    test::TempDir dir;
    ASSERT_TRUE(sample::write_sample_rule_tables(dir.path(), keys));

    log::Capture cap(log::Level::debug);
    const ItemTable items = load_item_table(dir.path(), keys);
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(item_name_of(items, 0x00000001), "Short Sword");
    ASSERT_NE(find_item_data(items, 0x00000002), nullptr);
    EXPECT_EQ(find_item_data(items, 0x00000002)->potion_amount, 100);

    const SkillTable skills = load_skill_table(dir.path(), keys);
    ASSERT_EQ(list_group_skills(skills, 1).size(), 2u);
    EXPECT_EQ(list_group_skills(skills, 1)[1]->name, "Whirlwind");

    const CrowTable crows = load_crow_table(dir.path(), keys);
    EXPECT_EQ(crow_name_of(crows, 0x00000002), "Village Guard");
    EXPECT_EQ(find_crow_data(crows, 0x00000002)->talk_class, 1u);

    EXPECT_EQ(load_codex_table(dir.path(), keys).records.size(), 1u);
    EXPECT_EQ(exp_entry(load_exp_table(dir.path(), keys), 20), 40000u);

    const QuestDefinitions quests = load_quest_definitions(dir.path(), keys);
    ASSERT_EQ(quests.loaded, 2u);
    EXPECT_EQ(quests.missing + quests.unreadable, 0u);
    EXPECT_EQ(quests.definitions.at(1).title, "Wolf Hunt");
    EXPECT_EQ(quests.definitions.at(1).gift_items, std::vector<std::uint32_t>{2});
    EXPECT_EQ(quests.definitions.at(7).title, "Wolves");  // translated by the quest string table

    // Zavidid's Box offers an item the item table knows.
    auto pandora_text = platform::read_file(dir.path() / "data" / "glogic" / std::string(kPandoraFile));
    ASSERT_TRUE(pandora_text.has_value());
    const PandoraSettings pandora =
        parse_pandora_settings(std::string_view(reinterpret_cast<const char*>(pandora_text->data()), pandora_text->size()));
    ASSERT_EQ(pandora.box_items.size(), 1u);
    EXPECT_NE(find_item_data(items, pandora.box_items[0].item_id), nullptr);
    EXPECT_EQ(pandora.gold_value, 500);

    for (const std::string& line : cap.lines()) {
        EXPECT_EQ(line.find("WARN"), std::string::npos) << line;
    }
}

TEST(SampleRuleTables, NamesAMissingEncodeTable) {
    data::DataKeys keys = test::test_data_keys();
    keys.encode_tables[static_cast<std::size_t>(data::EncodeType::Crow)].reset();
    test::TempDir dir;
    auto r = sample::write_sample_rule_tables(dir.path(), keys);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "sample rule tables: encode type Crow table is not configured");
}

}  // namespace sample_tables_test
}  // namespace vanto::rules
