#include "sample/sample_battle_pass.hpp"

#include <fmt/format.h>

#include "sample/sample_items.hpp"

namespace vanto::sample {

const std::string_view kSampleBattlePassItemStrings =
    "IN_071_000\tBattle Pass Key\r\nID_071_000\tActivates the 15-day Battle Pass of the season.\r\n";

void add_sample_battle_pass_items(std::vector<rules::ItemData>& items) {
    add_sample_item(items, kSampleBattlePassKey, 86, 9, 2);
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> bonus_time_in_texts() {
    return {{"BONUS_TIME_MESSAGE", {"Exp: %.2f Item: %.2f"}}};
}

std::string bonus_time_controls(std::string_view back, std::string_view fill) {
    const auto control = [](std::string_view id, int x, int y, int w, int h, std::string_view texture) {
        return fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\"><WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>"
                           "<WINDOW_ALIGN X=\"LEFT\" Y=\"TOP\"/><TEXTURE SizeX=\"64\" SizeY=\"8\">{}</TEXTURE>"
                           "<TEXTURE_POS X=\"0\" Y=\"0\" W=\"64\" H=\"8\"/></CONTROL>\n",
                           id, x, y, w, h, texture);
    };
    return control("BONUSTIME_CHARGE_IMAGE", 0, 0, 111, 19, back) +
           control("BONUSTIME_CHARGE_OVERIMAGE", 3, 2, 105, 15, fill);
}

}  // namespace vanto::sample
