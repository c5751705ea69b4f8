#include "sample/sample_quest.hpp"

#include <fmt/format.h>

#include "data/encode_type.hpp"
#include "data/sfile.hpp"
#include "platform/files.hpp"
#include "rules/quest_data.hpp"
#include "settings/auto_settings.hpp"

namespace vanto::sample {

namespace sample_quest_detail {

Result<std::vector<std::uint8_t>> quest_file(std::string title, std::string description, std::uint32_t version,
                                             std::vector<std::uint32_t> gift_items, const data::DataKeys& keys) {
    rules::QuestDefinition quest;
    quest.title = std::move(title);
    quest.description = std::move(description);
    quest.gift_items = std::move(gift_items);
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

}  // namespace sample_quest_detail

Result<void> write_sample_quest_tables(const std::filesystem::path& root, const data::DataKeys& keys) {
    using namespace sample_quest_detail;
    const auto quest_folder = root / "data" / "glogic" / "quest";
    // Wolf Hunt gives the sample's second item (id 2).
    auto hunt = quest_file("Wolf Hunt", "The village guard asks you to bring five wolf pelts.", 1, {2}, keys);
    if (!hunt) return fail(hunt.error());
    auto wolves = quest_file("Wolf pack", "Thin out the wolves at the field's edge.", 17, {}, keys);
    if (!wolves) return fail(wolves.error());
    const std::string list = fmt::format("QUEST 1 sample_001.qst\r\nQUEST {} sample_007.qst\r\n", kSampleWolvesQuest);
    const std::string table = fmt::format(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TEXT>\r\n"
        "  <SENTENSE Id=\"{}\"><VALUE>{}</VALUE></SENTENSE>\r\n"
        "  <SENTENSE Id=\"{}\"><VALUE>Keep the wolves away from the village.</VALUE></SENTENSE>\r\n</TEXT>\r\n",
        "QN_" + rules::quest_key(kSampleWolvesQuest), kSampleWolvesTitle, "QD_" + rules::quest_key(kSampleWolvesQuest));
    for (auto r : {write(quest_folder / "quest.lst", list), write(quest_folder / "sample_001.qst", *hunt),
                   write(quest_folder / "sample_007.qst", *wolves),
                   write(root / "data" / "gui" / "queststrtable.xml", table)}) {
        if (!r) return r;
    }
    return {};
}

Result<void> write_sample_player_settings(const std::filesystem::path& root) {
    using namespace sample_quest_detail;
    const std::string hunt_section = settings::auto_section_name(settings::kAutoHuntSection, kSampleAutoCharacter);
    const std::string potion_section = settings::auto_section_name(settings::kAutoPotionSection, kSampleAutoCharacter);
    const std::string automation = fmt::format(
        "[{}]\r\nSkills = {}, {}\r\nBuffs = \r\nAttack = 1\r\nLoot = 1\r\nStay = 0\r\nRadius = 150\r\n"
        "HP = 40, -2\r\nMP = 30, 1\r\nSP = 0, -1\r\n"
        "[{}]\r\nOn = 1\r\nHP = 35, 4294967295\r\nMP = 20, 4294967295\r\nSP = 0, 4294967295\r\n",
        hunt_section, 0x00010000, 0x00010001, potion_section);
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
