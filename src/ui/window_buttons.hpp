#pragma once
// The buttons, tiles and click test of the in-game windows. Each piece draws a
// face, an optional accent and a label from the rectangle and the flags the
// window passes; the window decides clicks with is_click_in_rect on the same
// rectangle.
#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ui {

class FontCell;

inline constexpr std::string_view kBattlePassCardsImage = "@battlepass-cards.png";
inline constexpr std::uint32_t kSlotButtonCell = 11;
inline constexpr std::uint32_t kSlotButtonSelectedCell = 10;

// What the window prepared this frame for its click tests.
struct ClickRecord {
    bool clicked = false;  // the primary button was released this frame
    UiPoint pointer;
    std::optional<UiPoint> press_start;
};

// A window's once-per-frame step: the press point is kept from the frame the
// left button goes down, the click flag is the release, and the press point of
// an earlier release is forgotten.
void update_click_record(ClickRecord& click, const FrameInput& input);

// True when released inside a rectangle of positive width that the press also
// started in (edges included).
bool is_click_in_rect(const ClickRecord& click, const UiRect& rect);

// The accent lightened for a label: each channel x 0.7 + 76.5, opaque.
std::uint32_t lighten_accent(std::uint32_t accent);

void draw_labeled_box(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label, bool enabled,
                      bool accent);
void draw_slot_button(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label, bool enabled);
void draw_accent_slot_button(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label,
                             bool enabled, std::uint32_t accent, bool large);
void draw_gradient_button(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label,
                          std::uint32_t point_size, std::uint32_t border, bool hover, bool selected, bool enabled);
void draw_workshop_button(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label,
                          std::uint32_t icon, bool primary);
void draw_workshop_heading(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label,
                           std::uint32_t point_size);
void draw_text_button_box(UiDrawList& list, FontCell& fonts, std::uint32_t point_size, const UiRect& rect,
                          std::string_view label, bool active, bool highlighted, bool enabled);
void draw_skill_button(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& rect,
                       std::string_view label, bool active);
// A flat bordered box with its label shortened to fit and centred both ways:
// warm when active, dim grey when not. The stand-in of a window's pictured
// button whose control the interface configuration lacks.
void draw_flat_text_button(UiDrawList& list, FontCell& fonts, std::size_t style, const UiRect& rect,
                           std::string_view label, bool active);
void draw_pass_button(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label,
                      bool selected_variant, bool enabled, bool bold);
void draw_card_frame(UiDrawList& list, const UiRect& rect, std::uint32_t column);
// The character window's button: the slot atlas's button cell tinted grey when
// disabled, the label centred in "GameText" 10 pt ("Submit" in gold); a label
// of exactly "X" is the close icon alone.
void draw_window_button(UiDrawList& list, FontCell& fonts, const UiRect& rect, std::string_view label, bool enabled);

}  // namespace vanto::ui
