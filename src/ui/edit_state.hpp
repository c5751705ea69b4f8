#pragma once
// The one typing buffer of the program. Whatever has the keyboard focus edits
// it: the focused edit box of the pre-game pages or an in-game text field.
// Keys and typed text reach it from the window-event handler as they arrive;
// an input method's composition is held apart and only spliced in for display.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.hpp"
#include "platform/utf8.hpp"

namespace vanto::ui {

// DirectInput scan codes of the editing keys.
using platform::kKeyBackspace;
using platform::kKeyHome;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyEnd;
using platform::kKeyDelete;

struct EditState {
    std::vector<char32_t> characters;
    std::string composition;  // UTF-8; empty when no composition is in progress
    std::size_t caret = 0;    // 0 .. characters.size()
    bool active = false;      // a focused box or in-game field owns the buffer
    bool submitted = false;   // the owner's Enter came through the text path; the owner clears it
    // The most characters the owner takes: typing past it is dropped. An owner
    // of a secret reserves this many, so the characters never move to a larger
    // block and leave a copy in the one freed. Clearing the buffer lifts it.
    std::size_t limit = SIZE_MAX;
};

// The shell's count of the characters the last keyboard event inserted, which
// an input method may take back into its composition.
struct PendingBackspaces {
    std::size_t count = 0;
};

// Control characters, DEL and the C1 controls are never typed.
bool is_printable_char(char32_t c);

std::vector<char32_t> to_chars(std::string_view utf8);
std::string to_utf8(const std::vector<char32_t>& chars, std::size_t from = 0, std::size_t to = SIZE_MAX);
using platform::append_utf8;
std::size_t char_count(std::string_view utf8);

// Inserts the printable characters at the caret of an active buffer; returns
// how many went in.
std::size_t insert_typed_chars(EditState& edit, const std::vector<char32_t>& chars);

// characters := the text, caret after the last one.
void edit_state_set_text(EditState& edit, std::string_view text);
// No characters, no composition, caret 0, inactive.
void edit_state_clear(EditState& edit);

// One editing key by scan code; other codes and an inactive buffer do nothing.
void apply_edit_key(EditState& edit, std::uint8_t scan_code);
// Removes the pending characters before the caret.
void apply_pending_backspaces(EditState& edit, PendingBackspaces& pending);

// A key press with the text it produced (may be empty).
void on_edit_key_event(EditState& edit, PendingBackspaces& pending, std::uint8_t scan_code, std::string_view text);
// The text half of a key press, for a window library that delivers a key's
// characters apart from the key: typed at the caret unless a composition is in
// progress, and pending as the key's own characters.
void on_key_text(EditState& edit, PendingBackspaces& pending, std::string_view text);
// The input method's events.
void on_composition_event(EditState& edit, PendingBackspaces& pending, std::string_view text);
void on_composition_commit(EditState& edit, PendingBackspaces& pending, std::string_view text);
void on_composition_disabled(EditState& edit);

// The characters with the composition spliced in at the caret.
std::string edit_box_display_text(const EditState& edit);

// The game state's fields an in-game text entry uses.
struct GameTextEntry {
    bool& entry_open;
    std::string& entered_text;
    std::uint8_t& current_field;
};
// Starts editing an in-game field; an entry still open hands its text over first.
void begin_game_text_entry(GameTextEntry game, EditState& edit, std::uint8_t field_id, std::string_view text);

}  // namespace vanto::ui
