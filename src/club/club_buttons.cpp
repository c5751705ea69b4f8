#include "club/club_buttons.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::club {

namespace club_buttons_detail {

struct LabelRow {
    ClubButton button;
    std::string_view key;
    std::size_t index;
    std::string_view builtin;
};

constexpr LabelRow kLabels[] = {
    {ClubButton::tab_notice, "CLUB_BUTTON", 8, "Notice"},
    {ClubButton::tab_members, "CLUB_BUTTON", 7, "Member"},
    {ClubButton::tab_alliance, "CLUB_BUTTON", 9, "Alliance"},
    {ClubButton::tab_hostile, "CLUB_BUTTON", 13, "Hostile"},
    {ClubButton::dismiss, "CLUB_BUTTON", 1, "Dismiss"},
    {ClubButton::modification, "CLUB_BUTTON", 2, "Modification"},
    {ClubButton::amend_username, "CLUB_BUTTON", 4, "Amend username"},
    {ClubButton::compose, "CLUB_BUTTON", 10, "Compose"},
    {ClubButton::notice_ok, "PRIVATE_MARKET_MAKE_BUTTON", 0, "OK"},
    {ClubButton::notice_cancel, "PRIVATE_MARKET_MAKE_BUTTON", 1, "Cancel"},
    {ClubButton::notice_disband, "CLUB_BUTTON", 12, "Disband"},
    {ClubButton::member_expel, "CLUB_BUTTON", 0, "Expel"},
    {ClubButton::member_withdraw, "CLUB_BUTTON", 6, "Withdraw"},
    {ClubButton::hand_over, "CLUB_BUTTON", 16, "ChGL"},
    {ClubButton::sub_master, "CLUB_BUTTON", 11, "Sub Master"},
    {ClubButton::alliance_expel, "CLUB_BUTTON", 0, "Expel"},
    {ClubButton::alliance_withdraw, "CLUB_BUTTON", 6, "Withdraw"},
    {ClubButton::alliance_dismiss, "CLUB_BUTTON", 1, "Dismiss"},
    {ClubButton::terminate, "CLUB_BUTTON", 14, "Terminate"},
    {ClubButton::surrender, "CLUB_BUTTON", 15, "Surrender"},
};

constexpr float kActionGap = 5.0f;
constexpr float kActionRowUnits = 279.0f;
constexpr float kTouchActionMax = 220.0f;
constexpr float kTouchActionGap = 8.0f;

// At most four action buttons stand in the bar (Compose kept ahead of the
// notice editor's three): held in place, so building the bar takes no heap call.
struct ActionRow {
    std::array<ClubActionWidth, 4> items{};
    std::size_t size = 0;
    ActionRow() = default;
    ActionRow(std::initializer_list<ClubActionWidth> list) {
        for (const ClubActionWidth& a : list) items[size++] = a;
    }
    std::span<ClubActionWidth> span() { return {items.data(), size}; }
    void push_front(ClubActionWidth a) {
        for (std::size_t i = size; i > 0; --i) items[i] = items[i - 1];
        items[0] = a;
        ++size;
    }
};

ActionRow page_actions(const ClubState& club, std::uint32_t own) {
    const ClubInfo& info = club.info;
    const bool master = is_club_master(info, own);
    const auto power = [&](std::uint32_t bit) {
        auto it = info.members.find(own);
        return master || (it != info.members.end() && (it->second.powers & bit) != 0);
    };
    using B = ClubButton;
    switch (club.page) {
        case ClubPage::notice:
            if (!power(kPowerNotice)) return {};
            if (club.notice_editing) return {{B::notice_ok, 50}, {B::notice_cancel, 50}, {B::notice_disband, 70}};
            return {{B::compose, 50}};
        case ClubPage::members:
            if (master) return {{B::hand_over, 50}, {B::member_expel, 50}, {B::sub_master, 120}};
            if (power(kPowerExpel)) return {{B::member_withdraw, 50}, {B::member_expel, 50}};
            return {{B::member_withdraw, 50}};
        case ClubPage::alliance:
            if (info.club_id == 0) return {};
            if (info.alliance_id == info.club_id) return {{B::alliance_expel, 50}, {B::alliance_dismiss, 50}};
            if (info.alliance_id != 0 && master) return {{B::alliance_withdraw, 50}};
            return {};
        case ClubPage::hostile:
            if (master) return {{B::terminate, 50}, {B::surrender, 50}};
            return {};
    }
    return {};
}

}  // namespace club_buttons_detail

std::string club_button_label(const ClubState& club, const data::GameTextTable* texts, ClubButton button) {
    using namespace club_buttons_detail;
    if (button == ClubButton::close) return "X";
    if (button == ClubButton::dismiss && dissolution_scheduled(club.info))
        return ui::ui_text_or(texts, "CLUB_BUTTON", 5, "Cancel Dismission");
    for (const LabelRow& row : kLabels)
        if (row.button == button) return ui::ui_text_or(texts, row.key, row.index, row.builtin);
    return {};
}

namespace club_buttons_detail {

// Pointer layout: each width grows to its measured label plus 12 units, then
// the first four shrink in proportion when the bar is too narrow for them.
void measure_actions(const ClubState& club, const ClubButtonView& view, const ClubWindowLayout& layout,
                     std::span<ClubActionWidth> buttons) {
    if (layout.touch) return;
    if (view.fonts) {
        const std::size_t style = ui::game_text_style(*view.fonts, layout.text_size);
        for (ClubActionWidth& b : buttons) {
            const std::string label = club_button_label(club, view.texts, b.button);
            float measured = 0;
            {
                auto fonts = view.fonts->hold();
                measured = static_cast<float>(ui::measure_ui_text(*fonts, style, label).width);
            }
            b.width = std::max(b.width, measured / layout.scale + 12.0f);
        }
    }
    float sum = 0;
    const std::size_t n = std::min<std::size_t>(buttons.size(), 4);
    for (std::size_t i = 0; i < n; ++i) sum += buttons[i].width + kActionGap;
    if (sum > kActionRowUnits)
        for (std::size_t i = 0; i < n; ++i) buttons[i].width = std::floor(buttons[i].width * kActionRowUnits / sum);
}

// The buttons from `first` on, placed in the bar, appended to `out`.
void place_actions(const ClubWindowLayout& layout, std::span<const ClubActionWidth> buttons, std::size_t first,
                   std::vector<ClubButtonRect>& out) {
    const ui::UiRect& bar = layout.action_bar;
    if (layout.touch) {
        const float n = static_cast<float>(buttons.size());
        const float f = std::min(kTouchActionMax, (bar.width - kTouchActionGap * (n - 1.0f)) / n);
        for (std::size_t i = first; i < buttons.size(); ++i)
            out.push_back({buttons[i].button, ui::xywh(bar.left + static_cast<float>(i) * (f + kTouchActionGap), bar.top, f,
                                                       bar.height)});
        return;
    }
    float x = kActionGap;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i >= first)
            out.push_back({buttons[i].button, ui::xywh(layout.window.left + x * layout.scale, bar.top,
                                                       buttons[i].width * layout.scale, bar.height)});
        x += buttons[i].width + kActionGap;
    }
}

}  // namespace club_buttons_detail

std::vector<ClubActionWidth> measure_club_action_buttons(const ClubState& club, const ClubButtonView& view,
                                                         const ClubWindowLayout& layout,
                                                         std::vector<ClubActionWidth> buttons) {
    club_buttons_detail::measure_actions(club, view, layout, buttons);
    return buttons;
}

std::vector<ClubButtonRect> place_club_action_buttons(const ClubWindowLayout& layout,
                                                      const std::vector<ClubActionWidth>& buttons) {
    std::vector<ClubButtonRect> out;
    out.reserve(buttons.size());
    club_buttons_detail::place_actions(layout, buttons, 0, out);
    return out;
}

void club_window_buttons(const ClubState& club, const ClubButtonView& view, const ClubWindowLayout& layout,
                         std::vector<ClubButtonRect>& out) {
    using namespace club_buttons_detail;
    out.clear();
    const ClubInfo& info = club.info;
    const bool master = is_club_master(info, view.own_char_id);
    out.push_back({ClubButton::close, layout.close_button});
    if (master) out.push_back({ClubButton::dismiss, layout.dismiss_button});
    if (has_club_power(info, view.own_char_id, kPowerBadge))
        out.push_back({ClubButton::modification, layout.modification_button});
    if (info.club_id != 0) out.push_back({ClubButton::amend_username, layout.amend_button});
    for (std::uint8_t t = 0; t < 4; ++t) {
        if (t == 3 && !view.club_battle) break;
        out.push_back({static_cast<ClubButton>(t), layout.tabs[t]});
    }
    ActionRow actions = page_actions(club, view.own_char_id);
    // Editing the notice in the pointer window keeps OK where Compose's
    // neighbour stood: the row is laid out with Compose, which is then dropped.
    const bool keep_place = !layout.touch && club.page == ClubPage::notice && club.notice_editing && actions.size != 0;
    if (keep_place) actions.push_front(ClubActionWidth{ClubButton::compose, 50});
    measure_actions(club, view, layout, actions.span());
    place_actions(layout, actions.span(), keep_place ? 1 : 0, out);
}

void build_club_buttons(const ClubState& club, const ClubButtonView& view, const ClubWindowLayout& layout,
                        ClubButtonList& list) {
    club_window_buttons(club, view, layout, list.rects);
    list.current = true;
}

}  // namespace vanto::club
