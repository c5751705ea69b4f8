#include "social/party_rects.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "game/game_state.hpp"
#include "game/player_menu.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::social {

namespace {

struct PartyNamedRect {
    std::string_view id;
    DesignRect rect;
};

constexpr PartyNamedRect kPartyDefaults[] = {
    {"PARTY_WINDOW_RENEWAL_REGION", {4, 42, 372, 540}},
    {"PARTY_RENEWAL_INFO_TAP", {4, 24, 96, 20}},
    {"PARTY_WINDOW_MAIN_CHECK_TEXT_TITLE_POS", {20, 0, 13, 13}},
    {"PARTY_INFO_OPTION_REGION", {7, 47, 364, 62}},
    {"PARTY_INFO_MEMBER_REGION", {7, 114, 364, 445}},
    {"PARTY_INFO_ITEM_STATIC", {15, 55, 80, 15}},
    {"PARTY_INFO_MONEY_STATIC", {15, 75, 85, 15}},
    {"PARTY_INFO_ITEM_COMBO_OPEN", {65, 52, 85, 17}},
    {"PARTY_INFO_MONEY_COMBO_OPEN", {65, 72, 85, 17}},
    {"PARTY_INFO_ITEM_FILTER_COMBO_ROLLOVER", {65, 65, 85, 90}},
    {"PARTY_INFO_MONEY_COMBO_ROLLOVER", {65, 85, 85, 50}},
    {"PARTY_INFO_CHECK_BOX", {265, 54, 15, 15}},
    {"PARTY_INFO_BUFF_CHECK_BOX", {170, 54, 15, 15}},
    {"PARTY_NONPARTY_TEXT", {5, 90, 344, 409}},
    {"PARTY_INFO_BAN_BUTTON", {15, 570, 80, 18}},
    {"PARTY_INFO_DELEGATE_BUTTON", {100, 570, 80, 18}},
    {"PARTY_INFO_RELEASE_PARTY_BUTTON", {185, 570, 80, 18}},
    {"PARTY_INFO_WITHDRAW_BUTTON", {270, 570, 80, 18}},
    {"PARTY_INFO_SELECT", {0, 0, 360, 40}},
    {"PARTY_INFO_SLOT_REGION", {0, 0, 20, 40}},
    {"PARTY_INFO_SLOT_TEXT", {0, 0, 20, 40}},
    {"PARTY_INFO_SLOT_MASTER", {2, 12, 16, 16}},
    {"PARTY_INFO_OV", {130, 5, 16, 13}},
    {"PARTY_INFO_VL", {130, 5, 16, 13}},
    {"PARTY_INFO_TS", {130, 5, 16, 13}},
    {"PARTY_INFO_LEVEL_TEXT", {155, 5, 120, 13}},
    {"PARTY_INFO_NAME_TEXT", {180, 5, 120, 13}},
    {"PARTY_INFO_MAP_TEXT", {130, 23, 120, 13}},
    {"PARTY_INFO_POS_TEXT", {180, 23, 120, 13}},
    {"PARTY_INFO_ADD_BUTTON", {310, 7, 22, 22}},
    {"PARTY_INFO_VIEW_BUTTON", {337, 7, 22, 22}},
    {"PARTYDISPLAY_SLOT_BACK_HIGH", {38, 2, 120, 17}},
    {"PARTYDISPLAY_SLOT_BACK_LOW", {38, 20, 120, 17}},
    {"PARTYDISPLAY_REDLINEBOX", {0, 2, 35, 35}},
    {"PARTYDISPLAY_SLOT_HP", {39, 21, 118, 15}},
    {"PARTYDISPLAY_SLOT_PLAYER_HEALTH", {38, 21, 112, 15}},
    {"PARTYDISPLAY_SLOT_PLAYER_NAME", {58, 3, 94, 15}},
    {"PARTYDISPLAY_NUMBER_M", {5, -3, 14, 14}},
};

constexpr std::string_view kSlotPrefix = "PARTY_INFO_SLOT";
constexpr std::string_view kMemberPrefix = "PARTYDISPLAY_SLOT_MEMBER";

// A plain decimal number, a fraction allowed: digits with at most one point
// and at least one digit. Signs, exponents and spaces are not numbers here.
std::optional<float> party_decimal_number(std::string_view s) {
    bool digit = false, point = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point) point = true;
        else return std::nullopt;
    }
    if (!digit) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return static_cast<float>(v);
}

// The number after every leading repetition of the prefix.
std::optional<float> party_numbered(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    while (id.starts_with(prefix)) id.remove_prefix(prefix.size());
    return party_decimal_number(id);
}

}  // namespace

std::optional<DesignRect> party_default_rect(std::string_view id) {
    for (const PartyNamedRect& n : kPartyDefaults)
        if (n.id == id) return n.rect;
    if (id.size() < 15) return std::nullopt;
    if (const auto n = party_numbered(id, kSlotPrefix)) return DesignRect{9, 130 + 55 * *n, 306, 49};
    if (const auto n = party_numbered(id, kMemberPrefix)) return DesignRect{0, 37 * *n, 135, 35};
    if (id.starts_with("PARTYDISPLAY_SLOT_SCHOOL")) return DesignRect{40, 3, 18, 13};
    if (id.starts_with("PARTYDISPLAY_SLOT_CLASS")) return DesignRect{0, 2, 35, 35};
    if (id.starts_with("PARTY_SLOT_CLASS")) return DesignRect{25, 0, 100, 40};
    return std::nullopt;
}

DesignRect party_control_rect(const ui::UiConfig& config, std::string_view id) {
    if (const auto it = config.find(id); it != config.end()) {
        const ui::UiRect& r = it->second.rect;
        if (r.width > 0 || r.height > 0) return {r.left, r.top, r.width, r.height};
    }
    return party_default_rect(id).value_or(DesignRect{});
}

void draw_cfg_image(ui::UiDrawList& list, const ui::UiConfig& config, std::string_view id, const ui::UiRect& rect,
                    std::uint32_t colour) {
    const auto it = config.find(id);
    if (it == config.end() || it->second.texture.empty()) return;
    const std::string& texture = it->second.texture;
    constexpr std::string_view short_name = "outgui_char.dds";
    const bool renamed = texture.size() == short_name.size() &&
                         std::equal(texture.begin(), texture.end(), short_name.begin(), [](char a, char b) {
                             return std::tolower(static_cast<unsigned char>(a)) == b;
                         });
    ui::push_sprite_quad(list, renamed ? std::string_view("outgui_character.dds") : std::string_view(texture), rect,
                         it->second.texture_rect, colour);
}

bool party_member_addable(const game::GameState& state, const PartyState& party, std::size_t index) {
    if (index >= std::min(party.members.size(), kPartyShownMembers)) return false;
    const PartyMember& m = party.members[index];
    if (m.character_id == state.own_id) return false;
    const game::FriendList* friends = state.services.find<game::FriendList>();
    return !friends || !friends->is_friend(state, m.name);
}

ui::UiRect label_value_rect(const ui::UiRect& row, float label_width) {
    return ui::xywh(row.left + label_width, row.top, std::max(row.width - label_width, 0.0f), row.height);
}

void draw_label_value_text(ui::UiDrawList& list, ui::FontCell& fonts, std::uint32_t point_size, const ui::UiRect& row,
                           std::string_view label, std::string_view value, std::uint32_t value_colour) {
    const std::size_t style = ui::game_text_style(fonts, point_size);
    float w = 0;
    {
        auto held = fonts.hold();
        w = static_cast<float>(ui::measure_ui_text(*held, style, label).width);
    }
    ui::push_text_vcentered(list, fonts, point_size, row, 0xFFFFFFFFu, label);
    ui::push_text_vcentered(list, fonts, point_size, label_value_rect(row, w), value_colour, value);
}

}  // namespace vanto::social
