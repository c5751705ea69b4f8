#include "sample/sample_preview_items.hpp"

#include "sample/file_out.hpp"
#include "sample/sample_items.hpp"
#include "sample/sample_npc.hpp"
#include "sample/sample_quick.hpp"

namespace vanto::sample {

const std::string_view kSamplePreviewItemStrings =
    "IN_147_000\tCeremonial Lantern of the Orvane Campus Night Watch\r\n"
    "ID_147_000\tCarried on the campus walls after dark.\r\n"
    "IN_147_001\tCampus Pebble\r\n"
    "ID_147_001\tSmooth stones from the campus fountain.\r\n"
    "IN_147_002\tEnchant Card\r\n"
    "ID_147_002\tOpens the enchant forge.\r\n";

void add_sample_preview_items(std::vector<rules::ItemData>& items) {
    add_sample_item(items, kSampleLongNamedItem, 0, 6, 2);
    rules::ItemData& pebbles = add_sample_item(items, kSamplePebbles, 0, 7, 3);
    pebbles.max_stack = 999;
    pebbles.stackable = 1;
    rules::ItemData& enchant = add_sample_item(items, kSampleEnchantCard, 6, 4, 4);
    enchant.card_kind = 1;
    enchant.card_flag = 1;
    for (rules::ItemData& item : items)
        if (item.id == kSampleWolfCard) {
            item.pet_card_flag = 1;
            item.pet_id = 1;  // the pet table's first kind
        }
    // The mall offers every item that has an icon.
    for (rules::ItemData& item : items)
        if (!item.icon_sheet.empty()) item.mall_flags = 1;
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
