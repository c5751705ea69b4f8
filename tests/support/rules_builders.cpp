#include "support/rules_builders.hpp"
#include "platform/stable_sort.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace vanto::test {

GameLogicBuilder& GameLogicBuilder::constants_text(std::string_view default_charclass) {
    logic_.constants = rules::decode_game_constants(default_charclass);
    logic_.tooltip_colors = rules::decode_tooltip_colours(logic_.constants.bracketed);
    rules::decode_class_constants(logic_.classes, logic_.constants);
    return *this;
}

GameLogicBuilder& GameLogicBuilder::tooltip_colour(std::string_view key, std::uint32_t argb) {
    logic_.tooltip_colors.colours.insert_or_assign(std::string(key), argb);
    return *this;
}

GameLogicBuilder& GameLogicBuilder::class_file(std::size_t index, std::string_view text) {
    if (logic_.classes.records.size() <= index) logic_.classes.records.resize(index + 1);
    logic_.classes.records[index] = rules::decode_class_file(text);
    return *this;
}

GameLogicBuilder& GameLogicBuilder::class_counts(std::size_t index, std::uint64_t heads, std::uint64_t hairs) {
    std::vector<std::string> head_pieces, hair_pieces;
    for (std::uint64_t i = 0; i < heads; ++i) head_pieces.push_back(fmt::format("head_{:02}.cps", i));
    for (std::uint64_t i = 0; i < hairs; ++i) hair_pieces.push_back(fmt::format("hair_{:02}.cps", i));
    return class_file(index, class_file_text(head_pieces, heads, hair_pieces, hairs));
}

GameLogicBuilder& GameLogicBuilder::keyed_text(std::string_view key, std::uint64_t index,
                                               std::vector<std::string> columns) {
    logic_.comment_table.entries[std::string(key)][index] = std::move(columns);
    return *this;
}

GameLogicBuilder& GameLogicBuilder::pandora_text(std::string_view text) {
    logic_.pandora = rules::parse_pandora_settings(text);
    return *this;
}

GameLogicBuilder& GameLogicBuilder::box_item(std::uint16_t main, std::uint16_t sub, float chance,
                                             std::int64_t price, std::uint16_t aux) {
    rules::PandoraItem item;
    item.item_id = std::uint32_t(main) | (std::uint32_t(sub) << 16);
    item.chance = chance;
    item.price = price;
    item.aux = aux;
    logic_.pandora.box_items.push_back(item);
    return *this;
}

GameLogicBuilder& GameLogicBuilder::pet_kind(std::uint32_t kind, std::string model_file, std::string name) {
    logic_.pet_kinds.insert(kind, rules::PetKind{std::move(model_file), std::move(name)});
    return *this;
}

rules::GameLogicData GameLogicBuilder::build() const {
    rules::GameLogicData out = logic_;
    platform::stable_sort(out.pandora.box_items.begin(), out.pandora.box_items.end(), [](const auto& a, const auto& b) {
        return static_cast<std::int32_t>(a.item_id) < static_cast<std::int32_t>(b.item_id);
    });
    return out;
}

void write_glogic_file(ClientRoot& root, std::string_view name, std::string_view text) {
    root.write(fmt::format("data/glogic/{}", name), text);
}

std::string class_file_text(const std::vector<std::string>& heads, std::uint64_t head_select,
                            const std::vector<std::string>& hairs, std::uint64_t hair_select) {
    return fmt::format("strHEAD_CPS {{ {} }}\ndwHEADNUM {}\ndwHEADNUM_SELECT {}\n"
                       "strHAIR_CPS {{ {} }}\ndwHAIRNUM {}\ndwHAIRNUM_SELECT {}\n",
                       fmt::join(heads, ", "), heads.size(), head_select, fmt::join(hairs, ", "), hairs.size(),
                       hair_select);
}

}  // namespace vanto::test
