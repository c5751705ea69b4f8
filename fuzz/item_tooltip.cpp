// libFuzzer target for the item tooltip: an item instance (read as the wire
// record it arrives as), an item record, game texts with printf directives,
// "BLOW" and "ITEMVAR" comment rows and colour keys, all from the input, with
// the items feature's information block in the composer; then the tooltip is
// composed, measured and drawn at three scales. Nothing may fault, the what-if
// equipment must be cleared again, and a drawn panel must keep its sizes
// finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "rules/constants.hpp"
#include "rules/logic.hpp"
#include "ui/font.hpp"

namespace vanto::fuzz_item_tooltip {

namespace {

class Bytes {
public:
    explicit Bytes(std::string_view data) : data_(data) {}
    template <class T>
    T get() {
        T v{};
        const std::size_t n = std::min(sizeof v, data_.size());
        std::memcpy(&v, data_.data(), n);
        data_.remove_prefix(n);
        return v;
    }
    std::string_view rest() const { return data_; }
    void skip(std::size_t n) { data_.remove_prefix(std::min(n, data_.size())); }

private:
    std::string_view data_;
};

// The text before the next separator byte, or the rest.
std::string_view cut(std::string_view& text, char separator) {
    const std::size_t at = text.find(separator);
    const std::string_view head = text.substr(0, at);
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    return head;
}

constexpr const char* kTextKeys[] = {
    "ACADEMY_NAME", "ITEM_ALL_CLASS", "ITEM_SHOP_SEARCH_CLASS", "BASIC_SEX", "ITEM_ADVANCED_INFO_CONDITION",
    "ITEM_ADVANCED_INFO_CONDITION_STATS", "ITEM_ADDON_INFO", "ITEM_ADVANCED_INFO_SPECIAL_ADD",
    "ITEM_ADVANCED_INFO_SPECIAL_EX", "ITEM_ADVANCED_INFO_SPECIAL_ADD_VOL", "ITEM_ADVANCED_INFO_ABNORMAL",
    "ITEM_RANDOM_OPTION", "DES_STATE_BLOW_NUMB_KN", "DES_STATE_BLOW_STUN_KN", "DES_STATE_BLOW_STONE_KN",
    "DES_STATE_BLOW_BURN_KN", "DES_STATE_BLOW_FROZEN_KN", "DES_STATE_BLOW_MAD_KN", "DES_STATE_BLOW_POISON_KN",
    "DES_STATE_BLOW_CURSE_KN", "ITEM_INFO_TRADE_KN", "ITEM_INFO_GM_GEN", "ITEM_BASIC_INFO", "ITEM_REFORM_SHOW",
    "INFO_BOX_CONTENTS_BUTTON_TEXT", "ITEM_BASIC_RANDOM_STAT_PREVIEW", "ITEM_EXPIRE_DATE", "ITEM_ADVANCED_INFO",
    "ITEM_BASIC_TIME", "ITEM_TURN_INFO", "ITEM_CALL_MAP", "ITEM_TELEPORT_MAP", "WEAR_ITEM", "POINT_CARD_POINT_VOLUME",
    "ITEMSUIT", "ITEMTYPE", "ITEMDRUG", "ITEMATTACK"};

// The items feature's entry of the composer: the information block.
struct InfoLines final : vanto::inven::ItemBasicLines {
    vanto::inven::TooltipSection build_item_basic_lines(const vanto::game::GameState& state,
                                                        const vanto::rules::ItemData& item,
                                                        const vanto::net::ItemRecord& instance, bool viewing_equipped,
                                                        const vanto::inven::TooltipUi& ui) const override {
        return vanto::inven::build_item_info_lines(state, ui, item, instance, viewing_equipped);
    }
};

struct Stats final : vanto::inven::CharacterStatEntries {
    std::vector<std::int64_t> character_stat_entries(const vanto::game::GameState& state) const override {
        std::vector<std::int64_t> v(21, 0);
        if (state.inventory.what_if) v[static_cast<std::size_t>(state.inventory.what_if->slot) % 21] = 1;
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    fuzz::quiet_with_sample_keys();
    static ui::FontCell fonts{ui::FontSystem{}};
    Bytes in(std::string_view(reinterpret_cast<const char*>(data), size));

    std::array<std::uint8_t, net::kBagRecordSize> record_bytes{};
    std::memcpy(record_bytes.data(), in.rest().data(), std::min(in.rest().size(), record_bytes.size()));
    in.skip(record_bytes.size());
    const auto record = net::read_item_record(record_bytes, net::kBagRecordSize);
    if (!record) std::abort();

    rules::GameLogicData logic;
    rules::ItemData item;
    item.id = record->item_id;
    item.item_type = in.get<std::uint32_t>();
    item.is_equipment = in.get<std::uint32_t>();
    item.equip_kind = in.get<std::uint32_t>();
    item.rank = in.get<std::uint32_t>();
    item.class_mask = in.get<std::uint32_t>();
    item.school_mask = in.get<std::uint32_t>();
    item.req_level_min = in.get<std::uint16_t>();
    item.req_level_max = in.get<std::uint16_t>();
    for (auto& s : item.req_stats) s = in.get<std::uint16_t>();
    for (auto& a : item.addons) a = {in.get<std::uint32_t>(), in.get<std::int32_t>()};
    for (auto& a : item.special_addons) a = {in.get<std::uint32_t>(), in.get<float>()};
    item.addon_volume = {in.get<std::uint32_t>(), in.get<float>()};
    item.special_ex_multiplier = in.get<float>();
    for (auto& r : item.resists) r = in.get<std::int16_t>();
    item.item_flags = in.get<std::uint32_t>();
    item.blow = {in.get<std::uint32_t>(), in.get<float>(), in.get<float>(), in.get<float>(), in.get<float>()};
    item.shop_price = in.get<std::uint32_t>();
    item.req_activity_points = in.get<std::uint32_t>();
    item.req_contribution_points = in.get<std::uint32_t>();
    item.time_limit_kind = in.get<std::uint8_t>();
    item.lifetime = in.get<std::int64_t>();
    item.extra_kind = in.get<std::uint16_t>();
    item.choice_count = in.get<std::int32_t>();
    item.choice_flag = in.get<std::uint8_t>();
    const std::uint8_t boxes = in.get<std::uint8_t>() % 24;
    for (std::uint8_t i = 0; i < boxes; ++i) item.box_items.push_back({in.get<std::uint32_t>(), in.get<std::uint32_t>()});
    const std::uint8_t randoms = in.get<std::uint8_t>() % 24;
    for (std::uint8_t i = 0; i < randoms; ++i) item.random_box.push_back({in.get<std::uint32_t>(), in.get<float>()});
    const std::uint8_t colours = in.get<std::uint8_t>() % (rules::kTooltipColourKeys.size() + 1);
    for (std::uint8_t i = 0; i < colours; ++i)
        logic.tooltip_colors.colours[std::string(rules::kTooltipColourKeys[i])] = in.get<std::uint32_t>();
    const std::int32_t brightness = in.get<std::int32_t>();
    logic.constants.player_kill_grades.push_back({in.get<std::int32_t>(), 0, in.get<float>(), 0, ""});
    for (auto& g : logic.constants.resistance_grades) g = {in.get<std::uint8_t>(), in.get<std::int32_t>()};
    // The information block's inputs: the weapon and its costume flag, the
    // combat values, the suit and consumable data (present by the bits of one
    // byte), the pile and the enchant grade constants.
    item.attack_kind = in.get<std::int32_t>();
    item.flag_byte = in.get<std::uint8_t>();
    item.damage_min = in.get<std::uint32_t>();
    item.damage_max = in.get<std::uint32_t>();
    item.defense = in.get<std::int16_t>();
    const std::uint8_t present = in.get<std::uint8_t>();
    const rules::ItemSuit suit{in.get<std::uint32_t>(), in.get<std::uint32_t>(), in.get<std::uint32_t>()};
    if (present & 1) item.suit_data = suit;
    item.has_potion = (present & 2) != 0;
    item.potion_kind = in.get<std::uint32_t>();
    item.potion_amount = in.get<std::uint16_t>();
    item.potion_flags = in.get<std::uint8_t>();
    item.max_stack = in.get<std::uint16_t>();
    item.stackable = in.get<std::uint8_t>();
    item.stack_kind = in.get<std::uint8_t>();
    logic.constants.damage_grade = in.get<std::uint32_t>();
    logic.constants.defense_grade = in.get<std::uint32_t>();
    logic.constants.grade_max = in.get<std::uint8_t>();

    std::string_view text = in.rest();
    item.name = cut(text, '\0');
    item.description = cut(text, '\0');
    item.rebuild_option_set = cut(text, '\0');
    // Box entries with an odd id are known items; the costume too.
    for (const auto& e : item.box_items)
        if (e.item_id % 2 == 1) logic.items.insert(e.item_id, rules::ItemData{.id = e.item_id, .name = "box"});
    for (const auto& e : item.random_box)
        if (e.item_id % 2 == 1) logic.items.insert(e.item_id, rules::ItemData{.id = e.item_id, .name = "rnd"});
    if (record->costume_id != net::kNoItem && record->costume_id != record->item_id) {
        rules::ItemData costume = item;
        costume.id = record->costume_id;
        costume.item_flags |= 0x10;
        logic.items.insert(costume.id, costume);
    }
    logic.items.insert(item.id, item);
    for (const char* row : {"BLOW", "ITEMVAR"}) {
        std::string_view columns = cut(text, '\0');
        auto& entry = logic.comment_table.entries[row][item.blow.type];
        while (!columns.empty()) entry.emplace_back(cut(columns, '\x01'));
        logic.comment_table.entries[row][item.special_addons[0].type] = entry;
    }
    data::GameTextTable texts;
    for (const char* key : kTextKeys) {
        std::string_view values = cut(text, '\0');
        auto& list = texts.entries[key];
        while (!values.empty() && list.size() < 32) list.emplace_back(cut(values, '\x01'));
    }

    auto state = std::make_unique<game::GameState>();
    state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
    state->own_info = std::make_unique<net::JoinRecord>();
    state->own_info->class_bits = record->serial & 0xFFFF;
    state->own_info->activity_points = static_cast<std::uint32_t>(record->serial >> 16);
    state->status.brightness = static_cast<std::uint32_t>(brightness);
    state->inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
    state->inventory.equip_slots[record->serial % game::kEquipSlots] = *record;
    Stats stats;
    state->services.offer<inven::CharacterStatEntries>(&stats, "fuzz");
    InfoLines info;
    state->services.offer<inven::ItemBasicLines>(&info, "fuzz");
    const inven::TooltipUi ui{&texts, &texts, nullptr, &fonts};

    const auto tip = inven::build_item_tooltip(*state, ui, *record, (record->count & 1) != 0);
    // The item is in the table, but the empty-slot id never has a tooltip.
    if (record->item_id == net::kNoItem) {
        if (tip) std::abort();
        return 0;
    }
    if (!tip) std::abort();
    if (state->inventory.what_if) std::abort();
    ui::UiDrawList cmds;
    inven::TooltipLayout layout;
    for (const float scale : {0.5f, 1.0f, 2.0f}) {
        const inven::TooltipSize s = inven::measure_item_tooltip(*tip, fonts, scale, layout);
        if (!std::isfinite(s.width) || !std::isfinite(s.height) || s.width <= 0 || s.height <= 0) std::abort();
        cmds.clear();
        inven::draw_item_tooltip(*tip, *state, ui, cmds, 5, 5, scale, s.width, layout);
    }
    return 0;
}

}  // namespace vanto::fuzz_item_tooltip
