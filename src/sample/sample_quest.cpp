#include "sample/sample_quest.hpp"

#include <fmt/format.h>

#include "data/encode_type.hpp"
#include "data/sfile.hpp"
#include "platform/files.hpp"
#include "rules/quest_data.hpp"
#include "sample/sample_hunt.hpp"
#include "sample/sample_npc.hpp"
#include "settings/auto_settings.hpp"

namespace vanto::sample {

namespace sample_quest_detail {

Result<std::vector<std::uint8_t>> quest_file(const rules::QuestDefinition& quest, std::uint32_t version,
                                             const data::DataKeys& keys) {
    auto bytes = rules::write_quest_file(quest, version);
    if (!bytes) return fail(bytes.error());
    // The body is stored scrambled with the Old table, as the game's tools write it.
    const auto& table = keys.encode_tables[static_cast<std::size_t>(data::EncodeType::Old)];
    if (!table) return fail("sample quests: the Old encode table is not configured");
    for (std::size_t i = data::kSerialHeaderSize; i < bytes->size(); ++i) (*bytes)[i] = (*table)[(*bytes)[i]];
    return bytes;
}

Result<void> write(const std::filesystem::path& path, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return platform::write_file_atomic(path, text);
}

Result<void> write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return platform::write_file_atomic(path, bytes);
}

Result<std::vector<std::uint8_t>> quest_file(std::string title, std::string description, std::uint32_t version,
                                             std::vector<std::uint32_t> gift_items, const data::DataKeys& keys) {
    rules::QuestDefinition quest;
    quest.title = std::move(title);
    quest.description = std::move(description);
    quest.gift_items = std::move(gift_items);
    return quest_file(quest, version, keys);
}

rules::QuestStep talk_step(std::string title, std::string text) {
    rules::QuestStep s;
    s.title = std::move(title);
    s.talk_npc = kSampleArdelClass;
    s.talk_text = std::move(text);
    return s;
}

// An item id and a skill id that the sample's tables leave out.
constexpr std::uint32_t kSampleUnlistedReward = 0x00630063;

// Wolves: three Grey Wolves, a word with Ardel, then the well; it may be given up.
rules::QuestDefinition wolves_quest() {
    rules::QuestDefinition q;
    q.title = "Wolf pack";
    q.description = "Thin out the wolves at the field's edge.";
    rules::QuestStep hunt;
    hunt.title = "The pack";
    hunt.kill_crow = kSampleGreyWolfCrow;
    hunt.kill_count = 3;
    hunt.kill_text = "Defeat three Grey Wolves";
    rules::QuestStep well;
    well.title = "The well";
    well.reach_map = kSampleFieldMapId;
    well.reach_x = kSampleWellCellX;
    well.reach_z = kSampleWellCellZ;
    well.reach_radius = 1;
    well.reach_text = "Check the well for tracks";
    q.steps = {hunt, talk_step("Report back", "Tell Ardel the wolves are gone"), well};
    q.values[rules::quest_slot::kRewardExp] = 1200;
    q.values[rules::quest_slot::kRewardGold] = 300;
    q.values[rules::quest_slot::kFlags] = rules::kQuestMayGiveUp;
    q.gift_items = {2};
    return q;
}

rules::QuestDefinition letter_quest() {
    rules::QuestDefinition q;
    q.title = "Lost Letter";
    q.description = "A letter for Ardel was found on the road.";
    q.steps = {talk_step("The letter", "Hand the letter to Ardel")};
    q.values[rules::quest_slot::kRewardGold] = 100;
    q.values[rules::quest_slot::kFlags] = rules::kQuestMayGiveUp;
    return q;
}

rules::QuestDefinition errand_quest() {
    rules::QuestDefinition q;
    q.title = "Timed Errand";
    q.description = "Ardel needs an answer before the bus leaves.";
    q.steps = {talk_step("Run", "Bring Ardel the answer")};
    q.values[rules::quest_slot::kCost] = 500;
    q.values[rules::quest_slot::kTimeLimit] = 10;
    q.values[rules::quest_slot::kNoDeath] = 1;
    q.values[rules::quest_slot::kRewardExp] = 400;
    // The sample's second item, and an item and a skill the tables do not
    // hold: the window names them "Reward item" and "Reward skill".
    q.gift_items = {2, kSampleUnlistedReward};
    q.id_list = {0x00000001, kSampleUnlistedReward};
    return q;
}

// Cave Bats: the bats of the sample town, reached through the field's east gate.
rules::QuestDefinition bats_quest() {
    rules::QuestDefinition q;
    q.title = "Cave Bats";
    q.description = "Bats from the old cave are loose in the town.";
    rules::QuestStep hunt;
    hunt.title = "The bats";
    hunt.kill_crow = kSampleCaveBatCrow;
    hunt.kill_count = 3;
    hunt.kill_text = "Defeat three Cave Bats";
    q.steps = {hunt};
    q.values[rules::quest_slot::kRewardExp] = 600;
    q.values[rules::quest_slot::kFlags] = rules::kQuestMayGiveUp;
    return q;
}

rules::QuestStep hunt_step(std::string title, std::uint32_t crow, std::uint32_t count, std::string text) {
    rules::QuestStep s;
    s.title = std::move(title);
    s.kill_crow = crow;
    s.kill_count = count;
    s.kill_text = std::move(text);
    return s;
}

rules::QuestStep well_step(std::string title, std::string text) {
    rules::QuestStep s;
    s.title = std::move(title);
    s.reach_map = kSampleFieldMapId;
    s.reach_x = kSampleWellCellX;
    s.reach_z = kSampleWellCellZ;
    s.reach_radius = 1;
    s.reach_text = std::move(text);
    return s;
}

rules::QuestDefinition longer_quest(std::string title, std::string description, std::vector<rules::QuestStep> steps,
                                    std::uint32_t exp) {
    rules::QuestDefinition q;
    q.title = std::move(title);
    q.description = std::move(description);
    q.steps = std::move(steps);
    q.values[rules::quest_slot::kRewardExp] = exp;
    q.values[rules::quest_slot::kFlags] = rules::kQuestMayGiveUp;
    return q;
}

rules::QuestDefinition howling_quest() {
    return longer_quest("Howling Nights", "Something keeps the village awake.",
                        {talk_step("The howling", "Ask Ardel about the howling"),
                         hunt_step("The hunt", kSampleGreyWolfCrow, 7, "Defeat seven Grey Wolves"),
                         talk_step("Quiet again", "Tell Ardel the nights are quiet")},
                        900);
}

rules::QuestDefinition roost_quest() {
    return longer_quest("Bat Roost", "Find where the town's bats sleep.",
                        {hunt_step("The swarm", kSampleCaveBatCrow, 4, "Defeat four Cave Bats"),
                         well_step("The roost", "Look for the roost in the well"),
                         talk_step("Tell Ardel", "Tell Ardel where the bats roost")},
                        700);
}

rules::QuestDefinition watch_quest() {
    return longer_quest("Night Watch", "Walk the rounds of the Orvane watch.",
                        {talk_step("The roster", "Ask Ardel for the watch roster"),
                         well_step("The well", "Walk the round to the well"),
                         hunt_step("Prowlers", kSampleGreyWolfCrow, 2, "Drive off two Grey Wolves"),
                         talk_step("Relieved", "Hand the watch back to Ardel")},
                        1500);
}

}  // namespace sample_quest_detail

const std::string_view kSampleQuestCrowStrings = "CN_001_001\tCave Bat\r\n";

void add_sample_quest_crows(std::vector<rules::CrowData>& crows) {
    rules::CrowData& bat = crows.emplace_back();
    bat.id = kSampleCaveBatCrow;
    bat.name_key = "CN_001_001";
    bat.kind = 2;
    bat.level = 5;
    bat.chf_file = "sample_wolf.chf";
    bat.walk_speed = 14.0f;
    bat.run_speed = 38.0f;
    bat.max_points = 80;
    bat.body_radius = 6;
}

Result<void> write_sample_quest_tables(const std::filesystem::path& root, const data::DataKeys& keys) {
    using namespace sample_quest_detail;
    const auto quest_folder = root / "data" / "glogic" / "quest";
    // Wolf Hunt gives the sample's second item (id 2).
    auto hunt = quest_file("Wolf Hunt", "The village guard asks you to bring five wolf pelts.", 1, {2}, keys);
    if (!hunt) return fail(hunt.error());
    auto wolves = quest_file(wolves_quest(), 17, keys);
    if (!wolves) return fail(wolves.error());
    auto letter = quest_file(letter_quest(), 17, keys);
    if (!letter) return fail(letter.error());
    auto errand = quest_file(errand_quest(), 17, keys);
    if (!errand) return fail(errand.error());
    auto bats = quest_file(bats_quest(), 17, keys);
    if (!bats) return fail(bats.error());
    auto howling = quest_file(howling_quest(), 17, keys);
    if (!howling) return fail(howling.error());
    auto roost = quest_file(roost_quest(), 17, keys);
    if (!roost) return fail(roost.error());
    auto watch = quest_file(watch_quest(), 17, keys);
    if (!watch) return fail(watch.error());
    const std::string list = fmt::format(
        "QUEST 1 sample_001.qst\r\nQUEST {} sample_007.qst\r\nQUEST {} sample_008.qst\r\nQUEST {} sample_009.qst\r\n"
        "QUEST {} sample_010.qst\r\nQUEST {} sample_011.qst\r\nQUEST {} sample_012.qst\r\nQUEST {} sample_013.qst\r\n",
        kSampleWolvesQuest, kSampleLetterQuest, kSampleErrandQuest, kSampleBatsQuest, kSampleHowlingQuest,
        kSampleRoostQuest, kSampleWatchQuest);
    const std::string table = fmt::format(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TEXT>\r\n"
        "  <SENTENSE Id=\"{}\"><VALUE>{}</VALUE></SENTENSE>\r\n"
        "  <SENTENSE Id=\"{}\"><VALUE>Keep the wolves away from the village.</VALUE></SENTENSE>\r\n</TEXT>\r\n",
        "QN_" + rules::quest_key(kSampleWolvesQuest), kSampleWolvesTitle, "QD_" + rules::quest_key(kSampleWolvesQuest));
    for (auto r : {write(quest_folder / "quest.lst", list), write(quest_folder / "sample_001.qst", *hunt),
                   write(quest_folder / "sample_007.qst", *wolves), write(quest_folder / "sample_008.qst", *letter),
                   write(quest_folder / "sample_009.qst", *errand), write(quest_folder / "sample_010.qst", *bats),
                   write(quest_folder / "sample_011.qst", *howling), write(quest_folder / "sample_012.qst", *roost),
                   write(quest_folder / "sample_013.qst", *watch),
                   write(root / "data" / "gui" / "queststrtable.xml", table)}) {
        if (!r) return r;
    }
    return {};
}

Result<void> write_sample_player_settings(const std::filesystem::path& root) {
    using namespace sample_quest_detail;
    const std::string hunt_section = settings::auto_section_name(settings::kAutoHuntSection, kSampleAutoCharacter);
    const std::string potion_section = settings::auto_section_name(settings::kAutoPotionSection, kSampleAutoCharacter);
    // The hunt's skills Strike and Whirl with the buff Heal in skill slot 3
    // (a start moves it to the buffs); another character's two sections with
    // a comment and a blank line, which every save keeps (without the blank
    // line); the potion's MP bar set to the mana potion.
    const std::string automation = fmt::format(
        "[{}]\r\nSkills = {}, {}, {}\r\nBuffs = \r\nAttack = 1\r\nLoot = 1\r\nStay = 0\r\nRadius = 150\r\n"
        "HP = 40, -2\r\nMP = 30, 1\r\nSP = 0, -1\r\n"
        "[Auto Rowan]\r\n; Rowan hunts from afar\r\nRadius = 200\r\n\r\n"
        "[AutoPotion Rowan]\r\nOn = 0\r\n"
        "[{}]\r\nOn = 1\r\nHP = 35, 4294967295\r\nMP = 20, {}\r\nSP = 0, 4294967295\r\n",
        hunt_section, kSampleStrikeSkill, kSampleWhirlSkill, kSampleHealSkill, potion_section, kSampleManaPotion);
    for (auto r : {write(root / "data" / "glogic" / "emoticon.ini",
                         "[FILE_INFO]\r\nDataNumber = 3\r\n"
                         "[EMOTICON_1]\r\nUsed = 1\r\nMotion = Wave\r\nId = 1\r\n"
                         "[EMOTICON_2]\r\nUsed = 1\r\nMotion = Bow\r\nId = 2\r\n"
                         "[EMOTICON_3]\r\nUsed = 0\r\nMotion = Dance\r\nId = 3\r\n"),
                   write(root / "vanto_voice.ini",
                         "channel=2\r\nlisten=1\r\nfriend=\r\ndevice=\r\nasked=0\r\nvolume=100\r\nduck=1\r\n"),
                   write(root / "vanto_chatmacro.txt",
                         "Hello!\r\n/p Party up?\r\n@Mira hi\r\nThanks!\r\n\r\n\r\n\r\n\r\n\r\n\r\n"),
                   write(root / "vanto_auto.ini", automation)}) {
        if (!r) return r;
    }
    return {};
}

}  // namespace vanto::sample
