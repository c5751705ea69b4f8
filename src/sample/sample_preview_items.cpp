#include "sample/sample_preview_items.hpp"

#include <fmt/format.h>

#include "sample/file_out.hpp"
#include "sample/sample_info.hpp"
#include "sample/sample_items.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_quick.hpp"
#include "sample/sample_skill_window.hpp"

namespace vanto::sample {

const std::string_view kSamplePreviewItemStrings =
    "IN_147_000\tCeremonial Lantern of the Orvane Campus Night Watch\r\n"
    "ID_147_000\tCarried on the campus walls after dark.\r\n"
    "IN_147_001\tCampus Pebble\r\n"
    "ID_147_001\tSmooth stones from the campus fountain.\r\n"
    "IN_147_002\tEnchant Card\r\n"
    "ID_147_002\tOpens the enchant forge.\r\n"
    "IN_005_000\tMountain Herbs\r\nID_005_000\tA bundle of bitter herbs.\r\n"
    "IN_175_001\tTraveller's Journal\r\nID_175_001\tNotes from the road to Orvane.\r\n"
    "IN_119_002\tBrass Compass\r\nID_119_002\tIts needle points to the campus.\r\n";

void add_sample_preview_items(std::vector<rules::ItemData>& items) {
    add_sample_item(items, kSampleLongNamedItem, 0, 6, 2);
    rules::ItemData& pebbles = add_sample_item(items, kSamplePebbles, 0, 7, 3);
    pebbles.max_stack = 999;
    pebbles.stackable = 1;
    rules::ItemData& enchant = add_sample_item(items, kSampleEnchantCard, 6, 4, 4);
    enchant.card_kind = 1;
    enchant.card_flag = 1;
    rules::ItemData& herbs = add_sample_item(items, kSampleHerbs, 0, 3, 4);
    herbs.max_stack = 100;
    herbs.stackable = 1;
    add_sample_item(items, kSampleJournal, 0, 5, 4);
    add_sample_item(items, kSampleCompass, 0, 6, 4);
    for (rules::ItemData& item : items)
        if (item.id == kSampleWolfCard) {
            item.pet_card_flag = 1;
            item.pet_id = 1;  // the pet table's first kind
        }
    // The mall offers every item that has an icon.
    for (rules::ItemData& item : items)
        if (!item.icon_sheet.empty()) item.mall_flags = 1;
}

const std::string_view kSamplePreviewSkillStrings =
    "SN_012_000\tWard\r\nSD_012_000\tA shield of will against one blow.\r\n"
    "SN_012_001\tBulwark\r\nSD_012_001\tStands firm for the party.\r\n"
    "SN_012_002\tStandfast\r\nSD_012_002\tCannot be pushed back. Always on.\r\n";

void add_sample_preview_skills(std::vector<rules::SkillData>& skills) {
    for (const std::uint32_t id : {kSampleWardSkill, kSampleBulwarkSkill, kSampleStandfastSkill}) {
        // The sheet's rows end before the group's number.
        rules::SkillData& s = add_named_sample_skill(skills, id, 5, 3);
        s.passive = id == kSampleStandfastSkill ? 1 : 0;
        for (std::size_t l = 0; l < rules::kSkillLevels; ++l) {
            s.levels[l].cooldown = 5.0f;
            s.levels[l].range = 20;
            s.levels[l].sp_cost = static_cast<std::uint16_t>(4 + l);
            s.learn[l].level = static_cast<std::uint32_t>(1 + 4 * l);
        }
    }
}

const std::string_view kSamplePreviewCrowStrings = "CN_002_032\tTerminal Warden\r\n";

void add_sample_preview_crows(std::vector<rules::CrowData>& crows) {
    add_sample_npc_crow(crows, kSampleBusTerminalClass, "CN_002_032").talk_file = std::string(kSampleBusTerminalTalk);
}

Result<void> write_sample_preview_files(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto talk = npc_talk_bytes(sample_ardel_talk(), keys);
    if (!talk) return fail(talk.error());
    return write_under(root, "data/glogic/npctalk/" + std::string(kSampleBusTerminalTalk), *talk);
}

}  // namespace vanto::sample
