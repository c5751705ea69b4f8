#pragma once
// The helpers the pre-game pages call besides those of the page code: Enter
// in the login and registration forms, the registration form's field focus
// on a server's feedback, the wait-server box and the deletion countdown, the
// four panels, the character creation steps with the character-name rule,
// the touch layout of character creation and the developer preview's typing.
// They are lobby logic written against the control tree; they open and close
// pages and the message box themselves, and reach the steps the page code
// alone knows through OuterServices.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/character_state.hpp"
#include "ui/draw_list.hpp"

namespace vanto::lobby {

struct OuterStage;

inline constexpr std::uint32_t kClassTextColour = 0xFFFFFFFF;
// Action ids of the message box and the wait-server box.
inline constexpr std::uint32_t kNameMessageAction = 13;
// The delete countdown (wait kind kDeleteCountdownKind) runs this long.
inline constexpr float kDeleteCountdownSeconds = 10.0f;
// Flags of show_wait_server_page.
inline constexpr std::uint32_t kWaitDeleteFlags = 0x18000;
inline constexpr std::uint32_t kWaitDeleteStart = 0x8000;
inline constexpr std::uint32_t kWaitDeleteCancel = 0x10000;

inline constexpr std::size_t kCreationClassCount = 16;
inline constexpr std::size_t kMaxNameBytes = 32;
inline constexpr std::size_t kMinNameBytes = 4;

// What the helpers ask of the outer pages' own code: the steps a page takes
// on its own controls and state. Tests put a recorder here.
class OuterServices {
public:
    virtual ~OuterServices() = default;
    // The wait-server box's per-frame update (count-down, texts, the deletion at its end).
    virtual void update_wait_server_page(OuterStage& stage) = 0;
    // The character preview back to rest, shown whole.
    virtual void reset_character_preview(OuterStage& stage) = 0;
    virtual void run_outer_control_action(OuterStage& stage, std::size_t page_root, std::uint32_t numeric_id,
                                          std::uint32_t input_flags) = 0;
};

// The touch layout of character creation; a rectangle of width 0 or less is absent.
struct TouchCreateLayout {
    ui::UiRect back, create;
    ui::UiRect fourth_previous, fourth_next;
    ui::UiRect second_previous, second_next;
    ui::UiRect colour_previous, colour_next;
    ui::UiRect zoom_out, zoom_in;
    ui::UiRect name_field, name_field_alt;
};

// The registration form's values for the developer preview.
struct RegisterFixture {
    std::string user_id, password, second_password, email, secret_answer, check_number;
};

enum class AccountForm { login, registration };

// -- Form resets and Enter -------------------------------------------------------
// (The login and registration forms' resets are the page code's.)
void reset_name_edit_box(OuterStage& stage);
void advance_account_form(OuterStage& stage, AccountForm form);
// The text an account form draws for one field; "●" per character when masked.
std::string edit_box_shown_text(OuterStage& stage, AccountForm form, std::uint32_t numeric_id, bool masked);

// -- Outer-screen pages ----------------------------------------------------------
// (Opening a page, the secret toggles, the check number and the return to
// server select are the page code's.)
void show_wait_server_ok(OuterStage& stage, std::string_view message, std::int32_t action, float seconds);
void show_wait_server_page(OuterStage& stage, std::uint32_t flags);
void focus_register_field_for_key(OuterStage& stage, std::string_view feedback_key);
std::array<std::size_t, 4> add_state_images(OuterStage& stage, std::size_t parent, std::string_view base_id,
                                            std::uint32_t numeric_id);
void reset_outer_panel(OuterStage& stage, std::size_t panel);
void preview_type_login_field(OuterStage& stage, bool password, std::string_view text);
void preview_type_register_field(OuterStage& stage, std::size_t field, std::string_view text);
void preview_submit_register_form(OuterStage& stage, const RegisterFixture& fixture, std::size_t count);

// -- Character pages -------------------------------------------------------------
void set_select_page_buttons(OuterStage& stage);
void set_character_page_buttons(OuterStage& stage);
bool check_new_character_choices(OuterStage& stage);
// The class's entry in the class name and description texts: both sexes of a
// class share one (0 for a number above 15).
std::uint32_t class_description_number(std::size_t class_number);
// Any entry above 15 only empties the window.
inline constexpr std::uint32_t kNoClassDescription = 0xFFFFFFFFu;
void show_class_description(OuterStage& stage, std::uint32_t entry);
void reset_class_choice_view(OuterStage& stage);
void start_character_creation(OuterStage& stage);
void validate_character_name(OuterStage& stage);
void preview_enter_character_name(OuterStage& stage, std::string_view text);

// The character-name rule alone.
enum class NameVerdict { ok, forbidden, too_long, too_short };
NameVerdict check_character_name(std::string_view trimmed_name);
std::string name_too_long_text();
std::string_view name_too_short_text();

// -- Touch creation, info panel ---------------------------------------------------
// The 15-bit hair colour of choice `index` (0..19, above counts as 19) for a
// class: the class's own eight colours, then twelve common ones. A number
// below 0 or above 15 takes the colours of class 15; the one table of hair colours.
std::uint16_t creation_colour(std::int64_t class_number, std::uint32_t index);
void handle_mobile_create_tap(OuterStage& stage, const TouchCreateLayout& layout, float x, float y);
// The name box takes the focus from any other box, and the shell is asked for text input.
void focus_name_edit_box(OuterStage& stage);
void reset_character_info_panel(OuterStage& stage);

}  // namespace vanto::lobby
