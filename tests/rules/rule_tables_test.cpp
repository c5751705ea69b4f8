#include <gtest/gtest.h>

#include "data/game_text.hpp"
#include "platform/log.hpp"
#include "rules/codex.hpp"
#include "rules/crows.hpp"
#include "rules/exptable.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"
#include "rules/table_file.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/rules2_builders.hpp"
#include "support/scramble_helpers.hpp"
#include "support/serial_writer.hpp"
#include "support/language_guard.hpp"

namespace vanto::rules {
namespace rule_tables_test {

using test::native_id;

using test::LanguageGuard;

class RuleTables : public ::testing::Test {
protected:
    // The test keys with the test table of every encode type.
    const data::DataKeys keys = test::with_encode_tables({}, test::test_data_keys());
    test::ClientRoot root;
};

// A record with a value in nearly every field, so a field the layout drops or
// reorders shows up in the round trip.
ItemData full_item() {
    ItemData d;
    d.id = native_id(7, 3);
    d.item_type = 45;
    d.mall_flags = 0x11;
    d.name_key = "IN_007_003";
    d.description_key = "ID_007_003";
    d.icon_sheet = "item_icon_01.dds";
    d.icon_col = 4;
    d.icon_row = 5;
    d.effect_skin = "glow.effskin";
    d.wear_files[0] = "m_sword.cps";
    d.wear_files[15] = "w_sword_caf\xC3\xA9.cps";  // é: written as Latin-1, read back as UTF-8
    d.left_wear_files[3] = "shield.cps";
    d.strike_effect = "strike.egp";
    d.target_effect = "hit.egp";
    d.ground_effect = "ground.egp";
    d.rebuild_option_set = "opt_a";
    d.pet_accessory_file = "pet_hat.cps";
    d.kind = 11;
    d.usage = 2;
    d.is_equipment = 1;
    d.equip_kind = 5;
    d.hand_kind = 3;
    d.weapon_kind = 15;
    d.weapon_flags = 3;
    d.stance_flags = 4;
    d.weapon_type = 8;
    d.weapon_class = 9;
    d.ranged_kind = 10;
    d.ammo_kind = 57;
    d.attack_kind = -2;
    d.rank = 5;
    d.class_mask = 0xFFFF;
    d.school_mask = 7;
    d.requirement_mask = 0x4;
    d.gen_spec = 1234;
    d.item_class = 35;
    d.wear_item_id = native_id(9, 9);
    d.req_level_min = 10;
    d.req_level_max = 90;
    d.req_melee = 1;
    d.req_missile = 2;
    d.req_stats = {1, 2, 3, 4, 5, 6};
    d.alignment = 2;
    d.bound_account = -1;
    d.req_activity_points = 100;
    d.req_contribution_points = 200;
    d.contribution_price = 300;
    d.max_stack = 99;
    d.pile_unit = 10;
    d.stackable = 1;
    d.stack_kind = 2;
    d.bundle_size = 20;
    d.bag_width = 2;
    d.bag_height = 3;
    d.item_flags = 0x1013;
    d.flag_byte = 0x10;
    d.trade_flags = 3;
    d.storage_flags = 2;
    d.rebuild_flags = 0x11;
    d.card_kind = 6;
    d.card_flag = 1;
    d.pet_card_flag = 1;
    d.pet_id = 77;
    d.extra_kind = 0x1234;
    d.time_limit_kind = 2;
    d.lifetime = -5;
    d.time_value = 3600;
    d.costume_duration = 1LL << 40;
    d.costume_permanent = 2;
    d.shop_price = 1000;
    d.buy_price = 2000;
    d.sell_price = 500;
    d.damage_min = 10;
    d.damage_max = 20;
    d.defense = -3;
    d.hit = 4;
    d.avoid = 5;
    d.advanced_stat = 6;
    d.resists = {1, -2, 3, -4, 5};
    d.addons[4] = {3, -7};
    d.addon_block[5] = {2, 1.5f};
    d.special_addons[0] = {8, 0.25f};
    d.addon_volume = {1, 2.0f};
    d.special_ex_multiplier = 1.5f;
    d.blow = {3, 12.5f, 4.0f, 1.0f, 2.0f};
    d.skill_sp_surcharge = 7;
    d.hand_value = 8;
    d.attack_range = 25;
    d.box_items = {{native_id(1, 1), 2}, {native_id(1, 2), 3}};
    d.choice_count = 1;
    d.choice_flag = 1;
    d.random_box = {{native_id(2, 2), 50.0f}};
    d.box_default_count = 4;
    d.has_potion = true;
    d.required_level = 12;
    d.potion_kind = 5;
    d.potion_amount = 300;
    d.potion_flags = 1;
    d.potion_cooldown = 30;
    d.skill_link_kind = 1;
    d.skill_link_id = native_id(3, 4);
    d.teleport_map = native_id(5, 0);
    d.teleport_x = 100;
    d.teleport_y = 200;
    d.use_field = 1;
    d.suit_data = ItemSuit{1, 2, 3};
    d.enchant_material = ItemEnchantMaterial{2, 7, 1};
    d.no_risk = 1;
    d.seal_capacity = 3;
    d.vehicle_mark = true;
    d.vehicle_id = 12;
    d.vehicle = ItemVehicle{2, 3};
    d.no_vehicle_parts = 1;
    d.no_part_bonus = 1;
    d.vehicle_part_flags = 1;
    d.vehicle_part_addons[2] = {4, 3.5f};
    d.pet_type = 1;
    d.pet_card = ItemPetCard{2, native_id(6, 6)};
    d.teaches_pet_skill = 1;
    d.pet_skill_id = 99;
    d.last_word = 0xBEEF;
    return d;
}

SkillData full_skill() {
    SkillData s;
    s.id = native_id(12, 4);
    s.name_key = "SN_012_004";
    s.description_key = "SD_012_004";
    s.weapon_text_key = "SW_012_004";
    s.icon_sheet = "skill_icon.dds";
    s.icon_col = 1;
    s.icon_row = 2;
    s.buff_icon_class = 2;
    s.removal_lock = 1;
    s.debuff = 1;
    s.level_count = 9;
    s.max_level = 9;
    s.class_mask = 0x5713;
    s.required_skill = native_id(12, 3);
    s.cooldown_per_level = 2;
    s.passive = 1;
    s.kind = 2;
    s.attack_kind = 1;
    s.reach_from_weapon = 1;
    s.target_side = 1;
    s.target_mode = 3;
    s.target_area = 3;
    s.right_weapon = 4;
    s.left_weapon = 22;
    s.wildcard = 1;
    s.base_range = 30;
    s.motion_kind = 5;
    s.motion_sub_kind = 6;
    s.strike_delay = 0.4f;
    s.basic_effect = {1, "MP", 1.5f, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    s.effects = {{19, {9, 8, 7, 6, 5, 4, 3, 2, 1}, "loot", 100.0f}};
    s.special_addons = {{1, {1}, {2}, "sa", "A", "B", 0.5f, 2.0f}};
    s.status.kind = 3;
    s.status.levels[8] = {50.0f, 1.0f, 2.0f};
    s.status.name = "Stone";
    s.learn[2] = {20, {1, 2, 3, 4, 5, 6}, 3, 1};
    s.levels[8].range = 40;
    s.levels[8].cooldown = 12.0f;
    s.levels[0].bullets = 2;
    s.effect_files[8].by_variant[3] = "skin_3.effskin";
    s.effect_files[0].base = "cast.egp";
    s.projectile.base = "arrow.egp";
    s.spot_flag = 1;
    s.hit_point = 1;
    s.first_target_only = 1;
    s.effect_weapon_rule = 9;
    s.sort_value = 5;
    s.preview_excluded = 1;
    s.learn_price = 0x1'0000'0005ull;  // past 32 bits
    return s;
}

CrowData full_crow() {
    CrowData c;
    c.id = native_id(30, 1);
    c.name_key = "CN_030_001";
    c.kind = 1;
    c.type = 2;
    c.level = 45;
    c.chf_file = "npc_guard.chf";
    c.extra_texts = {"a", "b", "c"};
    c.extra_lists[1] = {"x", "y"};
    c.walk_speed = 12.0f;
    c.run_speed = 34.0f;
    c.max_points = 5000;
    c.body_radius = 9;
    c.generation_files = {"Forest_Wolf.GENITEM", "other.txt"};
    c.single_item = native_id(4, 4);
    c.talk_file = "guard.ntk";
    c.sale_files = {"sale0.txt", "", "sale2.txt"};
    c.sale_list_flag = 1ull << 40;
    c.shop_file = "shop.txt";
    c.flag_team = 2;
    c.talk_class = 1;
    return c;
}

TEST_F(RuleTables, RoundTripsEveryField) {
    const ItemData item = full_item();
    auto items = read_item_records([&] {
        auto b = write_item_file(std::span(&item, 1));
        test::scramble_from(b, data::kSerialHeaderSize, data::EncodeType::Item);
        return b;
    }(), keys);
    ASSERT_TRUE(items) << items.error().full();
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front(), item);

    const SkillData skill = full_skill();
    auto skill_bytes = write_skill_file(std::span(&skill, 1));
    test::scramble_from(skill_bytes, data::kSerialHeaderSize, data::EncodeType::Skill);
    auto skills = read_skill_records(skill_bytes, keys);
    ASSERT_TRUE(skills) << skills.error().full();
    EXPECT_EQ(skills->front(), skill);

    const CrowData crow = full_crow();
    auto crow_bytes = write_crow_file(std::span(&crow, 1));
    test::scramble_from(crow_bytes, data::kSerialHeaderSize, data::EncodeType::Crow);
    auto crows = read_crow_records(crow_bytes, keys);
    ASSERT_TRUE(crows) << crows.error().full();
    CrowData want = crow;
    want.genitem_files = {"forest_wolf.genitem"};
    EXPECT_EQ(crows->front(), want);

    const CodexRecord codex{native_id(1, 1), 4, "Wolf pelts", {{{native_id(2, 2), 5, 1}}}, 30};
    auto codex_bytes = write_codex_file(std::span(&codex, 1));
    test::scramble_from(codex_bytes, data::kSerialHeaderSize, data::EncodeType::Activity);
    auto codices = read_codex_records(codex_bytes, keys);
    ASSERT_TRUE(codices) << codices.error().full();
    EXPECT_EQ(codices->front(), codex);
}

TEST_F(RuleTables, DefaultRecordsFitTheMinimumSizes) {
    // The decoders bound the record count by a minimum record size; a record
    // with every text and list empty must still pass that bound.
    const std::vector<ItemData> items(3);
    auto b = write_item_file(items);
    test::scramble_from(b, data::kSerialHeaderSize, data::EncodeType::Item);
    auto i = read_item_records(b, keys);
    ASSERT_TRUE(i) << i.error().full();
    EXPECT_EQ(i->size(), 3u);

    const std::vector<SkillData> skills(3);
    auto s = write_skill_file(skills);
    test::scramble_from(s, data::kSerialHeaderSize, data::EncodeType::Skill);
    EXPECT_TRUE(read_skill_records(s, keys));

    const std::vector<CrowData> crows(3);
    auto c = write_crow_file(crows);
    test::scramble_from(c, data::kSerialHeaderSize, data::EncodeType::Crow);
    EXPECT_TRUE(read_crow_records(c, keys));

    const std::vector<CodexRecord> codex(3);
    auto x = write_codex_file(codex);
    test::scramble_from(x, data::kSerialHeaderSize, data::EncodeType::Activity);
    EXPECT_TRUE(read_codex_records(x, keys));
}

TEST_F(RuleTables, MissingFilesLogAndGiveEmptyTables) {
    log::Capture cap(log::Level::debug);
    EXPECT_TRUE(load_item_table(root.path(), keys).empty());
    EXPECT_TRUE(load_skill_table(root.path(), keys).empty());
    EXPECT_TRUE(load_crow_table(root.path(), keys).empty());
    EXPECT_TRUE(load_codex_table(root.path(), keys).records.empty());
    EXPECT_TRUE(load_exp_table(root.path(), keys).entries.empty());
    EXPECT_TRUE(cap.contains("item.isf not found: equipment will not be drawn"));
    EXPECT_TRUE(cap.contains("skill.ssf not found: no skills"));
    EXPECT_TRUE(cap.contains("crow.mnsf not found: monsters will not be drawn"));
    EXPECT_TRUE(cap.contains("codex.asf not found: no codex entries"));
    EXPECT_TRUE(cap.contains("exptable_max.bin not found: no experience table"));
    const auto lines = cap.lines();
    EXPECT_NE(lines[0].find("WARN  VantoClient::items]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("WARN  VantoClient::skill]"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("WARN  VantoClient::crow]"), std::string::npos) << lines[2];
}

TEST_F(RuleTables, FindsFilesInAnyCaseAndKeysByNativeId) {
    test::SkillTableBuilder b;
    b.skill(1, 2, "Slash");
    auto bytes = write_skill_file(b.records());
    test::scramble_from(bytes, data::kSerialHeaderSize, data::EncodeType::Skill);
    root.write("data/GLOGIC/Skill.SSF", bytes);
    root.write("data/GLOGIC/skillstrtable.TXT", "Slash\tSlash text\n");

    const SkillTable t = load_skill_table(root.path(), keys);
    ASSERT_EQ(t.size(), 1u);
    const SkillData* s = find_skill_data(t, 0x00020001);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->group(), 1);
    EXPECT_EQ(s->sub(), 2);
    EXPECT_EQ(s->name, "Slash text");
    EXPECT_EQ(find_skill_data(t, 0x00010002), nullptr);
}

TEST(RuleTableLookups, EmptyTablesAndTheNoneId) {
    const ItemTable items;
    const SkillTable skills;
    const CrowTable crows;
    for (std::uint32_t id : {0u, 1u, 0x00020001u, 0xFFFFFFFFu}) {
        EXPECT_EQ(find_item_data(items, id), nullptr);
        EXPECT_EQ(find_skill_data(skills, id), nullptr);
        EXPECT_EQ(find_crow_data(crows, id), nullptr);
        EXPECT_EQ(item_name_of(items, id), "");
    }
    // A record that carries the none id names nothing.
    test::ItemTableBuilder b;
    b.item(0xFFFF, 0xFFFF, "ghost");
    b.item(1, 0, "real");
    const ItemTable t = b.build();
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(find_item_data(t, 0xFFFFFFFF), nullptr);
    EXPECT_EQ(item_name_of(t, 1), "real");
}

TEST(RuleTableLookups, GroupSkillsOrderedBySubNumber) {
    test::SkillTableBuilder b;
    b.skill(3, 9, "c");
    b.skill(4, 0, "other group");
    b.skill(3, 0x8000, "d");  // sub numbers are unsigned
    b.skill(3, 1, "a");
    b.skill(0x0103, 2, "not group 3");
    b.skill(3, 5, "b");
    const SkillTable t = b.build();
    std::vector<std::string> names;
    for (const SkillData* s : list_group_skills(t, 3)) names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(list_group_skills(t, 5).empty());
    EXPECT_TRUE(list_group_skills(SkillTable{}, 3).empty());
}

TEST(RuleTableLookups, FileOrderAndReplacementInPlace) {
    test::CrowTableBuilder b;
    b.crow(1, 0, "first");
    b.crow(2, 0, "second");
    b.crow(1, 0, "first again");
    b.crow(3, 0, "third");
    const CrowTable t = b.build();
    std::vector<std::string> names;
    for (const CrowData& c : t) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"first again", "second", "third"}));
    EXPECT_EQ(crow_name_of(t, 1), "first again");
}

TEST_F(RuleTables, StringTablesWithLanguageOverlay) {
    LanguageGuard guard;
    test::ItemTableBuilder b;
    b.item(1, 0, "sword").name_key = "IN_001";
    b.item(2, 0, "shield").name_key = "IN_002";
    b.item(3, 0, "unknown").name_key = "IN_003";
    b.item(4, 0, "").name_key = "";
    b.records();
    auto bytes = write_item_file(b.records());
    test::scramble_from(bytes, data::kSerialHeaderSize, data::EncodeType::Item);
    root.write("data/glogic/item.isf", bytes);
    root.write("data/glogic/ItemStrTable.txt", "IN_001\tSword\nIN_002\tShield\n");
    root.write("data/glogic/lang/cn/ItemStrTable.txt", "IN_001\tJian\n");

    data::set_interface_language(0);
    ItemTable t = load_item_table(root.path(), keys);
    EXPECT_EQ(item_name_of(t, native_id(1, 0)), "Sword");
    EXPECT_EQ(item_name_of(t, native_id(3, 0)), "IN_003");  // a missing key stays visible
    EXPECT_EQ(item_name_of(t, native_id(4, 0)), "");

    data::set_interface_language(2);
    t = load_item_table(root.path(), keys);
    EXPECT_EQ(item_name_of(t, native_id(1, 0)), "Jian");
    EXPECT_EQ(item_name_of(t, native_id(2, 0)), "Shield");
}

TEST(EncodeTypeRule, ByVersion) {
    struct Case {
        std::uint32_t version;
        EncodeRule rule;
        data::EncodeType want;
    };
    const Case cases[] = {
        {0x200, EncodeRule::by_version, data::EncodeType::Item},
        {0x4B01, EncodeRule::by_version, data::EncodeType::Item},
        {0x1FF, EncodeRule::by_version, data::EncodeType::Old},
        {0x150, EncodeRule::by_version, data::EncodeType::Old},
        {0x100, EncodeRule::by_version, data::EncodeType::Old},
        {0xFF, EncodeRule::by_version, data::EncodeType::None},
        {0, EncodeRule::by_version, data::EncodeType::None},
        {0x10, EncodeRule::always_own, data::EncodeType::Item},
        {0x300, EncodeRule::plain, data::EncodeType::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table_encode_type(c.version, c.rule, data::EncodeType::Item), c.want) << std::hex << c.version;
    }
}

// A decoder registered for old versions, to watch the switch point and type.
Result<std::vector<ItemData>> probe_decoder(data::SerialFile& file) {
    std::vector<ItemData> out(1);
    auto v = file.read_u32();
    if (!v) return fail(v.error());
    out[0].id = *v;
    out[0].item_type = static_cast<std::uint32_t>(file.encode_type);
    return out;
}

TEST_F(RuleTables, DecoderSeamSwitchesRightAfterTheHeader) {
    const DecoderEntry<ItemData> decoders[] = {{0x150, &probe_decoder}, {0xFF, &probe_decoder}};
    const TableFile spec{"probe.isf", kItemsLog, "nothing", data::EncodeType::Item, EncodeRule::by_version, false};
    struct Case {
        std::uint32_t version;
        data::EncodeType type;
    };
    for (const Case c : {Case{0x150, data::EncodeType::Old}, Case{0xFF, data::EncodeType::None}}) {
        test::SerialWriter w("PROBE", c.version);
        w.u32(0x00020001);
        auto bytes = w.take();
        if (c.type != data::EncodeType::None) test::scramble_from(bytes, data::kSerialHeaderSize, c.type);
        auto file = open_table_file(bytes, spec, keys);
        ASSERT_TRUE(file);
        auto r = decode_table_file<ItemData>(*file, spec, decoders);
        ASSERT_TRUE(r) << r.error().full();
        EXPECT_EQ(r->front().id, 0x00020001u);
        EXPECT_EQ(r->front().item_type, static_cast<std::uint32_t>(c.type));
        EXPECT_EQ(file->type_name, "PROBE");
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 132, file->data.begin()));
    }
}

TEST_F(RuleTables, UnsupportedVersionsAndBrokenFiles) {
    test::SerialWriter w("ITEM", 0x2AB);
    w.u32(0);
    root.write("data/glogic/item.isf", w.take());
    test::SerialWriter s("SKILL", 0x4B01);
    s.u32(5).zeros(20);  // five records announced, too few bytes
    auto skill = s.take();
    test::scramble_from(skill, data::kSerialHeaderSize, data::EncodeType::Skill);
    root.write("data/glogic/skill.ssf", skill);
    root.write("data/glogic/crow.mnsf", "short");

    log::Capture cap(log::Level::debug);
    EXPECT_TRUE(load_item_table(root.path(), keys).empty());
    EXPECT_TRUE(load_skill_table(root.path(), keys).empty());
    EXPECT_TRUE(load_crow_table(root.path(), keys).empty());
    EXPECT_TRUE(cap.contains("item.isf: version 0x2ab not supported"));
    EXPECT_TRUE(cap.contains("skill.ssf: read past end (136 + 7135 > 156)"));
    EXPECT_TRUE(cap.contains("crow.mnsf: too short for a serial file header"));
}

TEST_F(RuleTables, RecordErrorsNameTheRecord) {
    test::CrowTableBuilder b;
    b.crow(1, 0, "a").chf_file = std::string(60, 'm');
    b.crow(2, 0, "b").chf_file = std::string(60, 'm');
    auto bytes = write_crow_file(b.records());
    auto cut = bytes;
    cut.resize(cut.size() - 3);
    test::scramble_from(cut, data::kSerialHeaderSize, data::EncodeType::Crow);
    auto r = read_crow_records(cut, keys);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "crow.mnsf: record 1");
    ASSERT_EQ(r.error().causes.size(), 1u);
    EXPECT_NE(r.error().causes[0].find("crow.mnsf: read past end"), std::string::npos);

    auto extra = bytes;
    extra.push_back(0);
    test::scramble_from(extra, data::kSerialHeaderSize, data::EncodeType::Crow);
    r = read_crow_records(extra, keys);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "crow.mnsf: 1 bytes left after the records");

    // A list count beyond the layout's limit is refused before anything is allocated.
    b.crow(3, 0, "c").generation_files.assign(5000, "x");
    auto big = write_crow_file(b.records());
    test::scramble_from(big, data::kSerialHeaderSize, data::EncodeType::Crow);
    r = read_crow_records(big, keys);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().full().find("list of 5000 entries"), std::string::npos);
}

TEST_F(RuleTables, ScrambledBodyWithoutItsTableIsRefused) {
    test::ItemTableBuilder b;
    b.item(1, 0, "x");
    auto bytes = write_item_file(b.records());
    test::scramble_from(bytes, data::kSerialHeaderSize, data::EncodeType::Item);
    const std::pair<data::EncodeType, test::EncodeTable> only_old[] = {
        {data::EncodeType::Old, test::test_encode_table(data::EncodeType::Old)}};
    auto r = read_item_records(bytes, test::with_only_encode_tables(only_old, keys));
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().full().find("encode type Item table is not configured"), std::string::npos);
}

TEST_F(RuleTables, LoadsWrittenTablesFromAClientRoot) {
    test::ItemTableBuilder items;
    items.item(1, 0, "Sword", 0).requirement_mask = 0;
    ItemData& potion = items.item(2, 0, "Potion", 2);
    potion.has_potion = true;
    potion.potion_amount = 100;
    test::write_item_table(root, items.records());
    test::CrowTableBuilder crows;
    crows.crow(1, 1, "Wolf");
    test::write_crow_table(root, crows.records());
    test::write_codex_table(root, std::vector<CodexRecord>{{1, 0, "HP", {}, 10}, {2, 3, "Atk", {}, 5}});

    const ItemTable it = load_item_table(root.path(), keys);
    EXPECT_EQ(it.size(), 2u);
    EXPECT_EQ(item_name_of(it, 1), "Sword");
    ASSERT_NE(find_item_data(it, 2), nullptr);
    EXPECT_EQ(find_item_data(it, 2)->potion_amount, 100);
    EXPECT_EQ(crow_name_of(load_crow_table(root.path(), keys), native_id(1, 1)), "Wolf");

    const CodexTable codex = load_codex_table(root.path(), keys);
    ASSERT_EQ(codex.records.size(), 2u);
    EXPECT_EQ(find_codex_record(codex, 2)->name, "Atk");
    EXPECT_EQ(find_codex_record(codex, 3), nullptr);
    EXPECT_EQ(codex_amounts(codex).at(1), 10u);
}

TEST_F(RuleTables, ExperienceTable) {
    const std::uint64_t entries[] = {100, 0, 0x7FFFFFFFFFFFFFFEull, 0x7FFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull};
    auto bytes = write_exp_table_file(entries);
    root.write("data/glogic/exptable_max.bin", test::encipher_data_file(1, std::span<const std::uint8_t>(bytes),
                                                                        test::test_data_keys()));
    const ExpTable t = load_exp_table(root.path(), keys);
    ASSERT_EQ(t.entries.size(), 5u);
    struct Case {
        std::uint64_t level;
        std::optional<std::uint64_t> want;
    };
    const Case cases[] = {{0, std::nullopt},
                          {1, 100},
                          {2, std::nullopt},
                          {3, 0x7FFFFFFFFFFFFFFEull},
                          {4, std::nullopt},
                          {5, std::nullopt},
                          {6, std::nullopt},
                          {~0ull, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(exp_entry(t, c.level), c.want) << c.level;
    EXPECT_EQ(exp_entry(ExpTable{}, 1), std::nullopt);

    {
        log::Capture cap(log::Level::debug);
        EXPECT_TRUE(load_exp_table(root.path(), data::DataKeys{}).entries.empty());
        EXPECT_TRUE(cap.contains("exptable_max.bin: data key 1 is not configured"));
    }

    auto extra = bytes;
    extra.push_back(1);
    auto r = read_exp_table(extra, keys);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "exptable_max.bin: 1 bytes left after the records");
}

}  // namespace rule_tables_test
}  // namespace vanto::rules
