#pragma once
// The registration form of the touch layout ("Create Account"): nine fields in
// two columns, Show/Hide buttons on the six secret fields, a hint line that
// also carries the registration status, and the Register, Reset and Back
// buttons. It shares the login form's mechanics (Enter, the entry sheet,
// field taps, pointer consumption); the values live in the registration
// page's edit boxes, the show flags and the status line in the outer stage.
#include <cstddef>
#include <optional>
#include <string>

#include "lobby/touch_login.hpp"

namespace vanto::lobby {

// The Show/Hide button keeps this much of its field free at the right end.
inline constexpr float kSecretToggleReserve = 62.0f;
inline constexpr std::string_view kRegisterHint =
    "Tap a field to type. ID, password, PIN and e-mail are not case sensitive.";

// The registration page's layout for a screen in interface units.
TouchFormLayout register_page_layout(float width, float height);
// The registration layout, or the login page's with the login flag.
TouchFormLayout touch_form_layout(float width, float height, bool registration);

// The registration form runs: its page shown with its window.
bool register_form_shown(const OuterStage& stage);

// Button 0 submits the form, 1 empties it, 2 goes back to server select; the
// typed characters are copied into the focused box first.
void run_register_form_button(OuterStage& stage, TouchEntry& entry, std::size_t button);

class TouchRegisterForm final : public OuterForm {
public:
    bool shown(const OuterStage& stage) const override;
    void input(OuterStage& stage, TouchEntry& entry) override;
    void draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) override;

private:
    CommittedField committed_;
};

}  // namespace vanto::lobby
