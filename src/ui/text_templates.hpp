#pragma once
// The filler for the game's own printf-style text templates ("%d Players/School",
// "Match : %s vs %s"), the game-text lookup with a built-in fallback, and small
// text utilities of the windows: shown decimals, masked e-mail addresses and the
// digit-entry field with its on-screen keypad.
//
// Templates come from the game's data: they go through this filler only, never
// through the C printf family, so a template can neither read memory nor ask for
// more values than the caller gave.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "data/game_text.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ui {

// One value of a template: a text or a signed 64-bit integer.
using TemplateValue = std::variant<std::string_view, std::int64_t>;

// Widths and precisions above this are taken as this: a template from the data
// cannot make the filler allocate without bound.
inline constexpr std::size_t kMaxTemplateWidth = 256;

// Fills `tpl` with `values` in order. Directives: flags " #+-0", a width, a
// precision (".n": decimals for f, e and g; minimum digits for integers; most
// characters for s), size prefixes h, l, I, I32, I64, then the conversion. A
// directive past the last value inserts nothing; a template that ends inside a
// directive ends with "%".
std::string fill_printf_template(std::string_view tpl, std::span<const TemplateValue> values);

// One value of a game text's placeholder: an integer, a number or a text.
using FormatArg = std::variant<std::int64_t, double, std::string_view>;

// The item texts' filler ("DES_STATE_BLOW_STUN_KN" and its sisters). Unlike
// fill_printf_template it writes "%x" in decimal, always aligns right, turns
// on zero padding only when the placeholder's flags begin with "0", fills a
// missing value with 0 and drops a trailing "%" or an unfinished placeholder.
// A width above kMaxTemplateWidth counts as that; a precision above 65535 as 6.
std::string format_tooltip_text(std::string_view tpl, std::span<const FormatArg> args);

// The game text of key and index when it is there and not empty, else the fallback.
std::string game_text_or_default(const data::GameTextTable& texts, std::string_view key, std::size_t index,
                                 std::string_view fallback);

// The key's texts joined (lookup_window_text), or the fallback when that is empty.
std::string window_text_or_default(const data::GameTextTable& texts, std::string_view key, std::string_view fallback);

// One pass over the template: each "%s" takes the next of `texts` and each
// "%d" the next of `numbers` while any are left; everything else (a "%%", a
// width, a placeholder past the values) is copied as it stands. Inserted
// values are never scanned again.
std::string replace_first_placeholders(std::string_view tpl, std::span<const std::string_view> texts,
                                       std::span<const std::string_view> numbers);

// The game text of key and index unless it is missing, empty or only white
// space (then the built-in text); a text kept is returned untrimmed.
std::string game_text_unless_blank(const data::GameTextTable& texts, std::string_view key, std::size_t index,
                                   std::string_view builtin);

// The in-game text of key and index, as game_text_or reads the word table:
// trimmed of Unicode white space, the built-in text when the key or index is
// missing (with the lookup's warning) or nothing is left; with no table at
// all the built-in text and no warning.
std::string ui_text_or(const data::GameTextTable* texts, std::string_view key, std::size_t index,
                       std::string_view builtin);

// The word-table text of key and index trimmed of Unicode white space; the
// fallback, untrimmed, when the key or index is missing (the lookup's warning
// is logged) or nothing is left after trimming. Unlike game_text_or_default a
// text of blanks counts as missing.
std::string game_text_or(const data::GameTextTable& words, std::string_view key, std::size_t index,
                         std::string_view fallback);

// Fills the directives of a window text template with argument texts, each
// taken whole: "c d f i s u x" take the next argument (an empty one once they
// run out) padded on the left to the width, with zeros after a leading "0";
// "-" is read and has no effect; h, l and I are skipped; any other conversion
// ("%.2f", "%5%") is written back as "%" and that character and takes no
// argument; a template cut inside a directive ends with one "%". The width is
// bounded by kMaxTemplateWidth. Results differ from fill_printf_template for
// the same template, so the two are kept apart by name.
std::string format_printf_text(std::string_view tpl, std::span<const std::string> args);
// The same into `out` (replacing what it held), so a text kept between frames
// is formatted again in its own room.
void format_printf_text_into(std::string& out, std::string_view tpl, std::span<const std::string> args);

// The lead bytes of a text that names an in-game text by key: 0x01 the
// key's single text, 0x02 its three lines. Fields after the key are set off
// by 0x01.
inline constexpr char kGameTextReferenceSingle = 0x01;
inline constexpr char kGameTextReferenceLines = 0x02;

// The text a game-text reference stands for, filled with its fields by
// format_printf_text; any other text (an empty one too) comes back as it is.
// The single form takes every field; each line of the three-line form takes
// as many fields as its text has directives, and a missing or blank line is
// left out.
std::string format_game_text(const data::GameTextTable& ingame, std::string_view text);

// Fills "%d", "%s" and "%u" with the arguments in order (nothing once they
// run out); any other '%' is copied and the character after it is read as
// usual, so "%%s" with "a" gives "%a" and "%x" stays "%x". An argument is
// inserted as it is and never read for directives.
std::string substitute_text_args(std::string_view text, std::span<const std::string_view> args);

// "1.50" -> "1.5", "2.0" -> "2"; a text without '.' is returned unchanged.
std::string trim_decimal_zeros(std::string text);

inline constexpr std::string_view kNoEmailText = "No e-mail on file";
// "ab•••@x.y": the first two characters of the name, the rest hidden. A text
// that is not an address (no "@", or nothing before it) may be a secret typed
// into the wrong field: it shows as "•••" alone, no character of it.
inline constexpr std::string_view kMaskedText = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";
std::string mask_email(std::string_view address);

// The digit field holds at most this many bytes.
inline constexpr std::size_t kMaxDigitFieldBytes = 9;

enum class DigitFieldResult : std::uint8_t { cancel = 0, confirm = 1, editing = 2 };

// The on-screen keypad's geometry for a screen of w x h; drawing and the hit
// test share it.
struct DigitKeypadLayout {
    float panel_left = 0, panel_top = 0, panel_width = 0, panel_height = 0;
    float keys_left = 0, keys_top = 0, inner_width = 0;
    float key_width = 0, key_height = 0, row_pitch = 0;
    float buttons_top = 0, buttons_bottom = 0, button_width = 0;
    float cancel_left = 0, confirm_left = 0;
};
DigitKeypadLayout digit_keypad_layout(std::uint32_t w, std::uint32_t h);

// The labels of the twelve keypad keys, row by row.
inline constexpr std::string_view kDigitKeypadLabels[12] = {"1", "2", "3", "4",     "5", "6",
                                                             "7", "8", "9", "Clear", "0", "Back"};

// One frame of the digit field: keys, then the keypad and its buttons under the
// cursor when the left button was released this frame.
DigitFieldResult edit_digit_field(std::string& digits, const FrameInput& input, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::ui
