#pragma once
// The 42 rebindable in-game actions, their default keys and the per-user
// controls file vanto_controls.ini in the client root that stores them. Key
// codes are DirectInput scan codes (client/frame_input.hpp).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::settings {

inline constexpr std::string_view kControlsFileName = "vanto_controls.ini";
inline constexpr std::size_t kKeyBindingCount = 42;

enum class KeyBindingKind : std::uint8_t {
    quick_item = 0,
    skill_slot = 1,
    window_action = 2,
    skill_page = 3,
    close_cancel = 4,
    pick_up_nearest = 5,
    move_select_attack = 6,
    cast_selected_skill = 7,
    camera_rotate = 8,
};

inline constexpr std::uint8_t kDeviceKey = 0;
inline constexpr std::uint8_t kDeviceMouse = 1;
inline constexpr std::uint8_t kMouseButtonLimit = 3;  // mouse codes 0 left, 1 right, 2 middle

struct KeyBinding {
    KeyBindingKind kind = KeyBindingKind::quick_item;
    std::uint32_t index = 0;
    std::string label;
    std::uint8_t device = kDeviceKey;
    std::uint8_t code = 0;
    std::uint8_t default_device = kDeviceKey;
    std::uint8_t default_code = 0;

    bool operator==(const KeyBinding&) const = default;
};

// A new default list, in file and window order.
std::vector<KeyBinding> key_action_names();

// One stored binding value ("Key:16", "mouse:2"): device and code, or none
// for anything else (mouse buttons 0..2, keys 1..255).
struct BindingValue {
    std::uint8_t device = kDeviceKey;
    std::uint8_t code = 0;
    bool operator==(const BindingValue&) const = default;
};
std::optional<BindingValue> parse_binding_value(std::string_view value);

// The whole controls file text, CR LF line ends.
std::string format_controls_file(const std::vector<KeyBinding>& bindings);

// The list a controls file text gives: defaults for missing or bad entries,
// and the whole default list when two entries share a binding.
std::vector<KeyBinding> read_key_bindings_text(std::string_view text);

// The root's controls file read as above; a missing or unreadable file gives
// the default list.
std::vector<KeyBinding> load_key_bindings(const std::filesystem::path& root);

// Writes the controls file into the root in one piece, replacing the old one.
Result<void> write_key_bindings(const std::filesystem::path& root, const std::vector<KeyBinding>& bindings);

// Saves after a change; a failure goes to `notice` as "Could not save
// bindings: <error>" and the list in memory stays as it is.
void save_key_bindings(const std::filesystem::path& root, const std::vector<KeyBinding>& bindings,
                       const std::function<void(std::string)>& notice);

}  // namespace vanto::settings
