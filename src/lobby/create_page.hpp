#pragma once
// The character creation page as the pre-game screen draws it itself: a dark
// panel on the right with the step header and tabs, the school, gender and
// class choice or the style steppers with the name row, and left of it a
// summary card and two buttons that turn the 3-D preview. The geometry comes
// from one pure function of the screen size; the page keeps its state in the
// outer stage's creation record (the choice, the new-character record that is
// the look, the stepper positions), so the lobby scene reads the same look.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lobby/touch_login.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::lobby {

struct TouchCreateLayout;

// The page's 46 rectangles, in pixels of the interface.
struct CreatePageLayout {
    std::array<ui::UiRect, 16> style_rows;  // four rows of {label, minus, value, plus}
    std::array<ui::UiRect, 8> class_cells;  // 4 columns x 2 rows, row by row
    std::array<ui::UiRect, 4> step_tabs;
    std::array<ui::UiRect, 2> gender_buttons;  // male, female
    std::array<ui::UiRect, 2> turn_buttons;
    ui::UiRect panel, panel_header, header_button, back_button, next_button;
    std::array<ui::UiRect, 3> school_cards;
    std::array<ui::UiRect, 3> section_labels;  // school, gender, class
    ui::UiRect name_label, name_box, summary_card;
};
inline constexpr std::size_t kStyleRowLabel = 0, kStyleRowMinus = 1, kStyleRowValue = 2, kStyleRowPlus = 3;
inline constexpr std::size_t kStyleFaceRow = 0, kStyleHairRow = 1, kStyleColourRow = 2, kStyleSizeRow = 3;

// Pure; rounding is to the nearest integer, halves away from zero. Very narrow
// or short screens give rectangles of width 0 or less, or ones outside the
// screen: the page neither draws nor hit-tests those.
CreatePageLayout create_page_layout(std::uint16_t width, std::uint16_t height);
// The style step's taps over the page's rows, name row and foot buttons.
TouchCreateLayout style_tap_layout(const CreatePageLayout& layout);

// How the turn buttons move the look's facing point each frame they are held.
inline constexpr float kTurnStepX = 0.1f, kTurnLimitX = 4.0f;
inline constexpr float kTurnStepZ = 0.05f, kTurnLimitZ = 0.5f;

// The classes offered for the chosen gender (any gender but 1 gets the male
// list), in their cell order; at most eight.
struct CreatableClasses {
    std::array<std::uint32_t, 8> numbers{};
    std::size_t count = 0;
};
CreatableClasses creatable_classes(const OuterStage& stage);
// 0 no school, 1 no gender, 2 no class, 3 complete; the style step always draws 3.
std::uint32_t create_step(const OuterStage& stage);
// Page 8 is up with its window.
bool create_page_shown(const OuterStage& stage);

// One frame of the page's input, on the stage's copy of the frame input: the
// entry sheet while the name is typed, else the turn buttons and the taps
// inside the panel. The pointer it used is cleared; taps outside the panel
// and the turn buttons are left to the lobby scene.
void create_page_input(OuterStage& stage, TouchEntry& entry);
// The choice step's and the style step's taps.
void handle_create_choice_tap(OuterStage& stage, const CreatePageLayout& layout, float x, float y);
void handle_create_style_tap(OuterStage& stage, const CreatePageLayout& layout, float x, float y);

// Drawing; reads the stage and changes nothing.
void draw_create_page(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list);
// Centred in the rect, cut with an ellipsis to its width - 6.
void draw_centered_caption(ui::FontCell& fonts, ui::UiDrawList& list, const ui::UiRect& rect, std::string_view text,
                           std::uint32_t point_size, std::uint32_t colour);
void draw_create_action_button(ui::FontCell& fonts, ui::UiDrawList& list, const ui::UiRect& rect,
                               std::string_view caption, bool enabled, bool highlighted);
// The word table's text trimmed, or the fallback when that is empty.
std::string create_page_text(const OuterStage& stage, std::string_view key, std::size_t index,
                             std::string_view fallback);

// The page as the pre-game screen's first form.
class CreationPage final : public OuterForm {
public:
    bool shown(const OuterStage& stage) const override;
    void input(OuterStage& stage, TouchEntry& entry) override;
    void draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) override;
};

}  // namespace vanto::lobby
