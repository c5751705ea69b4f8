#pragma once
// The developer preview's own variables: the scripted input of VANTO_INPUT
// (mouse, touch and key events on chosen loop frames), the loop's frame
// count of VANTO_FRAMES, and how every VANTO_* value is read (a value that
// is not valid UTF-8 counts as unset).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::preview {

inline constexpr std::string_view kFramesVariable = "VANTO_FRAMES";
inline constexpr std::string_view kInputVariable = "VANTO_INPUT";
inline constexpr std::string_view kDumpVariable = "VANTO_DUMP";
// Loop frames when VANTO_FRAMES is unset or not a count.
inline constexpr std::uint64_t kDefaultPreviewFrames = 20;

// One scripted event: pressed on loop frame `frame`, released on the next.
struct ScriptedEvent {
    std::uint64_t frame = 0;
    // 'k' key, 'r' right button, 't' touch, any other: the left button.
    char kind = 'l';
    std::int32_t x = 0, y = 0;  // window pixels
    std::uint8_t key = 0;       // DirectInput scan code of a 'k' event
    friend bool operator==(const ScriptedEvent&, const ScriptedEvent&) = default;
};

// "frame:x,y[:kind]" pieces separated by ";", up to the first piece that
// does not parse (the events before it stay).
std::vector<ScriptedEvent> parse_scripted_input(std::string_view value);

// A decimal count with an optional "+"; the default for anything else.
std::uint64_t preview_frame_count(const std::optional<std::string>& value);

// A decimal number of type T with an optional "+" (signed types also "-");
// none for anything else, an overflow among them.
std::optional<std::uint64_t> parse_u64(std::string_view text);
std::optional<std::int64_t> parse_i64(std::string_view text);

// The variable's value; none when unset or not valid UTF-8.
std::optional<std::string> preview_variable(std::string_view name);

// Splits on `separator`; an empty text gives one empty piece.
std::vector<std::string_view> split_text(std::string_view text, char separator);
// The pieces of a ","-separated list that parse as 32-bit floats, in order.
std::vector<float> float_list(std::string_view text);
// The pieces of a ","-separated list (each trimmed of spaces and tabs) that are
// decimals of the type's range, in order; the others are dropped.
std::vector<std::int32_t> i32_list(std::string_view text);
std::vector<std::uint16_t> u16_list(std::string_view text);

}  // namespace vanto::preview
