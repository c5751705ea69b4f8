#include "rules/items.hpp"

#include <fmt/core.h>

#include "data/string_table.hpp"
#include "platform/log.hpp"
#include "rules/layout_io.hpp"
#include "rules/record_list.hpp"

namespace vanto::rules {

namespace items_detail {

const TableFile kItemFile{.name = kItemFileName,
                          .log_target = kItemsLog,
                          .when_missing = "equipment will not be drawn",
                          .own_type = data::EncodeType::Item,
                          .encode_rule = EncodeRule::by_version,
                          .enciphered = false};

template <class IO>
void addon_f(IO& io, ItemAddonF& a) {
    io.u32(a.type);
    io.f32(a.value);
}

// Our item record, version 0x4B01: every field in this order (docs/rules-tables.md).
template <class IO>
void item_fields(IO& io, ItemData& r) {
    io.u32(r.id);
    io.u32(r.item_type);
    io.u32(r.mall_flags);
    io.text(r.name_key);
    io.text(r.description_key);
    io.text(r.icon_sheet);
    io.u16(r.icon_col);
    io.u16(r.icon_row);
    io.text(r.effect_skin);
    each(io, r.wear_files, [](auto& io2, std::string& s) { io2.text(s); });
    each(io, r.left_wear_files, [](auto& io2, std::string& s) { io2.text(s); });
    io.text(r.strike_effect);
    io.text(r.target_effect);
    io.text(r.ground_effect);
    io.text(r.rebuild_option_set);
    io.text(r.pet_accessory_file);

    io.u32(r.kind);
    io.u8(r.usage);
    io.u32(r.is_equipment);
    io.u32(r.equip_kind);
    io.u32(r.hand_kind);
    io.u32(r.weapon_kind);
    io.u32(r.weapon_flags);
    io.u8(r.stance_flags);
    io.u32(r.weapon_type);
    io.u32(r.weapon_class);
    io.u32(r.ranged_kind);
    io.u32(r.ammo_kind);
    io.i32(r.attack_kind);
    io.u32(r.rank);
    io.u32(r.class_mask);
    io.u32(r.school_mask);
    io.u32(r.requirement_mask);
    io.u32(r.gen_spec);
    io.u32(r.item_class);
    io.u32(r.wear_item_id);

    io.u16(r.req_level_min);
    io.u16(r.req_level_max);
    io.u16(r.req_melee);
    io.u16(r.req_missile);
    each(io, r.req_stats, [](auto& io2, std::uint16_t& v) { io2.u16(v); });
    io.u32(r.alignment);
    io.i32(r.bound_account);
    io.u32(r.req_activity_points);
    io.u32(r.req_contribution_points);
    io.u32(r.contribution_price);

    io.u16(r.max_stack);
    io.u16(r.pile_unit);
    io.u8(r.stackable);
    io.u8(r.stack_kind);
    io.u16(r.bundle_size);
    io.u16(r.bag_width);
    io.u16(r.bag_height);

    io.u32(r.item_flags);
    io.u8(r.flag_byte);
    io.u8(r.trade_flags);
    io.u8(r.storage_flags);
    io.u8(r.rebuild_flags);
    io.u32(r.card_kind);
    io.u8(r.card_flag);
    io.u8(r.pet_card_flag);
    io.u32(r.pet_id);
    io.u16(r.extra_kind);
    io.u8(r.time_limit_kind);
    io.i64(r.lifetime);
    io.u32(r.time_value);
    io.i64(r.costume_duration);
    io.u8(r.costume_permanent);

    io.u32(r.shop_price);
    io.u32(r.buy_price);
    io.u32(r.sell_price);

    io.u32(r.damage_min);
    io.u32(r.damage_max);
    io.i16(r.defense);
    io.i16(r.hit);
    io.i16(r.avoid);
    io.u16(r.advanced_stat);
    each(io, r.resists, [](auto& io2, std::int16_t& v) { io2.i16(v); });
    each(io, r.addons, [](auto& io2, ItemAddon& a) {
        io2.u32(a.type);
        io2.i32(a.value);
    });
    each(io, r.addon_block, [](auto& io2, ItemAddonF& a) { addon_f(io2, a); });
    each(io, r.special_addons, [](auto& io2, ItemAddonF& a) { addon_f(io2, a); });
    addon_f(io, r.addon_volume);
    io.f32(r.special_ex_multiplier);
    io.u32(r.blow.type);
    io.f32(r.blow.chance);
    io.f32(r.blow.duration);
    io.f32(r.blow.value1);
    io.f32(r.blow.value2);
    io.u16(r.skill_sp_surcharge);
    io.u16(r.hand_value);
    io.u16(r.attack_range);

    io.list(r.box_items, 8, [](auto& io2, ItemBoxEntry& e) {
        io2.u32(e.item_id);
        io2.u32(e.count);
    });
    io.i32(r.choice_count);
    io.u8(r.choice_flag);
    io.list(r.random_box, 8, [](auto& io2, ItemRandomBoxEntry& e) {
        io2.u32(e.item_id);
        io2.f32(e.chance);
    });
    io.u16(r.box_default_count);

    io.flag(r.has_potion);
    io.u16(r.required_level);
    io.u32(r.potion_kind);
    io.u16(r.potion_amount);
    io.u8(r.potion_flags);
    io.u32(r.potion_cooldown);
    io.i32(r.skill_link_kind);
    io.i32(r.skill_link_id);
    io.u32(r.teleport_map);
    io.u16(r.teleport_x);
    io.u16(r.teleport_y);
    io.u32(r.use_field);

    io.optional(r.suit_data, [](auto& io2, ItemSuit& s) {
        io2.u32(s.attack1);
        io2.u32(s.attack2);
        io2.u32(s.suit_type);
    });
    io.optional(r.enchant_material, [](auto& io2, ItemEnchantMaterial& e) {
        io2.u32(e.material_class);
        io2.u32(e.enchant_kind);
        io2.u32(e.for_armour);
    });
    io.u8(r.no_risk);
    io.u16(r.seal_capacity);

    io.flag(r.vehicle_mark);
    io.u32(r.vehicle_id);
    io.optional(r.vehicle, [](auto& io2, ItemVehicle& v) {
        io2.u32(v.kind);
        io2.u32(v.parts_file_index);
    });
    io.u8(r.no_vehicle_parts);
    io.u8(r.no_part_bonus);
    io.u8(r.vehicle_part_flags);
    each(io, r.vehicle_part_addons, [](auto& io2, ItemAddonF& a) { addon_f(io2, a); });

    io.optional(r.pet_type, [](auto& io2, std::uint32_t& t) { io2.u32(t); });
    io.optional(r.pet_card, [](auto& io2, ItemPetCard& p) {
        io2.u32(p.pet_kind);
        io2.u32(p.icon_item_id);
    });
    io.u8(r.teaches_pet_skill);
    io.u32(r.pet_skill_id);

    io.u16(r.last_word);
}

// The smallest record: every fixed field, empty texts and lists, no optional blocks.
constexpr std::uint32_t kMinItemRecordSize = 672;

Result<std::vector<ItemData>> decode_items_4b01(data::SerialFile& file) {
    return read_record_list<ItemData>(file, kMaxItemRecords, kMinItemRecordSize,
                                      [](LayoutReader& io, ItemData& r) { item_fields(io, r); });
}

constexpr DecoderEntry<ItemData> kItemDecoders[] = {{kItemLayoutVersion, &decode_items_4b01}};

}  // namespace items_detail

std::span<const DecoderEntry<ItemData>> item_decoders() { return items_detail::kItemDecoders; }

void resolve_item_texts(std::vector<ItemData>& items, const data::StringTable& strings) {
    for (ItemData& item : items) {
        item.name = resolve_text(strings, item.name_key);
        item.description = resolve_text(strings, item.description_key);
    }
}

ItemTable load_item_table(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto records = load_table_records<ItemData>(root, items_detail::kItemFile, item_decoders(), keys);
    if (records.empty()) return {};
    resolve_item_texts(records, data::load_string_table(root, kItemStringTable, keys));
    ItemTable table = table_of_records(std::move(records));
    log::info(kItemsLog, "item.isf: {} items", table.size());
    return table;
}

Result<std::vector<ItemData>> read_item_records(std::vector<std::uint8_t> bytes, const data::DataKeys& keys) {
    auto file = open_table_file(std::move(bytes), items_detail::kItemFile, keys);
    if (!file) return fail(file.error());
    return decode_table_file<ItemData>(*file, items_detail::kItemFile, item_decoders());
}

std::vector<std::uint8_t> write_item_file(std::span<const ItemData> items) {
    return write_record_list<ItemData>("ITEM", kItemLayoutVersion, items,
                                       [](LayoutWriter& io, ItemData& r) { items_detail::item_fields(io, r); });
}

const ItemData* find_item_data(const ItemTable& table, std::uint32_t item_id) { return table.find(item_id); }

std::string_view item_name_of(const ItemTable& table, std::uint32_t item_id) {
    const ItemData* item = table.find(item_id);
    return item ? std::string_view(item->name) : std::string_view();
}

}  // namespace vanto::rules
