#include "sample/sample_battle_hud.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_tables.hpp"

#include <gtest/gtest.h>

#include "sample/sample_quick.hpp"

#include <tuple>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "rules/codex.hpp"
#include "rules/crows.hpp"
#include "rules/exptable.hpp"
#include "rules/items.hpp"
#include "sample/sample_touch.hpp"
#include "rules/pandora.hpp"
#include "sample/sample_pandora.hpp"
#include "rules/quest_data.hpp"
#include "rules/skills.hpp"
#include "sample/sample_game.hpp"
#include "sample/sample_quest.hpp"
#include "sample/sample_summons.hpp"
#include "sample/sample_vehicle.hpp"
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
    EXPECT_EQ(items.size(), 112u);  // the preview's hair style card, herbs, journal and compass, stack of 999, enchant card and long-named item, the GM summons' Red Potion and Sword with six more potions for the GM window's list, the Battle Pass key, the fox card, the Dual Skill Card, the pet food, the two pet skill books and the pet blade, the workshop's seven, the forge's five, the nine crafting materials and results, the character's sword and its two costumes, the locker's six, the five mall goods, Mirel's eight shop goods with the ring and letter merchants are offered, the bus ticket, the megaphone, the two rings, the tonic, the Destiny Box, the tooltip items, the style cards, the rename and school cards, the quick-slot items, the trade items, the Friend Card, the Heavy Blade and the store permit among them
    // The death screen's rosary.
    const ItemData* rosary = find_item_data(items, sample::kSampleRosary);
    ASSERT_NE(rosary, nullptr);
    EXPECT_EQ(rosary->kind, 11u);
    EXPECT_NE(rosary->usage, 2u);
    // The bow launches the arrows of the left hand.
    const ItemData* bow = find_item_data(items, sample::kSampleBow);
    const ItemData* arrows = find_item_data(items, sample::kSampleArrows);
    ASSERT_NE(bow, nullptr);
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(item_name_of(items, sample::kSampleBow), "Hunting Bow");
    EXPECT_EQ(std::tuple(bow->item_type, bow->ranged_kind, bow->weapon_class), std::tuple(0u, 7u, 2u));  // gear
    EXPECT_EQ(std::tuple(arrows->item_type, arrows->ammo_kind, arrows->strike_effect, arrows->target_effect),
              std::tuple(1u, 1u, std::string("fireball.egp"), std::string("power_shock08.egp")));
    EXPECT_EQ(item_name_of(items, 0x00000001), "Short Sword");
    // The sample mount names its vehicle file and carries its vehicle data;
    // its parts name their pieces at the mount's parts index.
    const ItemData* mount = find_item_data(items, sample::kSampleVehicleItem);
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(item_name_of(items, sample::kSampleVehicleItem), "Sample Mount");
    EXPECT_EQ(mount->vehicle, (ItemVehicle{1, sample::kSampleVehiclePartsIndex}));
    EXPECT_EQ(mount->wear_files[0], sample::kSampleVehicleFile);
    for (std::uint32_t part : {sample::kSampleVehicleSaddle, sample::kSampleVehicleHelm}) {
        ASSERT_NE(find_item_data(items, part), nullptr);
        EXPECT_FALSE(find_item_data(items, part)->wear_files[sample::kSampleVehiclePartsIndex].empty());
    }
    ASSERT_NE(find_item_data(items, 0x00000002), nullptr);
    EXPECT_EQ(find_item_data(items, 0x00000002)->potion_amount, 100);
    // The weapons of the stance checks: two plain blades of kind 1, and one of
    // weapon class 1 whose flags give pair value 9 and the special stance.
    struct Weapon {
        std::uint32_t id;
        const char* name;
        std::uint32_t equip_kind, weapon_class, weapon_flags;
        std::uint8_t stance_flags;
    };
    for (const Weapon& w : {Weapon{sample::kSampleTwinBlade, "Twin Blade", 5, 0, 0, 0},
                            Weapon{sample::kSampleTwinBladeLeft, "Twin Blade (left)", 6, 0, 0, 0},
                            Weapon{sample::kSampleDancerBlade, "Dancer's Blade", 5, 1, 7, 4}}) {
        SCOPED_TRACE(w.name);
        const ItemData* d = find_item_data(items, w.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name, w.name);
        EXPECT_EQ(d->item_type, 0u);  // gear; type 1 is ammunition
        EXPECT_EQ(d->weapon_kind, 1u);
        EXPECT_EQ(d->equip_kind, w.equip_kind);
        EXPECT_EQ(d->weapon_class, w.weapon_class);
        EXPECT_EQ(d->weapon_flags, w.weapon_flags);
        EXPECT_EQ(d->stance_flags, w.stance_flags);
    }

    const SkillTable skills = load_skill_table(dir.path(), keys);
    ASSERT_EQ(list_group_skills(skills, 1).size(), 3u);
    EXPECT_EQ(list_group_skills(skills, 1)[1]->name, "Whirlwind");
    // Every group from 0 to 4 and group 6 has skills, hostile (side 1) and not.
    struct Group {
        std::uint16_t group;
        std::vector<std::pair<std::string, std::uint32_t>> skills;  // name and side, in group order
    };
    // Groups 0 to 3 also hold the skill window's skills (a passive one, one
    // without a sort value, one of three levels, one learned at level 60).
    for (const Group& g : {Group{0, {{"Shove", 1}, {"Steady", 0}, {"Battle Hymn", 0}, {"Last Stand", 0}}},
                           Group{1, {{"Power Strike", 1}, {"Whirlwind", 1}, {"Skyfall", 1}}},
                           Group{2, {{"First Aid", 0}, {"Mending Touch", 0}}},
                           Group{3, {{"Rend", 1}, {"Rally", 2}, {"Inner Calm", 0}}},
                           Group{4, {{"Fire Ball", 1}, {"Guard", 0}}},
                           Group{6, {{"Pierce", 1}, {"Flame Field", 1}, {"Focus", 0}}}}) {
        SCOPED_TRACE(g.group);
        std::vector<std::pair<std::string, std::uint32_t>> got;
        for (const SkillData* s : list_group_skills(skills, g.group)) got.emplace_back(s->name, s->target_side);
        EXPECT_EQ(got, g.skills);
    }
    // Group 20: the basic information's buffs, one the player may not remove,
    // on the 512 x 256 icon sheet with a duration at every level; Clarity's
    // basic effect is energy (15) +40.
    const auto buffs = list_group_skills(skills, 20);
    ASSERT_EQ(buffs.size(), 3u);
    EXPECT_EQ(buffs[0]->name, "Stoneskin");
    EXPECT_EQ(buffs[1]->name, "Oath");
    EXPECT_EQ(buffs[2]->name, "Clarity");
    EXPECT_EQ(buffs[2]->basic_effect.type, 15u);
    EXPECT_FLOAT_EQ(buffs[2]->basic_effect.values[8], 40.0f);
    EXPECT_EQ(buffs[0]->removal_lock, 0u);
    EXPECT_EQ(buffs[1]->removal_lock, 1u);
    EXPECT_EQ(buffs[0]->icon_sheet, "info_skill_icons.tga");
    EXPECT_FLOAT_EQ(buffs[0]->level(0).duration, 30.0f);
    EXPECT_FLOAT_EQ(buffs[0]->level(12).duration, 110.0f);
    EXPECT_EQ(skills.size(), 26u);
    // The pet skills carry their effect kinds: fetching (19) and potions (28).
    const SkillData* fetch = find_skill_data(skills, sample::kSamplePetLootSkill);
    const SkillData* potions = find_skill_data(skills, sample::kSamplePetPotionSkill);
    ASSERT_TRUE(fetch && potions);
    EXPECT_EQ(fetch->effect_kind, 19u);
    EXPECT_EQ(potions->effect_kind, 28u);
    EXPECT_EQ(fetch->name, "Fetch");
    const ItemData* book = find_item_data(items, sample::kSampleLootSkillBook);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->pet_skill_id, sample::kSamplePetLootSkill);

    const CrowTable crows = load_crow_table(dir.path(), keys);
    // A monster and an NPC that are attacked or talked to, and one of each
    // kind talked to, drawn with the sample character.
    struct Crow {
        std::uint32_t id;
        const char* name;
        std::uint32_t kind, talk_class;
        const char* chf;
        std::uint16_t radius;
    };
    for (const Crow& c : {Crow{0x00000001, "Grey Wolf", 2, 0, "sample_wolf.chf", 8},
                          Crow{0x00000002, "Village Guard", 1, 1, "sample_guard.chf", 10},
                          Crow{sample::kSampleTraderClass, "Wandering Trader", 2, 2, "sample_m.chf", 6},
                          Crow{sample::kSampleCrierClass, "Town Crier", 1, 1, "sample_w.chf", 0},
                          Crow{sample::kSampleSummonClass, "Spirit Ally", 2, 0, "sample_m.chf", 5},
                          Crow{sample::kSampleArdelClass, "Ardel", 1, 0, "sample_guard.chf", 10},
                          Crow{sample::kSampleMirelClass, "Mirel", 1, 0, "sample_guard.chf", 10},
                          Crow{sample::kSampleRedFlagClass, "Red Flag", 1, 0, "sample_guard.chf", 10}}) {
        SCOPED_TRACE(c.name);
        const CrowData* d = find_crow_data(crows, c.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name, c.name);
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_EQ(d->talk_class, c.talk_class);
        EXPECT_EQ(d->chf_file, c.chf);
        EXPECT_EQ(d->body_radius, c.radius);
    }
    EXPECT_EQ(crows.size(), 13u);  // with the bus terminal's warden, the merchants Oswin and Tamsin, the Cave Bat and the Zurodiv tower
    EXPECT_EQ(find_crow_data(crows, sample::kSampleTowerClass)->type, 2);
    // The NPCs of the conversation road: their talk files, Mirel's goods, the flag's team.
    EXPECT_EQ(find_crow_data(crows, sample::kSampleArdelClass)->talk_file, "ardel.ntk");
    EXPECT_EQ(find_crow_data(crows, sample::kSampleMirelClass)->talk_file, "mirel.ntk");
    EXPECT_NE(find_crow_data(crows, sample::kSampleMirelClass)->sale_list_flag, 0u);
    EXPECT_EQ(find_crow_data(crows, sample::kSampleRedFlagClass)->flag_team, 2u);
    EXPECT_TRUE(find_crow_data(crows, sample::kSampleRedFlagClass)->talk_file.empty());

    EXPECT_EQ(load_codex_table(dir.path(), keys).records.size(), 6u);
    EXPECT_EQ(exp_entry(load_exp_table(dir.path(), keys), 20), 40000u);

    const QuestDefinitions quests = load_quest_definitions(dir.path(), keys);
    ASSERT_EQ(quests.loaded, 8u);
    EXPECT_EQ(quests.missing + quests.unreadable, 0u);
    EXPECT_EQ(quests.definitions.at(1).title, "Wolf Hunt");
    EXPECT_EQ(quests.definitions.at(1).gift_items, std::vector<std::uint32_t>{2});
    EXPECT_EQ(quests.definitions.at(7).title, "Wolves");  // translated by the quest string table
    ASSERT_EQ(quests.definitions.at(7).steps.size(), 3u);
    EXPECT_EQ(quests.definitions.at(7).steps[0].kill_count, 3u);
    // The last step is the well: map 2/0, one cell round its cell.
    EXPECT_EQ(quests.definitions.at(7).steps[2].reach_map, sample::kSampleFieldMapId);
    EXPECT_EQ(quests.definitions.at(7).steps[2].reach_radius, 1u);
    // Cave Bats hunts the crow that is named, and spawns only in the town.
    ASSERT_EQ(quests.definitions.at(10).steps.size(), 1u);
    EXPECT_EQ(quests.definitions.at(10).steps[0].kill_crow, sample::kSampleCaveBatCrow);
    EXPECT_EQ(crow_name_of(crows, sample::kSampleCaveBatCrow), "Cave Bat");
    EXPECT_EQ(quests.definitions.at(8).steps.at(0).talk_text, "Hand the letter to Ardel");
    EXPECT_EQ(quest_time_limit_minutes(quests.definitions.at(9)), 10u);
    // The three longer quests beside Wolves: Howling Nights' second step hunts
    // seven Grey Wolves; Night Watch has four steps.
    ASSERT_EQ(quests.definitions.at(sample::kSampleHowlingQuest).steps.size(), 3u);
    EXPECT_EQ(quests.definitions.at(sample::kSampleHowlingQuest).steps[1].kill_crow, sample::kSampleGreyWolfCrow);
    EXPECT_EQ(quests.definitions.at(sample::kSampleHowlingQuest).steps[1].kill_count, 7u);
    EXPECT_EQ(quests.definitions.at(sample::kSampleRoostQuest).steps.size(), 3u);
    EXPECT_EQ(quests.definitions.at(sample::kSampleWatchQuest).steps.size(), 4u);

    // Zavidid's Box offers eleven items, all but one known to the item table.
    auto pandora_text = platform::read_file(dir.path() / "data" / "glogic" / std::string(kPandoraFile));
    ASSERT_TRUE(pandora_text.has_value());
    const PandoraSettings pandora =
        parse_pandora_settings(std::string_view(reinterpret_cast<const char*>(pandora_text->data()), pandora_text->size()));
    ASSERT_EQ(pandora.box_items.size(), sample::kSamplePandoraItems);
    std::size_t unknown = 0;
    float total = 0.0f;
    for (const PandoraItem& item : pandora.box_items) {
        unknown += find_item_data(items, item.item_id) == nullptr;
        total += item.chance;
    }
    EXPECT_EQ(unknown, 1u);
    EXPECT_FLOAT_EQ(total, 250.0f);
    EXPECT_EQ(pandora.gold_value, sample::kSamplePandoraGold);
    EXPECT_EQ(pandora.premium_value, sample::kSamplePandoraPremium);
    EXPECT_FLOAT_EQ(pandora.premium_chance, 1.5f);
    EXPECT_FLOAT_EQ(pandora.request_delay, 0.2f);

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
