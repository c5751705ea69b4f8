#pragma once
// The pre-game forms of the touch layout: the login form drawn over the lobby
// in its own layout (the retained login page steps aside), its taps and Enter
// turned into operations on the login page's edit boxes and buttons, and the
// text-entry sheet above the system keyboard while a field is typed into.
// The forms keep no state of their own: the boxes, the save-ID flag and the
// registration switch live in the outer stage.
#include <array>
#include <functional>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::lobby {

struct OuterStage;

// The covered fraction used when the platform reports none (or an implausible one).
inline constexpr float kDefaultKeyboardFraction = 0.56f;
inline constexpr float kMinKeyboardFraction = 0.12f;  // a report is used only strictly between these
inline constexpr float kMaxKeyboardFraction = 0.9f;

// The touch keyboard as the pre-game forms see it this frame, and their
// one-frame requests to the shell.
struct TouchEntry {
    bool touch_active = false;   // touch input has been seen
    bool keyboard_open = false;  // the system keyboard is up
    bool sheet_mode = false;     // the entry sheet replaces the form
    float keyboard_fraction = kDefaultKeyboardFraction;
    std::optional<float> keyboard_report;  // the covered fraction as the shell reported it
    float screen_width = 0, screen_height = 0;  // interface units
    std::chrono::system_clock::time_point wall{};
    // Requests: bring the keyboard up for the focused box; copy the typed
    // characters into it and close the keyboard.
    bool keyboard_wanted = false;
    bool keyboard_done = false;
};

// A reported fraction when it is usable, else the default.
float usable_keyboard_fraction(std::optional<float> reported);
// Sheet mode and the fraction for this frame: on while the keyboard is open
// for a composing box on a touch screen.
void update_sheet_mode(TouchEntry& entry, bool composing, std::optional<float> reported);

struct FormFieldLabel {
    std::string label;
    std::uint32_t field_id = 0;  // numeric id of the edit box holding the text
    bool masked = false;         // shown as one dot per character
};
// The login form's two fields, or the registration form's nine (secret fields
// masked while their show flag is off).
std::vector<FormFieldLabel> account_form_fields(const OuterStage& stage, bool registration);
// The focused box's numeric id under an edit manager; 0 is no field.
std::uint32_t focused_form_field(const OuterStage& stage, std::size_t manager);
// Where a box stands in the form, if it is one of its fields.
std::optional<std::size_t> form_field_position(const std::vector<FormFieldLabel>& fields, std::uint32_t id);
// A tap on another field: the focused box loses the focus without taking what
// was typed into it, and the manager focuses the new one.
void focus_form_field(OuterStage& stage, std::size_t manager, std::uint32_t id);

struct SecretToggle {
    std::size_t field = 0;
    ui::UiRect rect;
};
struct TouchFormLayout {
    std::vector<ui::UiRect> fields;
    std::vector<SecretToggle> toggles;
    ui::UiRect panel, save_id_row;
    std::array<ui::UiRect, 3> buttons{};  // primary, second, third
    ui::UiRect hint;
};
TouchFormLayout login_page_layout(float width, float height);
// A form's backdrop: the dimmed screen, the framed panel and its title.
void draw_touch_form_backdrop(ui::FontCell& fonts, ui::UiDrawList& list, float width, float height,
                              const ui::UiRect& panel, std::string_view title);

// A text form is shown: registration (with its window), login (with its edit
// manager) or character creation (with its window).
bool outer_text_form_open(const OuterStage& stage);
// The login form runs: its page shown with its edit manager.
bool login_form_shown(const OuterStage& stage);
// Copies the typed characters into the focused edit box (a password's copy
// does not outlive the call).
void sync_focused_edit_box(OuterStage& stage);

// Button 0 submits the login, 1 opens registration, 2 goes back to server
// select; the typed characters are copied into the focused box first.
void run_touch_form_button(OuterStage& stage, TouchEntry& entry, std::size_t button);

// What a touch form's focused box held when it was last committed (focused,
// Done, Next, Enter, a button). The control tree copies typed characters into
// the focused box as they come, so a tap on another field puts this text back
// and what was typed since is dropped.
class CommittedField {
public:
    ~CommittedField();
    // Remembers the focused box and what it holds now.
    void commit(const OuterStage& stage);
    // A box focused some other way starts from what it holds.
    void follow_focus(const OuterStage& stage);
    // Puts back what the committed box held when it holds something else.
    void drop_uncommitted(OuterStage& stage) const;

private:
    std::optional<std::size_t> box_;
    std::string text_;  // may be a secret: wiped when replaced
};

// Enter and the entry sheet's taps of a touch form whose field `focused` (0:
// none) has the focus: `advance` takes the typed text and moves the focus on or
// submits. True when the frame's tap was the sheet's, so the form's own layout
// must not see it.
bool run_form_entry_keys(OuterStage& stage, TouchEntry& entry, std::uint32_t focused,
                         const std::function<void()>& advance, CommittedField& committed);

// One pre-game form: its input step before the lobby pass (on the stage's
// copy of the frame input) and its drawing after the pages.
class OuterForm {
public:
    virtual ~OuterForm() = default;
    virtual bool shown(const OuterStage& stage) const = 0;
    virtual void input(OuterStage& stage, TouchEntry& entry) = 0;
    virtual void draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) = 0;
    // A form that also runs with a mouse (the others run only in the touch layout).
    virtual bool with_pointer() const { return false; }
    // The form has a field of its own taking typed text.
    virtual bool holds_text_focus(const OuterStage&) const { return false; }
};

// The order the pre-game screen runs its forms in; each slot is filled by its feature.
enum class FormSlot : std::size_t { creation, login, registration, account, count };

// The login form in its touch layout; a tap on another field drops what was
// typed since the last commit.
class TouchLoginForm final : public OuterForm {
public:
    bool shown(const OuterStage& stage) const override;
    void input(OuterStage& stage, TouchEntry& entry) override;
    void draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) override;

private:
    CommittedField committed_;
};

}  // namespace vanto::lobby
