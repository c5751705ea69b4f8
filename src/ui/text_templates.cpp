#include "ui/text_templates.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "data/text.hpp"
#include "ui/draw_list.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"

namespace vanto::ui {

namespace {

// The first `n` characters of `s`.
std::string_view first_chars(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < s.size(); ++i) data::next_code_point(s, pos);
    return s.substr(0, pos);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t code_point_count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) data::next_code_point(s, pos);
    return n;
}

// Decimal digits at `pos`, saturated at the width limit.
std::size_t read_number(std::string_view t, std::size_t& pos) {
    std::size_t v = 0;
    while (pos < t.size() && is_digit(t[pos])) {
        v = std::min<std::size_t>(v * 10 + static_cast<std::size_t>(t[pos] - '0'), kMaxTemplateWidth);
        ++pos;
    }
    return v;
}

std::string format_integer(std::int64_t v, std::string_view conv, std::optional<std::size_t> precision) {
    if (conv == "f" || conv == "F" || conv == "e" || conv == "E" || conv == "g" || conv == "G") {
        if (precision) {
            const auto d = static_cast<double>(v);
            const int p = static_cast<int>(*precision);
            switch (conv[0]) {
            case 'e': return fmt::format("{:.{}e}", d, p);
            case 'E': return fmt::format("{:.{}E}", d, p);
            case 'g': return fmt::format("{:.{}g}", d, std::max(p, 1));
            case 'G': return fmt::format("{:.{}G}", d, std::max(p, 1));
            default: return fmt::format("{:.{}f}", d, p);
            }
        }
    }
    std::string sign;
    std::string digits;
    if (conv == "X" || conv == "x") {
        digits = conv == "X" ? fmt::format("{:X}", static_cast<std::uint64_t>(v))
                             : fmt::format("{:x}", static_cast<std::uint64_t>(v));
    } else {
        if (v < 0) sign = "-";
        const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        digits = fmt::format("{}", mag);
    }
    if (precision && digits.size() < *precision) digits.insert(0, *precision - digits.size(), '0');
    return sign + digits;
}

}  // namespace

std::string fill_printf_template(std::string_view t, std::span<const TemplateValue> values) {
    std::string out;
    out.reserve(t.size() + 16);
    std::size_t next_value = 0;
    std::size_t pos = 0;
    while (pos < t.size()) {
        if (t[pos] != '%') {
            out.push_back(t[pos++]);
            continue;
        }
        ++pos;
        if (pos >= t.size()) {
            out.push_back('%');
            return out;
        }
        if (t[pos] == '%') {
            out.push_back('%');
            ++pos;
            continue;
        }
        bool left = false;
        bool zeros = false;
        for (; pos < t.size(); ++pos) {
            const char c = t[pos];
            if (c == '-') left = true;
            else if (c == '0') zeros = true;
            else if (c != ' ' && c != '#' && c != '+') break;
        }
        const std::size_t width = read_number(t, pos);
        std::optional<std::size_t> precision;
        if (pos < t.size() && t[pos] == '.') {
            ++pos;
            precision = read_number(t, pos);
        }
        for (;;) {
            if (pos >= t.size()) break;
            if (t[pos] == 'h' || t[pos] == 'l') {
                ++pos;
            } else if (t[pos] == 'I') {
                ++pos;
                if (t.substr(pos, 2) == "64" || t.substr(pos, 2) == "32") pos += 2;
            } else {
                break;
            }
        }
        if (pos >= t.size()) {
            out.push_back('%');
            return out;
        }
        const std::size_t conv_start = pos;
        data::next_code_point(t, pos);
        const std::string_view conv = t.substr(conv_start, pos - conv_start);

        std::string inserted;
        if (next_value < values.size()) {
            const TemplateValue& v = values[next_value];
            if (const auto* text = std::get_if<std::string_view>(&v)) {
                inserted = conv == "s" && precision ? first_chars(*text, *precision) : *text;
            } else {
                inserted = format_integer(std::get<std::int64_t>(v), conv, precision);
            }
        }
        ++next_value;

        const std::size_t chars = char_count(inserted);
        const std::size_t pad = width > chars ? width - chars : 0;
        if (left) {
            out += inserted;
            out.append(pad, ' ');
        } else {
            out.append(pad, zeros ? '0' : ' ');
            out += inserted;
        }
    }
    return out;
}

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An unsigned decimal with an optional '+', the whole text; none otherwise.
std::optional<std::uint64_t> read_spec_number(std::string_view t) {
    if (t.starts_with('+')) t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : t) {
        if (!is_digit(c)) return std::nullopt;
        v = std::min<std::uint64_t>(v * 10 + static_cast<std::uint64_t>(c - '0'), 1u << 30);
    }
    return v;
}

constexpr std::size_t kMaxTooltipPrecision = 65535;
constexpr std::size_t kDefaultPrecision = 6;

std::int64_t truncate_to_i64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

}  // namespace

std::string format_tooltip_text(std::string_view t, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(t.size() + 16);
    std::size_t next_arg = 0;
    std::size_t pos = 0;
    while (pos < t.size()) {
        if (t[pos] != '%') {
            out.push_back(t[pos++]);
            continue;
        }
        ++pos;
        if (pos >= t.size()) break;
        if (t[pos] == '%') {
            out.push_back('%');
            ++pos;
            continue;
        }
        const std::size_t spec_start = pos;
        while (pos < t.size() && (!is_ascii_letter(t[pos]) || t[pos] == 'I' || t[pos] == 'h' || t[pos] == 'l')) ++pos;
        if (pos >= t.size()) break;
        const std::string_view spec_with_modifiers = t.substr(spec_start, pos - spec_start);
        const char conv = t[pos++];

        // The length modifiers (with the digits of I32 and I64) are taken out,
        // so "%5ld" keeps its width as printf would.
        std::string spec;
        for (std::size_t i = 0; i < spec_with_modifiers.size(); ++i) {
            const char c = spec_with_modifiers[i];
            if (c == 'h' || c == 'l') continue;
            if (c == 'I') {
                const std::string_view after = spec_with_modifiers.substr(i + 1, 2);
                if (after == "32" || after == "64") i += 2;
                continue;
            }
            spec.push_back(c);
        }
        const bool zero_pad = !spec.empty() && spec.front() == '0';
        const bool plus = spec.find('+') != std::string::npos;
        std::size_t first = 0;
        while (first < spec.size() && (spec[first] == ' ' || spec[first] == '+' || spec[first] == '-' || spec[first] == '0'))
            ++first;
        const std::string_view rest = std::string_view(spec).substr(first);
        std::size_t width = 0;
        std::size_t precision = kDefaultPrecision;
        if (const std::size_t dot = rest.find('.'); dot != std::string_view::npos) {
            width = static_cast<std::size_t>(read_spec_number(rest.substr(0, dot)).value_or(0));
            const auto p = read_spec_number(rest.substr(dot + 1));
            precision = p && *p <= kMaxTooltipPrecision ? static_cast<std::size_t>(*p) : kDefaultPrecision;
        } else {
            width = static_cast<std::size_t>(read_spec_number(rest).value_or(0));
        }
        width = std::min(width, kMaxTemplateWidth);

        const FormatArg arg = next_arg < args.size() ? args[next_arg] : FormatArg{std::int64_t{0}};
        ++next_arg;
        const bool real = conv == 'e' || conv == 'f' || conv == 'g';
        const bool whole = conv == 'd' || conv == 'i' || conv == 'u';
        std::string text;
        if (const auto* s = std::get_if<std::string_view>(&arg)) {
            text = *s;
        } else if (const auto* i = std::get_if<std::int64_t>(&arg)) {
            if (real) {
                text = fmt::format("{:.{}f}", static_cast<double>(*i), precision);
            } else {
                text = fmt::format("{}", *i);
                if (plus && *i >= 0 && (whole || conv == 'x')) text.insert(0, 1, '+');
            }
        } else {
            const double d = std::get<double>(arg);
            if (real) {
                text = fmt::format("{:.{}f}", d, precision);
                if (plus && d >= 0 && !std::signbit(d)) text.insert(0, 1, '+');
            } else if (whole) {
                text = fmt::format("{}", truncate_to_i64(d));
            } else {
                text = fmt::format("{}", d);
            }
        }
        const std::size_t chars = char_count(text);
        if (chars >= width) {
            out += text;
        } else if (zero_pad && conv != 's') {
            std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
            out.append(text, 0, sign);
            out.append(width - chars, '0');
            out.append(text, sign);
        } else {
            out.append(width - chars, ' ');
            out += text;
        }
    }
    return out;
}

std::string game_text_or_default(const data::GameTextTable& texts, std::string_view key, std::size_t index,
                                 std::string_view fallback) {
    std::string t = data::get_game_text(texts, key, index);
    return t.empty() ? std::string(fallback) : t;
}

std::string window_text_or_default(const data::GameTextTable& texts, std::string_view key, std::string_view fallback) {
    std::string t = lookup_window_text(texts, key);
    return t.empty() ? std::string(fallback) : t;
}

std::string replace_first_placeholders(std::string_view tpl, std::span<const std::string_view> texts,
                                       std::span<const std::string_view> numbers) {
    std::string out;
    out.reserve(tpl.size());
    std::size_t next_text = 0, next_number = 0;
    for (std::size_t i = 0; i < tpl.size(); ++i) {
        if (tpl[i] == '%' && i + 1 < tpl.size()) {
            if (tpl[i + 1] == '%') {
                out += "%%";
                ++i;
                continue;
            }
            if (tpl[i + 1] == 's' && next_text < texts.size()) {
                out += texts[next_text++];
                ++i;
                continue;
            }
            if (tpl[i + 1] == 'd' && next_number < numbers.size()) {
                out += numbers[next_number++];
                ++i;
                continue;
            }
        }
        out += tpl[i];
    }
    return out;
}

std::string game_text_unless_blank(const data::GameTextTable& texts, std::string_view key, std::size_t index,
                                   std::string_view builtin) {
    std::string t = data::get_game_text(texts, key, index);
    const bool blank = std::ranges::all_of(t, [](char ch) {
        return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
    });
    return blank ? std::string(builtin) : t;
}

std::string ui_text_or(const data::GameTextTable* texts, std::string_view key, std::size_t index,
                       std::string_view builtin) {
    // Without a table there is nothing to miss: the built-in text, no warning.
    if (!texts) return std::string(builtin);
    return game_text_or(*texts, key, index, builtin);
}

std::string game_text_or(const data::GameTextTable& words, std::string_view key, std::size_t index,
                         std::string_view fallback) {
    const std::string t = data::get_game_text(words, key, index);
    const std::string_view kept = data::trim_white_space(t);
    return std::string(kept.empty() ? fallback : kept);
}

std::string format_printf_text(std::string_view tpl, std::span<const std::string> args) {
    std::string out;
    format_printf_text_into(out, tpl, args);
    return out;
}

void format_printf_text_into(std::string& out, std::string_view tpl, std::span<const std::string> args) {
    // One allocation at most for the usual text: the template and every
    // argument once; none when `out` kept the room of an earlier text.
    std::size_t room = tpl.size();
    for (const std::string& a : args) room += a.size();
    out.clear();
    out.reserve(room);
    std::size_t next_arg = 0;
    std::size_t pos = 0;
    while (pos < tpl.size()) {
        const std::size_t at = pos;
        if (data::next_code_point(tpl, pos) != '%') {
            out.append(tpl.substr(at, pos - at));
            continue;
        }
        if (pos >= tpl.size()) {
            out += '%';
            break;
        }
        if (tpl[pos] == '%') {
            out += '%';
            ++pos;
            continue;
        }
        std::size_t width = 0;
        bool zeros = false;
        while (pos < tpl.size() && (is_digit(tpl[pos]) || tpl[pos] == '-')) {
            const char c = tpl[pos++];
            if (c == '-') continue;
            if (c == '0' && width == 0 && !zeros)
                zeros = true;
            else
                width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(c - '0'), kMaxTemplateWidth);
        }
        while (pos < tpl.size() && (tpl[pos] == 'h' || tpl[pos] == 'l' || tpl[pos] == 'I')) ++pos;
        if (pos >= tpl.size()) {
            out += '%';
            break;
        }
        const std::size_t conv_at = pos;
        const std::uint32_t conv = data::next_code_point(tpl, pos);
        if (conv != 'c' && conv != 'd' && conv != 'f' && conv != 'i' && conv != 's' && conv != 'u' && conv != 'x') {
            out += '%';
            out.append(tpl.substr(conv_at, pos - conv_at));
            continue;
        }
        const std::string_view arg = next_arg < args.size() ? std::string_view(args[next_arg]) : std::string_view();
        ++next_arg;
        const std::size_t count = code_point_count(arg);
        if (count < width) out.append(width - count, zeros ? '0' : ' ');
        out.append(arg);
    }
}

namespace {

// The directives a line of the three-line form takes: its "%" signs less two
// for every "%%" pair, counted from the left.
std::size_t directive_count(std::string_view text) {
    std::size_t percents = 0;
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        ++percents;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++percents;
            ++pairs;
            ++i;
        }
    }
    return percents - 2 * pairs;
}

}  // namespace

std::string format_game_text(const data::GameTextTable& ingame, std::string_view text) {
    if (text.empty() || (text[0] != kGameTextReferenceSingle && text[0] != kGameTextReferenceLines))
        return std::string(text);
    const bool lines = text[0] == kGameTextReferenceLines;
    std::string_view rest = text.substr(1);
    std::size_t cut = rest.find(kGameTextReferenceSingle);
    const std::string_view key = rest.substr(0, cut);
    std::vector<std::string> args;
    while (cut != std::string_view::npos) {
        rest.remove_prefix(cut + 1);
        cut = rest.find(kGameTextReferenceSingle);
        args.emplace_back(rest.substr(0, cut));
    }
    if (!lines) return format_printf_text(data::get_game_text(ingame, key, 0), args);
    std::string out;
    std::size_t taken = 0;
    bool first = true;
    for (std::size_t index = 0; index < 3; ++index) {
        const std::string line = data::get_game_text(ingame, key, index);
        const std::string_view trimmed = data::trim_white_space(line);
        if (trimmed.empty()) continue;
        const std::size_t n = std::min(directive_count(line), args.size() - taken);
        const std::span<const std::string> share(args.data() + taken, n);
        taken += n;
        if (!first) out += '\n';
        first = false;
        out += format_printf_text(trimmed, share);
    }
    return out;
}

std::string substitute_text_args(std::string_view text, std::span<const std::string_view> args) {
    std::string out;
    out.reserve(text.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '%' || i + 1 >= text.size()) {
            out.push_back(ch);
            continue;
        }
        const char d = text[i + 1];
        if (d == 'd' || d == 's' || d == 'u') {
            if (next < args.size()) out.append(args[next++]);
            ++i;
            continue;
        }
        out.push_back('%');
    }
    return out;
}

std::string trim_decimal_zeros(std::string text) {
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string mask_email(std::string_view address) {
    const std::string_view a = data::trim_white_space(address);
    if (a.empty()) return std::string(kNoEmailText);
    const std::size_t at = a.find('@');
    if (at == std::string_view::npos || at == 0) return std::string(kMaskedText);
    return fmt::format("{}{}@{}", first_chars(a.substr(0, at), 2), kMaskedText, a.substr(at + 1));
}

DigitKeypadLayout digit_keypad_layout(std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    DigitKeypadLayout k;
    k.panel_width = std::min(W - 24.0f, 390.0f);
    k.panel_height = std::min(H - 24.0f, 440.0f);
    k.panel_top = (H - k.panel_height) / 2.0f;
    k.panel_left = (W - k.panel_width) / 2.0f;
    k.keys_left = k.panel_left + 12.0f;
    k.inner_width = k.panel_width - 24.0f;
    k.key_width = k.inner_width / 3.0f - 6.0f;
    k.row_pitch = (k.panel_height - 150.0f) / 4.0f;
    k.key_height = k.row_pitch - 6.0f;
    k.keys_top = k.panel_top + 92.0f;
    k.buttons_top = k.panel_top + k.panel_height - 48.0f;
    k.buttons_bottom = k.panel_top + k.panel_height - 12.0f;
    k.button_width = (k.panel_width - 30.0f) / 2.0f;
    k.cancel_left = k.keys_left;
    k.confirm_left = k.keys_left + k.inner_width / 2.0f;
    return k;
}

namespace {

struct DigitKey {
    std::uint8_t code;
    char digit;
};
// In the order the field appends them when several are pressed in one frame.
constexpr DigitKey kDigitKeys[] = {
    {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},  {9, '8'},  {10, '9'}, {11, '0'},
    {79, '1'}, {80, '2'}, {81, '3'}, {75, '4'}, {76, '5'}, {77, '6'}, {71, '7'}, {72, '8'}, {73, '9'}, {82, '0'},
};

void append_digit(std::string& digits, char d) {
    if (digits.size() < kMaxDigitFieldBytes) digits.push_back(d);
}

void remove_last_char(std::string& digits) {
    if (digits.empty()) return;
    std::size_t pos = digits.size() - 1;
    while (pos > 0 && (static_cast<unsigned char>(digits[pos]) & 0xC0) == 0x80) --pos;
    digits.erase(pos);
}

}  // namespace

DigitFieldResult edit_digit_field(std::string& digits, const FrameInput& input, std::uint32_t w, std::uint32_t h) {
    if (key_pressed(input, platform::kKeyEscape)) return DigitFieldResult::cancel;
    for (const DigitKey& k : kDigitKeys) {
        if (key_pressed(input, k.code)) append_digit(digits, k.digit);
    }
    if (key_pressed(input, kKeyBackspace)) remove_last_char(digits);
    if (enter_pressed(input)) return DigitFieldResult::confirm;
    if (!button_released(input.left)) return DigitFieldResult::editing;

    const DigitKeypadLayout k = digit_keypad_layout(w, h);
    const float x = static_cast<float>(input.cursor[0]);
    const float y = static_cast<float>(input.cursor[1]);
    for (int i = 0; i < 12; ++i) {
        const float kx = k.keys_left + static_cast<float>(i % 3) * k.inner_width / 3.0f;
        const float ky = k.keys_top + static_cast<float>(i / 3) * k.row_pitch;
        if (!rect_contains_inclusive(UiRect::from_xywh(kx, ky, k.key_width, k.key_height), x, y)) continue;
        const std::string_view label = kDigitKeypadLabels[i];
        if (label == "Back") remove_last_char(digits);
        else if (label == "Clear") digits.clear();
        else append_digit(digits, label[0]);
        return DigitFieldResult::editing;
    }
    const float button_height = k.buttons_bottom - k.buttons_top;
    if (rect_contains_inclusive(UiRect::from_xywh(k.cancel_left, k.buttons_top, k.button_width, button_height), x, y))
        return DigitFieldResult::cancel;
    if (rect_contains_inclusive(UiRect::from_xywh(k.confirm_left, k.buttons_top, k.button_width, button_height), x, y))
        return DigitFieldResult::confirm;
    return DigitFieldResult::editing;
}

}  // namespace vanto::ui
