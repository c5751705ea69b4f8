#include "sample/sample_trade.hpp"

#include <fmt/format.h>

namespace vanto::sample {

namespace sample_trade_detail {

rules::ItemData& trade_item(std::vector<rules::ItemData>& items, std::uint32_t id, std::uint32_t type,
                            std::uint8_t trade_flags) {
    rules::ItemData& d = items.emplace_back();
    d.id = id;
    d.name_key = fmt::format("IN_{:03}_{:03}", id & 0xFFFF, id >> 16);
    d.description_key = fmt::format("ID_{:03}_{:03}", id & 0xFFFF, id >> 16);
    d.icon_sheet = "item_icon_sample.png";
    d.icon_col = static_cast<std::uint16_t>(id >> 16);
    d.icon_row = 3;
    d.item_type = type;
    d.trade_flags = trade_flags;
    d.max_stack = 1;
    return d;
}

}  // namespace sample_trade_detail

void add_sample_trade_items(std::vector<rules::ItemData>& items) {
    using sample_trade_detail::trade_item;
    rules::ItemData& chest = trade_item(items, kSampleTradeChest, 3, 0x3);
    chest.bag_width = 2;
    chest.bag_height = 2;
    trade_item(items, kSampleTradeBadge, 77, 0);
    trade_item(items, kSampleTradeBound, 45, 0x2);
    trade_item(items, kSampleTradePetCard, 35, 0x2);
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> trade_in_texts() {
    return {
        {"CONFT_MODAL_TITLE", {"Duel challenge", "Duel request"}},
        {"CONFLICT_QUESTION", {"Challenge %s to a duel?"}},
        {"CONFLICT_ONE_QUESTION_TAR", {"%s challenges you to a duel. Accept?"}},
        {"CONFT_MODAL_CONDITION", {"Keep the range", "Range", "Handicap"}},
        {"UNLIMITED", {"No limit"}},
    };
}

std::vector<TouchControl> duel_modal_controls() {
    return {
        {"MODAL_WINDOW_TITLE_LEFT", 0, 0, 7, 18, "outer_band.tga"},
        {"MODAL_WINDOW_TITLE_MID", 0, 0, 16, 18, "outer_band.tga"},
        {"MODAL_WINDOW_TITLE_RIGHT", 0, 0, 7, 18, "outer_band.tga"},
        {"MODAL_WINDOW_BODY_LEFT", 0, 0, 7, 16, "login_frame.tga"},
        {"MODAL_WINDOW_BODY_UP", 0, 0, 16, 7, "login_frame.tga"},
        {"MODAL_WINDOW_BODY_MAIN", 0, 0, 16, 16, "outer_panel.tga"},
        {"MODAL_WINDOW_BODY_DOWN", 0, 0, 16, 7, "login_frame.tga"},
        {"MODAL_WINDOW_BODY_RIGHT", 0, 0, 7, 16, "login_frame.tga"},
        {"CONFT_MODAL_RANGELIMIT", 0, 0, 11, 11, "login_frame.tga"},
        {"CONFT_MODAL_RANGELIMIT_F", 0, 0, 11, 11, "sample_pressed.tga"},
    };
}

}  // namespace vanto::sample
