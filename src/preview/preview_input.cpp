#include "preview/preview_input.hpp"

#include <charconv>
#include <limits>
#include <type_traits>
#include <utility>

#include "data/text.hpp"
#include "platform/files.hpp"

namespace vanto::preview {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <class T>
std::optional<T> whole_number(std::string_view s) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// from_chars takes no "+": it is taken off here, once.
std::string_view without_plus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

std::optional<ScriptedEvent> scripted_event(std::string_view piece) {
    const auto fields = split_text(piece, ':');
    if (fields.size() < 2) return std::nullopt;
    ScriptedEvent e;
    const auto frame = parse_u64(trim(fields[0]));
    if (!frame) return std::nullopt;
    e.frame = *frame;
    const auto xy = split_text(fields[1], ',');
    if (xy.size() != 2) return std::nullopt;
    const auto x = parse_i64(xy[0]), y = parse_i64(xy[1]);
    constexpr auto lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    if (!x || !y || *x < lo || *x > hi || *y < lo || *y > hi) return std::nullopt;
    e.x = static_cast<std::int32_t>(*x);
    e.y = static_cast<std::int32_t>(*y);
    if (fields.size() >= 3 && !fields[2].empty()) {
        const std::string_view kind = fields[2];
        const auto code = kind.front() == 'k' ? whole_number<std::uint16_t>(kind.substr(1)) : std::nullopt;
        if (code && *code <= 255) {
            e.kind = 'k';
            e.key = static_cast<std::uint8_t>(*code);
        } else {
            e.kind = kind.front() == 'k' ? 'K' : kind.front();  // a 'k' without a code is no key event
        }
    }
    return e;
}

}  // namespace

std::vector<std::string_view> split_text(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t at = text.find(separator);
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

std::optional<std::uint64_t> parse_u64(std::string_view text) { return whole_number<std::uint64_t>(without_plus(text)); }

std::optional<std::int64_t> parse_i64(std::string_view text) { return whole_number<std::int64_t>(without_plus(text)); }

std::vector<ScriptedEvent> parse_scripted_input(std::string_view value) {
    std::vector<ScriptedEvent> out;
    for (std::string_view piece : split_text(value, ';')) {
        auto e = scripted_event(piece);
        if (!e) break;
        out.push_back(*e);
    }
    return out;
}

std::uint64_t preview_frame_count(const std::optional<std::string>& value) {
    if (!value) return kDefaultPreviewFrames;
    return parse_u64(*value).value_or(kDefaultPreviewFrames);
}

std::optional<std::string> preview_variable(std::string_view name) {
    auto v = platform::env_var(std::string(name).c_str());
    if (!v || !data::is_valid_utf8(*v)) return std::nullopt;
    return v;
}

std::vector<float> float_list(std::string_view text) {
    std::vector<float> out;
    for (std::string_view piece : split_text(text, ',')) {
        piece = without_plus(trim(piece));
        float f = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), f);
        if (!piece.empty() && ec == std::errc() && end == piece.data() + piece.size()) out.push_back(f);
    }
    return out;
}

namespace {
template <class T>
std::vector<T> integer_list(std::string_view text) {
    std::vector<T> out;
    for (std::string_view piece : split_text(text, ',')) {
        piece = trim(piece);
        if constexpr (std::is_signed_v<T>) {
            const auto n = parse_i64(piece);
            if (n && std::in_range<T>(*n)) out.push_back(static_cast<T>(*n));
        } else {
            const auto n = parse_u64(piece);
            if (n && std::in_range<T>(*n)) out.push_back(static_cast<T>(*n));
        }
    }
    return out;
}
}  // namespace

std::vector<std::int32_t> i32_list(std::string_view text) { return integer_list<std::int32_t>(text); }
std::vector<std::uint16_t> u16_list(std::string_view text) { return integer_list<std::uint16_t>(text); }

}  // namespace vanto::preview
