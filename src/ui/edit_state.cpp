#include "ui/edit_state.hpp"
#include "ui/edit_state_wipe.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "data/text.hpp"
#include "platform/panic.hpp"
#include "platform/secret.hpp"

namespace vanto::ui {

namespace edit_state_detail {

void insert_char(EditState& edit, char32_t c) {
    if (edit.caret > edit.characters.size()) panic("editing caret beyond the text");
    edit.characters.insert(edit.characters.begin() + static_cast<std::ptrdiff_t>(edit.caret), c);
    ++edit.caret;
}

void remove_at(EditState& edit, std::size_t index) {
    if (index >= edit.characters.size()) panic("editing caret beyond the text");
    edit.characters.erase(edit.characters.begin() + static_cast<std::ptrdiff_t>(index));
}

// Inserts each printable character at the caret; returns how many went in.
// The decoded copy may be a password: it is wiped before it goes back.
std::size_t insert_printable(EditState& edit, std::string_view text) {
    std::vector<char32_t> chars = to_chars(text);
    const std::size_t inserted = insert_typed_chars(edit, chars);
    std::fill(chars.begin(), chars.end(), U'\0');
    return inserted;
}

// Removes up to `count` characters before the caret (an input method taking
// back what a key press typed).
void remove_before_caret(EditState& edit, std::size_t count) {
    edit.caret = std::min(edit.caret, edit.characters.size());
    const std::size_t n = std::min(count, edit.caret);
    edit.characters.erase(edit.characters.begin() + static_cast<std::ptrdiff_t>(edit.caret - n),
                          edit.characters.begin() + static_cast<std::ptrdiff_t>(edit.caret));
    edit.caret -= n;
}

}  // namespace edit_state_detail

bool is_printable_char(char32_t c) { return c >= 32 && !(c >= 127 && c <= 159); }

std::size_t insert_typed_chars(EditState& edit, const std::vector<char32_t>& chars) {
    if (!edit.active) return 0;
    edit.caret = std::min(edit.caret, edit.characters.size());
    std::size_t inserted = 0;
    for (char32_t c : chars) {
        if (!is_printable_char(c)) continue;
        if (edit.characters.size() >= edit.limit) break;
        edit_state_detail::insert_char(edit, c);
        ++inserted;
    }
    return inserted;
}

std::vector<char32_t> to_chars(std::string_view utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) out.push_back(data::next_code_point(utf8, pos));
    return out;
}

std::string to_utf8(const std::vector<char32_t>& chars, std::size_t from, std::size_t to) {
    to = std::min(to, chars.size());
    std::string out;
    for (std::size_t i = from; i < to; ++i) append_utf8(out, chars[i]);
    return out;
}

std::size_t char_count(std::string_view utf8) {
    std::size_t n = 0, pos = 0;
    while (pos < utf8.size()) {
        data::next_code_point(utf8, pos);
        ++n;
    }
    return n;
}

void edit_state_set_text(EditState& edit, std::string_view text) {
    edit.characters = to_chars(text);
    edit.caret = edit.characters.size();
}

void edit_state_clear(EditState& edit) {
    // The buffer may have held a password: leave nothing of it behind.
    std::fill(edit.characters.begin(), edit.characters.end(), U'\0');
    edit.characters.clear();
    edit.composition.clear();
    edit.caret = 0;
    edit.active = false;
    edit.submitted = false;
    edit.limit = SIZE_MAX;
}

void edit_state_wipe(EditState& edit) {
    // Up to the capacity: a longer text typed earlier may still lie beyond the size.
    edit.characters.resize(edit.characters.capacity());
    platform::wipe(std::span(reinterpret_cast<std::uint8_t*>(edit.characters.data()),
                             edit.characters.size() * sizeof(char32_t)));
    platform::wipe(edit.composition);
    edit_state_clear(edit);
}

void apply_edit_key(EditState& edit, std::uint8_t scan_code) {
    if (!edit.active) return;
    edit.caret = std::min(edit.caret, edit.characters.size());
    switch (scan_code) {
    case kKeyBackspace:
        if (edit.caret > 0) {
            --edit.caret;
            edit_state_detail::remove_at(edit, edit.caret);
        }
        break;
    case kKeyHome: edit.caret = 0; break;
    case kKeyLeft:
        if (edit.caret > 0) --edit.caret;
        break;
    case kKeyRight: edit.caret = std::min(edit.characters.size(), edit.caret + 1); break;
    case kKeyEnd: edit.caret = edit.characters.size(); break;
    case kKeyDelete:
        if (edit.caret < edit.characters.size()) edit_state_detail::remove_at(edit, edit.caret);
        break;
    default: break;
    }
}

void apply_pending_backspaces(EditState& edit, PendingBackspaces& pending) {
    const std::size_t n = std::exchange(pending.count, 0);
    if (n == 0 || !edit.active) return;
    edit_state_detail::remove_before_caret(edit, n);
}

void on_edit_key_event(EditState& edit, PendingBackspaces& pending, std::uint8_t scan_code, std::string_view text) {
    apply_edit_key(edit, scan_code);
    on_key_text(edit, pending, text);
}

void on_key_text(EditState& edit, PendingBackspaces& pending, std::string_view text) {
    pending.count = 0;
    if (text.empty() || !edit.composition.empty()) return;
    pending.count = edit_state_detail::insert_printable(edit, text);
}

void on_composition_event(EditState& edit, PendingBackspaces& pending, std::string_view text) {
    if (edit.composition.empty()) {
        if (text.empty()) {
            pending.count = 0;
            return;
        }
        // The characters the key press typed are now part of the composition.
        apply_pending_backspaces(edit, pending);
    }
    pending.count = 0;
    edit.composition = edit.active ? std::string(text) : std::string();
}

void on_composition_commit(EditState& edit, PendingBackspaces& pending, std::string_view text) {
    if (edit.composition.empty() && !text.empty()) apply_pending_backspaces(edit, pending);
    pending.count = 0;
    edit.composition.clear();
    // Line ends never reach the buffer: they are not printable.
    edit_state_detail::insert_printable(edit, text);
}

void on_composition_disabled(EditState& edit) { edit.composition.clear(); }

std::string edit_box_display_text(const EditState& edit) {
    if (edit.composition.empty()) return to_utf8(edit.characters);
    const std::size_t k = std::min(edit.caret, edit.characters.size());
    return to_utf8(edit.characters, 0, k) + edit.composition + to_utf8(edit.characters, k);
}

void begin_game_text_entry(GameTextEntry game, EditState& edit, std::uint8_t field_id, std::string_view text) {
    if (game.entry_open) {
        game.entered_text = to_utf8(edit.characters);
        game.entry_open = false;
        edit.active = false;
        edit.composition.clear();
    }
    edit_state_set_text(edit, text);
    edit.active = true;
    edit.limit = SIZE_MAX;
    game.current_field = field_id;
}

}  // namespace vanto::ui
