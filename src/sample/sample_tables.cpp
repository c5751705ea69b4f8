#include "sample/sample_tables.hpp"

#include "rules/pandora.hpp"

#include <fmt/core.h>

#include <string>
#include <vector>

#include "platform/files.hpp"
#include "rules/codex.hpp"
#include "rules/crows.hpp"
#include "sample/sample_touch.hpp"
#include "sample/sample_battle_pass.hpp"
#include "sample/sample_friends.hpp"
#include "sample/sample_locker.hpp"
#include "sample/sample_workshop.hpp"
#include "sample/sample_market.hpp"
#include "sample/sample_quick.hpp"
#include "sample/sample_tooltip.hpp"
#include "sample/sample_mall.hpp"
#include "sample/sample_pandora.hpp"
#include "sample/sample_trade.hpp"
#include "sample/sample_cards.hpp"
#include "sample/sample_character.hpp"
#include "sample/sample_worldmap.hpp"
#include "sample/sample_preview_items.hpp"
#include "rules/exptable.hpp"
#include "rules/logic.hpp"
#include "rules/items.hpp"
#include "rules/pandora.hpp"
#include "rules/quest_data.hpp"
#include "sample/sample_aim_skills.hpp"
#include "sample/sample_game.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_shop.hpp"
#include "sample/sample_info.hpp"
#include "sample/sample_hunt.hpp"
#include "sample/sample_summons.hpp"
#include "sample/sample_battle_hud.hpp"
#include "sample/sample_skill_window.hpp"
#include "sample/sample_vehicle.hpp"
#include "sample/sample_visuals.hpp"
#include "sample/sample_quest.hpp"
#include "sample/sample_product.hpp"
#include "rules/skills.hpp"

namespace vanto::sample {

// The generator writes the rule tables' own records.
using namespace rules;

namespace tables_detail {

constexpr std::uint32_t id_of(std::uint16_t main, std::uint16_t sub) {
    return static_cast<std::uint32_t>(main) | (static_cast<std::uint32_t>(sub) << 16);
}

// Stores every body byte b as T[b], the way the game's tools scramble a file.
Result<void> scramble(std::vector<std::uint8_t>& bytes, const data::DataKeys& keys, data::EncodeType type) {
    const auto& table = keys.encode_tables[static_cast<std::size_t>(type)];
    if (!table) {
        return fail(fmt::format("sample rule tables: encode type {} table is not configured",
                                data::encode_type_name(type)));
    }
    for (std::size_t i = data::kSerialHeaderSize; i < bytes.size(); ++i) bytes[i] = (*table)[bytes[i]];
    return {};
}

std::vector<ItemData> items() {
    std::vector<ItemData> out;
    auto add = [&](std::uint16_t main, std::uint16_t sub, std::uint32_t type) -> ItemData& {
        ItemData& d = out.emplace_back();
        d.id = id_of(main, sub);
        d.item_type = type;
        d.name_key = fmt::format("IN_{:03}_{:03}", main, sub);
        d.description_key = fmt::format("ID_{:03}_{:03}", main, sub);
        d.icon_sheet = "item_icon_sample.png";
        d.icon_col = sub;
        d.icon_row = main;
        return d;
    };
    // Equipment any class, campus and alignment may wear.
    const auto wearable_by_all = [](ItemData& d) {
        d.class_mask = 0xFFFFFFFFu;
        d.school_mask = 0xFFFFFFFFu;
        d.alignment = 2;
    };
    constexpr std::uint32_t kDroppable = 0x4;
    ItemData& sword = add(1, 0, 0);
    wearable_by_all(sword);
    sword.item_flags = kDroppable;
    sword.is_equipment = 1;
    sword.equip_kind = 5;
    sword.weapon_kind = 1;
    sword.weapon_type = 1;
    sword.damage_min = 8;
    sword.damage_max = 12;
    sword.req_level_min = 1;
    sword.max_stack = 1;
    sword.shop_price = 100;
    sword.sell_price = 20;
    sword.trade_flags = 3;
    for (auto& f : sword.wear_files) f = "sample_sword.cps";
    sword.effect_skin = "sample_sword.effskin";
    sword.gen_spec = kSampleDropSpec;
    ItemData& cap = add(1, 1, 0);
    wearable_by_all(cap);
    cap.item_flags = kDroppable;
    cap.is_equipment = 1;
    cap.equip_kind = 0;
    cap.defense = 3;
    cap.max_stack = 1;
    cap.shop_price = 60;
    ItemData& potion = add(2, 0, 2);
    potion.has_potion = true;
    potion.required_level = 1;
    potion.potion_kind = 1;
    potion.potion_amount = 100;
    potion.potion_cooldown = 5;
    potion.max_stack = 100;
    potion.stackable = 1;
    potion.shop_price = 10;
    potion.item_flags = kDroppable;
    ItemData& pelt = add(3, 0, 6);
    pelt.max_stack = 50;
    pelt.stackable = 1;
    pelt.sell_price = 3;
    pelt.item_flags = kDroppable;
    // A tonic that piles to 20: the bag's two stacks of it fill one another.
    ItemData& tonic = add(2, 3, 2);
    tonic.has_potion = true;
    tonic.required_level = 1;
    tonic.potion_kind = 1;
    tonic.potion_amount = 60;
    tonic.potion_cooldown = 5;
    tonic.max_stack = 20;
    tonic.stackable = 1;
    tonic.shop_price = 15;
    tonic.item_flags = kDroppable;
    ItemData& destiny = add(12, 0, 26);  // item type 26: a Destiny Box
    destiny.max_stack = 1;
    destiny.item_flags = kDroppable;
    ItemData& megaphone = add(11, 0, 14);  // item type 14: the megaphone's line
    megaphone.max_stack = 10;
    megaphone.stackable = 1;
    megaphone.shop_price = 50;
    // What the GM tools summon (docs/sample-client.md): a potion that piles
    // to 100 and a single sword.
    ItemData& red_potion = add(25, 3, 0);
    red_potion.max_stack = 100;
    red_potion.stackable = 1;
    ItemData& gm_sword = add(25, 4, 0);
    gm_sword.max_stack = 1;
    // More potions for the GM window's item search to list, the last one
    // without an icon (the list shows a grey square for it).
    for (std::uint16_t sub = 5; sub <= 10; ++sub) {
        ItemData& more = add(25, sub, 0);
        more.max_stack = 50;
        more.stackable = 1;
        if (sub == 10) more.icon_sheet.clear();
    }
    add_sample_game_items(out);
    add_sample_hunt_items(out);
    add_sample_vehicle_items(out);
    add_sample_touch_items(out);
    add_sample_tooltip_items(out);
    add_sample_character_items(out);
    add_sample_card_items(out);
    add_sample_quick_items(out);
    add_sample_trade_items(out);
    add_sample_friend_items(out);
    add_sample_battle_pass_items(out);
    add_sample_market_items(out);
    add_sample_npc_items(out);
    add_sample_shop_items(out);
    add_sample_mall_items(out);
    add_sample_locker_items(out);
    add_sample_workshop_items(out);
    add_sample_product_items(out);
    add_sample_preview_items(out);
    return out;
}

std::vector<SkillData> skills() {
    std::vector<SkillData> out;
    auto add = [&](std::uint16_t group, std::uint16_t sub) -> SkillData& {
        SkillData& s = out.emplace_back();
        s.id = id_of(group, sub);
        s.name_key = fmt::format("SN_{:03}_{:03}", group, sub);
        s.description_key = fmt::format("SD_{:03}_{:03}", group, sub);
        s.icon_sheet = kSampleSkillIconSheet;  // the one skill sheet the sample writes
        s.icon_col = sub;
        s.icon_row = group;
        s.level_count = 9;
        s.max_level = 9;
        s.sort_value = sub;
        s.learn_price = 100u * (1u + sub);
        for (std::size_t l = 0; l < kSkillLevels; ++l) {
            s.levels[l].cooldown = 2.0f;
            s.levels[l].range = 20;
            s.levels[l].sp_cost = static_cast<std::uint16_t>(5 + l);
            s.learn[l].level = static_cast<std::uint32_t>(1 + 5 * l);
        }
        return s;
    };
    SkillData& strike = add(1, 0);
    strike.target_side = 1;
    strike.target_mode = 1;
    // Strike plays the sample character's strike clip (two blows) and needs
    // character level 10 and a skill point for its second level.
    strike.base_range = 10;
    strike.motion_kind = kSampleStrikeClipKind;
    strike.motion_sub_kind = kSampleStrikeClipSubKind;
    for (auto& l : strike.levels) l.mp_cost = 5;
    strike.learn[1].level = 10;
    strike.learn[1].skill_points = 1;
    strike.learn[1].stats[0] = 20;  // and 20 Pow
    // An attack: no effect to show on other players in the preview's crowd.
    strike.preview_excluded = 1;
    SkillData& whirl = add(1, 1);
    whirl.target_side = 1;
    whirl.target_mode = 0;
    whirl.required_skill = id_of(1, 0);
    for (auto& l : whirl.levels) {
        l.area = 12;
        l.target_count = 5;
    }
    SkillData& heal = add(2, 0);
    heal.target_side = 0;
    heal.category = 1;
    SkillData& pierce = add(6, 0);
    pierce.target_side = 1;
    pierce.target_mode = 2;
    for (auto& l : pierce.levels) l.pierce_count = 2;
    SkillData& flame = add(6, 1);
    flame.target_side = 1;
    flame.target_mode = 3;
    for (auto& l : flame.levels) l.area = 15;
    rules::SkillSpecialAddon pull;
    pull.kind = 58;  // pulls the spot into reach
    flame.special_addons.push_back(pull);
    SkillData& focus = add(6, 2);
    focus.passive = 1;
    add_sample_game_skills(out);
    add_sample_visual_skills(out);
    add_sample_info_skills(out);
    add_sample_aim_skills(out);
    add_sample_window_skills(out);
    add_sample_pet_skills(out);
    add_sample_preview_skills(out);
    return out;
}

std::vector<CrowData> crows() {
    std::vector<CrowData> out;
    CrowData& wolf = out.emplace_back();
    wolf.id = id_of(1, 0);
    wolf.name_key = "CN_001_000";
    wolf.kind = 2;
    wolf.level = 3;
    wolf.chf_file = "sample_wolf.chf";
    wolf.walk_speed = 12.0f;
    wolf.run_speed = 34.0f;
    wolf.max_points = 120;
    wolf.body_radius = 8;
    wolf.single_item = id_of(3, 0);
    wolf.generation_files = {std::string(kSampleWolfDrops), std::string(kSampleWolfSpec)};
    CrowData& guard = out.emplace_back();
    guard.id = id_of(2, 0);
    guard.name_key = "CN_002_000";
    guard.kind = 1;
    guard.level = 50;
    guard.chf_file = "sample_guard.chf";
    guard.walk_speed = 10.0f;
    guard.run_speed = 20.0f;
    guard.max_points = 10000;
    guard.body_radius = 10;
    guard.talk_class = 1;
    add_sample_game_crows(out);
    add_sample_summon_crows(out);
    add_sample_battle_crows(out);
    add_sample_npc_crows(out);
    add_sample_shop_crows(out);
    add_sample_quest_crows(out);
    add_sample_preview_crows(out);
    return out;
}

constexpr std::string_view kItemStrings =
    "// sample item texts\r\n"
    "IN_001_000\tShort Sword\r\nID_001_000\tA plain blade for a first fight.\r\n"
    "IN_001_001\tLeather Cap\r\nID_001_001\tKeeps the rain off.\r\n"
    "IN_002_000\tSmall HP Potion\r\nID_002_000\tRestores 100 HP.\r\n"
    "IN_002_001\tSmall MP Potion\r\nID_002_001\tRestores a tenth of your MP.\r\n"
    "IN_002_002\tSmall SP Potion\r\nID_002_002\tRestores 40 SP.\r\n"
    "IN_002_003\tTravel Tonic\r\nID_002_003\tRestores 60 HP.\r\n"
    "IN_003_000\tWolf Pelt\r\nID_003_000\tTaken from a grey wolf.\r\n"
    "IN_012_000\tDestiny Box\r\nID_012_000\tWhat it holds is decided when it opens.\r\n"
    "IN_011_000\tMegaphone\r\nID_011_000\tCarries a line to the whole server.\r\n"
    "IN_025_003\tRed Potion\r\nID_025_003\tA GM's summon: piles to 100.\r\n"
    "IN_025_004\tSword\r\nID_025_004\tA GM's summon: one to a cell.\r\n"
    "IN_025_005\tBlue Potion\r\nID_025_005\tA GM's summon.\r\n"
    "IN_025_006\tGreen Potion\r\nID_025_006\tA GM's summon.\r\n"
    "IN_025_007\tGreat Red Potion\r\nID_025_007\tA GM's summon.\r\n"
    "IN_025_008\tMana Potion\r\nID_025_008\tA GM's summon.\r\n"
    "IN_025_009\tSwift Potion\r\nID_025_009\tA GM's summon.\r\n"
    "IN_025_010\tPlain Potion\r\nID_025_010\tA GM's summon without a picture.\r\n";
constexpr std::string_view kSkillStrings =
    "SN_001_000\tPower Strike\r\nSD_001_000\tA heavy blow.\\nCosts SP.\r\n"
    "SN_001_001\tWhirlwind\r\nSD_001_001\tStrikes everything around you.\r\n"
    "SN_002_000\tFirst Aid\r\nSD_002_000\tHeals yourself or an ally.\r\n"
    "SN_006_000\tPierce\r\nSD_006_000\tRuns through two enemies in a line.\r\n"
    "SN_006_001\tFlame Field\r\nSD_006_001\tSets the ground ablaze.\r\n"
    "SN_006_002\tFocus\r\nSD_006_002\tA steady mind, always on.\r\n";
constexpr std::string_view kCrowStrings = "CN_001_000\tGrey Wolf\r\nCN_002_000\tVillage Guard\r\n";
constexpr std::string_view kCrowStringsTurkish = "CN_001_000\tGri Kurt\r\nCN_002_000\tKöy Muhafızı\r\n";

Result<void> write(const std::filesystem::path& folder, std::string_view name, std::span<const std::uint8_t> bytes) {
    return platform::write_file_atomic(folder / name, bytes);
}

Result<void> write(const std::filesystem::path& folder, std::string_view name, std::string_view text) {
    return platform::write_file_atomic(folder / name, text);
}

}  // namespace tables_detail

Result<void> write_sample_rule_tables(const std::filesystem::path& root, const data::DataKeys& keys) {
    using namespace tables_detail;
    const std::filesystem::path glogic = root / "data" / "glogic";
    std::error_code ec;
    std::filesystem::create_directories(glogic / "quest", ec);
    if (ec) return fail(fmt::format("{}: {}", (glogic / "quest").string(), ec.message()));

    const auto item_list = items();
    auto item_file = write_item_file(item_list);
    if (auto r = scramble(item_file, keys, data::EncodeType::Item); !r) return r;
    const auto skill_list = skills();
    auto skill_file = write_skill_file(skill_list);
    if (auto r = scramble(skill_file, keys, data::EncodeType::Skill); !r) return r;
    const auto crow_list = crows();
    auto crow_file = write_crow_file(crow_list);
    if (auto r = scramble(crow_file, keys, data::EncodeType::Crow); !r) return r;
    constexpr CodexRequirement kNoSlot{};
    const CodexRecord codex[] = {
        {id_of(1, 0), 0, "Wolf Hunter", {{{id_of(3, 0), 5, 0}}}, 50},
        // The codex window's entries (the sample server's join names 11 as
        // completed, 12 and 13 in progress): one completed; one with a slot
        // the bag matches and one it holds at another count; one whose first
        // two slots the server marks; one with every slot empty; one of a
        // kind past the named ones.
        {11, 10, "Veteran's Record", {{{id_of(3, 0), 1, 0}, kNoSlot, kNoSlot, kNoSlot, kNoSlot}}, 5},
        {12, 0, "Field Provisions", {{{id_of(2, 0), 5, 0}, {id_of(2, 3), 3, 0}, {id_of(1, 1), 1, 0}, kNoSlot, kNoSlot}}, 120},
        {13, 3, "Blade Collector",
         {{{id_of(1, 0), 1, 0}, {id_of(1, 1), 1, 2}, {id_of(3, 0), 1, 0}, {id_of(11, 0), 2, 0}, {id_of(2, 1), 5, 0}}}, 15},
        {14, 4, "Blank Pages", {{kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot}}, 10},
        {15, 11, "Curio Cabinet", {{{id_of(12, 0), 1, 0}, kNoSlot, kNoSlot, kNoSlot, kNoSlot}}, 7},
    };
    auto codex_file = write_codex_file(codex);
    if (auto r = scramble(codex_file, keys, data::EncodeType::Activity); !r) return r;
    const auto mix_records = sample_itemmix_records();
    auto mix_file = itemmix_file(0x200, mix_records, keys);
    if (!mix_file) return fail(mix_file.error().full());
    std::vector<std::uint64_t> exp;
    for (std::uint64_t level = 1; level <= 20; ++level) exp.push_back(100 * level * level);


    const std::string item_strings =
        std::string(kItemStrings)
            .append(kSampleGameItemStrings)
            .append(kSampleVehicleItemStrings)
            .append(kSampleTooltipItemStrings)
            .append(kSampleCharacterItemStrings)
            .append(kSampleCardItemStrings)
            .append(kSampleQuickItemStrings)
            .append(kSampleFriendItemStrings)
            .append(kSampleBattlePassItemStrings)
            .append(kSampleMarketItemStrings)
            .append(kSampleNpcItemStrings)
            .append(kSampleShopItemStrings)
            .append(kSampleMallItemStrings)
            .append(kSampleLockerItemStrings)
            .append(kSampleWorkshopItemStrings)
            .append(kSampleProductItemStrings)
            .append(kSamplePreviewItemStrings);
    const std::string skill_strings = std::string(kSkillStrings).append(kSampleGameSkillStrings).append(kSampleVisualSkillStrings)
                                          .append(kSampleInfoSkillStrings).append(kSampleAimSkillStrings)
                                          .append(kSampleWindowSkillStrings).append(kSamplePetSkillStrings)
                                          .append(kSamplePreviewSkillStrings);
    const std::string crow_strings = std::string(kCrowStrings).append(kSampleGameCrowStrings).append(kSampleSummonCrowStrings)
                                          .append(kSampleBattleCrowStrings)
                                          .append(kSampleNpcCrowStrings).append(kSampleShopCrowStrings)
                                          .append(kSampleQuestCrowStrings)
                                          .append(kSamplePreviewCrowStrings);
    for (auto r : {write(glogic, kItemFileName, item_file), write(glogic, kItemStringTable, item_strings),
                   write(glogic, kSkillFileName, skill_file), write(glogic, kSkillStringTable, skill_strings),
                   write(glogic, kCrowFileName, crow_file), write(glogic, kCrowStringTable, crow_strings),
                   write(glogic, kCodexFileName, codex_file), write(glogic, "itemmix.ims", *mix_file),
                   write(glogic, kExpTableFileName, write_exp_table_file(exp)),
                   write(glogic, kPandoraFile, sample_pandora_settings_text()),
                   write(glogic, kBadgeFile, kSampleBadgeFile)}) {
        if (!r) return r;
    }
    // The Turkish names over the crow texts, read when the language is 1.
    const std::filesystem::path crow_tr = glogic / "lang" / "tr";
    std::filesystem::create_directories(crow_tr, ec);
    if (ec) return fail(fmt::format("{}: {}", crow_tr.string(), ec.message()));
    if (auto r = write(crow_tr, kCrowStringTable, kCrowStringsTurkish); !r) return r;
    return write_sample_quest_tables(root, keys);
}

}  // namespace vanto::sample
