#pragma once
// The account panel of character select: the account button, the panel with
// the balances and six service tiles, and the open service form, drawn above
// the character select page every frame and driven by taps or clicks, the
// wheel and Escape, Tab and Enter. It runs with a mouse as well as in the
// touch layout; on a touch screen with the keyboard up it shrinks into the
// band above the keyboard (compact mode). What its gestures do is in
// account_forms.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "lobby/touch_login.hpp"
#include "ui/draw_list.hpp"

namespace vanto::lobby {

// The account button of the closed panel.
inline constexpr ui::UiRect kAccountButtonRect{12, 178, 12, 62, 166, 50};
// The balance line of the account button: 116 px wide, drawn at 10 points
// and stepped down to 8 so the balance is never cut (see draw_account_button).
inline constexpr ui::UiRect kAccountBalanceRect{54, 170, 38, 54, 116, 16};
inline constexpr std::uint32_t kAccountBalancePoints = 10;
inline constexpr std::uint32_t kAccountBalanceMinPoints = 8;
// A press moving more than this vertically on a form becomes a scroll.
inline constexpr float kAccountDragStart = 8.0f;
// A release this far from its press (in x or y) does nothing.
inline constexpr float kAccountTapSlop = 24.0f;
// The pixels one wheel notch scrolls.
inline constexpr float kWheelNotchPixels = 48.0f;
// Compact mode: the least covered fraction a report must give.
inline constexpr float kCompactMinFraction = 0.12f;

struct AccountPanelLayout {
    bool compact = false;
    bool close_present = false;
    ui::UiRect close, panel, title;
    std::array<ui::UiRect, 3> cards{};
    std::array<ui::UiRect, 6> tiles{};
    ui::UiRect body, back, submit, status;
};

// The layout for a screen; `compact_fraction` set gives compact mode with
// that covered fraction. The overview's status line sits lower than a form's.
AccountPanelLayout account_panel_layout(float width, float height, std::optional<float> compact_fraction,
                                        bool overview);
// The covered fraction compact mode uses now, none when the panel is full.
std::optional<float> account_compact_fraction(const OuterStage& stage, const TouchEntry& entry, bool touch);
AccountPanelLayout account_panel_layout(const OuterStage& stage, const TouchEntry& entry, bool touch);

// The rows of the open form, relative to the body top before scrolling.
struct AccountFormRows {
    std::vector<float> info_y;
    std::vector<float> label_y;  // the box is 20 lower, 48 high
    float content_height = 0;
};
AccountFormRows account_form_rows(std::size_t info_lines, std::size_t fields);
AccountFormRows account_form_rows(OuterStage& stage, const AccountPanelLayout& layout);

// The panel is offered: the feature is on, character select shows and
// character creation does not.
bool account_panel_available(const OuterStage& stage);

class AccountPanelForm final : public OuterForm {
public:
    bool shown(const OuterStage& stage) const override;
    void input(OuterStage& stage, TouchEntry& entry) override;
    void draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) override;
    bool with_pointer() const override { return true; }
    bool holds_text_focus(const OuterStage& stage) const override;
};

}  // namespace vanto::lobby
