#include "sample/sample_locker.hpp"

#include <algorithm>
#include <array>

#include "sample/sample_items.hpp"

namespace vanto::sample {

namespace sample_locker_detail {

constexpr std::uint8_t kLockerStorable = 0x2;  // storage_flags bit 1

// The healing and mana potions, the short sword, the tonic and the return
// scroll: what the sample bag offers and the sample locker keeps.
constexpr std::array<std::uint32_t, 5> kStoredSampleItems{0x00000002, 0x00010002, 0x00000001, 0x00030002, 0x00010031};

}  // namespace sample_locker_detail

const std::string_view kSampleLockerItemStrings =
    "IN_080_000\tStorage Open Card\r\nID_080_000\tOpens your locker wherever you stand.\r\n"
    "IN_080_001\tLocker Expansion Card\r\nID_080_001\tRents one more locker tab for 30 days.\r\n"
    "IN_080_002\tSealed Letter\r\nID_080_002\tA letter for the quest; it stays with you.\r\n"
    "IN_080_003\tOld Keepsake\r\nID_080_003\tA keepsake the locker keeps all the same.\r\n"
    "IN_080_004\tKeeper's Draught\r\nID_080_004\tDrunk straight from the locker.\r\n"
    "IN_080_005\tBell of Recall\r\nID_080_005\tRung from the locker, it calls its owner.\r\n";

void add_sample_locker_items(std::vector<rules::ItemData>& items) {
    using namespace sample_locker_detail;
    add_sample_item(items, kSampleStorageOpenCard, 19, 9, 2).storage_flags = kLockerStorable;
    add_sample_item(items, kSampleLockerExpansionCard, 18, 9, 2).storage_flags = kLockerStorable;
    add_sample_item(items, kSampleQuestLetter, 0, 9, 2);
    add_sample_item(items, kSampleLockerKeepsake, 77, 9, 2);
    add_sample_item(items, kSampleLockerDraught, 3, 9, 2).storage_flags = kLockerStorable;
    rules::ItemData& bell = add_sample_item(items, kSampleLockerBell, 0, 9, 2);
    bell.storage_flags = kLockerStorable;
    bell.use_field = 1;
    for (rules::ItemData& d : items)
        if (std::find(kStoredSampleItems.begin(), kStoredSampleItems.end(), d.id) != kStoredSampleItems.end())
            d.storage_flags |= kLockerStorable;
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> locker_in_texts() {
    return {
        {"INVEN_LOCKER_OPEN_ITEM_REQ", {"You carry a storage open card. Open your locker here?"}},
        {"PLAYINTERFACE_31", {"How much gold do you want to deposit?"}},
        {"PLAYINTERFACE_32", {"How much gold do you want to withdraw?"}},
        {"SPLIT_ITEM", {"How many do you want to split off?"}},
    };
}

}  // namespace vanto::sample
