#include "sample/sample_hunt.hpp"

#include <fmt/core.h>

namespace vanto::sample {

namespace {
rules::ItemData& potion(std::vector<rules::ItemData>& items, std::uint32_t id, std::uint32_t kind,
                        std::uint16_t amount, std::uint8_t flags, std::uint32_t cooldown) {
    rules::ItemData& d = items.emplace_back();
    const auto main = static_cast<std::uint16_t>(id & 0xFFFFu);
    const auto sub = static_cast<std::uint16_t>(id >> 16);
    d.id = id;
    d.item_type = 2;
    d.name_key = fmt::format("IN_{:03}_{:03}", main, sub);
    d.description_key = fmt::format("ID_{:03}_{:03}", main, sub);
    d.icon_sheet = "item_icon_sample.png";
    d.icon_col = sub;
    d.icon_row = main;
    d.has_potion = true;
    d.required_level = 1;
    d.potion_kind = kind;
    d.potion_amount = amount;
    d.potion_flags = flags;
    d.potion_cooldown = cooldown;
    d.max_stack = 100;
    d.stackable = 1;
    d.shop_price = 12;
    return d;
}
}  // namespace

void add_sample_hunt_items(std::vector<rules::ItemData>& items) {
    // Piles to 20: the locker's 17 and the bag's 3 make one full stack.
    potion(items, kSampleManaPotion, 2, 10, 1, 3).max_stack = 20;
    potion(items, kSampleStaminaPotion, 3, 40, 0, 2);
}

}  // namespace vanto::sample
